#include "app/tformmain.h"

#include "app/numformat.h"
#include "app/autowindows.h"
#include "app/stagebits.h"
#include "app/upgrades.h"
#include "platform/settings.h"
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

std::array<QString, 11> PatternRowsA = {"00110", "10001", "01001", "11000", "00101", "10100",
                                        "01100", "00011", "10010", "01010", "00110"};
std::array<QString, 11> PatternRowsB = {"01000", "01000", "01000", "01000", "01000", "01000",
                                        "01000", "01000", "01000", "01000", "10000"};
std::array<QString, 100> CornerLabels = [] {
    std::array<QString, 100> labels;
    for (int i = 0; i < 100; ++i) {
        labels[static_cast<std::size_t>(i)] = QString(QChar('A' + i % 26));
        if (i >= 26)
            labels[static_cast<std::size_t>(i)] += QString::number(i / 26);
    }
    return labels;
}();
std::array<QString, 3> SpaceTexts = {" ", " ", " "};
QString CommandProgramPath;
QString CommandFilePath;
QStringList ContourNames;
bool TimerFirstRun = true;
bool OrderLocated = false;
bool AutoBuild = false;
std::array<bool, 6> MountToolDown{};
int PlanMouseState = 0;
double PlanGlobalA = 0;
int Koord2RowsPerPage = 50;

TFormMain *FormMain = nullptr;

namespace {

const QString ConnectionName = QStringLiteral("ADOConnection");
const QString DatabaseFileName = QStringLiteral("kvdb.sqlite");

} // namespace

