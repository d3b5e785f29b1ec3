/*
 * Runs the catalogue's file commands and windows on behalf of the order session, which supplies
 * the database connection, language, message texts, dialogs and settings. After a command that may
 * have changed rows, the handlers reopen the session's data sets so that its lists show what the
 * database now holds. Some windows are built for one call, others on first use and then kept.
 * LanguageChanged discards kept windows that took their texts when built, so the next use creates
 * them in the new language. The texture editor is shown without blocking and reports back through
 * signals, while the other windows opened here run until they are closed.
 */
#include "catalogue/cataloguecontroller.h"

#include "catalogue/cataloguecommands.h"
#include "catalogue/tdlggruser.h"
#include "catalogue/tdlguser.h"
#include "catalogue/teditgroupform.h"
#include "catalogue/tformadmin.h"
#include "catalogue/tformclient.h"
#include "catalogue/tformdbimages.h"
#include "catalogue/tformfaktura.h"
#include "catalogue/tformqstatus.h"
#include "catalogue/tformupdate.h"
#include "catalogue/tformupload.h"
#include "session/ordersession.h"

#include "platform/tforminfo.h"

#include <QScopeGuard>

#include <exception>

CatalogueController::CatalogueController(session::OrderSession &session, QWidget &window)
    : m_session(session), m_window(window)
{
}

// Defined here, where the headers above make the window types complete, as unique_ptr needs in
// order to delete them.
CatalogueController::~CatalogueController() = default;

void CatalogueController::ReopenTextureLists()
{
    // Closing first makes the following Open read the rows again. An exception leaves the
    // remaining lists untouched and passes to the caller.
    for (platform::DataSet *list :
         {m_session.Faktura, m_session.QueryFaktura, m_session.QueryArt}) {
        list->Close();
        list->Open();
    }
}

// Run when an import ends, also when it throws: a half-done import rolled back, and the lists
// show what the database holds. A failure here must not replace the import's own.
void CatalogueController::ReopenListsAfterImport() noexcept
{
    // The scope guards may call this while an import's exception is already unwinding, when a
    // second one escaping would end the program. The failure is therefore only logged.
    try {
        ReopenTextureLists();
    } catch (const std::exception &error) {
        qWarning("Reopening the texture lists: %s", error.what());
    }
}

void CatalogueController::N23Click()
{
    // Declared before the import so that it runs after it. The import's result is not needed,
    // since the lists are reopened after a cancel or a refusal as well.
    const auto reopen = qScopeGuard([this] { ReopenListsAfterImport(); });
    catalogue::ImportCatalogue(m_session.ADOConnection, {m_session.LangIndex, m_session.MsgText},
                               m_session.Dialogs(), m_session.Settings().SharedFilesDir,
                               *m_session.FormInfo);
}

void CatalogueController::BitBtn11Click()
{
    const auto reopen = qScopeGuard([this] { ReopenListsAfterImport(); });
    catalogue::ImportNamedCatalogue(m_session.ADOConnection,
                                    {m_session.LangIndex, m_session.MsgText},
                                    m_session.Dialogs(), m_session.Settings().SharedFilesDir,
                                    *m_session.FormInfo);
}

void CatalogueController::N19Click()
{
    // An export only reads the catalogue, so no list has to be reopened.
    catalogue::ExportCatalogue(m_session.ADOConnection, {m_session.LangIndex, m_session.MsgText},
                               m_session.Dialogs(), m_session.Settings().OrderFilesDir);
}

void CatalogueController::ToolButton57Click()
{
    catalogue::ExportNamedCatalogue(m_session.ADOConnection,
                                    {m_session.LangIndex, m_session.MsgText},
                                    m_session.Dialogs(), m_session.Settings().OrderFilesDir);
}

void CatalogueController::MenuFaktClick()
{
    auto *editor = new catalogue::TFormFaktura(
        m_session.ADOConnection, {m_session.LangIndex, m_session.MsgText}, m_session.Dialogs(),
        &m_window);
    // The editor outlives this call and deletes itself when closed; m_window as its parent deletes
    // it if the window goes first.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->TextureExportDir = m_session.Settings().TextureExportDir;
    // Refreshes the session's lists while the editor is still open, so changes show without
    // waiting for it to close.
    platform::ConnectGuarded(m_session.Dialogs(), editor,
                             &catalogue::TFormFaktura::CatalogueChanged, this,
                             [this] { ReopenTextureLists(); });
    platform::ConnectGuarded(m_session.Dialogs(), editor, &catalogue::TFormFaktura::Closed, this,
                             [this] {
                                 emit TextureEditorShown(false);
                                 ReopenTextureLists();
                             });
    emit TextureEditorShown(true);
    // Kept so that LanguageChanged can give an open editor its new texts.
    m_textureEditor = editor;
    editor->show();
}

void CatalogueController::N9Click()
{
    catalogue::TFormQStatus usage(m_session.ADOConnection,
                                  {m_session.LangIndex, m_session.MsgText}, m_session.Dialogs(),
                                  &m_window);
    // The lists are reopened only when Run reports true; otherwise they keep their rows and
    // position.
    if (usage.Run())
        ReopenTextureLists();
}

