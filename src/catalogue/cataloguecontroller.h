#pragma once

#include "orders/orderoperations.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
namespace session {
class OrderSession;
}
namespace catalogue {
class TDlgGrUser;
class TDlgUser;
class TEditGroupForm;
class TFormAdmin;
class TFormDBImages;
class TFormUpdate;
class TFormUpLoad;
} // namespace catalogue

// The catalogue's commands: the exchange file in and out, the textures editor and the usage
// dialog, the clients and the users. The header's texture and client lists follow every change.
class CatalogueController : public QObject {
    Q_OBJECT
public:
    // window: the parent of the dialogs and of the textures editor
    CatalogueController(session::OrderSession &session, QWidget &window);
    ~CatalogueController() override;

    // What the clients window sets off elsewhere once it has closed.
    struct Links {
        std::function<void()> loadOrder; // the current order again, its client's rows changed
        // the orders' new-client dialog, for the clients window's add
        std::function<std::optional<orders::TypedClient>(
            QWidget *parent, const std::vector<std::pair<int, QString>> &groups)>
            askNewClient;
    };
    void Link(Links links) { m_links = std::move(links); }

    void N23Click();          // import of the catalogue file
    void BitBtn11Click();     // import of a name-keyed catalogue file
    void N19Click();          // export of the catalogue file
    void ToolButton57Click(); // export in the name-keyed layout
    void MenuFaktClick();     // the textures and colours editor
    void N9Click();           // which textures are in use
    void N14Click();          // the clients window
    void N22Click();          // the users window
    catalogue::TFormAdmin *UsersWindow() const { return m_users.get(); }
    QWidget *TextureEditor() const { return m_textureEditor; }
    // Another interface language: the open textures window takes its texts, the kept windows
    // are made again in it at their next asking.
    void LanguageChanged();
    // Windows kept for the program's life though no command of this edition shows them; each is
    // made at its first asking, in the language of that moment.
    catalogue::TDlgGrUser &DlgGrUser();
    catalogue::TDlgUser &DlgUser();
    catalogue::TEditGroupForm &EditGroupForm();
    catalogue::TFormUpLoad &FormUpLoad();
    catalogue::TFormUpdate &FormUpdate();
    // The images window, shown modally: the number of the picture chosen with OK. It keeps its
    // current row from one showing to the next.
    std::optional<int> PickImage();
    catalogue::TFormDBImages &FormDBImages();

signals:
    void TextureEditorShown(bool shown); // one editor at a time: its menu entry waits
    void ClientsWindowShown(bool shown); // the base menu waits while the clients are edited

private:
    void ReopenTextureLists();
    void ReopenListsAfterImport() noexcept; // on leaving an import, however it ends

    session::OrderSession &m_session;
    QWidget &m_window;
    QPointer<QWidget> m_textureEditor;
    // made at its first showing, then kept; centred on the screen, so no parent window, and it
    // goes with the controller, before the connection it uses
    std::unique_ptr<catalogue::TFormAdmin> m_users;
    std::unique_ptr<catalogue::TDlgGrUser> m_dlgGrUser;
    std::unique_ptr<catalogue::TDlgUser> m_dlgUser;
    QPointer<catalogue::TEditGroupForm> m_editGroupForm; // centred on the main window, its child
    std::unique_ptr<catalogue::TFormUpLoad> m_formUpLoad;
    std::unique_ptr<catalogue::TFormUpdate> m_formUpdate;
    // no child of the main window: it goes with the controller, before the connection it uses
    std::unique_ptr<catalogue::TFormDBImages> m_formDBImages;
    Links m_links;
};
