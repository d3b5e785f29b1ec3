// The plan rebuild of the current order and the buttons of the plan page.
#include "plan/plancontroller.h"

#include "outline/outlinestate.h"
#include "outline/script.h"
#include "outline/sidecolumns.h"
#include "plan/assembly.h"
#include "plan/builderror.h"
#include "plan/contourset.h"
#include "plan/corners.h"
#include "plan/distancebuilder.h"
#include "plan/minimiser.h"
#include "plan/planpage.h"
#include "platform/tforminfo.h"
#include "platform/timage.h"
#include "session/ordersession.h"
#include "session/stagebits.h"
#include "texts/texttable.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

namespace {

using session::StepBit;

const QString StepsField = QStringLiteral("steps");
const QString StoredField = QStringLiteral("DKoord");
const QString QueriedField = QStringLiteral("QAng");
const QString ErrorField = QStringLiteral("deltaform");
const QString FormField = QStringLiteral("BForm");

constexpr int MainContourSlot = 61;   // "Main Contour"
constexpr int TieCaptionSlot = 452;   // "another outline fits too", after the build error
constexpr int ErrorCaptionSlot = 16;  // "Construction Error:"
constexpr int MinimisationSlot = 125; // "error minimization"

void SetTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// The cells of a grid's rows from the given one on, kept for the next fill as the rows go: an
// edit of a large outline empties its grids and the build after it fills them again, and making
// and deleting their thousand cells took a millisecond of each edit.
void KeepCells(QTableWidget *grid, int fromRow,
               std::vector<std::unique_ptr<QTableWidgetItem>> &spare)
{
    for (int r = fromRow; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (QTableWidgetItem *item = grid->takeItem(r, c))
                spare.emplace_back(item);
}

// A grid whose first row holds the headings, as the build gives its rows; new cells are taken
// from the spare ones first.
void FillGrid(QTableWidget *grid, const std::vector<QStringList> &rows,
              std::vector<std::unique_ptr<QTableWidgetItem>> &spare)
{
    int columns = 0;
    for (const QStringList &row : rows)
        columns = std::max(columns, static_cast<int>(row.size()));
    grid->setRowCount(static_cast<int>(rows.size()));
    grid->setColumnCount(std::max(grid->columnCount(), columns));
    // the cells keep their items: a build of 600 points made and deleted 2,000 of them
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const QStringList &row = rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < grid->columnCount(); ++c) {
            QTableWidgetItem *item = grid->item(r, c);
            if (c >= row.size()) {
                delete grid->takeItem(r, c);
            } else if (!item) {
                if (spare.empty()) {
                    item = new QTableWidgetItem(row[c]);
                } else {
                    item = spare.back().release();
                    spare.pop_back();
                    item->setText(row[c]); // (in no grid yet: no signals)
                }
                grid->setItem(r, c, item);
            } else if (item->text() != row[c]) {
                item->setText(row[c]);
            }
        }
    }
}

// The progress window of long builds: its text line names the work. A cancellable build asks
// the window for the user's Cancel.
plan::CornerProgress Progress(TFormInfo *info, const std::vector<QString> &texts,
                              bool cancellable = false)
{
    plan::CornerProgress progress;
    if (!info)
        return progress;
    progress.show = [info, &texts, cancellable](int slot) {
        if (slot >= 0 && slot < static_cast<int>(texts.size()))
            info->Start(info->windowTitle(), texts[static_cast<std::size_t>(slot)], cancellable);
    };
    progress.step = [info](int position) { info->Step(position); };
    progress.close = [info] { info->Finish(); };
    if (cancellable)
        progress.cancelled = [info] { return info->CancelRequested(); };
    return progress;
}

// The order row as the rebuild sees it: the pending values of the edit over the stored ones.
class RowView {
public:
    RowView(const platform::DataSet &row, platform::RowChanges &changes)
        : m_row(row), m_changes(changes)
    {
    }
    QVariant Value(const QString &field) const
    {
        const QVariant *pending = m_changes.Find(field);
        return pending ? *pending : m_row.Field(field);
    }
    int Integer(const QString &field) const { return Value(field).toInt(); }
    void Set(const QString &field, const QVariant &value) { m_changes.Set(field, value); }

private:
    const platform::DataSet &m_row;
    platform::RowChanges &m_changes;
};

