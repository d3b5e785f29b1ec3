#include "app/tformmain.h"

#include "app/numformat.h"
#include "additions/additionspage.h"
#include "app/aboutbox.h"
#include "app/orderspage.h"
#include "cutting/seamspage.h"
#include "plan/planpage.h"
#include "app/stagebits.h"
#include "app/upgrades.h"
#include "platform/settings.h"
#include "reports/settlementpage.h"
#include "sheets/printpage.h"
#include "platform/sqlitedb.h"
#include "platform/tforminfo.h"
#include "platform/timage.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

// What start-up tells the user, beside "Startup error", when the database cannot serve.
class StartupProblem : public std::runtime_error {
public:
    explicit StartupProblem(const QString &text)
        : std::runtime_error(text.toStdString()), m_text(text)
    {
    }
    const QString &Text() const { return m_text; }

private:
    QString m_text;
};

const QString ConnectionName = QStringLiteral("ADOConnection");
const QString DatabaseFileName = QStringLiteral("kvdb.sqlite");

} // namespace

TFormMain::TFormMain(platform::Dialogs &dialogs, const QString &commandLine, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_commandLine(commandLine)
{
    // Step 1: the window and its components; the timer comes up disabled.
    BuildDesign();
    ConnectOutlineInput();
    ConnectOutlineTools();
    ConnectPlanControls();
    ConnectMeasuringTools();
    ConnectNavigation();
    ConnectCatalogue();
    ConnectCurvedSides();
    ConnectAdditions();
    ConnectSettings();
    // Step 2: the members start empty (their initialisers).
    LangIndex = TestLanguageOverride.value_or(
        app::ReadLanguage(platform::RegistryKey(platform::SettingsKey)).value_or(2));
    RunStartupSteps();
}

TFormMain::~TFormMain()
{
    // the datasets hold queries of the connection: they go before it
    qDeleteAll(findChildren<platform::DataSet *>());
    if (ADOConnection.isOpen())
        ADOConnection.close();
    ADOConnection = QSqlDatabase();
    QSqlDatabase::removeDatabase(ConnectionName);
}

void TFormMain::RunStartupSteps()
{
    try {
        StartDdeServer();
        SetLanguage(LangIndex);
        StatusPanels[2]->setText(MsgText[0]); // the list's count follows when it opens
        for (QWidget *page : std::initializer_list<QWidget *>{TabBaseForm, TabForms, TabSquare,
                                                               TabPrint, TabSchet})
            page->setEnabled(false);
        for (QPushButton *button : {ButtonBF, ButtonS, ButtonP, ButtonCalc})
            button->setEnabled(false);
        m_settings.DateZak = QDate::currentDate().addDays(-100);
        QTableWidget *cuts = TabSquare->ListShov;
        cuts->setColumnCount(5);
        cuts->setRowCount(2);
        ShowCutListHeadings();
        cuts->setRowHeight(0, 18);
        cuts->setRowHeight(1, 18);
        FormInfo = new TFormInfo(this);

        QString programPath;
        ParseCommandLine(m_commandLine, programPath, m_commandFilePath);
        // the folder of the program, with its trailing separator
        m_settings.AppDir = programPath.isEmpty()
                                ? QDir::currentPath() + QLatin1Char('/')
                                : QFileInfo(programPath).absolutePath() + QLatin1Char('/');
        m_settings.SettlementDir = m_settings.ClientExportDir = m_settings.TextureExportDir =
            m_settings.DatabaseDir = m_settings.FileSave4Dir = m_settings.AppDir;

        OpenConnection();
        WriteFileAssociation();
        m_settings.OrderFilesDir = m_settings.AppDir;
        ReadSettingsAtStart();
        ApplyGridDefault();
        SizePictures();
        SetDecimals(m_settings.DecimalDigits);
        UpDownClick(); // the count and the name of the last corner
        m_orders.LocateOpts = platform::LocateCaseInsensitive;
        // decimal "." and dates "dd/mm/yyyy" are fixed in the number and date writers

        const int panelWidth = platform::QueryValue(ADOConnection,
                                                    QStringLiteral("select upkontr from sdparam"))
                                   .toInt();
        if (panelWidth > 142) {
            SetOrdersPanelWidth(panelWidth);
            DBGrid1->setColumnWidth(0, panelWidth - 40);
        }
        QueryUsers->Close();
        QueryUsers->Open();

        RunUpgradesAndFixups();
        TabSchet->setVisible(false);
        PageControl1->setTabVisible(PageControl1->indexOf(TabSchet), false);

        OpenDataSets();
        Timerserver->start();
    } catch (const StartupProblem &problem) {
        qWarning("Start-up failed: %s", problem.what());
        m_startupFailed = true;
        m_dialogs.Message(QStringLiteral("Startup error") + QLatin1Char('\n') + problem.Text());
    } catch (const std::exception &error) {
        qWarning("Start-up failed: %s", error.what());
        m_startupFailed = true;
        m_dialogs.Message(QStringLiteral("Startup error") + QLatin1Char('\n')
                          + QString::fromUtf8(error.what()));
    } catch (...) {
        qWarning("Start-up failed");
        m_startupFailed = true;
        m_dialogs.Message(QStringLiteral("Startup error"));
    }
}

void TFormMain::ShowCutListHeadings()
{
    constexpr int FirstHeadingSlot = 283; // cut number, texture, width, area, colour
    for (int column = 0; column < 5; ++column)
        TabSquare->ListShov->setItem(0, column,
                                     new QTableWidgetItem(MsgText[FirstHeadingSlot + column]));
}

void TFormMain::ParseCommandLine(const QString &commandLine, QString &programPath,
                                 QString &filePath)
{
    QString token;
    int quotes = 0;
    for (const QChar c : commandLine) {
        if (c != QLatin1Char('"')) {
            token += c;
            continue;
        }
        ++quotes;
        if (quotes == 2)
            programPath = token;
        else if (quotes == 4)
            filePath = token;
        token.clear();
    }
}

void TFormMain::OpenConnection()
{
    using Cause = platform::DatabaseFileProblem::Cause;
    const QString path = QDir::toNativeSeparators(m_settings.DatabaseDir + DatabaseFileName);
    // every version had these; a file without them is not ours, and is left as it is
    if (const auto problem = platform::CheckDatabaseFile(
            path, {QStringLiteral("zakaz"), QStringLiteral("client")})) {
        constexpr int FirstCauseSlot = 293; // missing, unreadable, read-only, not a database,
                                            // damaged, locked, missing table
        const QString text = MsgText[FirstCauseSlot + static_cast<int>(problem->cause)].arg(path);
        throw StartupProblem(problem->cause == Cause::MissingTable ? text.arg(problem->table)
                                                                   : text);
    }
    ADOConnection = platform::OpenDatabaseFile(m_settings.DatabaseDir + DatabaseFileName, ConnectionName);
    CreateDataSets();
}

void TFormMain::CreateDataSets()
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
    NImage->SetTable(QStringLiteral("nvqimage"), QStringLiteral("id_image"));
    ConnectOrdersGrid();
    ConnectSeamsPage();
    connect(Zakaz, &platform::DataSet::DataChange, this,
            [this] { platform::Guarded(m_dialogs, [this] { SourceZakazDataChange(); }); });
}

