// The plan rebuild of the current order and the buttons of the plan page.
#include "app/tformmain.h"

#include "app/autowindows.h"
#include "app/stagebits.h"
#include "outline/sidecolumns.h"
#include "plan/builderror.h"
#include "plan/contourset.h"
#include "plan/corners.h"
#include "plan/minimiser.h"
#include "plan/plandrawing.h"
#include "platform/tforminfo.h"
#include "platform/timage.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <string>

namespace {

using app::StepBit;

// Only these four fields of the order row are touched by the plan code: "steps" holds the stage
// bits, "DKoord" and "QAng" are both read by BuildPlan and written back, and "deltaform" receives
// the error that CheckPlanError works out.
const QString StepsField = QStringLiteral("steps");
const QString StoredField = QStringLiteral("DKoord");
const QString QueriedField = QStringLiteral("QAng");
const QString ErrorField = QStringLiteral("deltaform");

constexpr int ImageDone = 3;         // tab image of a finished stage
// These slots index MsgText. The first three are plain subscripts without a range check, so the
// texts must be loaded before a rebuild; the minimisation slot goes through the checked callback
// of Progress.
constexpr int MainContourSlot = 61;  // "Main Contour"
constexpr int AdditionsSlot = 6;     // "Add-ins: "
constexpr int ErrorCaptionSlot = 16; // "Construction Error:"
constexpr int MinimisationSlot = 125; // "error minimization"
constexpr int MaxDecimals = 4;
constexpr int BuildAtOnceUpTo = 40; // corners placed at once after a queried-corner change

// Writes one field of the current order, as its own edit. An unchanged value is not written
// again: every rebuild would otherwise cost a write to the disk.
void WriteField(platform::DataSet &row, const QString &field, const QVariant &value)
{
    if (row.Field(field) == value)
        return;
    row.Edit();
    row.SetField(field, value);
    row.Post();
}

// palette() gives a const reference, so the colour is changed in a copy that is then set back; the
// label's other colour roles stay as they were.
void SetTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Pairs the coordinates by index and stops at the shorter list: five x and four y values give four
// points.
std::vector<plan::PlanPoint> Points(const std::vector<double> &x, const std::vector<double> &y)
{
    std::vector<plan::PlanPoint> points(std::min(x.size(), y.size()));
    for (std::size_t k = 0; k < points.size(); ++k)
        points[k] = {x[k], y[k]};
    return points;
}

// An empty contour stays in the set as an empty entry, so contour numbers are the same in the
// tables and in the set.
plan::ContourSet Contours(const DoubleTable &x, const DoubleTable &y)
{
    plan::ContourSet contours;
    for (std::size_t c = 0; c < std::min(x.size(), y.size()); ++c)
        contours.push_back(Points(x[c], y[c]));
    return contours;
}

// The inverse of Points. What the two lists held before is dropped, and they always end equally
// long.
void SplitPoints(const std::vector<plan::PlanPoint> &points, std::vector<double> &x,
                 std::vector<double> &y)
{
    x.clear();
    y.clear();
    for (const plan::PlanPoint &point : points) {
        x.push_back(point.x);
        y.push_back(point.y);
    }
}

void SplitContours(const plan::ContourSet &contours, DoubleTable &x, DoubleTable &y)
{
    // One empty row per contour is made first, so that the loop can subscript x[c] and y[c].
    x.assign(contours.size(), {});
    y.assign(contours.size(), {});
    for (std::size_t c = 0; c < contours.size(); ++c)
        SplitPoints(contours[c], x[c], y[c]);
}

// A grid whose first row holds the headings, as the build gives its rows.
void FillGrid(QAbstractItemView *grid, const std::vector<QStringList> &rows)
{
    QAbstractItemModel *model = grid->model();
    // All rows go before the new ones are inserted, so no cell keeps an old text. Columns are only
    // ever added: after a wider table the surplus ones remain, with empty cells.
    model->removeRows(0, model->rowCount());
    int columns = 0;
    // The rows may differ in length: rows of 3, 5 and 4 cells need 5 columns, and the cells past
    // the end of a shorter row stay empty.
    for (const QStringList &row : rows)
        columns = std::max(columns, static_cast<int>(row.size()));
    if (model->columnCount() < columns)
        model->insertColumns(model->columnCount(), columns - model->columnCount());
    model->insertRows(0, static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < rows[static_cast<std::size_t>(r)].size(); ++c)
            model->setData(model->index(r, c), rows[static_cast<std::size_t>(r)][c]);
}

// The progress window of long builds: its text line names the work.
plan::CornerProgress Progress(const TFormMain &form)
{
    // Without an information window the callbacks stay empty, so a caller must test show and close
    // before calling them, as ToolButton52Click does.
    plan::CornerProgress progress;
    if (!FormInfo)
        return progress;
    const std::vector<QString> &texts = form.MsgText;
    // The callback refers to the form's own texts rather than a copy, so it must not outlive the
    // form. An out-of-range slot is ignored.
    progress.show = [&texts](int slot) {
        if (slot >= 0 && slot < static_cast<int>(texts.size()))
            FormInfo->Start(FormInfo->windowTitle(), texts[static_cast<std::size_t>(slot)]);
    };
    progress.step = [](int position) { FormInfo->Step(position); };
    progress.close = [] { FormInfo->Finish(); };
    return progress;
}

// The corners as built: stored coordinates, queried corners, grids and stage bits.
void ShowBuiltCorners(TFormMain &form, const plan::CornerBuildResult &built)
{
    platform::DataSet &row = *form.TableZakaz;
    // No value here means that the stored coordinates are to stay as they are.
    if (built.dKoord)
        WriteField(row, StoredField, *built.dKoord);
    AutoBuild = built.autoBuild;
    if (built.queriedCorners) {
        auto *queried = form.Control<QListWidget>("QAngtBox");
        // Both clear and the check states below would otherwise reach QAngtBoxClickCheck through
        // itemChanged, which would save a half-filled list and start another rebuild inside this
        // one.
        const QSignalBlocker blocker(queried); // filling is no click of the user
        queried->clear();
        for (int k = 0; k < built.queriedCorners->items.size(); ++k) {
            auto *item = new QListWidgetItem(built.queriedCorners->items[k], queried);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The checked list runs parallel to the items and must be at least as long.
            item->setCheckState(built.queriedCorners->checked[static_cast<std::size_t>(k)]
                                    ? Qt::Checked
                                    : Qt::Unchecked);
        }
        // BuildPlan hides this panel before each call, so it shows only when this build gives a
        // corner list and asks for the panel.
        form.Control<QWidget>("PanelAngQ")->setVisible(built.queriedCorners->panelVisible);
    }
    FillGrid(form.Control<QAbstractItemView>("StringGridPoints"), built.pointsGrid);
    FillGrid(form.Control<QAbstractItemView>("StringGridAng"), built.anglesGrid);
    int steps = row.AsInteger(StepsField);
    for (StepBit bit : {StepBit::OutlineBuilt, StepBit::CalculationsAvailable}) {
        // The result is carried from one bit to the next, so the second write still contains the
        // first bit. When both are already set, WriteField writes nothing.
        steps = app::SetIfClear(steps, bit);
        WriteField(row, StepsField, steps);
    }
    form.TabSquare->setEnabled(true);
    form.TabSquare->setProperty("ImageIndex", ImageDone);
    form.ButtonS->setEnabled(true);
}

} // namespace