// A picture of the size, format and resolution of the shown one, in the spare buffer where it
// fits; the spare is taken.
QImage DrawingBuffer(QImage &spare, const QImage &shown)
{
    QImage buffer = std::exchange(spare, QImage());
    if (buffer.size() != shown.size() || buffer.format() != shown.format() ||
        buffer.dotsPerMeterX() != shown.dotsPerMeterX() ||
        buffer.dotsPerMeterY() != shown.dotsPerMeterY() ||
        buffer.devicePixelRatio() != shown.devicePixelRatio()) {
        buffer = QImage(shown.size(), shown.format());
        buffer.setDotsPerMeterX(shown.dotsPerMeterX());
        buffer.setDotsPerMeterY(shown.dotsPerMeterY());
        buffer.setDevicePixelRatio(shown.devicePixelRatio());
    }
    return buffer;
}

// A copy of the plan but for its work matrix, which a build that places the corners replaces:
// 40,000 distances at 200 corners, copied and dropped at every build before.
plan::PlanState WithoutWorkMatrix(plan::PlanState &plan)
{
    struct PutBack {
        plan::PlanState &plan;
        plan::DistanceMatrix work;
        ~PutBack() { plan.DistMatrixWork = std::move(work); }
    } putBack{plan, std::move(plan.DistMatrixWork)};
    return plan;
}

// What a rebuild shows once its row is written.
struct PlanView {
    bool entered = false;      // the order has a row and a corner count: a build ran
    bool attempted = false;
    bool builtCorners = false; // corners placed: their grids and the seams page
    std::optional<plan::QueriedCorners> queried;
    QString openCorners; // said beside the list
    std::vector<QStringList> pointsGrid, anglesGrid;
    bool checked = false;      // the error check ran: the additions page opens too
    QString caption;
    bool captionRed = false;
    QStringList problems;
    std::shared_ptr<const std::vector<std::optional<QString>>> treeCaptions;
    bool minimiserPressed = false;
    QStringList additions; // the additions list under the plan
};

} // namespace

PlanController::PlanController(session::OrderSession &session, PlanPage &page,
                               const outline::OutlineState &outline)
    : m_session(session), m_page(page), m_outline(outline)
{
    Connect();
}

PlanController::~PlanController() = default;

void PlanController::Connect()
{
    const PlanPage &page = m_page;
    const std::pair<QAction *, void (PlanController::*)()> tools[] = {
        {page.ToolButton52, &PlanController::ToolButton52Click},
        {page.ToolButton7, &PlanController::ToolButton7Click},
        {page.ToolButton8, &PlanController::ToolButton8Click}};
    for (const auto &[tool, handler] : tools)
        platform::ConnectGuarded(m_session.Dialogs(), tool, &QAction::triggered, this,
                                 [this, handler = handler] { (this->*handler)(); });
    platform::ConnectGuarded(m_session.Dialogs(), page.ButtonReDraw, &QPushButton::clicked, this,
                             [this] { ButtonReDrawClick(); });
    platform::ConnectGuarded(m_session.Dialogs(), page.QAngtBox, &QListWidget::itemChanged, this,
                             [this] { QAngtBoxClickCheck(); });
    ConnectView();
}

void PlanController::KeepStart(const plan::TriangulationStart &start)
{
    constexpr std::size_t Kept = 4; // each costs an attempt of the next build
    std::erase(m_startHints, start);
    m_startHints.insert(m_startHints.begin(), start);
    if (m_startHints.size() > Kept)
        m_startHints.resize(Kept);
}

void PlanController::RebuildPlan(const platform::RowChanges &pending,
                                 std::function<void()> besideDrawing)
{
    BuildPlan(pending, besideDrawing);
    if (besideDrawing) // the build ended before its drawing
        std::exchange(besideDrawing, {})();
}

