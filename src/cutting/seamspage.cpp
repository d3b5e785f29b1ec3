/*
 * Builds the widgets of the seams page: a tool bar on top, below it a splitter with two settings
 * sheets at the left and the drawing with the seam list at the right. Nearly everything happens
 * once, in the constructor, and grid rows are handed out as the code goes, so the order of
 * statements is the order on the screen. Labels that show measures are collected in MeasureFields
 * together with a column name, from both sheets. The only behaviour here is the realigning of
 * values over captions, the upper-casing of the typed pair and the Click signal of the up-down.
 */
#include "cutting/seamspage.h"

#include "platform/design.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTableWidget>

#include <iterator>

using design::Button;
using design::Label;
using design::Named;
using design::Separator;
using design::Tool;

namespace {

// A row without `value` is a caption alone. The out pointers may stay null; otherwise Captions
// writes through them as it creates the labels, so they must point to variables that outlive the
// call.
struct CaptionRow {
    const char *caption;
    const char *value = nullptr;
    QLabel **valueOut = nullptr;   // the value label, for the page's members
    QLabel **captionOut = nullptr; // the caption, where the program writes it
};

// Keeps a value over the blanks that its caption leaves for it before the unit, in whatever
// language and font the caption is shown.
class ValueOverBlanks : public QObject {
public:
    // The object is a child of the caption and is deleted with it, which is why callers create it
    // with `new` and keep no pointer.
    ValueOverBlanks(QLabel *caption, QLabel *value)
        : QObject(caption), m_caption(caption), m_value(value)
    {
        caption->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) // a new text or font repaints the caption
            Place();
        // The event is passed on rather than swallowed, so the caption still paints itself after
        // the value has been moved.
        return QObject::eventFilter(watched, event);
    }

private:
    void Place()
    {
        const QString text = m_caption->text();
        // The first two blanks in a row mark the gap. In "Width    cm" they start at 5, so the
        // indent is the width of "Width  "; a caption without such a gap has its value one blank
        // behind its end.
        const qsizetype blanks = text.indexOf(QLatin1String("  "));
        const QString before = blanks < 0 ? text + QLatin1Char(' ') : text.left(blanks + 2);
        const int indent = QFontMetrics(m_caption->font()).horizontalAdvance(before);
        // Setting an indent repaints the value and, since the two labels overlap, can repaint the
        // caption, which would lead back here. Leaving an equal indent alone ends that circle.
        if (m_value->indent() != indent)
            m_value->setIndent(indent);
    }

    QLabel *m_caption;
    QLabel *m_value;
};

// Caption labels one a line; a value label lies over the blanks of its caption.
void Captions(QGridLayout *grid, QWidget *page, std::initializer_list<CaptionRow> rows)
{
    for (const CaptionRow &row : rows) {
        // The row is read once, before anything is added, because both the caption and its value
        // must go into it. Both span two columns, so their left edges agree and the indent
        // measured on the caption fits the value.
        const int line = grid->rowCount();
        QLabel *caption = Label(page, row.caption);
        grid->addWidget(caption, line, 0, 1, 2);
        if (row.captionOut)
            *row.captionOut = caption;
        if (!row.value)
            continue;
        QLabel *value = Label(page, row.value); // added later: drawn over the caption
        value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(value, line, 0, 1, 2);
        new ValueOverBlanks(caption, value);
        if (row.valueOut)
            *row.valueOut = value;
    }
}

// The marker of a work-order value typed but not yet sent to the work order.
QFrame *Marker(QWidget *page, const char *name)
{
    auto *marker = Named(new QFrame(page), name);
    marker->setFixedSize(10, 10);
    // A plain child widget does not fill its background by itself; without this the red set in the
    // palette would not show.
    marker->setAutoFillBackground(true);
    QPalette palette = marker->palette();
    palette.setColor(QPalette::Window, Qt::red);
    marker->setPalette(palette);
    return marker;
}

} // namespace

TUpDown::TUpDown(QWidget *parent) : QSpinBox(parent)
{
    // Until a maximum is set, 0 is the only position.
    setRange(0, 0);
    // Stepping up from the last number leads to 0, and down from 0 to the last.
    setWrapping(true);
    setFixedWidth(18); // arrows only: the pair shows in EditShov
    lineEdit()->setReadOnly(true);
}

void TUpDown::stepBy(int steps)
{
    // The base class changes the value first, so whoever hears Click reads the new position. Click
    // comes from steps alone: a value set with setValue() does not raise it, which tells the
    // user's steps from the program's.
    QSpinBox::stepBy(steps);
    emit Click();
}