void TFormMain::ConnectPlanControls()
{
    // Turns a member handler into a slot without arguments, so the signals' own arguments (a
    // checked state, a list item) are dropped. The handler pointer is captured by value because
    // the slot lives on after this function returns.
    const auto guarded = [this](void (TFormMain::*handler)()) {
        return [this, handler] {
            platform::Guarded(m_dialogs, [this, handler] { (this->*handler)(); });
        };
    };
    auto *minimiser = Control<QAction>("ToolButton52");
    minimiser->setCheckable(true); // pressed while the minimiser is on
    // The signal is triggered, not toggled: setChecked, which BuildPlan and the click handler
    // call, does not emit it, so setting the button from code cannot start the handler again.
    connect(minimiser, &QAction::triggered, this, guarded(&TFormMain::ToolButton52Click));
    connect(Control<QAction>("ToolButton7"), &QAction::triggered, this,
            guarded(&TFormMain::ToolButton7Click));
    connect(Control<QAction>("ToolButton8"), &QAction::triggered, this,
            guarded(&TFormMain::ToolButton8Click));
    connect(Control<QPushButton>("ButtonReDraw"), &QPushButton::clicked, this,
            guarded(&TFormMain::ButtonReDrawClick));
    connect(Control<QListWidget>("QAngtBox"), &QListWidget::itemChanged, this,
            guarded(&TFormMain::QAngtBoxClickCheck));
}