plan::CornerBuildInput PlanController::CornerInput(const platform::DataSet &table,
                                                  platform::RowChanges &changes,
                                                  const plan::PlanState &flags)
{
    const RowView row(table, changes);
    plan::CornerBuildInput input;
    input.cornerCount = m_outline.CornerCount;
    input.distMatrix = m_outline.DistMatrix;
    // side columns longer than a ceiling's are left as stored and not read: parsing 16 MB of
    // corners held every start for seconds; the corners are built from the measurements
    const QString dKoord = row.Value(StoredField).toString();
    if (dKoord.size() <= outline::MaxCornerCoordinatesLength)
        input.dKoord = dKoord;
    const QString qAng = row.Value(QueriedField).toString();
    if (qAng.size() <= outline::MaxQueriedCornersLength)
        input.qAng = qAng;
    const QString form = row.Value(FormField).toString();
    if (!m_refused || m_refused->form != form)
        m_refused = Refused{
            form, outline::FirstRefusedValue(outline::DecodeFormText(form.toStdString()))};
    input.refusedValue = m_refused->value;
    input.steps = row.Integer(StepsField);
    input.figureChanged = flags.FigureChanged;
    input.autoBuild = flags.AutoBuild;
    input.minimiseActive = flags.MinimiseActive;
    input.noSelfCrossing = m_session.Settings().NoSelfCrossing;
    input.figureRotation = flags.FigureRotation;
    input.decimalDigits = m_session.Settings().DecimalDigits;
    constexpr int TurnableSlot = 362, TurnedCrossesSlot = 363, NoOutlineSlot = 397,
                  NotFixedSlot = 398, TurnCrossesSlot = 399, TurnMissesSlot = 400,
                  TurnedMissesSlot = 401, NoOutlineFoundSlot = 402, TieSlot = 450,
                  MissingSlot = 451, StoppedSlot = 453;
    input.texts = {m_session.MsgText[14],
                   m_session.MsgText[15],
                   m_session.MsgText[21],
                   m_session.MsgText[22],
                   m_session.MsgText[TurnableSlot],
                   m_session.MsgText[TurnedCrossesSlot],
                   m_session.MsgText[NoOutlineSlot],
                   m_session.MsgText[NotFixedSlot],
                   m_session.MsgText[TurnCrossesSlot],
                   m_session.MsgText[TurnMissesSlot],
                   m_session.MsgText[TurnedMissesSlot],
                   QString(),
                   m_session.MsgText[NoOutlineFoundSlot],
                   m_session.MsgText[TieSlot],
                   m_session.MsgText[MissingSlot],
                   m_session.MsgText[StoppedSlot]};
    // the list named as the window shows it, in the interface language
    if (const auto *caption = m_page.PanelAngQ->findChild<QLabel *>(QStringLiteral("Label170")))
        input.texts.queriedList = caption->text();
    input.progress = Progress(m_session.FormInfo, m_session.MsgText, true);
    input.startHints = m_startHints;
    input.triangulations = &m_triangulations;
    return input;
}

bool PlanController::BuildsCorners() const
{
    return m_session.Orders().OrderLocated && m_session.Zakaz->RecordCount() > 0
        && m_outline.CornerCount >= 1 && m_session.TableZakaz->RecordCount() > 0;
}

void PlanController::TriangulateAhead(const platform::RowChanges &pending)
{
    if (m_planBuilding || !BuildsCorners())
        return;
    platform::RowChanges changes = pending;
    plan::StartTriangulationAhead(CornerInput(*m_session.TableZakaz, changes, m_plan));
}

void PlanController::DropTriangulationAhead()
{
    std::vector<QString> problems; // (none for a run: it started from the same read)
    m_triangulations.Drop(
        plan::SolverDistancesOf(m_outline.DistMatrix, m_outline.CornerCount, problems));
}

