// The subsystems of the window: created on the session, given their pages, and wired so that
// what one of them does sets off the next step in another.
#include "app/tformmain.h"

#include "catalogue/cataloguecontroller.h"

#include <QAction>

void TFormMain::CreateControllers()
{
    m_catalogue = std::make_unique<CatalogueController>(m_session, *this);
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
}