// The handlers below change flags or stored fields first and then come here; the rebuild reads its
// input from those, so they must be set before the call.
void TFormMain::RebuildPlan()
{
    // Without a located order nothing is touched, not even the old picture.
    if (!OrderLocated)
        return;
    ContourNames = QStringList{MsgText[MainContourSlot]};
    PlanGlobalA = 0;
    auto *errorCaption = Control<QLabel>("LabelPogr");
    // The picture is blanked before the conditions are tested, so an order without records or
    // corners shows an empty plan instead of the last one.
    Image->Picture.fill(plan::ButtonFace);
    SetTextColour(errorCaption, Qt::black);
    if (Zakaz->RecordCount() > 0 && CornerCount >= 1 && TableZakaz->RecordCount() > 0)
        BuildPlan();
    // Both images are asked to repaint even when nothing was built, since the blanking above has
    // already changed the plan picture.
    Image->update();
    ImageSForm->update();
}

void TFormMain::BuildPlan()
{
    platform::DataSet &row = *TableZakaz;
    auto *errorCaption = Control<QLabel>("LabelPogr");
    const int steps = row.AsInteger(StepsField);
    // The stored bit can only switch the minimiser on here, never off. ToolButton52Click therefore
    // clears the bit before it rebuilds; with the bit still set, this would turn the minimiser
    // straight back on.
    if (app::TestBit(steps, StepBit::MinimiserOn)) {
        MinimiseActive = true;
        Control<QAction>("ToolButton52")->setChecked(true);
    }

    plan::CornerBuildInput input;
    input.cornerCount = CornerCount;
    input.distMatrix = DistMatrix;
    input.dKoord = row.AsString(StoredField);
    input.qAng = row.AsString(QueriedField);
    input.steps = steps;
    input.figureChanged = FigureChanged;
    input.autoBuild = AutoBuild;
    input.minimiseActive = MinimiseActive;
    input.noSelfCrossing = NoSelfCrossing;
    input.figureRotation = FigureRotation;
    input.decimalDigits = DecimalDigits;
    // The texts are passed by position, so their order matters.
    input.texts = {MsgText[14], MsgText[15], MsgText[21], MsgText[22]};
    input.progress = Progress(*this);
    const plan::CornerBuildResult built = plan::BuildCorners(input);

    // The corners are taken over even when the build was not attempted, so CornerX and CornerY
    // always match the latest result.
    SplitPoints(built.corners, CornerX, CornerY);
    CornerPlaced = built.placed;
    // Leaving here skips the reset of AutoBuild at the end, so a request to build at once waits
    // until a build is really attempted. The readiness flags also keep their earlier values.
    if (!built.attempted) { // geometry not entered yet
        Image->Picture.fill(plan::ButtonFace);
        errorCaption->clear();
        return;
    }
    DistMatrixWork = built.distMatrixWork;
    PlanIntsA = built.planIntsA;
    QAngList = built.qAngList;
    for (const QString &message : built.messages)
        m_dialogs.Message(message);
    // A build that gives no verdict leaves the earlier one standing.
    FigureReady = built.figureReady.value_or(FigureReady);
    FigureChanged = built.figureChanged;
    MinimiseActive = built.minimiseActive;
    // a flag, not the text of message slot 126: that text is empty in Russian
    OutlineUnbuilt = !FigureReady;
    Control<QWidget>("PanelAngQ")->setVisible(false);
    QStringList problems(built.problems.begin(), built.problems.end());

    // The order of these steps matters: FinishContours works out the scale that DrawPlan uses, and
    // CheckPlanError comes last because it may write the error text onto the finished picture.
    if (!OutlineUnbuilt) {
        ShowBuiltCorners(*this, built);
        // the additions and cut-outs join here; until then the contour set is the outline
        Control<QLabel>("LabelErr")->setVisible(false);
        // The contour tables restart from the bare outline on every rebuild, so nothing that
        // FinishContours made of them last time is processed twice.
        ContourX = {CornerX};
        ContourY = {CornerY};
        LevelContourX.clear();
        LevelContourY.clear();
        Perimeter = 0;
        OutlineCornerCount = 0;
        FinishContours();
        DrawPlan();
        CheckPlanError(problems);
    }
    // The request holds for one attempted build only; a handler that wants another sets it again
    // before RebuildPlan.
    AutoBuild = false;
    if (!FigureReady)
        errorCaption->clear();
    if (!problems.isEmpty()) {
        auto *inputError = Control<QLabel>("LabelErr");
        inputError->setText(problems.join(QLatin1Char(' ')));
        inputError->setVisible(true);
    }
}

