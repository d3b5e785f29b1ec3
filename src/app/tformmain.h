#pragma once

#include "additions/additionsstate.h"
#include "app/ordersession.h"
#include "cutting/cutstate.h"
#include "outline/measurestate.h"
#include "plan/planstate.h"
#include "plan/sidepolygoncache.h"
#include "platform/dataset.h"
#include "platform/dialogs.h"

#include <QImage>
#include <QMainWindow>
#include <QTranslator>
#include <QPointer>
#include <QSqlDatabase>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;
class AdditionsPage;
class CatalogueController;
class MultiPage;
class OrdersListModel;
class OrdersPage;
class OutlineController;
class PlanPage;
class PrintPage;
class SeamsPage;
class SettlementPage;
class TFormInfo;
namespace platform {
class LocalService;
}

// The main window: the frame, its pages, and the working state of the current order, one
// member per subsystem. Its functions are defined in the folders of their subsystems
// (tformmain_<subsystem>.cpp); each page is a class of its own subsystem.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // The command line as the shell gives it: "program path" and an optional "file path".
    TFormMain(platform::Dialogs &dialogs, const QString &commandLine, QWidget *parent = nullptr);
    ~TFormMain() override;

    app::OrderSession &Session() { return m_session; }
    const app::OrderSession &Session() const { return m_session; }
    const plan::PlanState &Plan() const { return m_plan; }
    const cutting::CutState &Cut() const { return m_cut; }

    // ---- start-up and shutdown ----
    void FormShow();
    void N6Click();
    void BitBtn16Click();
    void TimerserverTimer();
    bool StartupFailed() const { return m_startupFailed; }
    static void ParseCommandLine(const QString &commandLine, QString &programPath,
                                 QString &filePath);

    // ---- texts ----
    void SetLanguage(int lang);
    // The interface language when set, in place of 2; for tests and screenshots only.
    static std::optional<int> TestLanguageOverride;

    // ---- stage bits ----
    void MarkInProduction();
    // Reopens the order table and the orders list and locates the order in the list.
    void RelocateOrdersList(int idZakaz);

    // ---- orders ----
    void SpeedButton1Click();      // search the orders list
    void CheckBoxGrClick();        // rights filters
    void CheckBoxClClick();
    void InsertZakazButtonClick(); // new order
    void ToolButton45Click();      // copy of the current order
    void BitBtn1Click();           // header "OK"
    void DeleteZakazButtonClick();
    void N16Click(); // move a period to the archive
    void N17Click(); // the archive window
    // The list statement under OrderFilter, reopened, with the order located and loaded.
    void ShowOrderInList(int idZakaz);
    // order header
    void DBLookupComboBox2CloseUp(); // texture chosen: shrink factors and seam shift
    void DataQfakturaDataChange();   // the colour list follows the texture
    void TableZakazNumzakChange();   // an order number of 0 becomes 1
    void BitBtn2Click();             // "Изменить": unlocks a locked order

    // ---- the subsystems ----
    CatalogueController &Catalogue() { return *m_catalogue; }
    OutlineController &Outline() { return *m_outline; }

    // ---- loading the current order ----
    void SourceZakazDataChange();
    void LoadOrder();

    // ---- plan ----
    // Builds the plan of the current order; pending values join the row write of the build,
    // so that an edit and its rebuild are one post.
    void RebuildPlan(const platform::RowChanges &pending = {});
    void ToolButton52Click();  // minimiser switch
    void QAngtBoxClickCheck(); // a queried corner checked or unchecked
    void ToolButton7Click();   // fewer decimals
    void ToolButton8Click();   // more decimals
    void ButtonReDrawClick();  // "Построение"

    // ---- plan view: zoom, grid and its step ----
    void ComboBoxMashChange(); // zoom chosen or typed
    void ScrollBoxResize();    // the same for a resized scroll box
    void ToolButton33Click();  // grid
    void EditStepKeyUp(int key); // a Qt key code: Return redraws

    // ---- cutting layout ----
    void RebuildCutLayout();

    // ---- seams page: acceptance, seam controls, shrink, optimisation, manual cuts, view ----
    void ButtonShovApplyClick(); // "Принять"
    void Button2Click();         // "В наряд": the acceptance, and the markers go
    void DBEdit32KeyDown();      // a work-order value typed: corners, arcs, cut-outs
    void DBEdit31KeyDown();
    void DBEdit30KeyDown();
    void RadioPerpClick();
    void RadioParClick();
    void RadioShovPChange();
    void UpDownShovClick();
    void PageControlLRChange();
    void EditotstChange();
    void EditotstKeyUp();
    void EditShovKeyPress(QChar key); // Enter: the seam line named by its two points
    void EditShovShiftKeyUp();
    void EditKusadKeyUp();
    void EditKusad1KeyUp();
    void TabSquareShow();
    void TabSheet10Show();
    void BitBtn4Click(); // "Оптимизация"
    void DataFfaktDataChange();
    void PageControl3Change();
    void ButtonInsertShovClick(); // "Задать отрез"
    void ButtonDeleteShovClick(); // "Сброс"
    void TabSheet11Show();
    void ComboBox2Change();
    void ToolButton40Click();     // grid
    void EditStep2KeyUp(int key); // a Qt key code: Enter redraws
    void ToolButton43Click();     // one decimal fewer
    void ToolButton44Click();     // one decimal more
    platform::DataSet *QueryFCol = nullptr; // the colours of the texture of the next cut

    // ---- measuring tools: ruler and protractor of the plan, additions and cutting pictures ----
    void ToolLine3Click(); // plan ruler
    void ToolAng3Click();  // plan protractor
    void ToolLineClick();  // additions ruler
    void ToolAngClick();   // additions protractor
    void ToolLine2Click(); // cutting ruler
    void ToolAng2Click();  // cutting protractor
    void Button6Click();   // plan reset
    void Button4Click();   // additions reset
    void Button5Click();   // cutting reset
    // The measuring forms of the plan and cutting pictures, while a tool of theirs is down; x and
    // y are a mouse pixel, the end of the ruler's rubber band when live.
    void DrawPlanMeasureView(int x, int y, bool live);
    void DrawCutMeasureView(int x, int y, bool live);
    // the measuring parts of the pictures' mouse handlers; x, y a pixel of the picture
    void ImageMouseDown(int x, int y);
    void ImageMouseMove(int x, int y);
    void ImageMouseUp(int x, int y);
    void ImageFormsMouseDown(int x, int y);
    void ImageFormsMouseUp(int x, int y);
    void ImageWorkMouseDown(int x, int y);
    void ImageWorkMouseMove(int x, int y);
    void ImageWorkMouseUp(int x, int y);
    const outline::MeasureState &Measure() const { return m_measure; }

    // ---- navigation and layout ----
    void Button7Click();
    void ButtonBFClick();
    void ButtonMontClick();
    void ButtonSClick();
    void ButtonPClick();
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
    // ---- additions ----
    const additions::AdditionsState &Additions() const { return m_additions; }
    void AddAddition(int kind); // the additions dialog on the page of the kind, and its statement
    void ToolFormsClick();      // the additions panel shown or hidden
    // the shape buttons of the plan page, each adding its kind
    void ToolButton65Click();
    void ToolButton68Click();
    void ToolButton69Click();
    void ToolButton70Click();
    void ToolButton74Click();
    void ToolButton71Click();
    void ToolButton75Click();
    void ToolButton72Click();
    void ToolButton73Click();
    void ToolButton79Click();
    void ToolButton81Click();
    void ToolButton80Click();
    void ToolButton78Click();
    void ToolButton77Click();
    void ToolButton13Click();    // add, choosing the kind in the dialog
    void ToolButton18Click();    // edit the selected addition
    void ToolButton14Click();    // delete the selected addition
    void ListBoxFormsDblClick(); // edit the selected addition
    // the view controls of the additions drawing
    void ComboBox1Change();
    void ScrollBoxFormsResize();
    void TabFormsShow();
    void ToolButton37Click(); // grid
    void EditStep1KeyUp(int key);
    void ToolButton15Click(); // fewer decimals
    void ToolButton16Click(); // more decimals

    platform::DataSet *QueryColor = nullptr; // the colours of the texture shown in the header

    // ---- the frame's controls ----
    QMenu *N18 = nullptr, *N2 = nullptr, *N15 = nullptr, *N1 = nullptr;
    QAction *MenuFakt = nullptr, *N23 = nullptr, *N19 = nullptr, *N9 = nullptr, *N21 = nullptr;
    QAction *N22 = nullptr, *N14 = nullptr, *N3 = nullptr, *N20 = nullptr, *N16 = nullptr;
    QAction *N17 = nullptr, *N4 = nullptr, *N5 = nullptr, *N6 = nullptr;
    QAction *N7 = nullptr, *N8 = nullptr, *N10 = nullptr, *N11 = nullptr, *N12 = nullptr,
            *N13 = nullptr;
    QToolBar *ToolBar3 = nullptr;
    QAction *InsertZakazButton = nullptr, *ToolButton45 = nullptr, *DeleteZakazButton = nullptr;
    QPushButton *Button7 = nullptr, *ButtonBF = nullptr, *ButtonS = nullptr,
                *ButtonMont = nullptr, *ButtonMultiPot = nullptr, *ButtonP = nullptr,
                *ButtonCalc = nullptr, *Button23 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    std::vector<QLabel *> StatusPanels;
    QWidget *Panel18 = nullptr;
    QTableView *DBGrid1 = nullptr; // the orders list
    OrdersListModel *DBGrid1Model = nullptr;
    QWidget *Panel30 = nullptr;
    QComboBox *ComboSearch = nullptr;
    QLineEdit *EditSearch = nullptr;
    QToolButton *SpeedButton1 = nullptr;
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
    void ConnectOrdersControls();
    void ConnectOrdersGrid();
    void BindOrderHeader();
    void ConnectPlanControls();
    void ConnectNavigation();
    void CreateControllers();
    void RouteCommands(); // menu entries to the subsystems that own them
    void ConnectPipeline();
    void ConnectSettings();
    void ReadSettingsAtStart(); // the key, and a value of another type named
    void ShowCutListHeadings(); // in the interface language
    void WriteFileAssociation(); // ".nts" opened by this program, rewritten at every start
    void ReopenTextureLists();
    void RunStartupSteps();
    void OpenConnection();
    void ApplyGridDefault();
    void ConnectDataSets();
    void RunUpgradesAndFixups();
    void OpenDataSets();
    void OpenOrdersList();
    void SizePictures();
    bool FormClose(); // true when the window may close
    // plan view
    void ConnectPlanView();
    // False while a build runs: its progress window let in a resize, whose rebuild follows it.
    bool BeginPlanBuild(const platform::RowChanges &pending);
    struct PlanBuildEnd {
        TFormMain &form;
        ~PlanBuildEnd();
    };
    bool m_planBuilding = false;
    bool m_planRebuildAsked = false;
    // the seam line range of the seams page after a load or a rebuild
    void ShowSeamLineRange();
    void ShowOrderSummary();
    // seams page
    cutting::CutInput CutInputOfOrder() const; // the layout's input: order, catalogue, page
    void ConnectSeamsPage();
    void SeamChoiceChanged(); // not accepted yet: the caption says so, and the layout follows
    void RecomputeCutLayout(); // when the orders list holds a row
    void SizeCutView();
    // additions
    void ConnectAdditions();
    void ShapeToolClick(int kind);
    void FollowPlanInDialog();
    bool RunEditF(); // the dialog on its state; true when closed with OK
    void WriteAdditionEdit(const std::string &script, std::optional<int> selectRow);
    void FitPlanToZoom();
    void SizeAdditionsView();
    // measuring tools
    void ConnectMeasuringTools();
    void ForgetPicksOfOtherOrders(int idZakaz); // the picks index the contours of one order
    void DropStalePicks(const plan::ContourSet &contours);
    double ShrinkDivisorOfOrder() const;

    app::OrderSession m_session;
    // the subsystems, after the session: they go before it
    std::unique_ptr<CatalogueController> m_catalogue;
    std::unique_ptr<OutlineController> m_outline;
    std::unique_ptr<QTranslator> m_qtTexts; // Qt's own texts in the interface language
    QString m_commandLine;
    QString m_commandFilePath; // the order file of the command line
    bool m_startupFailed = false;
    plan::PlanState m_plan;
    plan::SidePolygonCache m_sidePolygons; // side polygons solved by earlier rebuilds
    cutting::CutState m_cut;
    additions::AdditionsState m_additions;
    outline::MeasureState m_measure;
    bool m_additionsPanelShown = false;
    QImage m_planBackground; // the plan as the mouse tools restore it: no measurements on it
    platform::LocalService *m_ddeService = nullptr;
};