// CurvedSides and Ruler are complete before the body runs. They bring their own actions and
// panels, which the body only places: the actions into the tool bar, the panels below the sheets.
SeamsPage::SeamsPage(QWidget *parent)
    : QWidget(parent), CurvedSides(this),
      Ruler(this, {"ToolLine2", "ToolAng2", "PanelLine2", "Label182", "Button5", "MemoLine2", true})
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
    toolBar8->addAction(Ruler.Tool);
    toolBar8->addAction(Ruler.Protractor);
    Separator(toolBar8, "ToolButton50");
    toolBar8->addAction(CurvedSides.ToolCurv);
    Separator(toolBar8, "ToolButton62");
    bar->addWidget(toolBar8);
    // the scale box after the grid step
    Panel23 = design::GridStepPanel(coolBar5, "Panel23", "EditStep2", EditStep2);
    // the caption and unit of the step show and hide with it
    auto *stepLayout = static_cast<QHBoxLayout *>(Panel23->layout());
    // The caption goes to index 0, before what the panel already holds, and the unit to the end.
    // The cast above depends on GridStepPanel giving its panel a QHBoxLayout.
    stepLayout->insertWidget(0, Label(Panel23, "Label143"));
    stepLayout->addWidget(Label(Panel23, "Label177"));
    bar->addWidget(Panel23);
    Panel12 = Named(new QWidget(coolBar5), "Panel12");
    QWidget *scalePanel = Panel12;
    auto *scaleLayout = new QHBoxLayout(scalePanel);
    scaleLayout->setContentsMargins(0, 0, 0, 0);
    scaleLayout->addWidget(Label(scalePanel, "Label86"));
    ComboBox2 = design::ZoomCombo(scalePanel, "ComboBox2");
    scaleLayout->addWidget(ComboBox2);
    bar->addWidget(scalePanel);
    bar->addStretch();

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    squareLayout->addWidget(splitter, 1);
    auto *panel = Named(new QWidget, "PanelSeams");
    panel->setMinimumWidth(300);
    splitter->addWidget(new design::ScrollPane(panel, splitter));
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
    QLabel *measures[6] = {};
    Captions(grid, seams,
             {{"Label47", "DBTextSForm", &measures[0]}, {"Label48", "DBTextPForm", &measures[1]},
              {"Label45", nullptr, nullptr, &acrossLabel},
              {"Label46", "DBTextSUsad", &measures[2]}, {"Label52", "DBTextPUsad", &measures[3]},
              {"Label50", "DBTextPDug", &measures[4]}, {"Label51", "DBTextPCut", &measures[5]}});
    // Matched by index with `measures`: index 2 is the label DBTextSUsad and gets SUsad. Changing
    // the order of one list alone would tie labels to the wrong columns. Captions has to run
    // first, since it creates the labels.
    const char *measured[] = {"SForm", "PForm", "SUsad", "PUsad", "PDug", "PCut"};
    for (std::size_t k = 0; k < std::size(measures); ++k)
        MeasureFields.push_back({measures[k], QLatin1String(measured[k])});
    // `row` is taken before the first widget of a line is added. That widget raises rowCount(), so
    // asking again for the second one would put it a row lower.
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
    // A value and its unit share one grid cell through this inner layout; the stretch at its end
    // keeps them together at the left.
    auto *width = new QHBoxLayout;
    EditSFakt = Label(seams, "EditSFakt");
    width->addWidget(EditSFakt);
    width->addWidget(Label(seams, "Label129"));
    width->addStretch();
    grid->addLayout(width, row, 1);
    QLabel *alongLabel = nullptr;
    // film, business waste, offcut, paid offcut and total are hidden, their captions with them:
    // only the paid area shows
    QLabel *filmCaptions[5] = {};
    Captions(grid, seams,
             {{"Label162", "Label37", &Label37},
              {"Label24", "Label30", &Label30, &filmCaptions[0]},
              {"Label25", "Label32", &Label32, &filmCaptions[1]},
              {"Label165", "Label26", &Label26, &filmCaptions[2]},
              {"Label33", "Label36", &Label36, &filmCaptions[3]},
              {"Label34", "Label35", &Label35, &filmCaptions[4]},
              {"Label39", nullptr, nullptr, &alongLabel}, {"Label40", nullptr}});
    // Only the captions are hidden here. Their values are labels of their own and go with the
    // longer list further down, so showing such a line again means showing both.
    for (QLabel *caption : filmCaptions)
        caption->setVisible(false);
    // the seam line: a pair of points typed by name or stepped through by the up-down
    row = grid->rowCount();
    grid->addWidget(Label(seams, "Label43"), row, 0);
    auto *line = new QHBoxLayout;
    EditShov = Named(new QLineEdit(seams), "EditShov");
    EditShov->setMaximumWidth(60);
    QLineEdit *pair = EditShov;
    // textEdited is raised by the user's editing and not by setText(), so the handler does not
    // call itself and texts set by the program pass as they are. setText() also sends the cursor
    // to the end, hence the saved position: typing b between A and C gives ABC with the cursor
    // still behind the B.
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
    // The order of these two pages carries meaning: OffsetSeam moves the first seam left for index
    // 0 and right for index 1.
    design::Page(sides, "TabSheet2");
    design::Page(sides, "TabSheet4");
    // The pages stay empty and serve only as a choice between two tabs, so the height is held to
    // little more than the tabs.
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
    // Both radio buttons have the same parent and so exclude each other; checking this one settles
    // the initial choice for the pair.
    parallel->setChecked(true);
    grid->addWidget(parallel, row, 1);
    RadioShovP = Named(new QComboBox(seams), "RadioShovP");
    QComboBox *modes = RadioShovP;
    // The index of an item is the mode number that FirstSeamPosition switches on, so inserting or
    // moving an item changes where seams start. For parallel seams index 2 starts half a usable
    // width left of the figure's centre.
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
    // The six edit boxes in this list have a parent but no cell in the grid; shown as they are,
    // they would lie over the corner of the sheet. Hiding each widget explicitly also keeps it
    // hidden when the sheet itself is shown.
    for (QWidget *hidden : std::initializer_list<QWidget *>{
             Label30, Label32, Label26, Label36, Label35, Button2, DBEdit32, DBEdit31, DBEdit30,
             Shape1, acrossLabel, EditKusad, alongLabel, EditKusadY, EditShovShift})
        hidden->setVisible(false);
    // The empty row after the last one takes the spare height, which keeps the lines above it
    // together at the top.
    grid->setRowStretch(grid->rowCount(), 1);

    // multi-texture cuts: the pickers and buttons above, the values in three columns below
    TabSheet11 = design::Page(sheets, "TabSheet11");
    QWidget *cuts = TabSheet11;
    auto *cutsLayout = new QVBoxLayout(cuts);
    cutsLayout->addWidget(Label(cuts, "Label107"));
    auto *pickers = new QHBoxLayout;
    DBGrid3 = design::Grid(cuts, "DBGrid3", 1);
    DBGrid4 = design::Grid(cuts, "DBGrid4", 1);
    for (QTableView *picker : {DBGrid3, DBGrid4}) {
        picker->setSelectionMode(QAbstractItemView::SingleSelection);
        picker->verticalHeader()->hide();
        picker->horizontalHeader()->setStretchLastSection(true);
        picker->setMinimumSize(100, 120);
        // the lists take the sheet's width, not their own wide default
        picker->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        pickers->addWidget(picker);
    }
    cutsLayout->addLayout(pickers);
    auto *cutButtons = new QHBoxLayout;
    ButtonInsertShov = Button(cuts, "ButtonInsertShov");
    cutButtons->addWidget(ButtonInsertShov);
    ButtonDeleteShov = Button(cuts, "ButtonDeleteShov");
    cutButtons->addWidget(ButtonDeleteShov);
    cutsLayout->addLayout(cutButtons);
    // From here on `grid` means the three columns of the cuts sheet. The lambdas below capture the
    // variable by reference and so fill this layout, not that of the automatic seams.
    grid = new QGridLayout;
    cutsLayout->addLayout(grid);
    cutsLayout->addStretch();
    // Spare width goes to the caption column, which keeps the boxes and units in line at the
    // right.
    grid->setColumnStretch(0, 1);
    // The current row of this sheet. Unlike the first sheet, which asks rowCount(), each new line
    // raises `at` before placing its first widget, and the rest of the line uses it unchanged.
    int at = 0;
    grid->addWidget(Label(cuts, "Label159"), at, 0);
    // the multi-texture sheet shows the shrink beside its label
    EditKusad1 = Named(new QLineEdit(cuts), "EditKusad1");
    grid->addWidget(EditKusad1, at, 1);
    LabelUsad = Label(cuts, "LabelUsad");
    grid->addWidget(LabelUsad, at, 2);
    grid->addWidget(Label(cuts, "Label106"), ++at, 0, 1, 3);
    // a caption with its unit, or a line of its own; a measure of the row beside its caption, or
    // over its blanks where the caption carries the unit
    const auto valueLine = [&](const char *caption, const char *unit,
                               const char *column = nullptr, QLabel **unitLabel = nullptr) {
        // Three shapes occur: Label153 with a unit and SForm fills columns 0, 1 and 2; Label163
        // with SOpl but no unit has its measure laid over the caption across all three; Label166
        // with neither is a line of text alone.
        QLabel *text = Label(cuts, caption);
        // The added 1 keeps the names apart from those of the first sheet: DBTextSForm there,
        // DBTextSForm1 here. MeasureFields gets both under the plain column SForm.
        QLabel *measure =
            column ? Label(cuts, (QByteArray("DBText") + column + '1').constData()) : nullptr;
        ++at;
        if (measure && unit) {
            grid->addWidget(text, at, 0);
            grid->addWidget(measure, at, 1);
        } else {
            grid->addWidget(text, at, 0, 1, unit ? 2 : 3);
        }
        if (measure && !unit) {
            measure->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            grid->addWidget(measure, at, 0, 1, 3);
            new ValueOverBlanks(text, measure);
        }
        if (measure)
            MeasureFields.push_back({measure, QLatin1String(column)});
        if (unit) {
            QLabel *shown = Label(cuts, unit);
            grid->addWidget(shown, at, 2);
            if (unitLabel)
                *unitLabel = shown;
        }
        return text;
    };
    // and a work-order box: "В наряд", the box, its unit
    const auto workOrder = [&](const char *caption, QLineEdit *&box, const char *name,
                               const char *unit) {
        grid->addWidget(Label(cuts, caption), ++at, 0);
        // `box` is a reference to the page's member pointer, so this assignment is what sets
        // DBEdit33 or DBEdit34.
        box = Named(new QLineEdit(cuts), name);
        grid->addWidget(box, at, 1);
        grid->addWidget(Label(cuts, unit), at, 2);
    };
    valueLine("Label153", "Label155", "SForm");
    valueLine("Label152", "Label154", "PForm");
    // The unit labels of this line and the next are kept in members, unlike the other units, which
    // stay reachable only as children of the sheet.
    valueLine("Label147", "Label148", "SUsad", &Label148);
    valueLine("Label146", "Label149", "PUsad", &Label149);
    valueLine("Label163", nullptr, "SOpl");
    Label166 = valueLine("Label166", nullptr);
    grid->addWidget(Label(cuts, "Label173"), ++at, 0);
    EditSAng1 = Named(new QLineEdit(cuts), "EditSAng1");
    EditSAng1->setReadOnly(true);
    grid->addWidget(EditSAng1, at, 1);
    DBEdit29 = Named(new QLineEdit(cuts), "DBEdit29");
    grid->addWidget(DBEdit29, at, 2);
    valueLine("Label145", "Label150", "PDug");
    workOrder("Label174", DBEdit33, "DBEdit33", "Label171");
    valueLine("Label144", "Label151", "PCut");
    workOrder("Label175", DBEdit34, "DBEdit34", "Label172");
    // This has to follow the workOrder calls, because two of these pointers are set there.
    for (QLineEdit *box : {EditKusad1, EditSAng1, DBEdit29, DBEdit33, DBEdit34})
        box->setMaximumWidth(70);
    Button3 = Button(cuts, "Button3");
    grid->addWidget(Button3, ++at, 0, 1, 2);
    Shape2 = Marker(cuts, "Shape2");
    Shape2->setVisible(false); // shown with Shape1 when a work-order value is typed
    grid->addWidget(Shape2, at, 2);

    // curves panel and the ruler panel
    panelLayout->addWidget(CurvedSides.PanelAng);
    panelLayout->addWidget(Ruler.Panel);

    auto *work = new QWidget(splitter);
    splitter->addWidget(work);
    // Index 1 is the drawing side. It takes the width gained when the window grows, while the
    // settings side keeps its own.
    splitter->setStretchFactor(1, 1);
    auto *workLayout = new QVBoxLayout(work);
    workLayout->setContentsMargins(0, 0, 0, 0);
    ScrollBoxWork = design::PictureBox(work, "ScrollBoxWork", ImageWork, "ImageWork");
    workLayout->addWidget(ScrollBoxWork, 1);
    LabelWaitWork = design::WaitingLabelsLine(work, "LabelWaitWork");
    workLayout->addWidget(LabelWaitWork);
    ListShov = Named(new QTableWidget(work), "ListShov");
    ListShov->horizontalHeader()->hide(); // row 0 holds the headings, as the program fills it
    ListShov->verticalHeader()->hide();
    // The limit leaves the height to the picture, which has the stretch in this layout; a longer
    // list scrolls.
    ListShov->setMaximumHeight(120);
    workLayout->addWidget(ListShov);
}
