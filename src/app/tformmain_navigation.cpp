// The page buttons, the resize handling of the pictures and the stored width of the orders list.
#include "app/tformmain.h"

#include "additions/additionscontroller.h"
#include "cutting/cutcontroller.h"
#include "cutting/seamspage.h"
#include "multitexture/multipage.h"
#include "multitexture/multitexturecontroller.h"
#include "orders/orderscontroller.h"
#include "orders/orderslistpanel.h"
#include "orders/orderspage.h"
#include "outline/measuringcontroller.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"
#include "platform/dataset.h"
#include "platform/timage.h"
#include "session/numformat.h"
#include "sheets/printpage.h"
#include "sheets/sheetscontroller.h"

#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

namespace {

// "150%" reads as 1.5; a text without a leading number above 0 keeps the factor.
void ZoomFrom(const QString &text, double &zoomFactor)
{
    // MaxZoomFactor is a factor and the text a percentage, hence the 100: a maximum of 4, say,
    // would admit texts up to 400. A larger number leaves zoomFactor unchanged, just as an
    // unreadable one does.
    const double percent = session::ReadNumber(text);
    if (percent > 0 && percent <= session::MaxZoomFactor * 100) // as the zoom box takes it
        zoomFactor = percent / 100;
}

void ZoomFrom(const QComboBox *combo, double &zoomFactor)
{
    ZoomFrom(combo->currentText(), zoomFactor);
}

} // namespace

// Needs the pages to exist already, since it reaches into TabInput, TabBaseForm and TabSquare for
// the widgets to watch. The handlers run through the guarded helpers with the session's dialogs.
void TFormMain::ConnectNavigation()
{
    const std::pair<QPushButton *, void (TFormMain::*)()> buttons[] = {
        {Button7, &TFormMain::Button7Click}, {ButtonBF, &TFormMain::ButtonBFClick},
        {ButtonMont, &TFormMain::ButtonMontClick}, {ButtonS, &TFormMain::ButtonSClick},
        {ButtonP, &TFormMain::ButtonPClick}, {ButtonMultiPot, &TFormMain::ButtonMultiPotClick}};
    // The init capture copies the member pointer: a structured binding cannot be captured by plain
    // name before C++20, and a reference would dangle once the loop moves on.
    for (const auto &[button, handler] : buttons)
        platform::ConnectGuarded(m_session.Dialogs(), button, &QPushButton::clicked, this,
                                 [this, handler = handler] { (this->*handler)(); });
    // The new width is applied and stored first, then the plan is rebuilt.
    platform::ConnectGuarded(m_session.Dialogs(), Splitter7, &QSplitter::splitterMoved, this, [this] {
        Splitter7CanResize(Panel18->width());
        Splitter7Moved();
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        platform::Guarded(m_session.Dialogs(), [this] { PageControl1Change(); });
    });
    // A page is laid out only when it is shown: its pictures take their size then.
    TabInput->Panel3->installEventFilter(this);
    TabBaseForm->ScrollBox->viewport()->installEventFilter(this);
    TabSquare->ScrollBoxWork->viewport()->installEventFilter(this);
}

void TFormMain::Button7Click()
{
    PageControl1->setCurrentIndex(0);
}

// The zoom is read before the page is switched, because setCurrentIndex emits currentChanged at
// once and PageControl1Change runs inside that call. The other buttons that take a zoom keep the
// same order.
void TFormMain::ButtonBFClick()
{
    ZoomFrom(TabBaseForm->ComboBoxMash, m_session.EditSettings().ZoomFactor);
    PageControl1->setCurrentIndex(1);
}

void TFormMain::ButtonMontClick()
{
    ZoomFrom(m_additions->ZoomText(), m_session.EditSettings().ZoomFactor);
    PageControl1->setCurrentIndex(2);
}

void TFormMain::ButtonSClick()
{
    ZoomFrom(TabSquare->ComboBox2, m_session.EditSettings().ZoomFactor);
    PageControl1->setCurrentIndex(3);
}

void TFormMain::ButtonPClick()
{
    if (PageControl1->currentIndex() == 4)
        PageControl1Change(); // shown already: no change of page to set it off
    else
        PageControl1->setCurrentIndex(4);
}

void TFormMain::ButtonMultiPotClick()
{
    PageControl1->setCurrentWidget(TabMulti);
}

