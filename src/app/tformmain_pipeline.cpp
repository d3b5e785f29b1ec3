// The subsystems of the window: created on the session, given their pages, and wired so that
// what one of them does sets off the next step in another.
#include "app/tformmain.h"

#include "additions/additionspage.h"
#include "app/orderspage.h"
#include "catalogue/cataloguecontroller.h"
#include "cutting/seamspage.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"
#include "platform/timage.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int ImageDone = 3;     // tab image of a finished stage
constexpr int AdditionsSlot = 6; // "Add-ins: "

} // namespace

void TFormMain::CreateControllers()
{
    m_catalogue = std::make_unique<CatalogueController>(m_session, *this);
    m_plan = std::make_unique<PlanController>(m_session, *TabBaseForm, m_outline);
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

    PlanController::Links plan;
    plan.loadMeasurements = [this] { LoadMeasurements(); };
    plan.previewPicture = [this] { return TabInput->ImageSForm->Picture; };
    plan.setZoomFactor = [this](double factor) { m_session.EditSettings().ZoomFactor = factor; };
    // a rebuild's results on the pages of the others: the preview, and once the corners are
    // placed the additions list, the seam line range, the tree's captions and the later stages
    plan.planShown = [this](const PlanController::PlanShown &shown) {
        TabInput->ImageSForm->Picture = shown.preview;
        if (shown.builtCorners) {
            TabBaseForm->ListBoxForms->clear();
            TabBaseForm->ListBoxForms->addItems(shown.additions);
            TabInput->LabelFormA->setText(m_session.MsgText[AdditionsSlot] +
                                          QString::number(TabBaseForm->ListBoxForms->count()));
            ShowSeamLineRange();
            ShowMeasureCaptions(shown.treeCaptions);
            for (QWidget *stage : std::initializer_list<QWidget *>{TabForms, TabSquare}) {
                stage->setEnabled(true);
                stage->setProperty("ImageIndex", ImageDone);
            }
            ButtonS->setEnabled(true);
        }
        TabInput->ImageSForm->update();
        if (!m_plan->State().Corners.empty()) // the ruler or protractor form, while one is down
            DrawPlanMeasureView(0, 0, false);
    };
    m_plan->Link(std::move(plan));
}
