#include "app/tformmain.h"

#include "additions/additionscontroller.h"
#include "additions/additionscontroller.h"
#include "additions/additionspage.h"
#include "app/aboutbox.h"
#include "catalogue/cataloguecontroller.h"
#include "contours/contourscontroller.h"
#include "cutting/cutcontroller.h"
#include "cutting/seamspage.h"
#include "mounting/mountingcontroller.h"
#include "multitexture/multiplan.h"
#include "multitexture/multitexturecontroller.h"
#include "orderfiles/orderfilescontroller.h"
#include "orders/orderoperations.h"
#include "orders/orderqueries.h"
#include "orders/orderscontroller.h"
#include "orders/orderslistpanel.h"
#include "outline/measuringcontroller.h"
#include "outline/outlinecontroller.h"
#include "outline/sidecolumns.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"
#include "platform/dbcontrols.h"
#include "platform/dialogfocus.h"
#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/sqlitedb.h"
#include "platform/tforminfo.h"
#include "platform/timage.h"
#include "reports/reportscontroller.h"
#include "reports/settlementpage.h"
#include "session/numformat.h"
#include "session/programfolders.h"
#include "session/upgrades.h"
#include "sheets/printpage.h"
#include "sheets/sheetscontroller.h"
#include "texts/texttable.h"
#include "transfer/transfercontroller.h"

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

} // namespace

TFormMain::TFormMain(platform::Dialogs &dialogs, const QString &commandLine, QWidget *parent)
    : QMainWindow(parent), m_session(dialogs), m_commandLine(commandLine)
{
    // Step 1: the window and its components; the timer comes up disabled.
    platform::FocusFirstBoxOfDialogs();
    BuildDesign();
    CreateControllers();
    RouteCommands();
    ConnectPipeline();
    ConnectNavigation();
    ConnectSettings();
    // Step 2: the members start empty (their initialisers).
    m_session.LangIndex = TestLanguageOverride.value_or(
        session::ReadLanguage(platform::RegistryKey(platform::SettingsKey)).value_or(2));
    RunStartupSteps();
}

TFormMain::~TFormMain()
{
    // the datasets of the pages hold queries of the connection: they go before it
    qDeleteAll(findChildren<platform::DataSet *>());
}