// Brings the page just shown up to date: the order page rebuilds the plan, the print page reloads
// the whole order, the multi-texture page refreshes itself. Measuring picks are dropped on every
// change, even with no order in the list.
void TFormMain::PageControl1Change()
{
    if (m_session.Zakaz && m_session.Zakaz->Active() && m_session.Zakaz->RecordCount() > 0) {
        if (PageControl1->currentIndex() == 0) {
            m_plan->RebuildPlan();
            // the order page shows the layout's area and perimeter: a build since the last
            // layout is laid out first, so that they are the built ceiling's and never 0
            const plan::PlanState &built = m_plan->State();
            // Compared after RebuildPlan, so the contours are those just built; if they equal the
            // ones last laid out, the layout is not repeated.
            if (built.FigureReady && m_session.Orders().OrderLocated
                && built.Contours != m_laidOutContours)
                m_cut->RebuildCutLayout();
        } else if (PageControl1->currentWidget() == TabPrint) {
            LoadOrder();
            m_sheets->ShowActiveSheet();
        } else if (PageControl1->currentWidget() == TabMulti)
            m_multi->TabMultiShow();
    }
    m_measuring->ForgetPicks();
}

// Rebuilds the plan only while the order page is in front. The null check on Zakaz comes first
// because a resize can arrive before there is a list to ask.
void TFormMain::FormResize()
{
    if (!m_session.Zakaz || !m_session.Zakaz->Active() || !m_plan->State().FigureReady || !m_session.ADOConnection.isOpen()
        || m_session.Zakaz->RecordCount() < 1)
        return;
    if (PageControl1->currentIndex() == 0)
        m_plan->RebuildPlan();
}

void TFormMain::Panel3Resize()
{
    m_orders->SizePreview();
}

void TFormMain::PlanBoxResize()
{
    if (!m_session.Orders().OrderLocated || !m_session.Zakaz || !m_session.Zakaz->Active()
        || PageControl1->currentWidget() != TabBaseForm)
        return;
    const PlanPage &page = *TabBaseForm;
    // The target size is the box times the zoom, cut to a whole number, less a margin: a box 800
    // wide at 1.5 gives 1200 - 20 = 1180. A picture already of that size is left alone, which
    // spares a rebuild.
    const int width = static_cast<int>(page.ScrollBox->width() * m_session.Settings().ZoomFactor) - 20;
    const int height = static_cast<int>(page.ScrollBox->height() * m_session.Settings().ZoomFactor) - 20;
    if (page.Image->width() == width && page.Image->height() == height)
        return;
    m_plan->ScrollBoxResize();
}

void TFormMain::CutBoxResize()
{
    if (!m_session.Orders().OrderLocated || !m_session.Zakaz || !m_session.Zakaz->Active()
        || PageControl1->currentWidget() != TabSquare)
        return;
    const SeamsPage &page = *TabSquare;
    // As in PlanBoxResize but with a margin of 5: 800 at 1.5 gives 1195.
    const int width = static_cast<int>(page.ScrollBoxWork->width() * m_session.Settings().ZoomFactor) - 5;
    const int height = static_cast<int>(page.ScrollBoxWork->height() * m_session.Settings().ZoomFactor) - 5;
    if (page.ImageWork->width() == width && page.ImageWork->height() == height)
        return;
    // The view gets its size first, then the layout is rebuilt for it.
    m_cut->SizeCutView();
    m_cut->RebuildCutLayout();
}

// Called after the splitter has moved, with the width the panel already has; it refuses nothing. A
// width of 300 makes column 0 260 wide and stores 297. The update has no condition, so it writes
// to every row of sdparam.
void TFormMain::Splitter7CanResize(int newWidth)
{
    Panel18->DBGrid1->setColumnWidth(0, newWidth - 40);
    // the stored width is 3 less than the one offered, as the list has always kept it
    platform::ExecStatement(m_session.ADOConnection, QStringLiteral("update sdparam set upkontr=?"),
                            {newWidth - 3});
}

void TFormMain::Splitter7Moved()
{
    if (m_session.Zakaz && m_session.Zakaz->Active())
        m_plan->RebuildPlan();
}

void TFormMain::SetOrdersPanelWidth(int width)
{
    // Leaves the left side at least 1 pixel even when the splitter has no real width yet: asked
    // for 300, a splitter of width 0 gets {1, 300} and one of 1000 gets {700, 300}.
    const int total = std::max(Splitter7->width(), width + 1);
    Splitter7->setSizes({total - width, width});
    Panel18->resize(width, Panel18->height());
}

void TFormMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    platform::Guarded(m_session.Dialogs(), [this] { FormResize(); });
}

bool TFormMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        // The panel can change size without the window, when the inner splitter is dragged, so
        // FormResize is called here as well as from resizeEvent.
        if (watched == TabInput->Panel3)
            platform::Guarded(m_session.Dialogs(), [this] {
                Panel3Resize();
                FormResize();
            });
        else if (watched == TabBaseForm->ScrollBox->viewport())
            platform::Guarded(m_session.Dialogs(), [this] { PlanBoxResize(); });
        else if (watched == TabSquare->ScrollBoxWork->viewport())
            platform::Guarded(m_session.Dialogs(), [this] { CutBoxResize(); });
    }
    // The event is passed on and not consumed, so the watched widget still handles its own resize.
    return QMainWindow::eventFilter(watched, event);
}
