#pragma once

#include "outline/measuretree.h"
#include "outline/undohistory.h"
#include "platform/dataset.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

#include <QMainWindow>
#include <QSqlDatabase>
#include <QImage>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QImage;
class QLabel;
class QMenu;
class QPrinter;
class QPushButton;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QLineEdit;
class QScrollArea;
class TImage;
class OrdersListModel;

using DoubleTable = std::vector<std::vector<double>>;
using IntTable = std::vector<std::vector<int>>;

// Globals of the main window's unit.
extern std::array<QString, 11> PatternRowsA;
extern std::array<QString, 11> PatternRowsB;
extern std::array<QString, 100> CornerLabels;
extern std::array<QString, 3> SpaceTexts;
extern QString CommandProgramPath;
extern QString CommandFilePath;
extern QStringList ContourNames;
extern bool TimerFirstRun;
extern bool OrderLocated;
extern bool AutoBuild;
extern std::array<bool, 6> MountToolDown; // lamp, ceiling chandelier, hook chandelier, pipe,
                                          // split unit, dimension
extern int PlanMouseState;
extern double PlanGlobalA;
extern int Koord2RowsPerPage;

// The main window: the working state of the one current order and of the program. Its
// functions are defined in the folders of their subsystems (tformmain_<subsystem>.cpp).
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // The command line as the shell gives it: "program path" and an optional "file path".
    TFormMain(platform::Dialogs &dialogs, const QString &commandLine, QWidget *parent = nullptr);
    ~TFormMain() override;

    platform::Dialogs &Dialogs() { return m_dialogs; }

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
    // The texts of the windows created at start, for languages 1 to 4.
    void ApplyDialogTexts(int lang);

    // ---- stage bits ----
    void MarkInProduction();
    // Reopens the order table and the orders list and locates the order in the list.
    void RelocateOrdersList(int idZakaz);

    // ---- number formatting ----
    std::string FloatToText(double value) const;
    std::string FloatToFixed(double value, int digits) const;
    void SetDecimals(int places);
    QString DisplayFormatOf(const QString &field) const;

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
    void ConnectOrdersControls();
    // order header
    void DBLookupComboBox2CloseUp(); // texture chosen: shrink factors and seam shift
    void DataQfakturaDataChange();   // the colour list follows the texture
    void TableZakazNumzakChange();   // an order number of 0 becomes 1
    void BitBtn2Click();             // "Изменить": unlocks a locked order
    void BindOrderHeader();          // the header's controls to the current order row
    void DesignShrinkEdits();        // the shrink edits on the seams page
    QWidget *Panel29 = nullptr;      // the order header
    platform::DataSet *QueryColor = nullptr; // the colours of the texture shown in the header

    // ---- services of later subsystems, called by the frame ----
    void StartDdeServer();
    void StopDdeServer();
    void RebuildPlan();
    void RebuildCutLayout();
    void DrawAdditions();
    void DrawMultiPlan();
    void LoadOrder();
    void PageControl1Change();
    void SourceZakazDataChange();
    void OpenOrdersList();

    // ---- plan ----
    void ToolButton52Click();   // minimiser switch
    void QAngtBoxClickCheck();  // a queried corner checked or unchecked
    void ToolButton7Click();    // fewer decimals
    void ToolButton8Click();    // more decimals
    void ButtonReDrawClick();   // "Построение"
    void ConnectPlanControls(); // the handlers above to their controls, once at start
    bool OutlineUnbuilt = false; // the last build could not place the outline
    bool PlanCanvasAnd = false;  // corner names are ANDed onto the plan once it was drawn
    std::unique_ptr<QImage> PlanBackgroundStore; // owns PlanBackground

private: // the phases of RebuildPlan
    void BuildPlan();
    void FinishContours();
    void DrawPlan();
    void CheckPlanError(QStringList &problems);

