// Loading the current order of the orders list into the editor.
#include "app/tformmain.h"

#include "app/numformat.h"
#include "app/orderslistmodel.h"
#include "app/stagebits.h"
#include "outline/cornername.h"
#include "outline/script.h"
#include "platform/timage.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// Tab images of the stage pages: done and not yet.
constexpr int ImageDone = 3;
constexpr int ImageOpen = 6;
// Rows of the coordinates sheet on one page.
constexpr int CoordinateRowsPerPage = 40;

const QColor LightGrey(230, 230, 230);

// The tabs of the main page control are hidden; the image index stays with the page.
void SetPageImage(QWidget *page, int image)
{
    page->setProperty("ImageIndex", image);
}

// A tool-bar button pressed or raised; a pressed one shows down only when it can be checked.
void Press(QAction *tool, bool down)
{
    tool->setCheckable(true);
    tool->setChecked(down);
}

void ClearPicture(TImage *image, const QColor &colour)
{
    image->Picture.fill(colour);
    image->update();
}

void EmptyRows(QAbstractItemView *view)
{
    if (QAbstractItemModel *model = view->model())
        model->removeRows(0, model->rowCount());
}

// The row value, or null when TableZakaz stands on no row.
QVariant RowValue(const TFormMain &form, const char *field)
{
    if (!form.TableZakaz->Active() || form.TableZakaz->RecordCount() == 0)
        return {};
    return form.TableZakaz->Field(QLatin1String(field));
}

int ContourPointCount(const DoubleTable &contours)
{
    int points = 0;
    for (const std::vector<double> &row : contours)
        points += static_cast<int>(row.size());
    return points;
}

void ClearPictures(TFormMain &form)
{
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (TImage *image : {form.ImageSForm, form.Image, form.ImageForms, form.ImageWork})
        ClearPicture(image, face);
    for (const char *name : {"ImageFaks", "ImageRis", "ImageRab", "ImageCut", "ImageCut2",
                             "ImageKoord"})
        ClearPicture(form.Control<TImage>(name), Qt::white);
}

// The locked state lives in the visibility of the hidden "Изменить" button.
bool Locked(const TFormMain &form)
{
    return !form.Control<QWidget>("BitBtn2")->isHidden();
}

// The seam controls from the order's seam statement.
void RestoreSeamControls(TFormMain &form, const std::vector<std::string> &statements)
{
    auto *reference = form.Control<QComboBox>("RadioShovP");
    for (std::size_t k = 1; k < statements.size(); ++k) {
        const std::optional<outline::SeamStatement> seam =
            outline::ReadShovStatement(statements[k]);
        if (!seam)
            continue;
        const bool perpendicular = seam->orientation != 0;
        form.Control<QRadioButton>("RadioPar")->setChecked(!perpendicular);
        form.Control<QRadioButton>("RadioPerp")->setChecked(perpendicular);
        QStringList items;
        const int first = perpendicular ? 28 : 37;
        const int last = perpendicular ? 34 : 39;
        for (int slot = first; slot <= last; ++slot)
            items << form.MsgText[static_cast<std::size_t>(slot)];
        reference->clear();
        reference->addItems(items);
        reference->setCurrentIndex(0);
        if (seam->reference >= 0 && seam->reference < reference->count())
            reference->setCurrentIndex(seam->reference);
        form.Control<QSpinBox>("UpDownShov")->setValue(seam->line);
        form.Control<QTabWidget>("PageControlLR")->setCurrentIndex(seam->page);
        form.Control<QLineEdit>("Editotst")->setText(app::FloatToTextQ(seam->offset));
    }
}

} // namespace

