// The subsystems of the window: created on the session, given their pages, and wired so that
// what one of them does sets off the next step in another.
#include "app/tformmain.h"

#include "app/orderspage.h"
#include "catalogue/cataloguecontroller.h"
#include "cutting/cutcontroller.h"
#include "cutting/seamspage.h"
#include "platform/dbcontrols.h"
#include "reports/settlementpage.h"
#include "sheets/printpage.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

constexpr int ImageDone = 3; // the tab image of a stage that is done

} // namespace

void TFormMain::CreateControllers()
{
    m_catalogue = std::make_unique<CatalogueController>(m_session, *this);
    m_cut = std::make_unique<CutController>(m_session, *TabSquare, m_plan);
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

// Each step a result of one subsystem sets off in another, in the order the window runs them.
void TFormMain::ConnectPipeline()
{
    connect(m_catalogue.get(), &CatalogueController::TextureEditorShown, MenuFakt,
            [this](bool shown) { MenuFakt->setEnabled(!shown); });

    CutController::Links cut;
    cut.textureName = [this] { return TabInput->DBLookupComboBox2->currentText(); };
    cut.seamsPageShown = [this] { return PageControl1->currentWidget() == TabSquare; };
    cut.curvesMeasured = [this](double perimeter, int outlineCornerCount) {
        m_plan.Perimeter = perimeter;
        m_plan.OutlineCornerCount = outlineCornerCount;
    };
    cut.curvesListed = [this](const QStringList &sideNames, const std::vector<bool> &checked) {
        QListWidget *list = TabSquare->CheckCurv;
        const QSignalBlocker blocker(list); // filling is no click of the user
        list->clear();
        for (int k = 0; k < sideNames.size(); ++k) {
            auto *item = new QListWidgetItem(sideNames[k], list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            const bool marked = static_cast<std::size_t>(k) < checked.size()
                                && checked[static_cast<std::size_t>(k)];
            item->setCheckState(marked ? Qt::Checked : Qt::Unchecked);
        }
    };
    cut.drawMeasureView = [this] { DrawCutMeasureView(0, 0, false); };
    cut.showOrderSummary = [this] { ShowOrderSummary(); };
    cut.makeSnapshot = [this] { return MakeSnapshot(); };
    cut.recordEdit = [this](std::string before) { RecordEdit(std::move(before)); };
    cut.loadOrder = [this] { LoadOrder(); };
    cut.seamsAccepted = [this] {
        for (QWidget *stage : std::initializer_list<QWidget *>{TabPrint, TabSchet}) {
            stage->setEnabled(true);
            stage->setProperty("ImageIndex", ImageDone);
        }
        for (QPushButton *button : {ButtonP, ButtonCalc, ButtonMont})
            button->setEnabled(true);
    };
    cut.zoomChosen = [this](double factor) { m_session.EditSettings().ZoomFactor = factor; };
    m_cut->Link(std::move(cut));
}