// The contour tables and corners are both input and output: they are packed into point lists,
// finished, and written back over the originals together with the figure's size.
void TFormMain::FinishContours()
{
    plan::FinishedContours finished =
        plan::FinishContourSet(Contours(ContourX, ContourY),
                               Contours(LevelContourX, LevelContourY), Points(CornerX, CornerY));
    WorkContourCount = finished.workContourCount;
    const int n = finished.pointCount;
    // The pickers count points from 0, so 6 points allow 0 to 5, and no points leave only 0. A
    // picker that the form does not have is passed over.
    for (const char *name : {"UpDownF1", "UpDownF2", "UpDownF3", "UpDownF4", "UpDownF5"})
        if (auto *picker = findChild<QSpinBox *>(QLatin1String(name)))
            picker->setMaximum(std::max(n - 1, 0));
    SideTable.clear();
    for (const std::array<double, 3> &entry : finished.sideTable)
        SideTable.push_back({entry[0], entry[1], entry[2]});
    // The limit is the number of point pairs plus one: 4 points give 4 * 3 / 2 + 1 = 7. It is
    // worked out in long long and capped, since 70000 points would already give 2449965001, more
    // than an int holds.
    if (auto *seamLine = findChild<QSpinBox *>(QStringLiteral("UpDownShov")))
        seamLine->setMaximum(static_cast<int>(
            std::min<long long>(static_cast<long long>(n) * (n - 1) / 2 + 1, INT_MAX)));
    if (auto *additions = findChild<QLabel *>(QStringLiteral("LabelFormA"))) {
        const auto *list = findChild<QAbstractItemView *>(QStringLiteral("ListBoxForms"));
        // A missing list, or one without a model, counts as no additions.
        const int entries = list && list->model() ? list->model()->rowCount() : 0;
        additions->setText(MsgText[AdditionsSlot] + QString::number(entries));
    }
    SplitContours(finished.contours, ContourX, ContourY);
    SplitContours(finished.levelContours, LevelContourX, LevelContourY);
    SplitPoints(finished.corners, CornerX, CornerY);
    FigureWidth = finished.figureWidth;
    FigureHeight = finished.figureHeight;
    // The scale depends on the size set just above and on the widget's current size, so it must
    // follow both.
    DrawScale = plan::PlanDrawScale(FigureWidth, FigureHeight, Image->width(), Image->height());
    PlanScale = DrawScale;
}

