#include "session/ordersession.h"

#include "platform/commitlog.h"
#include "platform/sqlitedb.h"
#include "session/numformat.h"
#include "texts/textapply.h"
#include "texts/texttable.h"

#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace session {

namespace {

const QString ConnectionName = QStringLiteral("ADOConnection");
constexpr int MaxDecimals = 4;

} // namespace

OrderSession::OrderSession(platform::Dialogs &dialogs, QObject *parent)
    : QObject(parent), m_dialogs(dialogs)
{
}

void OrderSession::TellUnreadablePicture(int idImage)
{
    if (!m_unreadablePictures.insert(idImage).second)
        return;
    m_dialogs.Message(texts::RowText(texts::EmbeddedTable(QStringLiteral("images")),
                                     QStringLiteral("ImagesMessages.RowUnreadable"), LangIndex)
                          .arg(idImage));
}

OrderSession::~OrderSession()
{
    // the datasets hold queries of the connection: they go before it
    qDeleteAll(findChildren<platform::DataSet *>(Qt::FindDirectChildrenOnly));
    m_commits.reset(); // its last sync, and the file back in its journal, before the close
    const bool opened = ADOConnection.isValid();
    if (ADOConnection.isOpen())
        ADOConnection.close();
    ADOConnection = QSqlDatabase();
    if (opened)
        QSqlDatabase::removeDatabase(ConnectionName);
}

void OrderSession::ApplyDialogTexts(QWidget *dialog, const QString &table) const
{
    // Russian too: a window designed in English showed its English texts in a Russian session
    texts::ApplyWindowTexts(dialog, texts::EmbeddedTable(table), LangIndex,
                            [this](int slot) { return MsgText[static_cast<std::size_t>(slot)]; });
}

void OrderSession::ReapplyDialogTexts(QWidget *dialog, const QString &table) const
{
    texts::ApplyDesignTexts(dialog, texts::EmbeddedTable(table));
    ApplyDialogTexts(dialog, table);
}

void OrderSession::SetDecimalDigits(int places)
{
    m_settings.DecimalDigits = std::clamp(places, 0, MaxDecimals);
    SetDecimals(m_settings.DecimalDigits);
}

void OrderSession::SetDecimals(int places)
{
    const QString format = session::DisplayFormat(places);
    if (format.isEmpty())
        return;
    m_displayFormats.clear();
    for (const char *field : {"SOpl", "PForm", "SForm", "SUsad", "PUsad", "PDug", "PCut", "DCut",
                              "DScut"})
        m_displayFormats.emplace_back(QLatin1String(field), format);
}

QString OrderSession::DisplayFormatOf(const QString &field) const
{
    for (const auto &[name, format] : m_displayFormats)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return format;
    return {};
}

bool OrderSession::HasOrderRow() const
{
    return TableZakaz && TableZakaz->Active() && TableZakaz->RecordCount() > 0;
}

void OrderSession::OpenConnection(const QString &path)
{
    ADOConnection = platform::OpenDatabaseFile(path, ConnectionName);
    // the list's statements walk the whole orders index: from SQLite's own cache rather than
    // from the file again each time (at most 64 MB, taken as pages are read)
    platform::ExecStatement(ADOConnection, QStringLiteral("PRAGMA cache_size=-65536"));
    CreateDataSets();
}

void OrderSession::LogCommits()
{
    // the journal cannot change under an open statement: the datasets read their rows whole
    m_commits = std::make_unique<platform::CommitLog>(ADOConnection);
}

void OrderSession::CreateDataSets()
{
    auto make = [this](const char *name) {
        auto *dataSet = new platform::DataSet(ADOConnection, this);
        dataSet->setObjectName(QLatin1String(name));
        return dataSet;
    };
    Zakaz = make("Zakaz");
    TableZakaz = make("TableZakaz");
    // the current order's row alone: the list's data change chooses it
    TableZakaz->SetTableRow(QStringLiteral("zakaz"), QStringLiteral("Id_zakaz"), 0);
    Faktura = make("Faktura");
    Faktura->SetTable(QStringLiteral("faktura"), QStringLiteral("Id_faktura"));
    StatZak = make("StatZak");
    StatZak->SetTable(QStringLiteral("statuszak"), QStringLiteral("id_statzak"));
    Client = make("Client");
    Client->SetTable(QStringLiteral("client"), QStringLiteral("Id_Client"));
    QueryClient = make("QueryClient");
    QueryC = make("QueryC");
    for (platform::DataSet *clients : {QueryClient, QueryC})
        clients->SetSQL(QStringLiteral("select id_client,company,id_server,nik from client "
                                       "where status=0 order by company"));
    QueryFaktura = make("QueryFaktura");
    QueryFfakt = make("QueryFfakt");
    for (platform::DataSet *textures : {QueryFaktura, QueryFfakt})
        textures->SetSQL(QStringLiteral("select * from faktura where (status=0) order by name"));
    QueryArt = make("QueryArt");
    QueryArt->SetSQL(QStringLiteral("SELECT * FROM mart where status=0 order by name;"));
    QColor = make("QColor");
    QColor->SetSQL(QStringLiteral("select * from mcolor where status=0"));
    QueryUsers = make("QueryUsers");
    QueryUsers->SetSQL(QStringLiteral("select id_man, id_group, name, uspass, uslog from "
                                      "tilusers where status=0 order by name"));
    SDparam = make("SDparam");
    SDparam->SetSQL(QStringLiteral("SELECT rowid AS rowid_key, * FROM sdparam"));
    Tablegarpun = make("Tablegarpun");
    Tablegarpun->SetTable(QStringLiteral("garpun"), QStringLiteral("id_garpun"));
    NImage = make("NImage");
    // the keys only: a picture is read when it is shown, not every stored photograph at start
    NImage->SetSQL(QStringLiteral("SELECT id_image FROM nvqimage"));
}

bool OrderSession::TakeGridStep(QLineEdit &box, const QString &caption, double drawn) const
{
    constexpr int RefusedWholeSlot = 443; // "%1": "%2" is no whole number from %3 to %4
    const QString typed = box.text();
    if (GridStepStands(typed, drawn))
        return true;
    box.setText(drawn > 0 ? FloatToTextQ(drawn) : QString());
    m_dialogs.Message(MsgText[RefusedWholeSlot].arg(
        caption.simplified(), typed, FloatToTextQ(GridSteps.min), FloatToTextQ(GridSteps.max)));
    return false;
}

} // namespace session