void PlanController::BuildPlan(const platform::RowChanges &pending,
                               std::function<void()> &besideDrawing)
{
    if (!BeginPlanBuild(pending))
        return;
    const PlanBuildEnd buildEnd{*this}; // braces: clang 14 takes no parenthesised aggregate
    PlanPage &page = m_page;
    platform::RowChanges changes = pending;
    if (!m_session.Orders().OrderLocated) {
        m_session.PostOrder(changes);
        return;
    }
    plan::PlanState next = WithoutWorkMatrix(m_plan);
    bool workMatrixBuilt = false; // else the last build's stays
    next.ContourNames = QStringList{m_session.MsgText[MainContourSlot]};
    next.TieNote.clear();
    next.PlanGlobalA = 0;
    // drawn into the buffers the last build let go: the shown pictures stay until the row holds
    // the build, and no build copies them
    QImage picture = DrawingBuffer(m_sparePicture, page.Image->Picture);
    bool drawn = false; // the plan's drawing starts with the fill of an empty picture
    QImage preview = m_links.previewPicture();
    std::optional<QImage> background;
    PlanView view;
    // what the plan's drawing beside the row's writing reads and writes (see below)
    plan::PlanDrawingInput drawing;
    std::function<void(QImage &)> drawPictures;
    std::optional<plan::PlanGrid> grid;
    int waitingLabels = 0;  // of the plan's drawing, for a larger zoom
    int previewWaiting = 0; // names the order page's preview has no room for
    std::function<void()> drawPlan;
    std::function<void()> drawPreview;
    std::optional<plan::DrawingThread::Drawing> planDrawn; // waited for before the above go
    std::optional<std::pair<QString, bool>> errorText;     // drawn on the plan, red or not

    if (BuildsCorners()) {
        view.entered = true;
        RowView row(*m_session.TableZakaz, changes);
        const int steps = row.Integer(StepsField);
        if (session::TestBit(steps, StepBit::MinimiserOn))
            next.MinimiseActive = true;
        view.minimiserPressed = next.MinimiseActive;

        plan::CornerBuildInput input = CornerInput(*m_session.TableZakaz, changes, next);
        input.queriedEdited = std::exchange(m_queriedEdited, false);
        input.gridsLater = true; // below, while the plan is drawn
        plan::CornerBuildResult built = plan::BuildCorners(input);
        if (built.acceptedStart)
            KeepStart({*built.acceptedStart, built.acceptedBackward});
        if (built.cancelled)
            page.ButtonReDraw->setVisible(true); // the user may build it later

        next.Corners = std::move(built.corners);
        next.CornerPlaced = std::move(built.placed);
        view.attempted = built.attempted;
        if (built.attempted) {
            next.DistMatrixWork = std::move(built.distMatrixWork);
            workMatrixBuilt = true;
            next.PlanIntsA = std::move(built.planIntsA);
            next.QAngList = std::move(built.qAngList);
            next.TurnList = std::move(built.turnList);
            next.Turns = std::move(built.turns);
            for (const QString &message : built.messages)
                m_session.Dialogs().Message(message);
            if (!built.noOutlineText.isEmpty())
                m_noOutline = {input.distMatrix, built.noOutlineText};
            else if (built.figureReady.value_or(false)
                     || !plan::SameDistances(input.distMatrix, m_noOutline.measured))
                m_noOutline = {};
            if (!m_noOutline.text.isEmpty())
                view.problems << m_noOutline.text; // beside the plan: nothing waits on it
            if (!built.missingText.isEmpty())
                view.problems << built.missingText;
            // a tie settled in silence ordered the wrong ceiling at an error of 0 %
            next.TieNote = built.tieText;
            if (!built.tieText.isEmpty())
                view.problems << built.tieText;
            else if (!built.stoppedText.isEmpty() && built.figureReady.value_or(false))
                view.problems << built.stoppedText;
            if (built.fault) {
                // once an order: a stored "nan" was said again at every page shown
                QString text = plan::BuildFaultText(*built.fault, m_session.MsgText);
                const int order = m_session.TableZakaz->AsInteger(QStringLiteral("id_zakaz"));
                if (m_toldFaults.emplace(order, text).second)
                    m_session.Dialogs().Message(text);
            }
            next.FigureReady = built.figureReady.value_or(next.FigureReady);
            next.FigureChanged = built.figureChanged;
            next.MinimiseActive = built.minimiseActive;
            // a flag, not the text of message slot 126: that text is empty in Russian
            next.OutlineUnbuilt = !next.FigureReady;
            for (const QString &problem : built.problems)
                qWarning("Plan build: %s", qPrintable(problem)); // the matrix is the program's own
        }
        if (built.attempted && !next.OutlineUnbuilt) {
            view.builtCorners = true;
            if (built.dKoord)
                row.Set(StoredField, *built.dKoord);
            if (built.qAng)
                row.Set(QueriedField, *built.qAng);
            next.AutoBuild = built.autoBuild;
            view.queried = built.queriedCorners;
            view.openCorners = std::move(built.turnableText);

            const int builtSteps = session::SetIfClear(
                session::SetIfClear(steps, StepBit::OutlineBuilt), StepBit::CalculationsAvailable);
            plan::AssemblyInput assembly;
            assembly.corners = next.Corners;
            assembly.script =
                outline::DecodeFormText(row.Value(FormField).toString().toStdString());
            assembly.steps = builtSteps;
            assembly.decimalDigits = m_session.Settings().DecimalDigits;
            assembly.noSelfCrossing = m_session.Settings().NoSelfCrossing;
            assembly.msgText = m_session.MsgText;
            assembly.progress = Progress(m_session.FormInfo, m_session.MsgText, true);
            plan::AssemblyResult assembled = plan::AssembleContours(assembly, m_sidePolygons);
            if (assembled.cancelled) {
                // the order and the window stay as they were; the user may build it later
                page.ButtonReDraw->setVisible(true);
                return;
            }
            next.ContourNames = assembled.contourNames;
            next.PlanGlobalA = assembled.planGlobalA;
            next.Perimeter = assembled.perimeter;
            next.OutlineCornerCount = assembled.outlineCornerCount;
            next.AdditionItemIds = assembled.additions.itemIds;
            next.ListItemCount = assembled.additions.listItemCount;
            next.AdditionCount = assembled.additions.additionCount;
            view.additions = assembled.additions.entries;
            if (assembled.lastSolve) { // the additions dialog shows it on its sides page
                next.SidePolygonReport = plan::DistanceBuildReport(
                    *assembled.lastSolve,
                    texts::RowText(texts::EmbeddedTable(QStringLiteral("additionsdialog")),
                                   QStringLiteral("FormEditF.LabelPogrF9.Caption"),
                                   m_session.LangIndex),
                    texts::StateText(QStringLiteral("States.FigureNotBuilt"), m_session.LangIndex));
                next.SpeedPogrVisible =
                    assembled.lastSolve->speedPogrVisible.value_or(next.SpeedPogrVisible);
            }
            if (assembled.errorSlot)
                view.problems << m_session.MsgText[static_cast<std::size_t>(*assembled.errorSlot)];
            for (const QString &problem : assembled.problems)
                view.problems << problem;

            plan::FinishedContours finished = plan::FinishContourSet(
                std::move(assembled.contours), std::move(assembled.levelContours), next.Corners);
            next.WorkContourCount = finished.workContourCount;
            next.SideTable = finished.sideTable;
            next.Contours = std::move(finished.contours);
            next.LevelContours = std::move(finished.levelContours);
            next.Corners = std::move(finished.corners);
            next.FigureWidth = finished.figureWidth;
            next.FigureHeight = finished.figureHeight;
            next.DrawScale = plan::PlanDrawScale(next.FigureWidth, next.FigureHeight,
                                                 picture.width(), picture.height());
            next.PlanScale = next.PrevDrawScale = next.DrawScale;

            drawing.contours = next.Contours;
            drawing.levelContours = next.LevelContours;
            drawing.corners = next.Corners;
            drawing.distMatrix = std::move(input.distMatrix); // the outline's, copied once
            drawing.drawScale = next.DrawScale;
            drawing.gridOnPlan = next.GridOnPlan;
            drawing.showDimensions = m_session.Settings().ShowDimensions;
            drawing.maxBuildError = m_session.Settings().MaxBuildError;
            drawing.decimalDigits = m_session.Settings().DecimalDigits;
            drawing.editStep = page.EditStep->text();
            drawing.figureHeight = next.FigureHeight;
            drawing.labelsCombineAnd = next.PlanCanvasAnd;
            drawn = true;
            // the error check's own read, here (where it is kept) and not on a drawing thread
            std::vector<QString> unread; // the corner build reported a damaged matrix
            drawing.measured = plan::SharedSolverDistances(
                drawing.distMatrix, static_cast<int>(next.Corners.size()), unread);
            plan::BuildErrorInput check;
            check.distMatrix = std::move(drawing.distMatrix);
            if (m_links.picturesDrawing)
                drawPictures =
                    m_links.picturesDrawing(assembly.script, next.Contours, next.DrawScale);
            background = DrawingBuffer(m_spareBackground, picture);
            const double figureWidth = next.FigureWidth;
            const double figureHeight = next.FigureHeight;
            // the order page's preview is drawn here while the plan's drawing runs on: the
            // window's thread waited for it otherwise
            drawPreview = [&preview, &drawing, &previewWaiting, figureWidth, figureHeight] {
                previewWaiting = plan::DrawPlanPreview(preview, drawing.contours, figureWidth,
                                                       figureHeight);
            };
            drawPlan = [&picture, &background, &drawing, &drawPictures, &grid, &waitingLabels] {
                const plan::PlanLabels labels = plan::PlacePlanLabels(picture, drawing);
                waitingLabels = labels.record.waiting;
                grid = plan::DrawPlanOutline(picture, drawing, labels);
                if (drawPictures)
                    drawPictures(picture);
                std::memcpy(background->bits(), picture.constBits(),
                            static_cast<std::size_t>(picture.sizeInBytes()));
                plan::DrawPlanMeasurements(picture, drawing, labels);
            };
            // Where the build's changes reach the table now (new corners, an edit whose write is
            // not held), the plan is drawn on a thread of its own while the error is checked and
            // the row written: the commit mostly waits for the disk. So it is where the caller
            // has work of its own to do beside the drawing. The error goes on it afterwards. The
            // error's own change alone is left out: it seldom writes.
            if (m_session.TableZakaz->WritesNow(changes) || besideDrawing) {
                try {
                    planDrawn.emplace(m_drawingThread.Start(drawPlan));
                } catch (const std::system_error &) { // no thread to be had
                    drawPlan();
                }
            } else {
                drawPlan();
            }
            if (!planDrawn)
                drawPreview();
            // the grids' texts beside the drawing: the drawing waited for them before
            plan::CornerGrids grids =
                plan::CornerGridsOf(assembly.corners, input.texts, input.decimalDigits);
            view.pointsGrid = std::move(grids.points);
            view.anglesGrid = std::move(grids.angles);
            next.PlanCanvasAnd = true;

            check.corners = next.Corners;
            check.errorMode = m_session.Settings().ErrorMode;
            check.maxBuildError = m_session.Settings().MaxBuildError;
            check.decimalDigits = m_session.Settings().DecimalDigits;
            check.captionText = m_session.MsgText[ErrorCaptionSlot];
            check.treeNodes.reserve(m_outline.MeasureNodes.size());
            for (const outline::MeasureNode &node : m_outline.MeasureNodes)
                check.treeNodes.push_back({node.Rec.I, node.Rec.J});
            const std::shared_ptr<const plan::BuildErrorResult> kept =
                plan::KeptBuildErrorCheck(std::move(check));
            const plan::BuildErrorResult &checked = *kept;
            for (const QString &problem : checked.problems)
                qWarning("Error check: %s", qPrintable(problem));
            next.FigureChanged = false;
            view.checked = true;
            view.caption = checked.caption;
            if (!next.TieNote.isEmpty()) // a plain 0.0 % would read as settled
                view.caption += QStringLiteral(" \u2014 ") + m_session.MsgText[TieCaptionSlot];
            if (checked.drawOnPlan)
                errorText.emplace(view.caption, checked.planTextRed);
            row.Set(ErrorField, checked.value);
            view.captionRed =
                checked.drawOnPlan && checked.value > m_session.Settings().MaxBuildError;
            view.treeCaptions = {kept, &checked.treeTexts};
            row.Set(StepsField, builtSteps);
        }
        next.AutoBuild = false;
    }

    // a build that could not place the outline says so on the plan: before, the plan went blank
    // without a word while the grids and the order page went on showing the last figure built
    const bool notBuilt = view.attempted && next.OutlineUnbuilt;
    const QString notBuiltText =
        notBuilt ? texts::StateText(QStringLiteral("States.FigureNotBuilt"), m_session.LangIndex)
                 : QString();
    if (!drawn)
        picture.fill(plan::ButtonFace);
    if (notBuilt) {
        preview.fill(plan::ButtonFace);
        previewWaiting = 0;
    }
    m_session.PostOrder(changes); // throws on failure: the window keeps the last build
    if (!workMatrixBuilt)
        next.DistMatrixWork = std::move(m_plan.DistMatrixWork);
    m_plan = std::move(next);

    // what the build shows but its picture
    SetTextColour(page.LabelPogr, view.captionRed ? ::QColor(Qt::red) : ::QColor(Qt::black));
    page.ToolButton52->setChecked(m_plan.MinimiseActive || view.minimiserPressed);
    page.PanelAngQ->setVisible(false);
    if (view.builtCorners) {
        if (view.queried) {
            const QSignalBlocker blocker(page.QAngtBox); // filling is no click of the user
            page.QAngtBox->clear();
            for (int k = 0; k < view.queried->items.size(); ++k) {
                auto *item = new QListWidgetItem(view.queried->items[k], page.QAngtBox);
                item->setToolTip(item->text()); // the narrow list cuts a turn's warning short
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(view.queried->checked[static_cast<std::size_t>(k)]
                                        ? Qt::Checked
                                        : Qt::Unchecked);
            }
            page.PanelAngQ->setVisible(view.queried->panelVisible);
            // beside the list, where the corners are turned; a box would hold up a start, a
            // copy or an order file's opening until it was answered
            page.LabelAngQ->setText(view.openCorners);
            page.LabelAngQ->setVisible(!view.openCorners.isEmpty());
        }
        FillGrid(page.StringGridPoints, view.pointsGrid, m_spareCells);
        FillGrid(page.StringGridAng, view.anglesGrid, m_spareCells);
    } else if (notBuilt) {
        for (QTableWidget *table : {page.StringGridPoints, page.StringGridAng}) {
            KeepCells(table, 1, m_spareCells);
            table->setRowCount(std::min(table->rowCount(), 1)); // the titles stay
        }
    }
    if (view.entered)
        page.LabelPogr->setText(view.checked && m_plan.FigureReady ? view.caption : QString());
    if (view.entered) {
        // the problems of this build, and none left over from an earlier one
        page.LabelErr->setText(plan::ProblemsText(view.problems));
        page.LabelErr->setVisible(!view.problems.isEmpty());
    }
    // then the pages of the others: the additions list, the seams, the tree
    PlanShown shown;
    shown.builtCorners = view.builtCorners;
    shown.additions = std::move(view.additions);
    shown.treeCaptions = std::move(view.treeCaptions);
    // the picture, once drawn
    const auto showPicture = [&] {
        if (drawn) {
            if (planDrawn) {
                drawPreview();
                try {
                    planDrawn->Wait();
                } catch (...) {
                    // the row holds the build now: the window follows it when it can
                    drawPlan();
                }
            }
            if (grid) {
                m_plan.GridStep = grid->step;
                m_plan.GridCountX = grid->countX;
                m_plan.GridCountY = grid->countY;
                if (grid->editStep)
                    page.EditStep->setText(*grid->editStep);
            }
            if (errorText)
                plan::DrawBuildErrorText(picture, errorText->first, errorText->second);
        }
        page.LabelWait->setText(
            plan::WaitingLabelsText(drawn ? waitingLabels : 0, m_session.LangIndex,
                                    m_session.Settings().ZoomFactor));
        if (notBuilt && !drawn && page.Image->Picture.size() != picture.size()) {
            // nothing but the words to draw: the message row beside the plan took a line of it
            picture = QImage(page.Image->Picture.size(), picture.format());
            picture.fill(plan::ButtonFace);
        }
        if (notBuilt)
            plan::DrawNotBuiltText(picture, notBuiltText);
        // a picture resized while the build ran (a message box lets a resize in) stays: the
        // rebuild that the resize asked for draws it
        if (page.Image->Picture.size() != picture.size())
            return;
        m_sparePicture = std::exchange(page.Image->Picture, std::move(picture));
        if (background)
            m_spareBackground = std::exchange(m_planBackground, std::move(*background));
        page.Image->update();
    };
    try {
        m_links.planShown(shown);
        if (besideDrawing)
            std::exchange(besideDrawing, {})();
    } catch (...) {
        showPicture(); // the row holds the build: the window shows it all the same
        throw;
    }
    showPicture();
    m_links.planDrawn(preview, drawn ? previewWaiting : 0);
}

