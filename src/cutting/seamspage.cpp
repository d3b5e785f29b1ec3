#include "cutting/seamspage.h"

#include "platform/design.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTableWidget>

using design::Button;
using design::Label;
using design::Named;
using design::Separator;
using design::Tool;

namespace {

struct CaptionRow {
    const char *caption;
    const char *value = nullptr;
    QLabel **valueOut = nullptr;   // the value label, for the page's members
    QLabel **captionOut = nullptr; // the caption, where the program writes it
};

// Caption labels one a line; a value label sits beside the caption whose blanks leave it room.
void Captions(QGridLayout *grid, QWidget *page, std::initializer_list<CaptionRow> rows)
{
    for (const CaptionRow &row : rows) {
        const int line = grid->rowCount();
        QLabel *caption = Label(page, row.caption);
        grid->addWidget(caption, line, 0);
        if (row.captionOut)
            *row.captionOut = caption;
        if (!row.value)
            continue;
        QLabel *value = Label(page, row.value);
        grid->addWidget(value, line, 1);
        if (row.valueOut)
            *row.valueOut = value;
    }
}

} // namespace

SeamsPage::SeamsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSquare"));
    auto *squareLayout = new QVBoxLayout(this);
    auto *coolBar5 = Named(new QWidget(this), "CoolBar5");
    squareLayout->addWidget(coolBar5);
    auto *bar = new QHBoxLayout(coolBar5);
    bar->setContentsMargins(0, 0, 0, 0);
    LabelShov = Label(coolBar5, "LabelShov");
    bar->addWidget(LabelShov);
    ToolBar8 = design::ToolBar(coolBar5, "ToolBar8");
    QToolBar *toolBar8 = ToolBar8;
    Separator(toolBar8, "ToolButton19");
    ToolUndo2 = Tool(toolBar8, "ToolUndo2", QStyle::SP_ArrowBack);
    ToolRedo2 = Tool(toolBar8, "ToolRedo2", QStyle::SP_ArrowForward);
    Separator(toolBar8, "ToolButton39");
    ToolButton40 = Tool(toolBar8, "ToolButton40", QStyle::SP_FileDialogListView); // grid
    Separator(toolBar8, "ToolButton41");
    Tool(toolBar8, "ToolButton43", QStyle::SP_ArrowDown);
    Tool(toolBar8, "ToolButton44", QStyle::SP_ArrowUp);
    Separator(toolBar8, "ToolButton46");
    Tool(toolBar8, "ToolLine2", QStyle::SP_ToolBarHorizontalExtensionButton);
    Tool(toolBar8, "ToolAng2", QStyle::SP_ToolBarVerticalExtensionButton, false);
    Separator(toolBar8, "ToolButton50");
    ToolCurv = Tool(toolBar8, "ToolCurv", QStyle::SP_BrowserReload);
    Separator(toolBar8, "ToolButton62");
    bar->addWidget(toolBar8);
    // the scale box after the grid step
    Panel23 = design::GridStepPanel(coolBar5, "Panel23", "EditStep2");
    EditStep2 = Panel23->findChild<QLineEdit *>();
    bar->addWidget(Panel23);
    Panel12 = Named(new QWidget(coolBar5), "Panel12");
    QWidget *scalePanel = Panel12;
    auto *scaleLayout = new QHBoxLayout(scalePanel);
    scaleLayout->setContentsMargins(0, 0, 0, 0);
    scaleLayout->addWidget(Label(scalePanel, "Label86"));
    ComboBox2 = design::ZoomCombo(scalePanel, "ComboBox2");
    scaleLayout->addWidget(ComboBox2);
    bar->addWidget(scalePanel);
    bar->addSpacing(20);
    bar->addWidget(Label(coolBar5, "Label143"));
    bar->addWidget(Label(coolBar5, "Label177"));
    bar->addStretch();

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    squareLayout->addWidget(splitter, 1);
    auto *panel = new QWidget(splitter);
    panel->setMinimumWidth(300);
    splitter->addWidget(panel);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    PageControl3 = Named(new QTabWidget(panel), "PageControl3");
    QTabWidget *sheets = PageControl3;
    sheets->tabBar()->hide(); // both tabs are hidden
    panelLayout->addWidget(sheets, 1);

    // automatic seams
    QWidget *seams = design::Page(sheets, "TabSheet10");
    TabSheet10 = seams;
    auto *grid = new QGridLayout(seams);
    Captions(grid, seams, {{"Label47", nullptr}, {"Label48", nullptr}, {"Label45", nullptr},
                           {"Label46", nullptr}, {"Label52", nullptr}, {"Label50", nullptr},
                           {"Label51", nullptr}, {"Label167", nullptr}});
    int row = grid->rowCount();
    grid->addWidget(Label(seams, "Label127"), row, 0);
    EditFakt = Label(seams, "EditFakt");
    grid->addWidget(EditFakt, row, 1);
    row = grid->rowCount();
    grid->addWidget(Label(seams, "Label128"), row, 0);
    auto *width = new QHBoxLayout;
    EditSFakt = Label(seams, "EditSFakt");
    width->addWidget(EditSFakt);
    width->addWidget(Label(seams, "Label129"));
    width->addWidget(Label(seams, "Label156"));
    width->addStretch();
    grid->addLayout(width, row, 1);
    Captions(grid, seams, {{"Label162", "Label37", &Label37}, {"Label24", "Label26", &Label26},
                           {"Label25", "Label30", &Label30}, {"Label165", "Label32", &Label32},
                           {"Label33", "Label35", &Label35}, {"Label34", "Label36", &Label36},
                           {"Label38", nullptr}, {"Label39", nullptr}, {"Label40", nullptr},
                           {"Label43", nullptr}});
    PageControlLR = Named(new QTabWidget(seams), "PageControlLR"); // side of the seam offset
    QTabWidget *sides = PageControlLR;
    design::Page(sides, "TabSheet2");
    design::Page(sides, "TabSheet4");
    sides->setMaximumHeight(40);
    grid->addWidget(sides, grid->rowCount(), 0, 1, 2);
    // the seam line: a pair of vertices stepped through by the up-down, and the offset
    row = grid->rowCount();
    auto *line = new QHBoxLayout;
    EditShov = Named(new QLineEdit(seams), "EditShov");
    QLineEdit *pair = EditShov;
    pair->setReadOnly(true);
    pair->setMaximumWidth(60);
    line->addWidget(pair);
    UpDownShov = Named(new QSpinBox(seams), "UpDownShov");
    QSpinBox *pairUpDown = UpDownShov;
    pairUpDown->setRange(0, 0);
    pairUpDown->setFixedWidth(18); // arrows only: the pair shows in EditShov
    line->addWidget(pairUpDown);
    Editotst = Named(new QLineEdit(seams), "Editotst");
    line->addWidget(Editotst, 1);
    grid->addLayout(line, row, 0, 1, 2);
    row = grid->rowCount();
    RadioPerp = Named(new QRadioButton(seams), "RadioPerp");
    grid->addWidget(RadioPerp, row, 0);
    RadioPar = Named(new QRadioButton(seams), "RadioPar");
    QRadioButton *parallel = RadioPar;
    parallel->setChecked(true);
    grid->addWidget(parallel, row, 1);
    RadioShovP = Named(new QComboBox(seams), "RadioShovP");
    QComboBox *modes = RadioShovP;
    for (const char *mode : {"Шов от главной точки", "Шов от центра", "Полотно от центра",
                             "Шов от левого края", "Шов от правого края"})
        modes->addItem(QString::fromUtf8(mode));
    modes->setCurrentIndex(0);
    grid->addWidget(modes, grid->rowCount(), 0, 1, 2);
    row = grid->rowCount();
    grid->addWidget(Button(seams, "Button2"), row, 0);
    ButtonShovApply = Button(seams, "ButtonShovApply");
    grid->addWidget(ButtonShovApply, row, 1);
    QPushButton *optimise = Button(seams, "BitBtn4");
    optimise->setVisible(false);
    grid->addWidget(optimise, grid->rowCount(), 0);
    // the transverse and longitudinal shrink and the seam shift are hidden on this sheet
    EditKusad = Named(new QLineEdit(seams), "EditKusad");
    EditKusadY = Named(new QLineEdit(seams), "EditKusadY");
    EditShovShift = Named(new QLineEdit(seams), "EditShovShift");
    for (QLineEdit *edit : {EditKusad, EditKusadY, EditShovShift})
        edit->setVisible(false);
    grid->setRowStretch(grid->rowCount(), 1);

    // multi-texture cuts
    QWidget *cuts = design::Page(sheets, "TabSheet11");
    grid = new QGridLayout(cuts);
    Captions(grid, cuts, {{"Label106", nullptr}});
    row = grid->rowCount();
    grid->addWidget(Label(cuts, "Label159"), row, 0);
    LabelUsad = Label(cuts, "LabelUsad");
    grid->addWidget(LabelUsad, row, 1);
    // the multi-texture sheet shows the shrink beside its label
    EditKusad1 = Named(new QLineEdit(cuts), "EditKusad1");
    EditKusad1->setMaximumWidth(70);
    grid->addWidget(EditKusad1, row, 2);
    row = grid->rowCount();
    ButtonInsertShov = Button(cuts, "ButtonInsertShov");
    grid->addWidget(ButtonInsertShov, row, 0);
    grid->addWidget(Button(cuts, "ButtonDeleteShov"), row, 1);
    Captions(grid, cuts, {{"Label107", nullptr}});
    row = grid->rowCount();
    grid->addWidget(design::Grid(cuts, "DBGrid3", 1), row, 0);
    grid->addWidget(design::Grid(cuts, "DBGrid4", 1), row, 1);
    Captions(grid, cuts, {{"Label153", "Label155"}, {"Label152", "Label154"},
                          {"Label147", "Label148"}, {"Label146", "Label149"},
                          {"Label145", "Label150"}, {"Label144", "Label151"},
                          {"Label163"}, {"Label166", nullptr, nullptr, &Label166}, {"Label173"},
                          {"Label171", "Label172"}, {"Label174", "Label175"}});
    grid->addWidget(Button(cuts, "Button3"), grid->rowCount(), 0);
    grid->setRowStretch(grid->rowCount(), 1);

    // curves panel and the ruler panel
    PanelAng = Named(new QWidget(panel), "PanelAng");
    QWidget *curves = PanelAng;
    panelLayout->addWidget(curves);
    auto *curvesLayout = new QHBoxLayout(curves);
    curvesLayout->addWidget(Label(curves, "Label94"));
    curvesLayout->addWidget(Button(curves, "Button25"));
    curvesLayout->addWidget(Button(curves, "Button24"));
    panelLayout->addWidget(design::RulerPanel(panel, "PanelLine2", "Label182", "Button5", "MemoLine2"));

    auto *work = new QWidget(splitter);
    splitter->addWidget(work);
    splitter->setStretchFactor(1, 1);
    auto *workLayout = new QVBoxLayout(work);
    workLayout->setContentsMargins(0, 0, 0, 0);
    ScrollBoxWork = design::PictureBox(work, "ScrollBoxWork", ImageWork, "ImageWork");
    workLayout->addWidget(ScrollBoxWork, 1);
    ListShov = Named(new QTableWidget(work), "ListShov");
    ListShov->horizontalHeader()->hide(); // row 0 holds the headings, as the program fills it
    ListShov->verticalHeader()->hide();
    ListShov->setMaximumHeight(120);
    workLayout->addWidget(ListShov);
}