void TFormMain::RunStartupSteps()
{
    try {
        StartDdeServer();
        SetLanguage(m_session.LangIndex);
        StatusPanels[2]->setText(m_session.MsgText[0]); // the list's count follows when it opens
        for (QWidget *page : std::initializer_list<QWidget *>{TabBaseForm, TabForms, TabSquare,
                                                               TabPrint, TabSchet})
            page->setEnabled(false);
        // "Монтаж" follows the print button: without an order it opened a page all greyed
        for (QPushButton *button : {ButtonBF, ButtonS, ButtonP, ButtonCalc, ButtonMont})
            button->setEnabled(false);
        m_session.EditSettings().DateZak = QDate::currentDate().addDays(-100);
        m_cut->SetUpCutList();
        m_session.FormInfo = new TFormInfo(this);
        ShowProgressCaption();

        QString programPath;
        ParseCommandLine(m_commandLine, programPath, m_commandFilePath);
        // the folder of the program, with its trailing separator
        session::Settings &settings = m_session.EditSettings();
        settings.AppDir = programPath.isEmpty()
                              ? QDir::currentPath() + QLatin1Char('/')
                              : QFileInfo(programPath).absolutePath() + QLatin1Char('/');
        // a program's folder belongs to the system or the build: the user's files go to the
        // user's folders, the orders to the data folder unless a database stands beside it
        const QString documents = session::DocumentsFolder();
        settings.SettlementDir = settings.ClientExportDir = settings.TextureExportDir =
            settings.FileSave4Dir = documents;
        settings.DatabaseDir = session::DatabaseFolder(settings.AppDir);
        settings.SharedFilesDir = session::SharedFilesFolder(settings.AppDir);

        OpenConnection();
        WriteFileAssociation();
        m_session.EditSettings().OrderFilesDir = documents;
        ReadSettingsAtStart();
        ApplyGridDefault();
        SizePictures();
        m_session.SetDecimals(m_session.Settings().DecimalDigits);
        m_outline->UpDownClick(); // the count and the name of the last corner
        m_session.Orders().LocateOpts = platform::LocateCaseInsensitive;
        // decimal "." and dates "dd/mm/yyyy" are fixed in the number and date writers

        const int panelWidth = platform::QueryValue(m_session.ADOConnection,
                                                    QStringLiteral("select upkontr from sdparam"))
                                   .toInt();
        if (panelWidth > 142) {
            SetOrdersPanelWidth(panelWidth);
            Panel18->DBGrid1->setColumnWidth(0, panelWidth - 40);
        }
        m_session.QueryUsers->Close();
        m_session.QueryUsers->Open();

        RunUpgradesAndFixups();
        TabSchet->setVisible(false);
        PageControl1->setTabVisible(PageControl1->indexOf(TabSchet), false);

        OpenDataSets();
        m_session.LogCommits();
        Timerserver->start();
    } catch (const platform::DatabaseFileError &error) {
        // damage in the pages the start reads, another program that took the file meanwhile,
        // a disk that filled while the start upgraded the file
        qWarning("Start-up failed: %s", error.what());
        m_startupFailed = true;
        constexpr std::size_t DamagedSlot = 297; // "... restore it from a backup"
        constexpr std::size_t LockedSlot = 298;  // "... close it and start again"
        const QString file = QDir::toNativeSeparators(error.File());
        QString text = platform::ErrorText(m_session.Dialogs().FaultTexts, error);
        if (dynamic_cast<const platform::DatabaseDamaged *>(&error))
            text = m_session.MsgText[DamagedSlot].arg(file);
        else if (dynamic_cast<const platform::DatabaseBusy *>(&error))
            text = m_session.MsgText[LockedSlot].arg(file);
        m_session.Dialogs().Message(QStringLiteral("Startup error") + QLatin1Char('\n') + text);
    } catch (const StartupProblem &problem) {
        qWarning("Start-up failed: %s", problem.what());
        m_startupFailed = true;
        m_session.Dialogs().Message(QStringLiteral("Startup error") + QLatin1Char('\n') + problem.Text());
    } catch (const std::exception &error) {
        qWarning("Start-up failed: %s", error.what());
        m_startupFailed = true;
        m_session.Dialogs().Message(QStringLiteral("Startup error") + QLatin1Char('\n')
                          + QString::fromUtf8(error.what()));
    } catch (...) {
        qWarning("Start-up failed");
        m_startupFailed = true;
        m_session.Dialogs().Message(QStringLiteral("Startup error"));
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
    using Cause = platform::DatabaseFileProblem::Cause;
    const QString folder = m_session.Settings().DatabaseDir;
    // the first start of a user makes the database in the data folder
    if (folder == session::UserDataFolder())
        session::MakeEmptyDatabase(folder + session::DatabaseFileName);
    const QString path = QDir::toNativeSeparators(folder + session::DatabaseFileName);
    // every version had these; a file without them is not ours, and is left as it is
    if (const auto problem = platform::CheckDatabaseFile(
            path, {QStringLiteral("zakaz"), QStringLiteral("client")})) {
        constexpr int FirstCauseSlot = 293; // missing, unreadable, read-only, not a database,
                                            // damaged, locked, missing table
        constexpr int FolderSlot = 302;
        const int slot = problem->cause == Cause::Folder
                             ? FolderSlot
                             : FirstCauseSlot + static_cast<int>(problem->cause);
        const QString text = m_session.MsgText[static_cast<std::size_t>(slot)].arg(path);
        throw StartupProblem(problem->cause == Cause::MissingTable ? text.arg(problem->table)
                                                                   : text);
    }
    m_session.OpenConnection(folder + session::DatabaseFileName);
    ConnectDataSets();
}

void TFormMain::ConnectDataSets()
{
    m_orders->ConnectDataSets();
    RouteOrderCommands();
    // An empty list closes the order row without a data change: the window's data-aware
    // controls are emptied after the list's own handler has run.
    connect(
        m_session.Zakaz, &platform::DataSet::DataChange, this,
        [this] {
            platform::Guarded(m_session.Dialogs(), [this] {
                for (auto *link : findChildren<platform::DataLink *>())
                    link->Refresh();
                for (auto *lookup : findChildren<platform::DBLookupComboBox *>())
                    lookup->Refresh();
            });
        },
        Qt::QueuedConnection);
    // the list's count, when it comes after the first rows
    connect(m_session.Zakaz, &platform::DataSet::RowsCounted, this, [this] {
        if (m_session.Zakaz->Active())
            StatusPanels[2]->setText(m_orders->ListCountText());
    });
    m_cut->ConnectSeamsPage();
    // the seams page shown: its choices not accepted give way to the stored ones
    connect(PageControl1, &QTabWidget::currentChanged, m_cut.get(), [this](int index) {
        if (PageControl1->widget(index) == TabSquare)
            platform::Guarded(m_session.Dialogs(), [this] { m_cut->TabSquareShow(); });
    });
    connect(m_session.Zakaz, &platform::DataSet::DataChange, this,
            [this] { platform::Guarded(m_session.Dialogs(), [this] { SourceZakazDataChange(); }); });
}

// A grid switched on in the settings shows on every drawing from the start.
void TFormMain::ApplyGridDefault()
{
    if (!m_session.Settings().GridDefault)
        return;
    m_plan->ShowGrid(true);
    m_cut->GridOnByDefault();
    m_additions->ApplyGridDefault();
    for (QAction *button : {TabBaseForm->ToolButton33}) {
        button->setCheckable(true);
        button->setChecked(true);
    }
    for (QWidget *panel : {TabBaseForm->Panel4})
        panel->setVisible(true);
}

void TFormMain::SizePictures()
{
    const double zoom = m_session.Settings().ZoomFactor;
    const PlanPage &plan = *TabBaseForm;
    const int planWidth = static_cast<int>(plan.ScrollBox->width() * zoom);
    const int planHeight = static_cast<int>((plan.ScrollBox->height() - plan.CoolBar1->height()) * zoom);
    plan.Image->SetSizes(planWidth - 5, planHeight - 5, planWidth, planHeight);
    m_additions->SizePicture();
    const int workWidth = static_cast<int>(TabSquare->ScrollBoxWork->width() * zoom);
    const int workHeight = static_cast<int>(TabSquare->ScrollBoxWork->height() * zoom);
    TabSquare->ImageWork->SetSizes(workWidth - 5, workHeight - 5, workWidth, workHeight);
    m_orders->SizePreview();
}

void TFormMain::RunUpgradesAndFixups()
{
    // first: the upgrade's look into the orders' indexes read a name of millions of characters
    // what a cut of the run before freed, more than all an order at its limits holds: given
    // back here, the start that cut stays as quick; before the datasets hold statements
    constexpr qint64 FreeWorthGivingBack = qint64(16) << 20;
    platform::CompactWhenMostlyFree(m_session.ADOConnection, FreeWorthGivingBack);
    CutOverlongTexts();
    session::UpgradeSchema(m_session.ADOConnection);
    RepairStoredNumbers();
    const QDate today = QDate::currentDate();
    if (m_session.Settings().AutoArchive)
        orders::AutoArchiveOrders(m_session.ADOConnection, today, m_session.Settings().ArchiveDays);
    m_session.Orders().ShowGroupOrders = false;
    m_session.Orders().ShowClientOrders = false;
    m_session.Orders().OrderFilter = orders::OrdersFilter(m_session.Settings().LimitOrderDays, today, m_session.Settings().OrderDays);
    m_session.Zakaz->SetSQL(orders::OrdersQueryText(m_session.Orders().OrderFilter));
    session::CompleteHarpoonRows(m_session.ADOConnection);
    session::RenameStatesAndHarpoons(m_session.ADOConnection, m_session.LangIndex);
}

namespace {

// the split and the curved sides of a ceiling at its limits: longer ones are none the program
// made
std::span<const session::BoundedColumn> OrderPlanColumns()
{
    static const session::BoundedColumn plans[] = {
        {{}, QStringLiteral("fpoint"), multitexture::MaxPlanTextLength},
        {{}, QStringLiteral("angcurv"), outline::MaxCurvedSidesLength}};
    return plans;
}

} // namespace

void TFormMain::CutOverlongOrderTexts(int idZakaz)
{
    std::vector<session::CutText> cut;
    try {
        cut = session::CutOverlongOrderTexts(m_session.ADOConnection, QStringLiteral("zakaz"),
                                             idZakaz, OrderPlanColumns());
    } catch (const platform::DatabaseFileError &error) {
        // full, read-only, busy with another program: the order opens as stored all the same
        qWarning("An order's texts longer than their columns stay: %s", error.what());
    }
    if (!cut.empty())
        SayOnceStanding(session::CutTextsText(cut, m_session.MsgText));
}

void TFormMain::CutOverlongTexts()
{
    std::vector<session::CutText> cut;
    try {
        // the drawing's side columns at a ceiling's limits: cut, they would be another drawing
        const session::BoundedColumn drawings[] = {
            {{}, QStringLiteral("DKoord"), outline::MaxCornerCoordinatesLength},
            {{}, QStringLiteral("QAng"), outline::MaxQueriedCornersLength},
            {{}, QStringLiteral("MShov"), outline::MaxManualCutsLength}};
        cut = session::CutOverlongTexts(m_session.ADOConnection, drawings, OrderPlanColumns());
    } catch (const platform::DatabaseFull &error) {
        qWarning("Texts longer than their columns stay until a start with room: %s", error.what());
    } catch (const platform::DatabaseReadOnly &error) {
        qWarning("Texts longer than their columns stay in a read-only file: %s", error.what());
    }
    if (cut.empty())
        return;
    SayOnceStanding(session::CutTextsText(cut, m_session.MsgText));
}

void TFormMain::SayOnceStanding(const QString &text)
{
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            platform::Guarded(m_session.Dialogs(),
                              [this, &text] { m_session.Dialogs().Message(text); });
        },
        Qt::QueuedConnection);
}