TFormMain::TFormMain(platform::Dialogs &dialogs, const QString &commandLine, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_commandLine(commandLine)
{
    FormMain = this;
    // Step 1: the window and its components; the timer comes up disabled.
    BuildDesign();
    ConnectOutlineInput();
    ConnectPlanControls();
    ConnectNavigation();
    // Step 2: the members start empty (their initialisers); the lists are made here.
    ManualCutLines = new QStringList;
    ExportLines = new QStringList;
    LangIndex = TestLanguageOverride.value_or(2);
    RunStartupSteps();
}

TFormMain::~TFormMain()
{
    if (ADOConnection.isOpen())
        ADOConnection.close();
    delete UndoList;
    delete RedoList;
    delete ManualCutLines;
    delete ExportLines;
    if (FormMain == this)
        FormMain = nullptr;
    // the datasets are children of the window; the connection goes after them
    qDeleteAll(findChildren<platform::DataSet *>());
    ADOConnection = QSqlDatabase();
    QSqlDatabase::removeDatabase(ConnectionName);
}

void TFormMain::RunStartupSteps()
{
    try {
        StartDdeServer();
        PrinterIndex = -1;
        CurvesMode = false;
        Optimising = false;
        SetLanguage(LangIndex);
        ExcelColor1 = 0x0A14F0;
        ExcelColor3 = 0x289600;
        ExcelColor5 = 0;
        DimStartSet = PayWithShrink = DragActive = LoadedFromFile = AdditionsPanelShown = false;
        AutoCurves = BuilderFlag = false;
        MountDragMode = 0;
        SeamShiftRead = ShrinkX = SeamShift = FigureRotation = 0;
        for (QWidget *page : {TabBaseForm, TabForms, TabSquare, TabPrint, TabSchet})
            page->setEnabled(false);
        for (QPushButton *button : {ButtonBF, ButtonS, ButtonP, ButtonCalc})
            button->setEnabled(false);
        Printing = false;
        ShowDimensions = true;
        ArchiveDays = 2;
        ErrorMode = 0;
        SettlementDays = 100;
        OrderDays = 7;
        MinimiseActive = false;
        DateZak = QDate::currentDate().addDays(-100);
        CurrentGroupId = 0;
        MaxBuildError = 1.0;
        FreeOffcutArea = 1.5;
        PaidOffcutShare = 0.5;
        DefaultCornerCount = 3;
        ListShov->setColumnCount(5);
        ListShov->setRowCount(2);
        const char *heads[] = {"№ Отреза", "Фактура", "Ширина", "Площадь", "Цвет"};
        for (int column = 0; column < 5; ++column)
            ListShov->setItem(0, column, new QTableWidgetItem(QString::fromUtf8(heads[column])));
        ListShov->setRowHeight(0, 18);
        ListShov->setRowHeight(1, 18);
        ZoomFactor = 1.0;
        ConfirmExit = false;
        PreviewFitPage = false;
        PreviewFitWidth = true;
        PreviewFitHeight = false;
        GridDefault = false;
        DecimalDigits = 1;
        FormInfo = new TFormInfo(this); // replaced by the application's own when it is made

        QString programPath;
        ParseCommandLine(m_commandLine, programPath, CommandFilePath);
        CommandProgramPath = programPath;
        if (CommandProgramPath.isEmpty()) {
            AppDir = QDir::currentPath() + QLatin1Char('/');
        } else {
            // the folder of the program, with its trailing separator
            AppDir = QFileInfo(CommandProgramPath).absolutePath() + QLatin1Char('/');
        }
        SettlementDir = ClientExportDir = TextureExportDir = DatabaseDir = FileSave4Dir = AppDir;
        DatabaseDir = AppDir;

        OpenConnection();
        OrderFilesDir = AppDir;
        ReadSettings();
        MeasureFirstPicked = false;
        SizePictures();
        FloatPrecision = 16;
        SetDecimals(DecimalDigits);
        UpDownClick(); // the count and the name of the last corner
        UndoList = new QStringList;
        RedoList = new QStringList;
        LocateOpts = platform::LocateCaseInsensitive;
        // decimal "." and dates "dd/mm/yyyy" are fixed in the number and date writers

        const int panelWidth = platform::QueryValue(ADOConnection,
                                                    QStringLiteral("select upkontr from sdparam"))
                                   .toInt();
        if (panelWidth > 142) {
            SetOrdersPanelWidth(panelWidth);
            DBGrid1->setColumnWidth(0, panelWidth - 40);
        }
        CurrentManagerId = CurrentUserLevel = CurrentGroupId = 0;
        QueryUsers->Close();
        QueryUsers->Open();

        RunUpgradesAndFixups();
        TabSchet->setVisible(false);
        PageControl1->setTabVisible(PageControl1->indexOf(TabSchet), false);

        OpenDataSets();
        Timerserver->start();
    } catch (const std::exception &error) {
        qWarning("Start-up failed: %s", error.what());
        m_startupFailed = true;
        m_dialogs.Message(QStringLiteral("Startup error"));
    } catch (...) {
        qWarning("Start-up failed");
        m_startupFailed = true;
        m_dialogs.Message(QStringLiteral("Startup error"));
    }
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
    ADOConnection = platform::OpenDatabaseFile(DatabaseDir + DatabaseFileName, ConnectionName);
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
    TableZakaz->SetTable(QStringLiteral("zakaz"), QStringLiteral("Id_zakaz"));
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
    QueryTemp = make("QueryTemp");
    ConnectOrdersGrid();
    connect(Zakaz, &platform::DataSet::DataChange, this,
            [this] { platform::Guarded(m_dialogs, [this] { SourceZakazDataChange(); }); });
}

void TFormMain::ReadSettings()
{
    platform::RegistryKey key(platform::SettingsKey);
    if (key.Exists()) {
        // a hand-edited file may hold any number: integers stay within their range
        auto integer = [&key](const char *name, int &member) {
            if (const auto text = key.ReadString(QLatin1String(name)))
                member = static_cast<int>(std::clamp(app::ReadNumber(*text), -2147483648.0,
                                                     2147483647.0));
        };
        auto real = [&key](const char *name, double &member, double scale = 1.0) {
            if (const auto text = key.ReadString(QLatin1String(name)))
                member = app::ReadNumber(*text) / scale;
        };
        auto text = [&key](const char *name, QString &member) {
            if (const auto value = key.ReadString(QLatin1String(name)))
                member = *value;
        };
        auto flagNonZero = [&key](const char *name, bool &member) {
            if (const auto value = key.ReadString(QLatin1String(name)))
                member = std::abs(app::ReadNumber(*value)) >= 1; // its integer part is not 0
        };
        auto flagOne = [&key](const char *name, bool &member) {
            if (const auto value = key.ReadString(QLatin1String(name)))
                member = *value == QLatin1String("1");
        };
        IndexCountText = QStringLiteral("100");
        if (const auto value = key.ReadString(QStringLiteral("IndexCount")))
            IndexCountText = QString::number(static_cast<int>(app::ReadNumber(*value)));
        ServerUrl = QStringLiteral("http://orders.stretch-ceiling.invalid/cgi-bin/");
        text("wserver", ServerUrl);
        UseProxy = 0;
        integer("f_proxy", UseProxy);
        ProxyHost.clear();
        text("n_proxy", ProxyHost);
        ProxyPort = 0;
        integer("port_proxy", ProxyPort);
        ClientExportDir = key.ReadString(QStringLiteral("FileSave")).value_or(QString());
        text("FileSave1", SettlementDir);
        text("FileSave2", TextureExportDir);
        text("FileSave4", FileSave4Dir);
        text("FileSave5", OrderFilesDir);
        integer("nDigit", DecimalDigits);
        integer("DefAng", DefaultCornerCount);
        real("SObr", FreeOffcutArea);
        real("KSObr", PaidOffcutShare, 100.0);
        integer("tPogr", ErrorMode);
        integer("DayR", SettlementDays);
        real("PogrMax", MaxBuildError);
        MinSideLength = 1.0;
        real("f_errdot", MinSideLength);
        NoSelfCrossing = true;
        flagNonZero("f_Peres", NoSelfCrossing);
        flagNonZero("fl_susad", PayWithShrink);
        flagOne("fl_dugsol", AutoCurves);
        StripsFromBelow = true;
        if (const auto value = key.ReadString(QStringLiteral("fl_mirror")))
            StripsFromBelow = *value != QLatin1String("0");
        integer("printpar", PrinterIndex);
        SyncInterval = 60;
        integer("server_t", SyncInterval);
        flagNonZero("f_razm", ShowDimensions);
        real("Zoom", ZoomFactor, 100.0);
        // the settings dialog keeps the zoom within 1 % to 400 %; so does a stored one
        ZoomFactor = std::clamp(ZoomFactor, 0.01, 4.0);
        int *copies[] = {&CopiesFax, &CopiesDrawing, &CopiesDraft, &CopiesCoords, &CopiesStrips};
        for (int i = 0; i < 5; ++i) {
            *copies[i] = 1;
            integer(QStringLiteral("n_page%1").arg(i + 1).toLatin1().constData(), *copies[i]);
        }
        ArcMaxSide = 30;
        real("test_side", ArcMaxSide);
        ArcSideCount = 3;
        real("test_num", ArcSideCount);
        ArcSideCount = static_cast<int>(ArcSideCount);
        ArcMaxAngle = 10;
        real("test_ang", ArcMaxAngle);
        flagNonZero("Setka", GridDefault);
        if (GridDefault) {
            GridOnPlan = GridOnForms = GridOnCut = true;
            for (const char *name : {"ToolButton33", "ToolButton37", "ToolButton40"}) {
                auto *button = Control<QAction>(name);
                button->setCheckable(true);
                button->setChecked(true);
            }
            for (const char *name : {"Panel4", "Panel22", "Panel23"})
                Control<QWidget>(name)->setVisible(true);
        }
        flagNonZero("Quit", ConfirmExit);
        integer("n_day", OrderDays);
        integer("Dayarch", ArchiveDays);
        flagOne("flDayR", LimitOrderDays);
        flagOne("flautoarch", AutoArchive);
    }
    // Without stored copy counts a first start would record sheets as printed that were never
    // printed: print one copy of each.
    for (int *copies : {&CopiesFax, &CopiesDrawing, &CopiesDraft, &CopiesCoords, &CopiesStrips})
        if (*copies <= 0)
            *copies = 1;
}

void TFormMain::SizePictures()
{
    const int planWidth = static_cast<int>(ScrollBox->width() * ZoomFactor);
    const int planHeight = static_cast<int>((ScrollBox->height() - CoolBar1->height()) * ZoomFactor);
    Image->SetSizes(planWidth - 5, planHeight - 5, planWidth, planHeight);
    const int formsWidth = static_cast<int>(ScrollBoxForms->width() * ZoomFactor);
    const int formsHeight = static_cast<int>(ScrollBoxForms->height() * ZoomFactor);
    ImageForms->SetSizes(formsWidth - 5, formsHeight - 5, formsWidth, formsHeight);
    const int workWidth = static_cast<int>(ScrollBoxWork->width() * ZoomFactor);
    const int workHeight = static_cast<int>(ScrollBoxWork->height() * ZoomFactor);
    ImageWork->SetSizes(workWidth - 5, workHeight - 5, workWidth, workHeight);
    ImageSForm->SetBitmapSize(Panel3->width(), Panel3->height());
}

void TFormMain::RunUpgradesAndFixups()
{
    app::UpgradeSchema(ADOConnection);
    const QDate today = QDate::currentDate();
    if (AutoArchive)
        app::AutoArchiveOrders(ADOConnection, today, ArchiveDays);
    ShowGroupOrders = false;
    ShowClientOrders = false;
    OrderFilter = app::OrdersFilter(LimitOrderDays, today, OrderDays);
    Zakaz->SetSQL(app::OrdersQueryText(OrderFilter));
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
    FollowOrderList = true;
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
    if (!CommandFilePath.isEmpty()) {
        QApplication::restoreOverrideCursor();
        CommandFilePath.clear();
    }
}

void TFormMain::N6Click()
{
    close(); // the close clears FigureReady once it is confirmed
}

bool TFormMain::FormClose()
{
    if (ConfirmExit && !m_dialogs.AskYesNo(MsgText[55], MsgText[52]))
        return false; // the window stays, and so does the state the user works with
    // cleared only once the close is confirmed: a refused close keeps the list following
    FigureReady = false;
    FollowOrderList = false;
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
    if (AboutBox)
        AboutBox->exec();
}

void TFormMain::TimerserverTimer()
{
    Timerserver->stop();
    ApplyDialogTexts(LangIndex);
    if (TimerFirstRun) {
        FollowOrderList = true;
        OpenOrdersList();
        TimerFirstRun = false;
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
    FollowOrderList = false;
    TableZakaz->Refresh();
    Zakaz->Close();
    Zakaz->Open();
    FollowOrderList = true;
    Zakaz->Locate(QStringLiteral("id_zakaz"), idZakaz, LocateOpts);
}

std::string TFormMain::FloatToText(double value) const
{
    return app::FloatToText(value);
}

std::string TFormMain::FloatToFixed(double value, int digits) const
{
    return app::FloatToFixed(value, digits);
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