void TFormMain::DrawPlan()
{
    plan::PlanDrawingInput drawing;
    drawing.contours = Contours(ContourX, ContourY);
    drawing.levelContours = Contours(LevelContourX, LevelContourY);
    drawing.corners = Points(CornerX, CornerY);
    drawing.distMatrix = DistMatrix;
    drawing.drawScale = DrawScale;
    drawing.gridOnPlan = GridOnPlan;
    drawing.showDimensions = ShowDimensions;
    drawing.maxBuildError = MaxBuildError;
    drawing.decimalDigits = DecimalDigits;
    auto *stepBox = Control<QLineEdit>("EditStep");
    drawing.editStep = stepBox->text();
    drawing.figureHeight = FigureHeight;
    // This passes on the mode as the last drawing left it; it is set to true only after the
    // outline has been drawn.
    drawing.labelsCombineAnd = PlanCanvasAnd;
    // Without a grid in the answer, the step and the counts keep their last values.
    const std::optional<plan::PlanGrid> grid = plan::DrawPlanOutline(Image->Picture, drawing);
    if (grid) {
        GridStep = grid->step;
        GridCountX = grid->countX;
        GridCountY = grid->countY;
        // The user's text is replaced only when the drawing returns a step of its own.
        if (grid->editStep)
            stepBox->setText(*grid->editStep);
    }
    plan::DrawPlanPreview(ImageSForm->Picture, drawing.contours, FigureWidth, FigureHeight);
    // the plan picture as the mouse tools restore it: no measurements on it
    PlanCanvasAnd = true;
    if (!PlanBackgroundStore)
        PlanBackgroundStore = std::make_unique<QImage>();
    QImage &background = *PlanBackgroundStore;
    const QImage &picture = Image->Picture;
    // the copy keeps its buffer: a fresh one on every rebuild cost more than the drawing
    if (background.size() == picture.size() && background.format() == picture.format())
        std::memcpy(background.bits(), picture.constBits(), picture.sizeInBytes());
    else
        background = picture.copy();
    // A plain pointer into the store, which keeps its ownership. The store's image object is
    // reused on every rebuild, so the pointer stays valid.
    PlanBackground = PlanBackgroundStore.get();
    // This must follow the copy: whatever is drawn from here on, the error text of CheckPlanError
    // included, is missing from the background and vanishes when that is restored.
    plan::DrawPlanMeasurements(Image->Picture, drawing);
}

void TFormMain::CheckPlanError(QStringList &problems)
{
    plan::BuildErrorInput input;
    input.distMatrix = DistMatrix;
    input.corners = Points(CornerX, CornerY);
    input.errorMode = ErrorMode;
    input.maxBuildError = MaxBuildError;
    input.decimalDigits = DecimalDigits;
    input.captionText = MsgText[ErrorCaptionSlot];
    auto *tree = Control<QTreeWidget>("TreeView");
    // Entry k here, treeNodes[k] in the input and treeTexts[k] in the result belong together, so
    // an item is either added to both lists or to neither.
    std::vector<QTreeWidgetItem *> items;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // Each item carries the index of its MeasureNodes entry; an index past the end has no
        // measurement and is skipped.
        const std::size_t index = (*it)->data(0, Qt::UserRole).toULongLong();
        if (index >= MeasureNodes.size())
            continue;
        items.push_back(*it);
        const outline::TreeRec &rec = MeasureNodes[index].Rec;
        input.treeNodes.push_back({rec.I, rec.J});
    }
    const plan::BuildErrorResult checked = plan::CheckBuildError(input);
    // The build may already have reported the same problem, and the label should name it once.
    for (const QString &problem : checked.problems)
        if (!problems.contains(problem))
            problems << problem;

    auto *errorCaption = Control<QLabel>("LabelPogr");
    SetTextColour(errorCaption, Qt::black);
    FigureChanged = false;
    errorCaption->setText(checked.caption);
    if (checked.drawOnPlan)
        plan::DrawBuildErrorText(Image->Picture, checked.caption, checked.planTextRed);
    platform::DataSet &row = *TableZakaz;
    WriteField(row, ErrorField, checked.value);
    if (checked.drawOnPlan) {
        // The value is read back from the row, so the colour follows what was stored. Only an
        // error above the limit turns red: with a limit of 2, an error of exactly 2 stays black.
        const bool tooLarge = row.AsFloat(ErrorField) > MaxBuildError;
        SetTextColour(errorCaption, tooLarge ? ::QColor(Qt::red) : ::QColor(Qt::black));
    }
    for (std::size_t k = 0; k < items.size() && k < checked.treeTexts.size(); ++k) {
        // No text for a node means that its present caption stays.
        if (!checked.treeTexts[k])
            continue;
        items[k]->setText(0, *checked.treeTexts[k]);
        const std::size_t index = items[k]->data(0, Qt::UserRole).toULongLong();
        // The index passed the range check when the item was collected. The node keeps the same
        // caption as the tree, here as UTF-8.
        MeasureNodes[index].Caption = checked.treeTexts[k]->toStdString();
    }
    // The bits are read afresh because ShowBuiltCorners may have written them since BuildPlan read
    // its copy; writing that older copy back would lose them.
    int steps = row.AsInteger(StepsField);
    steps = app::SetIfClear(app::SetIfClear(steps, StepBit::OutlineBuilt),
                            StepBit::CalculationsAvailable);
    WriteField(row, StepsField, steps);
    for (QWidget *page : {TabForms, TabSquare}) {
        page->setEnabled(true);
        page->setProperty("ImageIndex", ImageDone);
    }
}

