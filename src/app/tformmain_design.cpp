// The frame of the main window: menu, page buttons, pages, orders list and status bar.
#include "app/tformmain.h"

#include "additions/additionspage.h"
#include "cutting/seamspage.h"
#include "multitexture/multipage.h"
#include "orders/orderslistpanel.h"
#include "orders/orderspage.h"
#include "plan/planpage.h"
#include "platform/design.h"
#include "platform/timage.h"
#include "reports/settlementpage.h"
#include "sheets/printpage.h"
#include "texts/textapply.h"
#include "texts/texttable.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>

namespace {

using design::Named;

// Builds the window's fixed controls once, at the start of the constructor, before the controllers
// are created and the commands routed, so those steps can use the pointers stored here.
// BuildDesign works from the menu down to the status bar and pages, with MenuItem making the
// entries of the drop-down menus. Many captions are left empty, since the text tables are applied
// at the very end, to the finished tree of controls. Qt parents own what is made here.
QAction *MenuItem(QMenu *menu, const char *name, const char *caption, bool visible = true)
{
    // The menu owns the action it returns. Captions go through fromUtf8 because some of them are
    // Cyrillic literals.
    QAction *action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QLatin1String(name));
    action->setVisible(visible);
    return action;
}

} // namespace

// Needs m_session already constructed, since the connections below take its Dialogs(); the
// constructor's initialiser list sees to that.
void TFormMain::BuildDesign()
{
    setObjectName(QStringLiteral("FormMain"));
    resize(1016, 679);

    // main menu
    QMenuBar *menu = menuBar();
    menu->setObjectName(QStringLiteral("MainMenu1"));
    N18 = Named(menu->addMenu(QString()), "N18");
    MenuFakt = MenuItem(N18, "MenuFakt", "", false);
    N9 = MenuItem(N18, "N9", "Использование...", false);
    N23 = MenuItem(N18, "N23", "");
    N19 = MenuItem(N18, "N19", "", false);
    N21 = MenuItem(N18, "N21", "-");
    // Turns the entry into a dividing line; without this call it would be an ordinary item that
    // reads "-".
    N21->setSeparator(true);
    N22 = MenuItem(N18, "N22", "Пользователи", false);
    N1 = Named(menu->addMenu(QString::fromUtf8("База")), "N1");
    // The bar shows a menu through its menuAction, so this is what removes the heading; the
    // entries inside still exist and their members stay valid.
    N1->menuAction()->setVisible(false);
    N10 = MenuItem(N1, "N10", "Импорт фактур");
    N11 = MenuItem(N1, "N11", "Экспорт фактур");
    N12 = MenuItem(N1, "N12", "Загрузить");
    N13 = MenuItem(N1, "N13", "Статусы");
    N14 = Named(menu->addAction(QString()), "N14");
    N15 = Named(menu->addMenu(QString()), "N15");
    N16 = MenuItem(N15, "N16", "");
    N17 = MenuItem(N15, "N17", "");
    N2 = Named(menu->addMenu(QString()), "N2");
    N2->menuAction()->setVisible(false);
    N3 = MenuItem(N2, "N3", "");
    N20 = MenuItem(N2, "N20", "");
    N7 = MenuItem(N2, "N7", "Отчет по фактурам");
    N8 = MenuItem(N2, "N8", "Отчет по цветам");
    N4 = Named(menu->addAction(QString()), "N4");
    N5 = Named(menu->addAction(QString()), "N5");
    N6 = Named(menu->addAction(QString()), "N6");
    platform::ConnectGuarded(m_session.Dialogs(), N5, &QAction::triggered, this, [this] { BitBtn16Click(); });
    // N6Click only calls close(), so leaving by the menu passes through closeEvent and its
    // confirmation just as the window's own close button does.
    platform::ConnectGuarded(m_session.Dialogs(), N6, &QAction::triggered, this, [this] { N6Click(); });

    // the orders tool bar: order buttons, then the page buttons
    ToolBar3 = design::ToolBar(this, "ToolBar3");
    addToolBar(Qt::TopToolBarArea, ToolBar3);
    InsertZakazButton = design::Tool(ToolBar3, "InsertZakazButton", QStyle::SP_FileIcon);
    ToolButton27 = design::Tool(ToolBar3, "ToolButton27", QStyle::SP_DialogOpenButton);
    ToolButton26 = design::Tool(ToolBar3, "ToolButton26", QStyle::SP_DialogSaveButton);
    design::Separator(ToolBar3, "ToolButton1");
    ToolButton45 = design::Tool(ToolBar3, "ToolButton45", QStyle::SP_FileDialogContentsView);
    DeleteZakazButton = design::Tool(ToolBar3, "DeleteZakazButton", QStyle::SP_TrashIcon);
    design::Separator(ToolBar3, "ToolButton47");
    // The buttons appear on the bar in the order of these calls.
    auto pageButton = [this](const char *name) {
        auto *button = design::Button(ToolBar3, name);
        ToolBar3->addWidget(button);
        return button;
    };
    Button7 = pageButton("Button7");
    ButtonBF = pageButton("ButtonBF");
    ButtonS = pageButton("ButtonS");
    ButtonMont = pageButton("ButtonMont");
    ButtonMultiPot = pageButton("ButtonMultiPot");
    // Start-up disables ButtonBF, ButtonS, ButtonP, ButtonCalc and ButtonMont but not this one, so
    // it has to begin disabled here.
    ButtonMultiPot->setEnabled(false);
    ButtonP = pageButton("ButtonP");
    ButtonCalc = pageButton("ButtonCalc");
    Button23 = pageButton("Button23");
    // A widget on a tool bar is shown or hidden through the action addWidget made for it, not
    // through the widget. This takes the last action, Button23's, so a button added after that one
    // would be hidden in its place.
    ToolBar3->actions().constLast()->setVisible(false);

    // status bar: four panels
    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    setStatusBar(StatusBar1);
    // These are minimum widths, so a longer text can widen its panel. Code addresses the panels by
    // index: number 2, the third, takes the count of the orders list.
    const int widths[4] = {70, 200, 200, 150};
    for (int width : widths) {
        StatusPanels.push_back(new QLabel(StatusBar1));
        StatusPanels.back()->setMinimumWidth(width);
        StatusBar1->addWidget(StatusPanels.back());
    }
    StatusPanels[2]->setText(QString::fromUtf8("Всего по запросу"));

    // page area and orders list
    Splitter7 = Named(new QSplitter(Qt::Horizontal, this), "Splitter7");
    setCentralWidget(Splitter7);
    PageControl1 = Named(new QTabWidget(Splitter7), "PageControl1");
    PageControl1->tabBar()->hide(); // every tab is hidden: the page buttons switch the pages
    Splitter7->addWidget(PageControl1);
    TabInput = new OrdersPage(PageControl1);
    TabBaseForm = new PlanPage(PageControl1);
    TabForms = new AdditionsPage(PageControl1);
    TabSquare = new SeamsPage(PageControl1);
    TabPrint = new PrintPage(PageControl1);
    TabSchet = new SettlementPage(PageControl1);
    TabMulti = new MultiPage(PageControl1);
    // The list type is spelled out because the pages are pointers to different classes. TabInput
    // is added first, and QTabWidget makes its first tab the current one.
    for (QWidget *page : std::initializer_list<QWidget *>{TabInput, TabBaseForm, TabForms,
                                                           TabSquare, TabPrint, TabSchet, TabMulti})
        PageControl1->addTab(page, QString());

    Panel18 = new OrdersListPanel(Splitter7);
    Splitter7->addWidget(Panel18);
    Splitter7->setStretchFactor(0, 1);
    // The two widths add up to the 1016 given to resize above. With the stretch factor on index 0
    // only, a wider window gives the extra room to the pages; start-up may widen the list later
    // from a stored width above 142.
    Splitter7->setSizes({877, 139});

    // a label of the window itself, painted under the aligned panels
    auto *label31 = design::Label(this, "Label31");
    label31->move(8, 120);
    label31->lower();

    Timerserver = Named(new QTimer(this), "Timerserver");
    // The timer is not started here: RunStartupSteps does that as its last step, so a failed start
    // never opens the list through it. It is a repeating timer, and TimerserverTimer stops it
    // before doing anything else.
    Timerserver->setInterval(10);
    Timerserver->setSingleShot(false);
    platform::ConnectGuarded(m_session.Dialogs(), Timerserver, &QTimer::timeout, this,
                             [this] { TimerserverTimer(); });

    // Has to stay last, as a control created after this loop would not be there to receive its
    // text.
    for (const QString &table : texts::MainWindowTables())
        texts::ApplyDesignTexts(this, texts::EmbeddedTable(table));
}