void PlanController::ToolButton52Click()
{
    const int steps = m_session.TableZakaz->AsInteger(StepsField);
    platform::RowChanges changes;
    if (m_plan.MinimiseActive) {
        m_plan.FigureChanged = true;
        m_plan.AutoBuild = true;
        changes.Set(StepsField, session::ClearIfSet(steps, StepBit::MinimiserOn));
    } else {
        changes.Set(StepsField, session::SetIfClear(steps, StepBit::MinimiserOn));
        if (m_plan.FigureReady) {
            std::vector<QString> problems; // the rebuild below reports them
            const int n = m_outline.CornerCount;
            const plan::SolverDistances measured =
                plan::SolverDistancesOf(m_outline.DistMatrix, n, problems);
            const plan::SolverDistances work =
                plan::SolverDistancesOf(m_plan.DistMatrixWork, n, problems);
            std::vector<plan::PlanPoint> corners = m_plan.Corners;
            const plan::CornerProgress progress =
                Progress(m_session.FormInfo, m_session.MsgText, true);
            if (progress.show)
                progress.show(MinimisationSlot);
            const bool finished = plan::MinimiseError(corners, measured, work.distance,
                                                      progress.step, progress.cancelled);
            if (progress.close)
                progress.close();
            if (!finished) {
                m_page.ToolButton52->setChecked(false); // cancelled: all stays as it was
                return;
            }
            const std::vector<plan::PlanPoint> stored = plan::StoredFrameCorners(
                corners, m_plan.FigureRotation,
                session::TestBit(steps, StepBit::StoredCoordinatesKept)
                    ? std::vector<plan::OpenCorner>{}
                    : m_plan.Turns);
            changes.Set(StoredField, plan::StoredCoordinatesText(stored));
        }
    }
    m_plan.MinimiseActive = !m_plan.MinimiseActive;
    m_page.ToolButton52->setChecked(m_plan.MinimiseActive);
    RebuildPlan(changes);
}