void TFormMain::ToolButton52Click()
{
    platform::DataSet &row = *TableZakaz;
    auto *button = Control<QAction>("ToolButton52");
    const int steps = row.AsInteger(StepsField);
    // MinimiseActive, not the button, says which way to switch: Qt has already flipped a checkable
    // action when triggered arrives, so both branches set its state outright.
    if (MinimiseActive) {
        // Switching off asks for the outline to be built anew, as the stored corners are the
        // minimised ones.
        FigureChanged = true;
        AutoBuild = true;
        button->setChecked(false);
        WriteField(row, StepsField, app::ClearIfSet(steps, StepBit::MinimiserOn));
    } else {
        WriteField(row, StepsField, app::SetIfClear(steps, StepBit::MinimiserOn));
        button->setChecked(true);
        // Without a finished figure there are no corners to improve; only the bit is stored, and
        // the next build reads it.
        if (FigureReady) {
            std::vector<QString> problems; // the rebuild below reports them
            const plan::Measurements measured =
                plan::ReadMeasurements(DistMatrix, CornerCount, problems);
            const plan::Measurements work =
                plan::ReadMeasurements(DistMatrixWork, CornerCount, problems);
            // The minimiser works on a copy. CornerX and CornerY change only when the rebuild
            // reads the coordinates stored below.
            std::vector<plan::PlanPoint> corners = Points(CornerX, CornerY);
            const plan::CornerProgress progress = Progress(*this);
            if (progress.show)
                progress.show(MinimisationSlot);
            plan::MinimiseError(corners, measured, work.distance, progress.step);
            if (progress.close)
                progress.close();
            // The corners go back into the frame in which they are stored. Corners count as
            // flipped only while the bit for kept coordinates is clear; with it set, an empty list
            // is passed.
            const std::vector<plan::PlanPoint> stored = plan::StoredFrameCorners(
                corners, FigureRotation,
                app::TestBit(steps, StepBit::StoredCoordinatesKept)
                    ? std::vector<int>{}
                    : plan::FlippedCorners(PlanIntsA, QAngList));
            WriteField(row, StoredField, plan::StoredCoordinatesText(stored));
        }
    }
    // The flag flips only after the fields are written, and before the rebuild, which hands it to
    // the corner build.
    MinimiseActive = !MinimiseActive;
    RebuildPlan();
}

void TFormMain::QAngtBoxClickCheck()
{
    const auto *queried = Control<QListWidget>("QAngtBox");
    // The whole selection is saved each time, not just the item that changed: with the first and
    // fourth items checked, the list is 0 and 3.
    std::vector<int> checked;
    for (int i = 0; i < queried->count(); ++i)
        if (queried->item(i)->checkState() == Qt::Checked)
            checked.push_back(i);
    WriteField(*TableZakaz, QueriedField,
               QString::fromStdString(
                   outline::WriteIndexList(checked, outline::QueriedCornersSeparator)));
    // 40 corners are still placed at once; with 41 the flag is cleared and the rebuild runs
    // without that request.
    AutoBuild = CornerCount <= BuildAtOnceUpTo;
    RebuildPlan();
}

void TFormMain::ToolButton7Click()
{
    // At 0 the value stays 0, but the measurements are still reloaded and the plan rebuilt.
    DecimalDigits = std::clamp(DecimalDigits - 1, 0, MaxDecimals);
    SetDecimals(DecimalDigits);
    LoadMeasurements();
    RebuildPlan();
}

void TFormMain::ToolButton8Click()
{
    // The mirror of ToolButton7Click: 4 stays 4. The measurements are reloaded before the rebuild,
    // which reads them.
    DecimalDigits = std::clamp(DecimalDigits + 1, 0, MaxDecimals);
    SetDecimals(DecimalDigits);
    LoadMeasurements();
    RebuildPlan();
}

void TFormMain::ButtonReDrawClick()
{
    // Sets the one-time request that BuildPlan drops again after an attempted build.
    AutoBuild = true;
    RebuildPlan();
}