public:
    // ---- outline input ----
    void UpDownClick();
    void ButtonApplyAngClick(); // the corner count's "Ok"
    void LoadMeasurements();
    void RefreshMeasureTree();
    void TreeViewClick();
    void ButtonExpTreeClick();
    void ButtonCollapTreeClick();
    void ButtonApplyClick(); // a measurement for the selected or the typed pair
    std::string MakeSnapshot() const;
    void RestoreSnapshot(const std::string &snapshot);
    // Records an undoable edit whose row is posted: `before` was taken ahead of the change.
    void RecordEdit(std::string before);
    void ToolUndoClick();
    void ToolRedoClick();
    void ConnectOutlineInput(); // the handlers above to their controls, once at start
    // The print pages' show events, called by the load when the print page shows.
    void TabFaksShow();
    void TabRisShow();
    void TabRabRisShow();
    void TabKoordShow();
    void TabCutShow();
    void TabSheetCut2Show();
    void TabKoord2Show();
    void TabGarShow();
    void TabMontShow();
    // The named control of the window; a missing one is a fault of the window's build.
    template <class T>
    T *Control(const char *name) const
    {
        T *control = findChild<T *>(QLatin1String(name));
        if (!control)
            throw platform::ProgramError(std::string("The main window has no control ") + name);
        return control;
    }
    std::vector<outline::MeasureNode> MeasureNodes; // the records of TreeView, in index order
    outline::UndoHistory EditHistory; // UndoList, RedoList and StepIndex mirror it

    // ---- outline and built figure ----
    int CornerCount = 0;
    DoubleTable DistMatrix;
    DoubleTable DistMatrixWork;
    std::vector<double> CornerX, CornerY;
    std::vector<bool> CornerPlaced;
    std::vector<bool> BuilderCornerPlaced;
    std::vector<double> TrialX, TrialY;
    DoubleTable TrialMatrix;
    std::vector<double> PolyX, PolyY;
    DoubleTable BuilderMatrixA, BuilderMatrixB;
    std::vector<int> PlanIntsA;
    std::vector<int> QAngList;
    DoubleTable ContourX, ContourY;
    DoubleTable LevelContourX, LevelContourY;
    DoubleTable SideTable;
    std::vector<int> AdditionItemIds;
    int ListItemCount = 0;
    int AdditionCount = 0;
    int WorkContourCount = 0;
    double Perimeter = 0;
    int OutlineCornerCount = 0;
    double FigureWidth = 0, FigureHeight = 0;
    double FigureRotation = 0;
    bool FigureReady = false;
    bool FigureChanged = false;
    bool MinimiseActive = false;
    bool BuilderBusy = false, BuilderFlag = false, RefineRequested = false;
    bool CurvesMode = false;

    // ---- cutting layout ----
    double ShrinkX = 0, ShrinkY = 0;
    double SeamShiftRead = 0, SeamShift = 0;
    DoubleTable WorkContourX, WorkContourY;
    DoubleTable SeamContourX, SeamContourY;
    std::vector<double> SeamCornerX, SeamCornerY;
    DoubleTable StripBuildX, StripBuildY, StripX, StripY;
    DoubleTable CutWorkA, CutWorkB;
    std::vector<int> CutInts;
    std::vector<double> SeamHits;      // records of five: contour, point, seam, x, y
    std::vector<double> ManualCutData; // five doubles per cut
    QStringList *ManualCutLines = nullptr;
    int SeamCount = 0;
    double FilmArea = 0;
    double CutScale = 0;
    bool LoadedFromFile = false;
    bool Optimising = false;

    // ---- undo history ----
    QStringList *UndoList = nullptr;
    QStringList *RedoList = nullptr;
    int StepIndex = 0;

    // ---- measuring tools ----
    std::vector<int> RulerPicks; // pairs contour, point
    bool MeasureFirstPicked = false;
    bool FormsRulerOn = false, FormsProtractorOn = false, CutRulerOn = false;
    bool CutProtractorOn = false, PlanRulerOn = false, PlanProtractorOn = false;
    double PlanScale = 0, FormsScale = 0;
    double DrawScale = 0;

    // ---- mounting elements and dragging ----
    std::vector<int> MountItemIds;
    bool DragActive = false;
    int MountDragMode = 0, PicDragMode = 0; // 2 = dragging
    double DragStartX = 0, DragStartY = 0, DragOrgX = 0, DragOrgY = 0;
    double MouseX = 0, MouseY = 0, DragParamA = 0, DragParamB = 0;
    double DimStartX = 0, DimStartY = 0;
    bool DimStartSet = false;
    QImage *FormsBackground = nullptr;
    QImage *PlanBackground = nullptr;
    bool AdditionsPanelShown = false;

    // ---- multi-texture plan ----
    IntTable MultiPartIds; // entry 4 the part order's id_zakaz, entry 5 its id_server
    DoubleTable MultiPartX, MultiPartY;
    DoubleTable MultiPartAux, MultiPartData;
    bool GridOnMulti = false;

    // ---- sheets and printing ----
    double PxPerCmX = 0, PxPerCmY = 0, SheetScale = 0, PageOffsetX = 0, PageOffsetY = 0;
    QPrinter *PrinterObj = nullptr;
    int PrinterIndex = -1;
    int CopiesFax = 0, CopiesDrawing = 0, CopiesDraft = 0, CopiesCoords = 0, CopiesStrips = 0;
    int KoordPage = 0, Koord2Page = 0, Koord2RowCount = 0;
    bool Printing = false;
    bool PreviewFitPage = false, PreviewFitWidth = true, PreviewFitHeight = false;
    double GridStep = 0;
    int GridCountX = 0, GridCountY = 0;
    bool GridOnPlan = false, GridOnForms = false, GridOnCut = false;
    QStringList *ExportLines = nullptr;

    // ---- settings ----
    int DecimalDigits = 1;
    int FloatPrecision = 16;
    int DefaultCornerCount = 3;
    double FreeOffcutArea = 1.5;
    double PaidOffcutShare = 0.5;
    double MaxBuildError = 1.0;
    int ErrorMode = 0;
    int SettlementDays = 100;
    double MinSideLength = 0;
    bool NoSelfCrossing = false;
    bool PayWithShrink = false;
    bool AutoCurves = false;
    bool StripsFromBelow = false;
    bool ShowDimensions = true;
    bool GridDefault = false;
    bool ConfirmExit = false;
    double ZoomFactor = 1.0;
    double ArcMaxSide = 0, ArcMaxAngle = 0, ArcSideCount = 0;
    int UseProxy = 0;
    QString ProxyHost;
    int ProxyPort = 0;
    QString ServerUrl;
    int SyncInterval = 0;
    QString IndexCountText;
    bool LimitOrderDays = false;
    bool AutoArchive = false;
    int OrderDays = 7;
    int ArchiveDays = 2;
    QString AppDir, ClientExportDir, DatabaseDir, FileSave4Dir, OrderFilesDir, SettlementDir,
        TextureExportDir;
    QDate DateZak; // start of the orders period filter

    // ---- current user and orders list ----
    int CurrentManagerId = 0, CurrentUserLevel = 0, CurrentGroupId = 0;
    QString OrderFilter;
    bool ShowGroupOrders = false, ShowClientOrders = false;
    bool FollowOrderList = false;
    platform::LocateOptions LocateOpts = 0;

    // ---- order-state colours (0x00BBGGRR) ----
    unsigned ExcelColor1 = 0x0A14F0, ExcelColor3 = 0x289600, ExcelColor5 = 0;

    // ---- texts ----
    std::vector<QString> MsgText = std::vector<QString>(300);
    int LangIndex = 2;

    // ---- database ----
    QSqlDatabase ADOConnection;
    platform::DataSet *Zakaz = nullptr;      // the orders list
    platform::DataSet *TableZakaz = nullptr; // the current order, the only editable view
    platform::DataSet *Faktura = nullptr;
    platform::DataSet *StatZak = nullptr;
    platform::DataSet *Client = nullptr;
    platform::DataSet *QueryClient = nullptr;
    platform::DataSet *QueryC = nullptr;
    platform::DataSet *QueryFaktura = nullptr;
    platform::DataSet *QueryFfakt = nullptr;
    platform::DataSet *QueryArt = nullptr;
    platform::DataSet *QColor = nullptr;
    platform::DataSet *QueryUsers = nullptr;
    platform::DataSet *SDparam = nullptr;
    platform::DataSet *Tablegarpun = nullptr;
    platform::DataSet *NImage = nullptr;
    platform::DataSet *QueryTemp = nullptr; // scratch query of every ad-hoc statement

    // ---- controls of the frame ----
    QMenu *N18 = nullptr, *N2 = nullptr, *N15 = nullptr, *N1 = nullptr;
    QAction *MenuFakt = nullptr, *N23 = nullptr, *N19 = nullptr, *N9 = nullptr, *N21 = nullptr;
    QAction *N22 = nullptr, *N14 = nullptr, *N3 = nullptr, *N20 = nullptr, *N16 = nullptr;
    QAction *N17 = nullptr, *N4 = nullptr, *N5 = nullptr, *N6 = nullptr;
    QAction *N7 = nullptr, *N8 = nullptr, *N10 = nullptr, *N11 = nullptr, *N12 = nullptr,
            *N13 = nullptr;
    QToolBar *ToolBar3 = nullptr;
    QPushButton *Button7 = nullptr, *ButtonBF = nullptr, *ButtonS = nullptr,
                *ButtonMont = nullptr, *ButtonMultiPot = nullptr, *ButtonP = nullptr,
                *ButtonCalc = nullptr, *Button23 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    std::array<QLabel *, 4> StatusPanels{};
    QWidget *Panel18 = nullptr;
    QTableView *DBGrid1 = nullptr; // the orders list
    OrdersListModel *DBGrid1Model = nullptr;
    QWidget *Panel30 = nullptr;
    QComboBox *ComboSearch = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QSplitter *Splitter7 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabInput = nullptr, *TabBaseForm = nullptr, *TabForms = nullptr,
            *TabSquare = nullptr, *TabPrint = nullptr, *TabSchet = nullptr, *TabMulti = nullptr;
    QWidget *Panel1 = nullptr, *Panel3 = nullptr;
    TImage *ImageSForm = nullptr;
    QWidget *CoolBar1 = nullptr;
    QScrollArea *ScrollBox = nullptr, *ScrollBoxForms = nullptr, *ScrollBoxWork = nullptr;
    TImage *Image = nullptr, *ImageForms = nullptr, *ImageWork = nullptr;
    QLineEdit *EditUD = nullptr;
    QSpinBox *UpDown = nullptr;
    QLabel *Label85 = nullptr;
    QPushButton *ButtonApplyAng = nullptr;
    QTableWidget *ListShov = nullptr;
    QTimer *Timerserver = nullptr;

    // ---- navigation and layout ----
    void ConnectNavigation();
    void Button7Click();
    void ButtonBFClick();
    void ButtonMontClick();
    void ButtonSClick();
    void ButtonPClick();
    void FormResize();
    void Panel3Resize();
    void PlanBoxResize(); // the plan picture follows its scroll box once the page is laid out
    void Splitter7CanResize(int newWidth);
    void Splitter7Moved();
    void SetOrdersPanelWidth(int width);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildDesign();
    // the pages of PageControl1, built by BuildDesign
    void DesignOrders();
    void DesignDrawings();
    void DesignAdditions();
    void DesignSeams();
    void DesignPrint();
    void DesignSettlement();
    void DesignMulti();
    void RunStartupSteps();
    void OpenConnection();
    void ReadSettings();
    void CreateDataSets();
    void ConnectOrdersGrid();
    void RunUpgradesAndFixups();
    void OpenDataSets();
    void SizePictures();
    bool FormClose(); // true when the window may close

    platform::Dialogs &m_dialogs;
    QString m_commandLine;
    bool m_startupFailed = false;
    std::vector<std::pair<QString, QString>> m_displayFormats; // field, format
};

extern TFormMain *FormMain;