void PlanController::QAngtBoxClickCheck()
{
    const QListWidget *queried = m_page.QAngtBox;
    std::vector<int> turned; // the corners themselves: the list holds corners with diagonals too
    for (int i = 0; i < queried->count(); ++i)
        if (queried->item(i)->checkState() == Qt::Checked
            && i < static_cast<int>(m_plan.TurnList.size()))
            turned.push_back(m_plan.TurnList[static_cast<std::size_t>(i)]);
    platform::RowChanges changes;
    changes.Set(QueriedField, plan::TurnedCornersText(turned));
    m_plan.AutoBuild = outline::BuildsAtOnce(m_outline.CornerCount);
    m_queriedEdited = true; // the build says when the tick makes the outline cross itself
    RebuildPlan(changes);
    m_queriedEdited = false;
}

void PlanController::ToolButton7Click()
{
    m_session.SetDecimalDigits(m_session.Settings().DecimalDigits - 1);
    m_links.loadMeasurements();
    RebuildPlan();
}

void PlanController::ToolButton8Click()
{
    m_session.SetDecimalDigits(m_session.Settings().DecimalDigits + 1);
    m_links.loadMeasurements();
    RebuildPlan();
}

void PlanController::ButtonReDrawClick()
{
    m_plan.AutoBuild = true;
    RebuildPlan();
}