void TFormMain::RepairStoredNumbers()
{
    std::vector<qint64> unread;
    try {
        unread = session::RepairStoredNumbers(m_session.ADOConnection);
    } catch (const platform::DatabaseFileError &error) {
        // full, read-only or damaged (the check of the whole file names the damage): the
        // numbers stay as stored until a start that can write them
        qWarning("Numbers stored as texts stay as they are: %s", error.what());
    }
    if (unread.empty())
        return;
    const int lang = m_session.LangIndex;
    SayOnceStanding(texts::StateText(QStringLiteral("States.OrdersWithUnreadNumbers"), lang)
                        .arg(app::OrdersNamed(m_session.ADOConnection, unread, lang)));
}

void TFormMain::OpenDataSets()
{
    for (platform::DataSet *dataSet : {m_session.QueryFfakt, m_session.QColor, m_session.NImage}) {
        dataSet->Close();
        dataSet->Open();
    }
    for (platform::DataSet *dataSet : {m_session.QueryClient, m_session.QueryC, m_session.StatZak, m_session.Faktura, m_session.Client, m_session.TableZakaz})
        dataSet->Open();
    m_session.Orders().FollowOrderList = true;
    for (platform::DataSet *dataSet : {m_session.QueryFaktura, m_session.QueryArt, m_session.SDparam, m_session.Tablegarpun})
        dataSet->Open();
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    platform::Guarded(m_session.Dialogs(), [this] { FormShow(); });
}

