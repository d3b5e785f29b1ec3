// The subsystems of the window: created on the session, given their pages, and wired so that
// what one of them does sets off the next step in another.
#include "app/tformmain.h"

#include "additions/additionspage.h"
#include "catalogue/cataloguecontroller.h"
#include "cutting/seamspage.h"
#include "outline/outlinecontroller.h"
#include "plan/planpage.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>

void TFormMain::CreateControllers()
{
    m_catalogue = std::make_unique<CatalogueController>(m_session, *this);
    // the additions' and the seams' pairs step through the outline's history too
    m_outline = std::make_unique<OutlineController>(
        m_session, *this, TabBaseForm->Outline, TabSquare->CurvedSides, m_plan,
        std::vector<OutlineController::HistoryTools>{
            {TabForms->ToolUndo1, TabForms->ToolRedo1},
            {TabSquare->ToolUndo2, TabSquare->ToolRedo2}});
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

    // the outline's edits rebuild the plan and the cut layout; undo and redo load the order
    OutlineController::Links outline;
    outline.rebuildPlan = [this](const platform::RowChanges &pending) { RebuildPlan(pending); };
    outline.rebuildCutLayout = [this] { RebuildCutLayout(); };
    outline.loadOrder = [this] { LoadOrder(); };
    outline.planPageShown = [this] { return PageControl1->currentWidget() == TabBaseForm; };
    outline.showLengthsPage = [this] { TabBaseForm->PageControlBaseForm->setCurrentIndex(0); };
    outline.showBuildButton = [this](bool shown) { TabBaseForm->ButtonReDraw->setVisible(shown); };
    outline.markFigureChanged = [this](bool changed) { m_plan.FigureChanged = changed; };
    outline.askAutoBuild = [this](bool atOnce) { m_plan.AutoBuild = atOnce; };
    outline.dropBuiltFigure = [this] {
        m_plan.Corners.clear();
        m_plan.Contours.clear();
    };
    outline.setFigureRotation = [this](double rotation) { m_plan.FigureRotation = rotation; };
    outline.restorePlan = [this](const plan::PlanState &kept) { m_plan = kept; };
    m_outline->Link(std::move(outline));
}
