// The subsystems of the window: created on the session, given their pages, and wired so that
// what one of them does sets off the next step in another.
#include "app/tformmain.h"

#include "additions/additionspage.h"
#include "catalogue/cataloguecontroller.h"
#include "cutting/seamspage.h"
#include "outline/measuringcontroller.h"
#include "plan/planpage.h"

#include <QAction>
#include <QLineEdit>

void TFormMain::CreateControllers()
{
    m_catalogue = std::make_unique<CatalogueController>(m_session, *this);
    PlanPage &plan = *TabBaseForm;
    SeamsPage &seams = *TabSquare;
    m_measuring = std::make_unique<MeasuringController>(
        m_session, plan.Ruler, *plan.Image, *plan.EditStep, TabForms->Ruler, *TabForms->ImageForms,
        seams.Ruler, *seams.ImageWork, *seams.EditStep2, m_plan, m_cut, m_additions);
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

    // the measuring tools: a tool let up shows the drawing as built; the scales and grids their
    // forms use are kept by the owners of the pictures
    MeasuringController::Links measuring;
    measuring.rebuildPlan = [this] { RebuildPlan(); };
    measuring.rebuildCutLayout = [this] { RebuildCutLayout(); };
    measuring.setPlanScale = [this](double scale) { m_plan.PlanScale = scale; };
    measuring.setFormsScale = [this](double scale) { m_additions.FormsScale = scale; };
    measuring.setCutScale = [this](double scale) { m_cut.CutScale = scale; };
    measuring.planFormDrawn = [this](const outline::MeasureDrawing &drawn) {
        m_plan.WorkContourCount = drawn.workContourCount;
        if (drawn.grid) {
            m_plan.GridStep = drawn.grid->step;
            m_plan.GridCountX = drawn.grid->countX;
            m_plan.GridCountY = drawn.grid->countY;
            if (drawn.grid->editStep)
                TabBaseForm->EditStep->setText(*drawn.grid->editStep);
        }
    };
    measuring.cutFormDrawn = [this](const outline::MeasureDrawing &drawn) {
        if (drawn.grid) {
            m_cut.GridStep = drawn.grid->step;
            if (drawn.grid->editStep)
                TabSquare->EditStep2->setText(*drawn.grid->editStep);
        }
    };
    m_measuring->Link(std::move(measuring));
}
