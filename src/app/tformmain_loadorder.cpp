// Loading the current order of the orders list into the editor.
#include "app/tformmain.h"

#include "additions/additionscontroller.h"
#include "additions/additionspage.h"
#include "cutting/cutcontroller.h"
#include "cutting/results.h"
#include "cutting/seampairs.h"
#include "cutting/seamspage.h"
#include "mounting/mountingcontroller.h"
#include "multitexture/multipage.h"
#include "multitexture/multitexturecontroller.h"
#include "orders/orderscontroller.h"
#include "orders/orderspage.h"
#include "orders/ordertitle.h"
#include "outline/cornername.h"
#include "outline/measuringcontroller.h"
#include "outline/outlinecontroller.h"
#include "outline/script.h"
#include "outline/storedscript.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"
#include "platform/timage.h"
#include "reports/settlementpage.h"
#include "session/numformat.h"
#include "session/stagebits.h"
#include "sheets/printpage.h"
#include "sheets/sheetscontroller.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// Tab images of the stage pages: done and not yet.
constexpr int ImageDone = 3;
constexpr int ImageOpen = 6;

const QColor LightGrey(230, 230, 230);

// Index into m_session.MsgText; SayUnreadScript fills the %1 of that text with the description of
// the excess.
constexpr std::size_t UnreadScriptSlot = 455; // "The order is not built: %1 The script ..."

// The tabs of the main page control are hidden; the image index stays with the page.
void SetPageImage(QWidget *page, int image)
{
    page->setProperty("ImageIndex", image);
}

void ClearPicture(TImage *image, const QColor &colour)
{
    image->Picture.fill(colour);
    image->update();
}

// The row value, or null when m_session.TableZakaz stands on no row.
QVariant RowValue(const TFormMain &form, const char *field)
{
    // Callers convert the null value straight away: toInt() gives 0, toBool() false and toString()
    // an empty text, so with no row every stage bit reads as not set and the order as not locked.
    if (!form.Session().TableZakaz->Active() || form.Session().TableZakaz->RecordCount() == 0)
        return {};
    return form.Session().TableZakaz->Field(QLatin1String(field));
}

void ClearPictures(TFormMain &form)
{
    const QColor face = QApplication::palette().color(QPalette::Button);
    form.Orders().ClearPreview(face);
    for (TImage *image : {form.TabBaseForm->Image, form.TabForms->ImageForms,
                          form.TabSquare->ImageWork})
        ClearPicture(image, face);
    form.Sheets().ClearPreviews();
}

} // namespace

// Reacts to a new row in the orders list in three steps: it drops what belonged to the previous
// order, opens TableZakaz on the chosen one if the list is being followed, and hands over to
// LoadOrder. It leaves early when the list is closed or gives no positive id.
void TFormMain::SourceZakazDataChange()
{
    m_orders->ShowListRow();

    m_plan->ClearForOrderChange();
    if (!m_session.Zakaz->Active())
        return;
    m_outline->ForgetCornerCount();
    // An open but empty list gives no row: the title is blanked, the id becomes 0, and the check
    // below closes TableZakaz and returns before anything is loaded.
    const bool hasRow = m_session.Zakaz->RecordCount() > 0;
    StatusPanels[1]->setText(
        hasRow ? orders::OrderTitle(m_session.Zakaz->AsString(QStringLiteral("nik")),
                                             m_session.Zakaz->Field(QStringLiteral("Numzak")),
                                             m_session.Zakaz->AsString(QStringLiteral("dvers")))
               : QString());
    StatusPanels[2]->setText(m_orders->ListCountText());
    const int idZakaz = hasRow ? m_session.Zakaz->AsInteger(QStringLiteral("id_zakaz")) : 0;
    m_measuring->ForgetPicksOfOtherOrders(idZakaz);
    if (idZakaz <= 0) {
        m_session.TableZakaz->Close();
        return;
    }

    TabPrint->PageControl4->setCurrentIndex(0);
    m_session.Orders().KoordPage = 1;
    m_plan->StartNewOrder();
    m_additions->ShowAdditionsList({});
    // Cleared before the attempt, so it stays false when the list is not followed or Locate finds
    // nothing. PlanBoxResize, CutBoxResize and the layout step of PageControl1Change do nothing
    // while it is false.
    m_session.Orders().OrderLocated = false;
    if (m_session.Orders().FollowOrderList) {
        CutOverlongOrderTexts(idZakaz);
        // read and split by every page, 40 MB of script held the opening for 13 s
        const QStringList unread =
            SayUnreadScript(idZakaz) ? QStringList{QStringLiteral("BForm")} : QStringList();
        // The unread columns are settled before Open. LoadOrder later looks for "BForm" in
        // Unread() and stops there instead of splitting a script that was not read.
        m_session.TableZakaz->SetTableRow(
            QStringLiteral("zakaz"), QStringLiteral("Id_zakaz"), idZakaz, unread,
            outline::StoredSideColumnsBeyondBounds(m_session.ADOConnection,
                                                   QStringLiteral("zakaz"), idZakaz));
        m_session.TableZakaz->Open();
        m_session.Orders().OrderLocated =
            m_session.TableZakaz->Locate(QStringLiteral("id_zakaz"), idZakaz, m_session.Orders().LocateOpts);
    }

    m_outline->ResetForOrder();
    m_mounting->ResetForOrder();
    m_additions->ShowAdditionsPanel(false);

    m_plan->ClearViewForOrder();
    m_plan->StopMinimiser();
    for (QLineEdit *step : {TabForms->EditStep1, TabSquare->EditStep2})
        step->clear();
    ClearPictures(*this);
    m_orders->ClearPreview(LightGrey);
    ButtonBF->setEnabled(false);

    // Locked from 2 upwards: an nsatzak of 1 or a null leaves the order open for editing, 2 or 3
    // locks it.
    const bool locked = RowValue(*this, "nsatzak").toInt() >= 2;
    if (locked) {
        for (QWidget *widget : std::initializer_list<QWidget *>{
                 TabSquare->ToolBar8, TabSquare->CurvedSides.PanelAng, TabSquare->PageControl3,
                 TabSquare->Panel23, TabSquare->Panel12, TabBaseForm, TabForms, TabSchet,
                 ButtonBF, ButtonMultiPot, TabMulti->ToolBar2})
            widget->setEnabled(false);
    }
    // Must come before LoadOrder, which asks m_orders->Locked() to decide which pages it may
    // enable.
    m_orders->ShowLockState(locked);
    LoadOrder();
}