void PlanController::ClearForOrderChange()
{
    m_triangulations.Stop(); // started for the order left
    m_plan.Contours.clear();
    m_plan.LevelContours.clear();
    m_plan.Corners.clear();
}

void PlanController::StartNewOrder()
{
    m_plan.OutlineCornerCount = 0;
    m_plan.FigureChanged = false;
    m_plan.FigureReady = false;
}

void PlanController::StopMinimiser()
{
    m_plan.MinimiseActive = false;
}

void PlanController::ClearViewForOrder()
{
    PlanPage &page = m_page;
    const double zoom = m_session.Settings().ZoomFactor;
    const int width = static_cast<int>(page.ScrollBox->width() * zoom);
    const int height =
        static_cast<int>((page.ScrollBox->height() - page.CoolBar1->height()) * zoom);
    page.Image->SetSizes(width - 5, height - 5, width, height);
    page.ToolButton52->setCheckable(true);
    page.ToolButton52->setChecked(false);
    page.LabelPogr->clear();
    page.EditStep->clear();
    for (QTableWidget *grid : {page.StringGridPoints, page.StringGridAng})
        if (QAbstractItemModel *model = grid->model())
            model->removeRows(0, model->rowCount());
}

void PlanController::SizePictureForLoad()
{
    PlanPage &page = m_page;
    const double zoom = m_session.Settings().ZoomFactor;
    const int width = static_cast<int>(page.ScrollBox->width() * zoom) - 20;
    const int height = static_cast<int>(page.ScrollBox->height() * zoom) - 20;
    page.Image->SetSizes(width, height, width, height);
}

