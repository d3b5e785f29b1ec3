// The catalogue's menu entries: the exchange file in and out, the textures editor and the
// usage dialog. The header's texture and colour lists follow every change.
#include "app/tformmain.h"

#include "catalogue/cataloguecommands.h"
#include "catalogue/tformfaktura.h"
#include "catalogue/tformqstatus.h"

#include <QAction>

namespace {

// Reopens the lists when it goes, also when the work before it throws: a half-done import
// rolled back, and the lists show what the database holds.
class ReopenLists {
public:
    explicit ReopenLists(std::function<void()> reopen) : m_reopen(std::move(reopen)) {}
    // A destructor that lets an exception out ends the program, so a failed reload is only logged.
    // This matters most when the destructor runs because the work itself has thrown.
    ~ReopenLists()
    {
        try {
            m_reopen();
        } catch (const std::exception &error) {
            qWarning("Reopening the texture lists: %s", error.what());
        }
    }
    // A copy would run the reload a second time when it goes.
    ReopenLists(const ReopenLists &) = delete;
    ReopenLists &operator=(const ReopenLists &) = delete;

private:
    std::function<void()> m_reopen;
};

} // namespace

void TFormMain::ConnectCatalogue()
{
    // Pairs each menu action with its handler, so a new entry needs one more line here. N10 shares
    // its handler with BitBtn11.
    const std::pair<QAction *, void (TFormMain::*)()> entries[] = {
        {N23, &TFormMain::N23Click},         {N19, &TFormMain::N19Click},
        {MenuFakt, &TFormMain::MenuFaktClick}, {N9, &TFormMain::N9Click},
        {N10, &TFormMain::BitBtn11Click}};
    // The handler is captured under its own name by an initializer, since C++17 does not let a
    // lambda capture a structured binding directly. The lambda holds a copy, so the table may go
    // when this method ends.
    for (const auto &[entry, handler] : entries)
        platform::ConnectGuarded(m_session.Dialogs(), entry, &QAction::triggered, this,
                                 [this, handler = handler] { (this->*handler)(); });
}

// Closing and opening runs each query again. No earlier position is restored here.
void TFormMain::ReopenTextureLists()
{
    for (platform::DataSet *list : {m_session.Faktura, m_session.QueryFaktura, m_session.QueryArt}) {
        list->Close();
        list->Open();
    }
}

void TFormMain::N23Click()
{
    // The guard needs a name: an unnamed object would go at the end of its own statement and
    // reload the lists before the import.
    const ReopenLists reopen([this] { ReopenTextureLists(); });
    catalogue::ImportCatalogue(m_session.ADOConnection, {m_session.LangIndex, m_session.MsgText}, m_session.Dialogs(), m_session.Settings().AppDir,
                               *m_session.FormInfo);
}

void TFormMain::BitBtn11Click()
{
    const ReopenLists reopen([this] { ReopenTextureLists(); });
    catalogue::ImportNamedCatalogue(m_session.ADOConnection, {m_session.LangIndex, m_session.MsgText}, m_session.Dialogs(),
                                    m_session.Settings().AppDir);
}

void TFormMain::N19Click()
{
    catalogue::ExportCatalogue(m_session.ADOConnection, {m_session.LangIndex, m_session.MsgText}, m_session.Dialogs(),
                               m_session.Settings().OrderFilesDir);
}

void TFormMain::ToolButton57Click()
{
    catalogue::ExportNamedCatalogue(m_session.ADOConnection, {m_session.LangIndex, m_session.MsgText}, m_session.Dialogs(),
                                    m_session.Settings().OrderFilesDir);
}

void TFormMain::MenuFaktClick()
{
    // Allocated on the heap because show returns at once and the window outlives this call. The
    // export folder is set and the signals are connected before the window can be used.
    auto *editor = new catalogue::TFormFaktura(m_session.ADOConnection, {m_session.LangIndex, m_session.MsgText}, m_session.Dialogs(), this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->TextureExportDir = m_session.Settings().TextureExportDir;
    platform::ConnectGuarded(m_session.Dialogs(), editor, &catalogue::TFormFaktura::CatalogueChanged, this,
                             [this] { ReopenTextureLists(); });
    platform::ConnectGuarded(m_session.Dialogs(), editor, &catalogue::TFormFaktura::Closed, this, [this] {
        MenuFakt->setEnabled(true);
        ReopenTextureLists();
    });
    // Disabled only after the editor has been built, so an exception from its constructor leaves
    // the menu entry usable. The Closed handler enables it again.
    MenuFakt->setEnabled(false); // one editor at a time
    m_textureEditor = editor;
    editor->show();
}

void TFormMain::N9Click()
{
    catalogue::TFormQStatus usage(m_session.ADOConnection, {m_session.LangIndex, m_session.MsgText}, m_session.Dialogs(), this);
    // Run is true only when marks were written, so a cancelled or empty dialog causes no reload.
    if (usage.Run())
        ReopenTextureLists();
}