// Turns the stage bits into enabled pages and tab images, lets the spayk flag override some of
// them, then builds the plan, the seams and the sheets from the stored script. PageControl1Change
// calls it again whenever the print page is shown, so it has to be repeatable for the same order.
void TFormMain::LoadOrder()
{
    SeamsPage &seams = *TabSquare;
    m_orders->ShowSummaryCaptions();
    m_cut->LoadShrinkOfOrder();

    // the stage bits as pages and buttons; a locked order keeps its pages disabled
    const int steps = RowValue(*this, "steps").toInt();
    // When this is false, the guarded branches below enable nothing and leave the widgets as
    // SourceZakazDataChange disabled them, while the images still change: a locked order with
    // OutlineBuilt set shows ImageDone on a disabled TabForms.
    const bool unlocked = !m_orders->Locked();
    if (session::TestBit(steps, session::StepBit::HeaderAccepted)) {
        if (unlocked) {
            TabBaseForm->setEnabled(true);
            m_orders->EnablePreview();
        }
        SetPageImage(TabBaseForm, ImageDone);
        ButtonBF->setEnabled(true);
    } else {
        TabBaseForm->setEnabled(false);
        SetPageImage(TabBaseForm, ImageOpen);
        ButtonBF->setEnabled(false);
    }
    if (session::TestBit(steps, session::StepBit::OutlineBuilt)) {
        if (unlocked) {
            TabForms->setEnabled(true);
            TabForms->ToolBar6->setEnabled(true);
            ButtonS->setEnabled(true);
        }
        SetPageImage(TabForms, ImageDone);
    } else {
        TabForms->setEnabled(false);
        SetPageImage(TabForms, ImageOpen);
    }
    // Has to follow the OutlineBuilt block, as both set ButtonS: with OutlineBuilt set and this
    // bit clear, the button is enabled above and disabled again here.
    if (session::TestBit(steps, session::StepBit::CalculationsAvailable)) {
        if (unlocked) {
            for (QWidget *widget : std::initializer_list<QWidget *>{
                     TabSquare, seams.PageControl3, seams.Panel23, seams.Panel12, seams.ToolBar8,
                     ButtonS, seams.CurvedSides.PanelAng})
                widget->setEnabled(true);
        }
        SetPageImage(TabSquare, ImageDone);
    } else {
        TabSquare->setEnabled(false);
        SetPageImage(TabSquare, ImageOpen);
        ButtonS->setEnabled(false);
    }
    // TabPrint and its buttons open for a locked order too; only TabSchet waits for the lock to be
    // off.
    if (session::TestBit(steps, session::StepBit::SeamsAccepted)) {
        TabPrint->setEnabled(true);
        SetPageImage(TabPrint, ImageDone);
        for (QPushButton *button : {ButtonP, ButtonCalc, ButtonMont})
            button->setEnabled(true);
        if (unlocked)
            TabSchet->setEnabled(true);
        SetPageImage(TabSchet, ImageDone);
    } else {
        seams.ButtonShovApply->setText(m_session.MsgText[35]);
        for (QWidget *page : std::initializer_list<QWidget *>{TabPrint, TabSchet}) {
            page->setEnabled(false);
            SetPageImage(page, ImageOpen);
        }
        for (QPushButton *button : {ButtonP, ButtonCalc, ButtonMont})
            button->setEnabled(false);
    }

    // Runs after the stage blocks so that it wins over them: with steps at 0 and spayk true, the
    // print page and its buttons end up enabled although SeamsAccepted is clear, and ButtonS is
    // off whatever the bits say. The multi-texture controls depend on this flag and not on a stage
    // bit.
    if (RowValue(*this, "spayk").toBool()) {
        ButtonBF->setEnabled(true);
        ButtonS->setEnabled(false);
        for (QWidget *widget : std::initializer_list<QWidget *>{
                 ButtonP, ButtonMont, ButtonCalc, ButtonMultiPot, TabMulti->ToolBar2, TabPrint})
            widget->setEnabled(true);
        SetPageImage(TabPrint, ImageDone);
    } else {
        ButtonMultiPot->setEnabled(false);
        TabMulti->ToolBar2->setEnabled(false);
    }
    ClearPictures(*this);
    // Tested after the stage blocks, because ShowUnreadScript has to undo what they enabled, and
    // before the script is used, because the return skips all building from it.
    if (m_session.TableZakaz->Active() &&
        m_session.TableZakaz->Unread().contains(QStringLiteral("BForm"), Qt::CaseInsensitive)) {
        ShowUnreadScript();
        return;
    }

    m_outline->LoadForOrder();

    const std::vector<std::string> statements = outline::SplitStatements(
        outline::DecodeFormText(RowValue(*this, "BForm").toString().toStdString()));
    bool hasShapes = false;
    // Counting starts at 1, so the first statement is never taken for a shape; an empty script or
    // one with a single statement leaves hasShapes false and the additions panel hidden.
    for (std::size_t k = 1; k < statements.size(); ++k)
        if (outline::ClassifyStatement(statements[k]) == outline::StatementKind::FormStatement)
            hasShapes = true;
    m_additions->ShowAdditionsPanel(hasShapes);
    m_plan->SizePictureForLoad();

    m_plan->RebuildPlan();

    // Done for every order, so one without GeometryEntered keeps the reset controls and not those
    // of the order shown before.
    m_cut->ResetSeamControls();

    if (session::TestBit(steps, session::StepBit::GeometryEntered)) {
        // The seam controls and the curves mode are restored before RebuildCutLayout, and the
        // layout exists before the pages of StartKoordPages are begun.
        m_cut->RestoreSeamControls(statements, session::TestBit(steps, session::StepBit::SeamsAccepted));
        // The mode is true only when angcurv is null or empty; any stored text makes it false.
        m_outline->LoadCurvesMode(!RowValue(*this, "angcurv").toString().isEmpty());
        if (m_session.Zakaz->RecordCount() > 0)
            m_cut->RebuildCutLayout();
        if (m_session.Zakaz->RecordCount() > 0)
            m_sheets->StartKoordPages();
    }
    if (m_session.Zakaz->RecordCount() > 0)
        m_additions->DrawAdditions();
    m_multi->DrawMultiPlan(); // the sheets of a multi-texture order print what it leaves
    m_sheets->OrderChanged();
    // The sheet is shown only if the user is looking at it; otherwise PageControl1Change does so
    // when the print page is opened.
    if (PageControl1->currentWidget() == TabPrint)
        m_sheets->ShowActiveSheet();
}

