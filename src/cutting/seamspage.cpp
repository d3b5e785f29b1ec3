#include "cutting/seamspage.h"

#include "platform/design.h"

#include <QFrame>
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

// The marker of a work-order value typed but not yet sent to the work order.
QFrame *Marker(QWidget *page, const char *name)
{
    auto *marker = Named(new QFrame(page), name);
    marker->setFixedSize(10, 10);
    marker->setAutoFillBackground(true);
    QPalette palette = marker->palette();
    palette.setColor(QPalette::Window, Qt::red);
    marker->setPalette(palette);
    return marker;
}

} // namespace

TUpDown::TUpDown(QWidget *parent) : QSpinBox(parent)
{
    setRange(0, 0);
    setWrapping(true);
    setFixedWidth(18); // arrows only: the pair shows in EditShov
    lineEdit()->setReadOnly(true);
}

void TUpDown::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    emit Click();
}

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
    // the decimals buttons are hidden in this edition
    ToolButton43 = Tool(toolBar8, "ToolButton43", QStyle::SP_ArrowDown, false);
    ToolButton44 = Tool(toolBar8, "ToolButton44", QStyle::SP_ArrowUp, false);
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
    BitBtn4 = Button(seams, "BitBtn4"); // the optimisation is hidden in this edition
    BitBtn4->setVisible(false);
    grid->addWidget(BitBtn4, 0, 0);
    QLabel *acrossLabel = nullptr;
    Captions(grid, seams, {{"Label47", nullptr}, {"Label48", nullptr},
                           {"Label45", nullptr, nullptr, &acrossLabel}, {"Label46", nullptr},
                           {"Label52", nullptr}, {"Label50", nullptr}, {"Label51", nullptr}});
    int row = grid->rowCount();
    grid->addWidget(Label(seams, "Label167"), row, 0);
    EditSAng = Named(new QLineEdit(seams), "EditSAng");
    EditSAng->setReadOnly(true);
    EditSAng->setMaximumWidth(60);
    grid->addWidget(EditSAng, row, 1);
    row = grid->rowCount();
    grid->addWidget(Label(seams, "Label127"), row, 0);
    EditFakt = Label(seams, "EditFakt");
    grid->addWidget(EditFakt, row, 1);
    row = grid->rowCount();
    grid->addWidget(Label(seams, "Label128"), row, 0);
    auto *width = new QHBoxLayout;
    EditSFakt = Label(seams, "EditSFakt");
    width->addWidget(EditSFakt);
    width->addWidget(Label(seams, "Label129"));
    width->addStretch();
    grid->addLayout(width, row, 1);
    QLabel *alongLabel = nullptr;
    Captions(grid, seams, {{"Label162", "Label37", &Label37}, {"Label24", "Label26", &Label26},
                           {"Label25", "Label30", &Label30}, {"Label165", "Label32", &Label32},
                           {"Label33", "Label35", &Label35}, {"Label34", "Label36", &Label36},
                           {"Label39", nullptr, nullptr, &alongLabel}, {"Label40", nullptr}});
    // the seam line: a pair of points typed by name or stepped through by the up-down
    row = grid->rowCount();
    grid->addWidget(Label(seams, "Label43"), row, 0);
    auto *line = new QHBoxLayout;
    EditShov = Named(new QLineEdit(seams), "EditShov");
    EditShov->setMaximumWidth(60);
    QLineEdit *pair = EditShov;
    connect(pair, &QLineEdit::textEdited, pair, [pair](const QString &text) {
        if (text != text.toUpper()) { // the names are upper case
            const int cursor = pair->cursorPosition();
            pair->setText(text.toUpper());
            pair->setCursorPosition(cursor);
        }
    });
    line->addWidget(pair);
    UpDownShov = Named(new TUpDown(seams), "UpDownShov");
    line->addWidget(UpDownShov);
    line->addStretch();
    grid->addLayout(line, row, 1);
    PageControlLR = Named(new QTabWidget(seams), "PageControlLR"); // side of the seam offset
    QTabWidget *sides = PageControlLR;
    design::Page(sides, "TabSheet2");
    design::Page(sides, "TabSheet4");
    sides->setMaximumHeight(40);
    grid->addWidget(sides, grid->rowCount(), 0, 1, 2);
    row = grid->rowCount();
    grid->addWidget(Label(seams, "Label38"), row, 0);
    auto *offset = new QHBoxLayout;
    Editotst = Named(new QLineEdit(seams), "Editotst");
    Editotst->setMaximumWidth(80);
    offset->addWidget(Editotst);
    offset->addWidget(Label(seams, "Label156"));
    offset->addStretch();
    grid->addLayout(offset, row, 1);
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
    Button2 = Button(seams, "Button2");
    grid->addWidget(Button2, row, 0);
    ButtonShovApply = Button(seams, "ButtonShovApply");
    grid->addWidget(ButtonShovApply, row, 1);
    Shape1 = Marker(seams, "Shape1");
    grid->addWidget(Shape1, row, 2);
    // the work-order boxes, their "changed" marker and "В наряд" are hidden on this sheet
    DBEdit32 = Named(new QLineEdit(seams), "DBEdit32");
    DBEdit31 = Named(new QLineEdit(seams), "DBEdit31");
    DBEdit30 = Named(new QLineEdit(seams), "DBEdit30");
    // and so are the transverse and longitudinal shrink and the seam shift
    EditKusad = Named(new QLineEdit(seams), "EditKusad");
    EditKusadY = Named(new QLineEdit(seams), "EditKusadY");
    EditShovShift = Named(new QLineEdit(seams), "EditShovShift");
    for (QWidget *hidden : std::initializer_list<QWidget *>{
             Button2, DBEdit32, DBEdit31, DBEdit30, Shape1, acrossLabel, EditKusad, alongLabel,
             EditKusadY, EditShovShift})
        hidden->setVisible(false);
    grid->setRowStretch(grid->rowCount(), 1);

    // multi-texture cuts
    TabSheet11 = design::Page(sheets, "TabSheet11");
    QWidget *cuts = TabSheet11;
    grid = new QGridLayout(cuts);
    Captions(grid, cuts, {{"Label107", nullptr}});
    row = grid->rowCount();
    DBGrid3 = design::Grid(cuts, "DBGrid3", 1);
    DBGrid4 = design::Grid(cuts, "DBGrid4", 1);
    for (QTableView *picker : {DBGrid3, DBGrid4}) {
        picker->setSelectionMode(QAbstractItemView::SingleSelection);
        picker->verticalHeader()->hide();
        picker->horizontalHeader()->setStretchLastSection(true);
        picker->setMinimumHeight(120);
    }
    grid->addWidget(DBGrid3, row, 0, 1, 2);
    grid->addWidget(DBGrid4, row, 2, 1, 2);
    row = grid->rowCount();
    ButtonInsertShov = Button(cuts, "ButtonInsertShov");
    grid->addWidget(ButtonInsertShov, row, 0, 1, 2);
    ButtonDeleteShov = Button(cuts, "ButtonDeleteShov");
    grid->addWidget(ButtonDeleteShov, row, 2, 1, 2);
    row = grid->rowCount();
    grid->addWidget(Label(cuts, "Label159"), row, 0);
    // the multi-texture sheet shows the shrink beside its label
    EditKusad1 = Named(new QLineEdit(cuts), "EditKusad1");
    EditKusad1->setMaximumWidth(70);
    grid->addWidget(EditKusad1, row, 1);
    LabelUsad = Label(cuts, "LabelUsad");
    grid->addWidget(LabelUsad, row, 2, 1, 2);
    Captions(grid, cuts, {{"Label106", nullptr}});
    // values with their units; the work order's own values follow under "В наряд"
    const auto valueRow = [&](const char *caption, const char *unit, QLabel **valueOut) {
        const int at = grid->rowCount();
        QLabel *text = Label(cuts, caption);
        grid->addWidget(text, at, 0, 1, 2);
        if (valueOut)
            *valueOut = text;
        if (unit)
            grid->addWidget(Label(cuts, unit), at, 3);
        return at;
    };
    valueRow("Label153", "Label155", nullptr);
    valueRow("Label152", "Label154", nullptr);
    valueRow("Label147", "Label148", nullptr);
    valueRow("Label146", "Label149", nullptr);
    valueRow("Label163", nullptr, nullptr);
    valueRow("Label166", nullptr, &Label166);
    row = grid->rowCount();
    grid->addWidget(Label(cuts, "Label174"), row, 2);
    grid->addWidget(Label(cuts, "Label175"), row, 3);
    row = grid->rowCount();
    grid->addWidget(Label(cuts, "Label173"), row, 0);
    EditSAng1 = Named(new QLineEdit(cuts), "EditSAng1");
    EditSAng1->setReadOnly(true);
    grid->addWidget(EditSAng1, row, 1);
    DBEdit29 = Named(new QLineEdit(cuts), "DBEdit29");
    grid->addWidget(DBEdit29, row, 2);
    row = valueRow("Label145", "Label150", nullptr);
    DBEdit33 = Named(new QLineEdit(cuts), "DBEdit33");
    grid->addWidget(DBEdit33, row, 2);
    grid->addWidget(Label(cuts, "Label171"), row, 3);
    row = valueRow("Label144", "Label151", nullptr);
    DBEdit34 = Named(new QLineEdit(cuts), "DBEdit34");
    grid->addWidget(DBEdit34, row, 2);
    grid->addWidget(Label(cuts, "Label172"), row, 3);
    for (QLineEdit *box : {EditSAng1, DBEdit29, DBEdit33, DBEdit34})
        box->setMaximumWidth(70);
    row = grid->rowCount();
    Button3 = Button(cuts, "Button3");
    grid->addWidget(Button3, row, 2);
    Shape2 = Marker(cuts, "Shape2");
    grid->addWidget(Shape2, row, 3);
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
