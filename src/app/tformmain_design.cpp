// The frame of the main window: menu, page buttons, pages, orders list and status bar.
#include "app/tformmain.h"

#include "app/orderslistmodel.h"
#include "platform/timage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

template <typename T>
T *Named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QAction *MenuItem(QMenu *menu, const char *name, const char *caption, bool visible = true)
{
    QAction *action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QLatin1String(name));
    action->setVisible(visible);
    return action;
}

QComboBox *ZoomCombo(QWidget *parent, const char *name)
{
    auto *combo = Named(new QComboBox(parent), name);
    combo->setEditable(true);
    combo->addItems({"100%", "150%", "200%", "400%"});
    combo->setCurrentText(QStringLiteral("100%"));
    return combo;
}

// A scroll box holding a picture, with an optional bar above it.
QScrollArea *PictureBox(QWidget *page, const char *boxName, TImage *&image, const char *imageName)
{
    auto *box = Named(new QScrollArea(page), boxName);
    image = Named(new TImage(box), imageName);
    box->setWidget(image);
    box->setWidgetResizable(false);
    box->setBackgroundRole(QPalette::Base);
    return box;
}

} // namespace

void TFormMain::BuildDesign()
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QString::fromUtf8("NewVelkar 1.15.1 -  Программа раскроя натяжных потолков - "
                                     "Локальный  менеджер"));
    resize(1016, 679);

    // main menu
    QMenuBar *menu = menuBar();
    menu->setObjectName(QStringLiteral("MainMenu1"));
    N18 = Named(menu->addMenu(QString::fromUtf8("Фактуры")), "N18");
    MenuFakt = MenuItem(N18, "MenuFakt", "Редактор", false);
    N9 = MenuItem(N18, "N9", "Использование...", false);
    N23 = MenuItem(N18, "N23", "Импорт фактур");
    N19 = MenuItem(N18, "N19", "Экспорт фактур", false);
    N21 = MenuItem(N18, "N21", "Пользователи", false);
    N1 = Named(menu->addMenu(QString::fromUtf8("База")), "N1");
    N1->menuAction()->setVisible(false);
    N10 = MenuItem(N1, "N10", "Импорт");
    N11 = MenuItem(N1, "N11", "Экспорт");
    N12 = MenuItem(N1, "N12", "Обновить");
    N13 = MenuItem(N1, "N13", "Очистить");
    N14 = Named(menu->addAction(QString::fromUtf8("Клиенты")), "N14");
    N2 = Named(menu->addMenu(QString::fromUtf8("Архив")), "N2");
    N3 = MenuItem(N2, "N3", "Добавить в архив");
    N20 = MenuItem(N2, "N20", "Извлечь из архива");
    N15 = Named(menu->addMenu(QString::fromUtf8("Аналитика")), "N15");
    N15->menuAction()->setVisible(false);
    N16 = MenuItem(N15, "N16", "Отчеты");
    N17 = MenuItem(N15, "N17", "Состояние заказов");
    N22 = Named(menu->addAction(QString()), "N22");
    N22->setVisible(false);
    N7 = Named(menu->addAction(QString()), "N7");
    N7->setVisible(false);
    N8 = Named(menu->addAction(QString()), "N8");
    N8->setVisible(false);
    N4 = Named(menu->addAction(QString::fromUtf8("Параметры")), "N4");
    N5 = Named(menu->addAction(QString::fromUtf8("О Программе")), "N5");
    N6 = Named(menu->addAction(QString::fromUtf8("Выход")), "N6");
    connect(N5, &QAction::triggered, this, [this] { platform::Guarded(m_dialogs, [this] { BitBtn16Click(); }); });
    connect(N6, &QAction::triggered, this, [this] { platform::Guarded(m_dialogs, [this] { N6Click(); }); });

    // page buttons
    ToolBar3 = Named(new QToolBar(this), "ToolBar3");
    ToolBar3->setMovable(false);
    addToolBar(Qt::TopToolBarArea, ToolBar3);
    auto pageButton = [this](const char *name, const char *caption) {
        auto *button = Named(new QPushButton(QString::fromUtf8(caption), ToolBar3), name);
        ToolBar3->addWidget(button);
        return button;
    };
    Button7 = pageButton("Button7", "Заказ");
    ButtonBF = pageButton("ButtonBF", "Построение");
    ButtonS = pageButton("ButtonS", "Раскрой");
    ButtonMont = pageButton("ButtonMont", "Монтаж");
    ButtonMultiPot = pageButton("ButtonMultiPot", "Многофактурность");
    ButtonMultiPot->setEnabled(false);
    ButtonP = pageButton("ButtonP", "Печать");
    ButtonCalc = pageButton("ButtonCalc", "Калькуляция");
    Button23 = pageButton("Button23", "");
    ToolBar3->actions().constLast()->setVisible(false);
    auto showPage = [this](int page) {
        return [this, page] { platform::Guarded(m_dialogs, [this, page] { PageControl1->setCurrentIndex(page); }); };
    };
    connect(Button7, &QPushButton::clicked, this, showPage(0));
    connect(ButtonBF, &QPushButton::clicked, this, showPage(1));
    connect(ButtonMont, &QPushButton::clicked, this, showPage(2));
    connect(ButtonS, &QPushButton::clicked, this, showPage(3));
    connect(ButtonP, &QPushButton::clicked, this, showPage(4));

    // status bar: four panels
    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    setStatusBar(StatusBar1);
    const int widths[4] = {70, 200, 200, 150};
    for (int i = 0; i < 4; ++i) {
        StatusPanels[static_cast<std::size_t>(i)] = new QLabel(StatusBar1);
        StatusPanels[static_cast<std::size_t>(i)]->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(StatusPanels[static_cast<std::size_t>(i)]);
    }
    StatusPanels[0]->setText(QString::fromUtf8("Заказ"));
    StatusPanels[2]->setText(QString::fromUtf8("Всего по запросу"));

    // page area and orders list
    Splitter7 = Named(new QSplitter(Qt::Horizontal, this), "Splitter7");
    setCentralWidget(Splitter7);
    PageControl1 = Named(new QTabWidget(Splitter7), "PageControl1");
    PageControl1->tabBar()->hide(); // the page buttons switch the pages
    Splitter7->addWidget(PageControl1);
    auto addPage = [this](const char *name, const char *caption) {
        auto *page = Named(new QWidget(PageControl1), name);
        PageControl1->addTab(page, QString::fromUtf8(caption));
        return page;
    };
    TabInput = addPage("TabInput", "Заказы");
    TabBaseForm = addPage("TabBaseForm", "Чертежи");
    TabForms = addPage("TabForms", "Дополнения");
    TabSquare = addPage("TabSquare", "Расчеты");
    TabPrint = addPage("TabPrint", "Печать");
    TabSchet = addPage("TabSchet", "Расчетка");
    TabMulti = addPage("TabMulti", "");

    Panel18 = Named(new QWidget(Splitter7), "Panel18");
    Splitter7->addWidget(Panel18);
    Panel18->setFixedWidth(139);
    auto *ordersLayout = new QVBoxLayout(Panel18);
    ordersLayout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = Named(new QTableView(Panel18), "DBGrid1");
    ordersLayout->addWidget(DBGrid1);
    QFont bold = DBGrid1->font();
    bold.setBold(true);
    DBGrid1->setFont(bold);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    Panel30 = Named(new QWidget(Panel18), "Panel30");
    Panel30->setFixedHeight(62);
    ordersLayout->addWidget(Panel30);
    auto *searchLayout = new QHBoxLayout(Panel30);
    ComboSearch = Named(new QComboBox(Panel30), "ComboSearch");
    ComboSearch->setEditable(true);
    searchLayout->addWidget(ComboSearch);
    SpeedButton1 = Named(new QToolButton(Panel30), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("?"));
    searchLayout->addWidget(SpeedButton1);

    // orders page: header on the left, the order preview on the right
    auto *inputLayout = new QHBoxLayout(TabInput);
    auto *splitter1 = Named(new QSplitter(Qt::Horizontal, TabInput), "Splitter1");
    inputLayout->addWidget(splitter1);
    Panel1 = Named(new QWidget(splitter1), "Panel1");
    Panel1->setMinimumWidth(300);
    Panel3 = Named(new QWidget(splitter1), "Panel3");
    splitter1->addWidget(Panel1);
    splitter1->addWidget(Panel3);
    ImageSForm = Named(new TImage(Panel3), "ImageSForm");
    auto *previewLayout = new QVBoxLayout(Panel3);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(ImageSForm);

    // drawings page: the corner count bar over the plan picture
    auto *baseLayout = new QVBoxLayout(TabBaseForm);
    CoolBar1 = Named(new QWidget(TabBaseForm), "CoolBar1");
    CoolBar1->setFixedHeight(30);
    baseLayout->addWidget(CoolBar1);
    auto *countLayout = new QHBoxLayout(CoolBar1);
    countLayout->setContentsMargins(2, 0, 2, 0);
    auto *countLabel = Named(new QLabel(QString::fromUtf8("Углов:"), CoolBar1), "Label183");
    countLayout->addWidget(countLabel);
    EditUD = Named(new QLineEdit(CoolBar1), "EditUD");
    EditUD->setFixedWidth(40);
    countLayout->addWidget(EditUD);
    UpDown = Named(new QSpinBox(CoolBar1), "UpDown");
    UpDown->setRange(2, 200);
    UpDown->setValue(2);
    UpDown->setFixedWidth(18); // arrows only: the count shows in EditUD
    countLayout->addWidget(UpDown);
    ButtonApplyAng = Named(new QPushButton(QStringLiteral("Ok"), CoolBar1), "ButtonApplyAng");
    countLayout->addWidget(ButtonApplyAng);
    Label85 = Named(new QLabel(CoolBar1), "Label85");
    QFont labelFont = Label85->font();
    labelFont.setBold(true);
    Label85->setFont(labelFont);
    countLayout->addWidget(Label85);
    countLayout->addWidget(ZoomCombo(CoolBar1, "ComboBoxMash"));
    countLayout->addStretch();
    connect(UpDown, &QSpinBox::valueChanged, this, [this] { ShowCornerCount(); });
    baseLayout->addWidget(PictureBox(TabBaseForm, "ScrollBox", Image, "Image"));
    ScrollBox = TabBaseForm->findChild<QScrollArea *>(QStringLiteral("ScrollBox"));

    // additions page
    auto *formsLayout = new QVBoxLayout(TabForms);
    formsLayout->addWidget(ZoomCombo(TabForms, "ComboBox1"));
    ScrollBoxForms = PictureBox(TabForms, "ScrollBoxForms", ImageForms, "ImageForms");
    formsLayout->addWidget(ScrollBoxForms);

    // seams and calculations page
    auto *squareLayout = new QVBoxLayout(TabSquare);
    squareLayout->addWidget(ZoomCombo(TabSquare, "ComboBox2"));
    ScrollBoxWork = PictureBox(TabSquare, "ScrollBoxWork", ImageWork, "ImageWork");
    squareLayout->addWidget(ScrollBoxWork, 1);
    ListShov = Named(new QTableWidget(TabSquare), "ListShov");
    ListShov->setMaximumHeight(120);
    squareLayout->addWidget(ListShov);

    auto *multiLayout = new QVBoxLayout(TabMulti);
    multiLayout->addWidget(ZoomCombo(TabMulti, "ComboBox4"));
    multiLayout->addStretch();

    Timerserver = Named(new QTimer(this), "Timerserver");
    Timerserver->setInterval(10);
    Timerserver->setSingleShot(false);
    connect(Timerserver, &QTimer::timeout, this,
            [this] { platform::Guarded(m_dialogs, [this] { TimerserverTimer(); }); });
}
