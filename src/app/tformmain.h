#pragma once

#include "app/databasecheck.h"
#include "app/picturescaling.h"
#include "app/databasedamage.h"
#include "plan/planpoint.h"
#include "platform/dialogs.h"
#include "session/ordersession.h"

#include <QMainWindow>
#include <QTranslator>

#include <memory>
#include <optional>
#include <set>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;
class AdditionsController;
class AdditionsPage;
class CatalogueController;
class MeasuringController;
class MountingController;
class MultiTextureController;
class CutController;
class MultiPage;
class OrderFilesController;
class OrdersController;
class OrdersListPanel;
class OrdersPage;
class PlanController;
class TransferController;
class OutlineController;
class PlanPage;
class PrintPage;
class ReportsController;
class SeamsPage;
class SettlementPage;
class SheetsController;
class ContoursController;
namespace platform {
class LocalService;
}

// The main window's frame: menus, tool bar, pages, status bar, start-up, loading the order,
// settings and language; it creates the controllers and wires them together (ConnectPipeline).
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // The command line as the shell gives it: "program path" and an optional "file path".
    TFormMain(platform::Dialogs &dialogs, const QString &commandLine, QWidget *parent = nullptr);
    ~TFormMain() override;

    session::OrderSession &Session() { return m_session; }
    const session::OrderSession &Session() const { return m_session; }

    // ---- start-up and shutdown ----
    void FormShow();
    // The whole file checked off the window's thread once the newest order shows; damage is told.
    void StartDatabaseCheck();
    void DatabaseChecked(const platform::WholeFileCheck &check);
    void N6Click();
    void BitBtn16Click();
    void TimerserverTimer();
    bool StartupFailed() const { return m_startupFailed; }
    bool DatabaseCheckRunning() const
    {
        return m_databaseCheck.Running() || m_pictureScaling.Running();
    }
    static void ParseCommandLine(const QString &commandLine, QString &programPath,
                                 QString &filePath);

    // ---- texts ----
    void SetLanguage(int lang);
    // Once damage stopped the writing: every refused write names it, in the language.
    void SetDamageTexts(int lang);
    void ShowProgressCaption(); // the progress window's caption in the interface language
    // The interface language when set, in place of 2; for tests and screenshots only.
    static std::optional<int> TestLanguageOverride;
    static constexpr int DatabaseBusySlot = 300;    // another program holds the file
    static constexpr int DatabaseDamagedSlot = 301; // damage found while the program runs

    // ---- the subsystems ----
    CatalogueController &Catalogue() { return *m_catalogue; }
    OrdersController &Orders() { return *m_orders; }
    OutlineController &Outline() { return *m_outline; }
    PlanController &Plan() { return *m_plan; }
    CutController &Cut() { return *m_cut; }
    AdditionsController &Additions() { return *m_additions; }
    MeasuringController &Measuring() { return *m_measuring; }
    MountingController &Mounting() { return *m_mounting; }
    MultiTextureController &Multi() { return *m_multi; }
    SheetsController &Sheets() { return *m_sheets; }
    ContoursController &Contours() { return *m_contours; }
    ReportsController &Reports() { return *m_reports; }
    OrderFilesController &OrderFiles() { return *m_orderFiles; }

    // ---- loading the current order, navigation and layout ----
    void SourceZakazDataChange();
    void LoadOrder();
    void Button7Click();
    void ButtonBFClick();
    void ButtonMultiPotClick();
    void ButtonMontClick();
    void ButtonSClick();
    void ButtonPClick();
    void PageControl1Change(); // a page of the window shown: the orders page or the print page
    void FormResize();
    void Panel3Resize();
    void PlanBoxResize(); // the plan picture follows its scroll box once the page is laid out
    void CutBoxResize();  // and so does the cutting picture
    void Splitter7CanResize(int newWidth);
    void Splitter7Moved();
    void SetOrdersPanelWidth(int width);

    // ---- settings, order files from other starts, the file association ----
    void BitBtn6Click(); // "Параметры": the settings dialog, written to the settings key
    // The interface in another language at once: the window's texts and the message table.
    void ApplyLanguage(int lang);
    // The service under which another start hands over the order files the desktop opens.
    bool StartDdeServer();
    bool StopDdeServer();
    void DdeExecute(const QString &path); // an order file handed over
    static const QString DdeServiceName;

    // ---- the frame's controls ----
    QMenu *N18 = nullptr, *N2 = nullptr, *N15 = nullptr, *N1 = nullptr;
    QAction *MenuFakt = nullptr, *N23 = nullptr, *N19 = nullptr, *N9 = nullptr, *N21 = nullptr;
    QAction *N22 = nullptr, *N14 = nullptr, *N3 = nullptr, *N20 = nullptr, *N16 = nullptr;
    QAction *N17 = nullptr, *N4 = nullptr, *N5 = nullptr, *N6 = nullptr, *N13 = nullptr;
    QAction *N7 = nullptr, *N8 = nullptr, *N10 = nullptr, *N11 = nullptr, *N12 = nullptr;
    QToolBar *ToolBar3 = nullptr;
    QAction *InsertZakazButton = nullptr, *ToolButton45 = nullptr, *DeleteZakazButton = nullptr;
    QAction *ToolButton27 = nullptr, *ToolButton26 = nullptr; // "Загрузить", "Сохранить заказ"
    QPushButton *Button7 = nullptr, *ButtonBF = nullptr, *ButtonS = nullptr,
                *ButtonMont = nullptr, *ButtonMultiPot = nullptr, *ButtonP = nullptr,
                *ButtonCalc = nullptr, *Button23 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    std::vector<QLabel *> StatusPanels;
    OrdersListPanel *Panel18 = nullptr; // the orders list
    QSplitter *Splitter7 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    // the pages of PageControl1, in tab order
    OrdersPage *TabInput = nullptr;
    PlanPage *TabBaseForm = nullptr;
    AdditionsPage *TabForms = nullptr;
    SeamsPage *TabSquare = nullptr;
    PrintPage *TabPrint = nullptr;
    SettlementPage *TabSchet = nullptr;
    MultiPage *TabMulti = nullptr;
    QTimer *Timerserver = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildDesign();
    void ConnectNavigation();
    void CreateControllers();
    void RouteCommands(); // menu entries to the subsystems that own them
    void RouteOrderCommands(); // once the connection is open
    void ConnectPipeline();
    void ConnectSettings();
    void ReadSettingsAtStart(); // the key, and a value of another type named
    void WriteFileAssociation(); // ".nts" opened by this program, rewritten at every start
    void RunStartupSteps();
    void OpenConnection();
    void ApplyGridDefault();
    void ConnectDataSets();
    void RunUpgradesAndFixups();
    void CutOverlongTexts(); // cut in the file, said after the start
    // an order's texts written too long since the start's cut, cut as it is opened and said
    void CutOverlongOrderTexts(int idZakaz);
    // Whether the order's stored script is beyond a ceiling's by its size, said once a run:
    // such a script is left unread and the order unbuilt.
    bool SayUnreadScript(int idZakaz);
    void ShowUnreadScript(); // the order's pages as they stand without its script
    void RepairStoredNumbers(); // made numbers once, what is not said after the start
    void SayOnceStanding(const QString &text); // a box once the window stands: not in the start
    void OpenDataSets();
    void SizePictures();
    bool FormClose(); // true when the window may close

    session::OrderSession m_session;
    // the subsystems, after the session: they go before it
    std::unique_ptr<CatalogueController> m_catalogue;
    std::unique_ptr<OrdersController> m_orders;
    std::unique_ptr<OutlineController> m_outline;
    std::unique_ptr<PlanController> m_plan;
    std::unique_ptr<CutController> m_cut;
    std::unique_ptr<AdditionsController> m_additions;
    std::unique_ptr<MountingController> m_mounting;
    std::unique_ptr<MultiTextureController> m_multi;
    std::unique_ptr<MeasuringController> m_measuring;
    std::unique_ptr<SheetsController> m_sheets;
    std::unique_ptr<ContoursController> m_contours;
    std::unique_ptr<TransferController> m_transfer;
    std::unique_ptr<ReportsController> m_reports;
    std::unique_ptr<OrderFilesController> m_orderFiles;
    std::unique_ptr<QTranslator> m_qtTexts; // Qt's own texts in the interface language
    QString m_commandLine;
    QString m_commandFilePath; // the order file of the command line
    bool m_startupFailed = false;
    // the contours the cut layout last laid out: a build since then left the order page's
    // area and perimeter at what was stored before it (0 for a new order)
    std::vector<std::vector<plan::PlanPoint>> m_laidOutContours;
    bool m_wholeFileChecked = false; // once per run, after the window first shows
    app::DatabaseCheck m_databaseCheck;
    app::PictureScaling m_pictureScaling; // after a sound check, once per file
    std::optional<app::DamageFound> m_damage; // what the check found damaged, when it did
    std::set<int> m_unreadScriptsSaid; // orders whose script was left unread, said this run
    QString m_unreadScriptText; // why the current order's script was left unread, if it was
    platform::LocalService *m_ddeService = nullptr;
};