// A grid switched on in the settings shows on every drawing from the start.
void TFormMain::ApplyGridDefault()
{
    if (!m_settings.GridDefault)
        return;
    m_plan.GridOnPlan = true;
    m_cut.GridOnCut = true;
    m_additions.GridOnForms = true;
    for (QAction *button : {TabBaseForm->ToolButton33, TabForms->ToolButton37,
                            TabSquare->ToolButton40}) {
        button->setCheckable(true);
        button->setChecked(true);
    }
    for (QWidget *panel : {TabBaseForm->Panel4, TabForms->Panel22, TabSquare->Panel23})
        panel->setVisible(true);
}

void TFormMain::SizePictures()
{
    const double zoom = m_settings.ZoomFactor;
    const PlanPage &plan = *TabBaseForm;
    const int planWidth = static_cast<int>(plan.ScrollBox->width() * zoom);
    const int planHeight = static_cast<int>((plan.ScrollBox->height() - plan.CoolBar1->height()) * zoom);
    plan.Image->SetSizes(planWidth - 5, planHeight - 5, planWidth, planHeight);
    const int formsWidth = static_cast<int>(TabForms->ScrollBoxForms->width() * zoom);
    const int formsHeight = static_cast<int>(TabForms->ScrollBoxForms->height() * zoom);
    TabForms->ImageForms->SetSizes(formsWidth - 5, formsHeight - 5, formsWidth, formsHeight);
    const int workWidth = static_cast<int>(TabSquare->ScrollBoxWork->width() * zoom);
    const int workHeight = static_cast<int>(TabSquare->ScrollBoxWork->height() * zoom);
    TabSquare->ImageWork->SetSizes(workWidth - 5, workHeight - 5, workWidth, workHeight);
    TabInput->ImageSForm->SetBitmapSize(TabInput->Panel3->width(), TabInput->Panel3->height());
}