void CatalogueController::N14Click()
{
    {
        // The inner block destroys this window before the client lists below are reopened.
        catalogue::TFormClient clients(m_session.ADOConnection,
                                       {m_session.LangIndex, m_session.MsgText},
                                       m_session.Dialogs(), &m_window);
        clients.ClientExportDir = m_session.Settings().ClientExportDir;
        clients.AskNewClient = m_links.askNewClient;
        emit ClientsWindowShown(true);
        clients.exec();
    }
    if (m_session.Zakaz->Active()) {
        emit ClientsWindowShown(false);
        // both client lists the order header offers, as a new order's client reopens them
        for (platform::DataSet *list :
             {m_session.QueryClient, m_session.QueryC, m_session.Client}) {
            list->Close();
            list->Open();
        }
        // Reopening loses the current row, so Client is put back on the order's own client.
        // Without an order row there is no Id_client to look for.
        if (m_session.HasOrderRow())
            m_session.Client->Locate(QStringLiteral("id_client"),
                                     m_session.TableZakaz->Field(QStringLiteral("Id_client")));
    }
    // Comes last, so the order is loaded against the reopened client lists; it runs even when
    // Zakaz is not active. The link is optional.
    if (m_links.loadOrder)
        m_links.loadOrder();
}

void CatalogueController::N22Click()
{
    if (!m_users)
        m_users = std::make_unique<catalogue::TFormAdmin>(
            m_session.ADOConnection, m_session.Dialogs(), m_session.Settings(),
            *m_session.FormInfo, nullptr);
    // The list is opened for each showing and closed afterwards, so the kept window reads the
    // users afresh every time and holds no open query while hidden.
    m_users->OpenList();
    m_users->exec();
    m_users->QueryUsers->Close();
}

catalogue::TDlgGrUser &CatalogueController::DlgGrUser()
{
    // Made without a parent, so the unique_ptr is the sole owner and the dialog is reused by later
    // calls.
    if (!m_dlgGrUser)
        m_dlgGrUser = std::make_unique<catalogue::TDlgGrUser>(nullptr);
    return *m_dlgGrUser;
}

catalogue::TDlgUser &CatalogueController::DlgUser()
{
    if (!m_dlgUser)
        m_dlgUser = std::make_unique<catalogue::TDlgUser>(nullptr);
    return *m_dlgUser;
}

catalogue::TEditGroupForm &CatalogueController::EditGroupForm()
{
    // Unlike the two dialogs above, this one belongs to m_window through Qt's parent link and is
    // deleted with it.
    if (!m_editGroupForm)
        m_editGroupForm = new catalogue::TEditGroupForm(&m_window);
    return *m_editGroupForm;
}

void CatalogueController::LanguageChanged()
{
    // The session must already hold the new language when this is called, since the texts are
    // taken from it here.
    const catalogue::UiTexts texts{m_session.LangIndex, m_session.MsgText};
    if (auto *editor = qobject_cast<catalogue::TFormFaktura *>(m_textureEditor.data()))
        editor->SetTexts(texts);
    // References handed out earlier by FormUpLoad() and FormUpdate() are invalid after this, so
    // callers should fetch the window anew for each use.
    m_formUpLoad.reset();
    m_formUpdate.reset();
    // A visible window is spared: it may be running inside exec() in PickImage, which still uses
    // it after the loop returns.
    if (m_formDBImages && !m_formDBImages->isVisible())
        m_formDBImages.reset();
}

catalogue::TFormUpLoad &CatalogueController::FormUpLoad()
{
    // The texts are fixed at construction, which is why LanguageChanged discards the object
    // instead of updating it.
    if (!m_formUpLoad)
        m_formUpLoad = std::make_unique<catalogue::TFormUpLoad>(
            catalogue::UiTexts{m_session.LangIndex, m_session.MsgText}, nullptr);
    return *m_formUpLoad;
}

catalogue::TFormUpdate &CatalogueController::FormUpdate()
{
    if (!m_formUpdate)
        m_formUpdate = std::make_unique<catalogue::TFormUpdate>(
            catalogue::UiTexts{m_session.LangIndex, m_session.MsgText}, nullptr);
    return *m_formUpdate;
}

catalogue::TFormDBImages &CatalogueController::FormDBImages()
{
    if (!m_formDBImages)
        m_formDBImages = std::make_unique<catalogue::TFormDBImages>(
            m_session.ADOConnection, catalogue::UiTexts{m_session.LangIndex, m_session.MsgText},
            m_session.Dialogs(), m_session.FormInfo, nullptr);
    return *m_formDBImages;
}

std::optional<int> CatalogueController::PickImage()
{
    catalogue::TFormDBImages &images = FormDBImages();
    images.setWindowModality(Qt::ApplicationModal);
    // For a window at x 100 and 800 wide the centre is 499; a dialog 400 wide has its own centre
    // at 199, so it moves to x 300, leaving 200 on either side.
    images.move(m_window.geometry().center() - images.rect().center()); // centred on the window
    // Closing the window in any way other than accepting it counts as no choice, whatever image is
    // current.
    if (images.exec() != QDialog::Accepted)
        return std::nullopt;
    return images.CurrentImageId();
}