void PlanController::Forget()
{
    m_plan.FigureReady = false;
}

void PlanController::ForgetCorners()
{
    m_plan.Corners.clear();
    m_plan.Contours.clear();
}

void PlanController::SetFigureChanged(bool changed)
{
    m_plan.FigureChanged = changed;
}

void PlanController::SetAutoBuild(bool atOnce)
{
    m_plan.AutoBuild = atOnce;
}

void PlanController::SetFigureRotation(double rotation)
{
    m_plan.FigureRotation = rotation;
}

void PlanController::Restore(const plan::PlanState &kept)
{
    m_plan = kept;
}

void PlanController::SetCurvesMeasure(double perimeter, int outlineCornerCount)
{
    m_plan.Perimeter = perimeter;
    m_plan.OutlineCornerCount = outlineCornerCount;
}

void PlanController::ShowGrid(bool on)
{
    m_plan.GridOnPlan = on;
}

void PlanController::SetWorkContourCount(int count)
{
    m_plan.WorkContourCount = count;
}

void PlanController::SetGrid(double step, int countX, int countY)
{
    m_plan.GridStep = step;
    m_plan.GridCountX = countX;
    m_plan.GridCountY = countY;
}

void PlanController::SetPlanScale(double scale)
{
    m_plan.PlanScale = scale;
}