void TFormMain::RunUpgradesAndFixups()
{
    app::UpgradeSchema(ADOConnection);
    const QDate today = QDate::currentDate();
    if (m_settings.AutoArchive)
        app::AutoArchiveOrders(ADOConnection, today, m_settings.ArchiveDays);
    m_orders.ShowGroupOrders = false;
    m_orders.ShowClientOrders = false;
    m_orders.OrderFilter = app::OrdersFilter(m_settings.LimitOrderDays, today, m_settings.OrderDays);
    Zakaz->SetSQL(app::OrdersQueryText(m_orders.OrderFilter));
    app::CompleteHarpoonRows(ADOConnection);
    app::RenameStatesAndHarpoons(ADOConnection, LangIndex);
}

void TFormMain::OpenDataSets()
{
    for (platform::DataSet *dataSet : {QueryFfakt, QColor, NImage}) {
        dataSet->Close();
        dataSet->Open();
    }
    for (platform::DataSet *dataSet : {QueryClient, QueryC, StatZak, Faktura, Client, TableZakaz})
        dataSet->Open();
    m_orders.FollowOrderList = true;
    for (platform::DataSet *dataSet : {QueryFaktura, QueryArt, SDparam, Tablegarpun})
        dataSet->Open();
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    platform::Guarded(m_dialogs, [this] { FormShow(); });
}

void TFormMain::FormShow()
{
    if (!m_commandFilePath.isEmpty()) {
        QApplication::restoreOverrideCursor();
        m_commandFilePath.clear();
    }
}

void TFormMain::N6Click()
{
    close(); // the close clears FigureReady once it is confirmed
}

bool TFormMain::FormClose()
{
    if (m_settings.ConfirmExit && !m_dialogs.AskYesNo(MsgText[55], MsgText[52]))
        return false; // the window stays, and so does the state the user works with
    // cleared only once the close is confirmed: a refused close keeps the list following
    m_plan.FigureReady = false;
    m_orders.FollowOrderList = false;
    StopDdeServer();
    return true;
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    bool close = true;
    platform::Guarded(m_dialogs, [&] { close = FormClose(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

void TFormMain::BitBtn16Click()
{
    TAboutBox about(this);
    ApplyDialogTexts(&about, QStringLiteral("orderdialogs"));
    about.exec();
}

void TFormMain::TimerserverTimer()
{
    Timerserver->stop();
    if (m_orders.TimerFirstRun) {
        m_orders.FollowOrderList = true;
        OpenOrdersList();
        m_orders.TimerFirstRun = false;
    }
}

void TFormMain::OpenOrdersList()
{
    Zakaz->Open();
}

void TFormMain::MarkInProduction()
{
    const int steps = TableZakaz->AsInteger(QStringLiteral("steps"));
    if (!app::ReadyForProduction(steps))
        return;
    TableZakaz->Edit();
    TableZakaz->SetField(QStringLiteral("nsatzak"), 2);
    TableZakaz->SetField(QStringLiteral("dateproiz"), platform::DayNumber(QDate::currentDate()));
    TableZakaz->Post();
    RelocateOrdersList(TableZakaz->AsInteger(QStringLiteral("id_zakaz")));
}

void TFormMain::RelocateOrdersList(int idZakaz)
{
    {
        const app::ListFollowPause pause(m_orders);
        TableZakaz->Refresh();
        Zakaz->Close();
        Zakaz->Open();
    }
    Zakaz->Locate(QStringLiteral("id_zakaz"), idZakaz, m_orders.LocateOpts);
}

void TFormMain::SetDecimals(int places)
{
    const QString format = app::DisplayFormat(places);
    if (format.isEmpty())
        return;
    m_displayFormats.clear();
    for (const char *field : {"SOpl", "PForm", "SForm", "SUsad", "PUsad", "PDug", "PCut", "DCut",
                              "DScut"})
        m_displayFormats.emplace_back(QLatin1String(field), format);
}

QString TFormMain::DisplayFormatOf(const QString &field) const
{
    for (const auto &[name, format] : m_displayFormats)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return format;
    return {};
}
