// The subsystems of the window: created on the session, given their pages, and wired so that
// what one of them does sets off the next step in another.
#include "app/tformmain.h"

#include "additions/additionspage.h"
#include "app/orderscontroller.h"
#include "catalogue/cataloguecontroller.h"
#include "cutting/seamspage.h"
#include "plan/planpage.h"
#include "reports/settlementpage.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

void TFormMain::CreateControllers()
{
    m_catalogue = std::make_unique<CatalogueController>(m_session, *this);
    m_orders = std::make_unique<OrdersController>(m_session, *this, *TabInput, *Panel18);
}

void TFormMain::RouteCommands()
{
    auto route = [this](QAction *entry, auto *owner, void (std::remove_pointer_t<decltype(owner)>::*handler)()) {
        platform::ConnectGuarded(m_session.Dialogs(), entry, &QAction::triggered, owner,
                                 [owner, handler] { (owner->*handler)(); });
    };
    CatalogueController *catalogue = m_catalogue.get();
    route(N23, catalogue, &CatalogueController::N23Click);
    route(N19, catalogue, &CatalogueController::N19Click);
    route(MenuFakt, catalogue, &CatalogueController::MenuFaktClick);
    route(N9, catalogue, &CatalogueController::N9Click);
    route(N10, catalogue, &CatalogueController::BitBtn11Click);
}

// The order entries work on the open connection: a start that could not open it leaves them
// without an effect.
void TFormMain::RouteOrderCommands()
{
    OrdersController *orders = m_orders.get();
    const std::pair<QAction *, void (OrdersController::*)()> entries[] = {
        {InsertZakazButton, &OrdersController::InsertZakazButtonClick},
        {ToolButton45, &OrdersController::ToolButton45Click},
        {DeleteZakazButton, &OrdersController::DeleteZakazButtonClick},
        {N16, &OrdersController::N16Click},
        {N17, &OrdersController::N17Click}};
    for (const auto &[entry, handler] : entries)
        platform::ConnectGuarded(m_session.Dialogs(), entry, &QAction::triggered, orders,
                                 [orders, handler = handler] { (orders->*handler)(); });
}

// Each step a result of one subsystem sets off in another, in the order the window runs them.
void TFormMain::ConnectPipeline()
{
    connect(m_catalogue.get(), &CatalogueController::TextureEditorShown, MenuFakt,
            [this](bool shown) { MenuFakt->setEnabled(!shown); });

    OrdersController::Links orders;
    orders.loadOrder = [this] { LoadOrder(); };
    orders.showOrdersPage = [this] { PageControl1->setCurrentIndex(0); };
    // a texture chosen in the header: the cut layout's shrink and seam shift, as "%g" shows them
    orders.applyShrink = [this](const OrdersController::TextureShrink &shrink) {
        auto shortNumber = [](double value) { return QString::asprintf("%g", value); };
        m_cut.ShrinkX = shrink.shrinkX;
        m_cut.ShrinkY = shrink.shrinkY;
        m_cut.SeamShift = shrink.seamShift;
        const SeamsPage &seams = *TabSquare;
        seams.EditKusad->setText(shortNumber(m_cut.ShrinkX));
        seams.EditKusadY->setText(
            shortNumber(shrink.withoutHarpoon ? m_cut.ShrinkY : m_cut.ShrinkX));
        if (!shrink.withoutHarpoon)
            seams.EditKusad1->setText(shortNumber(m_cut.ShrinkX));
        seams.EditShovShift->setText(shortNumber(m_cut.SeamShift));
    };
    orders.enablePlanPage = [this] { TabBaseForm->setEnabled(true); };
    orders.enablePlanButton = [this] { ButtonBF->setEnabled(true); };
    orders.unlockPages = [this] {
        for (QWidget *page :
             std::initializer_list<QWidget *>{TabBaseForm, TabForms, TabSchet, TabSquare})
            page->setEnabled(true);
        for (QWidget *button : {ButtonBF, ButtonS, ButtonP, ButtonCalc, ButtonMont})
            button->setEnabled(true);
        for (QWidget *panel : std::initializer_list<QWidget *>{
                 TabForms->Panel22, TabSquare->PanelAng, TabSquare->Panel23, TabSquare->Panel12,
                 TabSquare->ToolBar8, TabForms->ToolBar6, TabSquare->PageControl3})
            panel->setEnabled(true);
    };
    m_orders->Link(std::move(orders));
}