// Returns true when the stored script exceeds the bounds. The message is kept in
// m_unreadScriptText for ShowUnreadScript, and is emptied for an order that fits so that an
// earlier order's text does not linger.
bool TFormMain::SayUnreadScript(int idZakaz)
{
    const std::optional<outline::ScriptExcess> excess = outline::StoredScriptBeyondBounds(
        m_session.ADOConnection, QStringLiteral("zakaz"), idZakaz);
    m_unreadScriptText = excess ? m_session.MsgText[UnreadScriptSlot].arg(
                                      outline::ScriptExcessText(*excess, m_session.MsgText))
                                : QString();
    // insert().second is true only when the id is new to the set, so reopening the same order
    // renews the text above without saying it again. An order that fits is never added.
    if (excess && m_unreadScriptsSaid.insert(idZakaz).second)
        SayOnceStanding(m_unreadScriptText);
    return excess.has_value();
}

// Closes the pages and buttons regardless of the stage bits, the lock and spayk, so it must run
// after LoadOrder has set them.
void TFormMain::ShowUnreadScript()
{
    // nothing of the script was read: nothing is built from it, and no page may write over it
    for (QWidget *widget : std::initializer_list<QWidget *>{
             TabBaseForm, TabForms, TabSquare, TabSchet, TabPrint, TabMulti->ToolBar2, ButtonBF,
             ButtonS, ButtonP, ButtonCalc, ButtonMont, ButtonMultiPot})
        widget->setEnabled(false);
    // the reason found as the order was opened: its size is not asked of the file again
    QLabel *said = TabBaseForm->LabelErr;
    said->setText(m_unreadScriptText);
    said->setVisible(!m_unreadScriptText.isEmpty());
}