void TFormMain::SourceZakazDataChange()
{
    if (DBGrid1Model->rowCount() != Zakaz->RecordCount() || Zakaz->RecNo() <= 0)
        DBGrid1Model->Reload();
    {
        const QSignalBlocker blocker(DBGrid1->selectionModel());
        if (Zakaz->RecNo() >= 0)
            DBGrid1->selectionModel()->setCurrentIndex(
                DBGrid1Model->index(Zakaz->RecNo(), 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    for (DoubleTable *table : {&ContourX, &ContourY, &LevelContourX, &LevelContourY,
                               &WorkContourX, &WorkContourY})
        table->clear();
    for (std::vector<double> *list : {&CornerX, &CornerY, &PolyX, &PolyY})
        list->clear();
    if (!Zakaz->Active())
        return;
    CornerCount = 0;
    const bool hasRow = Zakaz->RecordCount() > 0;
    StatusPanels[1]->setText(
        hasRow ? OrdersListModel::OrderTitle(Zakaz->AsString(QStringLiteral("nik")),
                                             Zakaz->AsInteger(QStringLiteral("Numzak")),
                                             Zakaz->AsString(QStringLiteral("dvers")))
               : QString());
    StatusPanels[2]->setText(MsgText[0] + QString::number(Zakaz->RecordCount()));
    const int idZakaz = hasRow ? Zakaz->AsInteger(QStringLiteral("id_zakaz")) : 0;
    if (idZakaz <= 0) {
        TableZakaz->Close();
        return;
    }

    Control<QTabWidget>("PageControl4")->setCurrentIndex(0);
    KoordPage = 1;
    OutlineCornerCount = 0;
    FigureChanged = false;
    EmptyRows(Control<QAbstractItemView>("ListBoxForms"));
    FigureReady = false;
    OrderLocated = false;
    if (FollowOrderList) {
        TableZakaz->Close();
        TableZakaz->Open();
        OrderLocated = TableZakaz->Locate(QStringLiteral("id_zakaz"), idZakaz, LocateOpts);
    }

    UpDown->setValue(DefaultCornerCount - 1);
    UpDownClick();
    Control<QWidget>("PanelDop")->setVisible(false);
    AdditionsPanelShown = false;
    Press(Control<QAction>("ToolForms"), false);

    const int planWidth = static_cast<int>(ScrollBox->width() * ZoomFactor);
    const int planHeight =
        static_cast<int>((ScrollBox->height() - CoolBar1->height()) * ZoomFactor);
    Image->SetSizes(planWidth - 5, planHeight - 5, planWidth, planHeight);

    MinimiseActive = false;
    Press(Control<QAction>("ToolButton52"), false);
    Control<QLabel>("LabelPogr")->clear();
    for (const char *name : {"EditStep", "EditStep1", "EditStep2"})
        Control<QLineEdit>(name)->clear();
    ClearPictures(*this);
    ClearPicture(ImageSForm, LightGrey);

    EditHistory.Clear();
    StepIndex = 0;
    if (UndoList)
        UndoList->clear();
    if (RedoList)
        RedoList->clear();
    for (const char *name : {"StringGridPoints", "StringGridAng"})
        EmptyRows(Control<QAbstractItemView>(name));
    Control<QAction>("ToolRedo")->setEnabled(false);
    Control<QAction>("ToolUndo")->setEnabled(false);
    ButtonBF->setEnabled(false);

    auto *unlockButton = Control<QWidget>("BitBtn2");
    if (RowValue(*this, "nsatzak").toInt() >= 2) {
        for (QWidget *widget : {Panel3, Control<QWidget>("ToolBar8"), Control<QWidget>("PanelAng"),
                                Control<QWidget>("PageControl3"), Control<QWidget>("Panel23"),
                                Control<QWidget>("Panel12"), TabBaseForm, TabForms, TabSchet,
                                static_cast<QWidget *>(ButtonBF),
                                static_cast<QWidget *>(ButtonMultiPot),
                                Control<QWidget>("ToolBar2")})
            widget->setEnabled(false);
        unlockButton->setVisible(true);
        unlockButton->setEnabled(true);
    } else {
        unlockButton->setVisible(false);
        Panel3->setEnabled(true);
    }
    LoadOrder();
}

void TFormMain::LoadOrder()
{
    CutWorkA.clear();
    const char *summary[] = {"LabelAngA", "LabelSA", "LabelPA", "LabelDA", "LabelCutA",
                             "LabelFormA"};
    for (std::size_t k = 0; k < std::size(summary); ++k)
        Control<QLabel>(summary[k])->setText(MsgText[k + 1]);
    CornerCount = 3;
    // an order without a script must not be built from the previous order's distances
    DistMatrix.assign(CornerCount + 1, std::vector<double>(CornerCount + 1, 0.0));

    ShrinkX = RowValue(*this, "kusad").toDouble();
    SeamShift = RowValue(*this, "shovshift").toDouble();
    ShrinkY = RowValue(*this, "kusady").toDouble();
    Control<QLineEdit>("EditKusad")->setText(QString::asprintf("%g", ShrinkX));
    Control<QLineEdit>("EditKusadY")->setText(QString::asprintf("%g", ShrinkY));
    Control<QLineEdit>("EditShovShift")->setText(QString::asprintf("%g", SeamShift));

    // the stage bits as pages and buttons; a locked order keeps its pages disabled
    const int steps = RowValue(*this, "steps").toInt();
    const bool unlocked = !Locked(*this);
    auto *additionsTools = Control<QWidget>("ToolBar6");
    if (app::TestBit(steps, app::StepBit::HeaderAccepted)) {
        if (unlocked) {
            TabBaseForm->setEnabled(true);
            Panel3->setEnabled(true);
        }
        SetPageImage(TabBaseForm, ImageDone);
        ButtonBF->setEnabled(true);
    } else {
        TabBaseForm->setEnabled(false);
        SetPageImage(TabBaseForm, ImageOpen);
        ButtonBF->setEnabled(false);
    }
    if (app::TestBit(steps, app::StepBit::OutlineBuilt)) {
        if (unlocked) {
            TabForms->setEnabled(true);
            additionsTools->setEnabled(true);
            ButtonS->setEnabled(true);
        }
        SetPageImage(TabForms, ImageDone);
    } else {
        TabForms->setEnabled(false);
        SetPageImage(TabForms, ImageOpen);
    }
    if (app::TestBit(steps, app::StepBit::CalculationsAvailable)) {
        if (unlocked) {
            for (QWidget *widget :
                 {TabSquare, Control<QWidget>("PageControl3"), Control<QWidget>("Panel23"),
                  Control<QWidget>("Panel12"), Control<QWidget>("ToolBar8"),
                  static_cast<QWidget *>(ButtonS), Control<QWidget>("PanelAng")})
                widget->setEnabled(true);
        }
        SetPageImage(TabSquare, ImageDone);
    } else {
        TabSquare->setEnabled(false);
        SetPageImage(TabSquare, ImageOpen);
        ButtonS->setEnabled(false);
    }
    auto *seamApply = Control<QPushButton>("ButtonShovApply");
    if (app::TestBit(steps, app::StepBit::SeamsAccepted)) {
        TabPrint->setEnabled(true);
        SetPageImage(TabPrint, ImageDone);
        for (QPushButton *button : {ButtonP, ButtonCalc, ButtonMont})
            button->setEnabled(true);
        if (unlocked)
            TabSchet->setEnabled(true);
        SetPageImage(TabSchet, ImageDone);
    } else {
        seamApply->setText(MsgText[35]);
        for (QWidget *page : {TabPrint, TabSchet}) {
            page->setEnabled(false);
            SetPageImage(page, ImageOpen);
        }
        for (QPushButton *button : {ButtonP, ButtonCalc, ButtonMont})
            button->setEnabled(false);
    }

    Control<QTreeWidget>("TreeView")->clear();
    MeasureNodes.clear();
    Control<QLineEdit>("EditOrtView")->clear();
    Control<QLineEdit>("EditOrt")->clear();
    UpDown->setValue(DefaultCornerCount - 1);
    UpDownClick();

    if (RowValue(*this, "spayk").toBool()) {
        ButtonBF->setEnabled(true);
        ButtonS->setEnabled(false);
        for (QWidget *widget : {static_cast<QWidget *>(ButtonP), static_cast<QWidget *>(ButtonMont),
                                static_cast<QWidget *>(ButtonCalc),
                                static_cast<QWidget *>(ButtonMultiPot), Control<QWidget>("ToolBar2"),
                                TabPrint})
            widget->setEnabled(true);
        SetPageImage(TabPrint, ImageDone);
    } else {
        ButtonMultiPot->setEnabled(false);
        Control<QWidget>("ToolBar2")->setEnabled(false);
    }
    ClearPictures(*this);

    LoadMeasurements();
    const bool atOnce = UpDown->value() <= 40;
    Control<QWidget>("ButtonReDraw")->setVisible(!atOnce);
    AutoBuild = atOnce;
    UpDownClick();

    const std::vector<std::string> statements = outline::SplitStatements(
        outline::DecodeFormText(RowValue(*this, "BForm").toString().toStdString()));
    AdditionsPanelShown = false;
    for (std::size_t k = 1; k < statements.size(); ++k)
        if (outline::ClassifyStatement(statements[k]) == outline::StatementKind::FormStatement)
            AdditionsPanelShown = true;
    Control<QWidget>("PanelDop")->setVisible(AdditionsPanelShown);
    Press(Control<QAction>("ToolForms"), AdditionsPanelShown);
    const int planWidth = static_cast<int>(ScrollBox->width() * ZoomFactor) - 20;
    const int planHeight = static_cast<int>(ScrollBox->height() * ZoomFactor) - 20;
    Image->SetSizes(planWidth, planHeight, planWidth, planHeight);

    RebuildPlan();
    DrawMultiPlan();

    // the seam controls at their defaults
    auto *parallel = Control<QRadioButton>("RadioPar");
    parallel->setChecked(true);
    auto *sides = Control<QTabWidget>("PageControlLR");
    sides->setCurrentIndex(0);
    Control<QLineEdit>("Editotst")->clear();
    Control<QLabel>("LabelShov")->clear();
    auto *reference = Control<QComboBox>("RadioShovP");
    reference->setCurrentIndex(reference->count() > 0 ? 0 : -1);
    auto *seamLine = Control<QSpinBox>("UpDownShov");
    seamLine->setValue(0);
    const long long points = ContourPointCount(ContourX);
    seamLine->setRange(0, static_cast<int>(std::min<long long>(
                              points * (points - 1) / 2, std::numeric_limits<int>::max())));

    if (app::TestBit(steps, app::StepBit::GeometryEntered)) {
        RestoreSeamControls(*this, statements);
        CurvesMode = !RowValue(*this, "angcurv").toString().isEmpty();
        Press(Control<QAction>("ToolCurv"), CurvesMode);
        Control<QWidget>("PanelAng")->setVisible(CurvesMode);
        Control<QLineEdit>("EditShov")->setText(
            QString::fromStdString(outline::CornerName(seamLine->value()) +
                                   outline::CornerName(seamLine->value() + 1)));
        if (app::TestBit(steps, app::StepBit::SeamsAccepted))
            seamApply->setText(MsgText[36]);
        if (Zakaz->RecordCount() > 0) {
            RebuildCutLayout();
            DrawAdditions();
            if (!ContourX.empty()) {
                // the coordinates sheet lists every point and every seam crossing
                const int rows = ContourPointCount(ContourX) +
                                 static_cast<int>(SeamHits.size() / 5);
                Control<QWidget>("PanelSheet")->setVisible(rows >= CoordinateRowsPerPage);
                Control<QWidget>("ButtonSheetPrev")->setEnabled(false);
                Control<QLabel>("LabelSheet")
                    ->setText(QString::fromUtf8("Страница ") + QString::number(KoordPage) + "/" +
                              QString::number(rows / CoordinateRowsPerPage + 1));
            }
        }
    }

    if (PageControl1->currentWidget() == TabPrint) {
        void (TFormMain::*const shows[])() = {
            &TFormMain::TabFaksShow,  &TFormMain::TabRisShow,       &TFormMain::TabRabRisShow,
            &TFormMain::TabKoordShow, &TFormMain::TabCutShow,       &TFormMain::TabSheetCut2Show,
            &TFormMain::TabKoord2Show, &TFormMain::TabGarShow,      &TFormMain::TabMontShow};
        const int page = Control<QTabWidget>("PagePrints")->currentIndex();
        if (page >= 0 && page < static_cast<int>(std::size(shows)))
            (this->*shows[page])();
    }
}