void TFormMain::FormShow()
{
    StartDatabaseCheck();
    if (!m_commandFilePath.isEmpty()) {
        QApplication::restoreOverrideCursor();
        m_commandFilePath.clear();
    }
}

void TFormMain::StartDatabaseCheck()
{
    // every page of the file is read: after the start, which stays as quick with years of
    // orders as with one, and beside the window, which answers meanwhile
    if (m_wholeFileChecked || m_startupFailed || !isVisible()
        || m_session.Orders().TimerFirstRun || !m_session.ADOConnection.isOpen())
        return;
    m_wholeFileChecked = true;
    m_databaseCheck.Start(m_session.ADOConnection.databaseName(), app::DamageProbes(),
                          [this](const platform::WholeFileCheck &check) {
                              platform::Guarded(m_session.Dialogs(),
                                                [&] { DatabaseChecked(check); });
                          });
}

void TFormMain::DatabaseChecked(const platform::WholeFileCheck &check)
{
    using Outcome = platform::WholeFileCheck::Outcome;
    if (check.outcome == Outcome::Failed)
        throw platform::DatabaseError(check.error.toStdString());
    if (check.outcome == Outcome::Sound && !session::StoredPicturesScaled(m_session.ADOConnection))
        m_pictureScaling.Start(m_session.ADOConnection, [this] {
            platform::Guarded(m_session.Dialogs(), [this] {
                session::MarkStoredPicturesScaled(m_session.ADOConnection);
            });
        });
    if (check.outcome != Outcome::Damaged)
        return; // sound, or busy until the program closed: the next start checks again
    platform::StopWriting(m_session.ADOConnection);
    m_damage = app::NameDamage(m_session.ADOConnection, check.damagedRows);
    const QString file = QDir::toNativeSeparators(m_session.ADOConnection.databaseName());
    const int lang = m_session.LangIndex;
    SetDamageTexts(lang);
    if (!m_damage->Named()) {
        m_session.Dialogs().Message(m_session.MsgText[DatabaseDamagedSlot].arg(file));
        return;
    }
    m_session.Dialogs().Message(texts::StateText(QStringLiteral("States.DatabaseDamagedRows"), lang)
                                    .arg(file, app::DamageText(*m_damage, lang)));
}

void TFormMain::N6Click()
{
    close(); // the close clears FigureReady once it is confirmed
}

bool TFormMain::FormClose()
{
    if (m_session.Settings().ConfirmExit && !m_session.Dialogs().AskYesNo(m_session.MsgText[55], m_session.MsgText[52]))
        return false; // the window stays, and so does the state the user works with
    // cleared only once the close is confirmed: a refused close keeps the list following
    m_plan->Forget();
    m_session.Orders().FollowOrderList = false;
    StopDdeServer();
    return true;
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    bool close = true;
    platform::Guarded(m_session.Dialogs(), [&] { close = FormClose(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

void TFormMain::BitBtn16Click()
{
    TAboutBox about(this);
    m_session.ApplyDialogTexts(&about, QStringLiteral("orderdialogs"));
    about.exec();
}

void TFormMain::TimerserverTimer()
{
    Timerserver->stop();
    if (m_session.Orders().TimerFirstRun) {
        m_session.Orders().FollowOrderList = true;
        m_orders->OpenOrdersList();
        m_session.Orders().TimerFirstRun = false;
        StartDatabaseCheck();
    }
}
