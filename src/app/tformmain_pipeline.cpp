// The subsystems of the window: created on the session, given their pages, and wired so that
// what one of them does sets off the next step in another.
#include "app/tformmain.h"

#include "additions/additionscontroller.h"
#include "additions/additionspage.h"
#include "app/numformat.h"
#include "catalogue/cataloguecontroller.h"
#include "plan/planpage.h"
#include "platform/timage.h"

#include <QAction>
#include <QComboBox>
#include <QScrollArea>
#include <QTabWidget>

void TFormMain::CreateControllers()
{
    m_catalogue = std::make_unique<CatalogueController>(m_session, *this);
    m_additions = std::make_unique<AdditionsController>(m_session, *this, *TabForms,
                                                        TabBaseForm->Additions, m_plan);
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

    // an addition is one undoable edit: the plan built with it, then its cut layout
    m_additions->Link({
        .rebuildPlan = [this](const platform::RowChanges &pending) { RebuildPlan(pending); },
        .rebuildCutLayout = [this] { RebuildCutLayout(); },
        .makeSnapshot = [this] { return MakeSnapshot(); },
        .recordEdit = [this](std::string before) { RecordEdit(std::move(before)); },
        .fitPlanToZoom =
            [this] {
                PlanPage &plan = *TabBaseForm;
                const double zoom = app::ReadNumber(plan.ComboBoxMash->currentText());
                if (!(zoom > 0))
                    return false;
                m_session.EditSettings().ZoomFactor = zoom * 0.01;
                const double factor = m_session.Settings().ZoomFactor;
                const int width = static_cast<int>(plan.ScrollBox->width() * factor);
                const int height = static_cast<int>(plan.ScrollBox->height() * factor);
                plan.Image->SetSizes(width - 20, height - 20, width, height);
                return true;
            },
        .isCurrentPage = [this] { return PageControl1->currentWidget() == TabForms; },
    });
}
