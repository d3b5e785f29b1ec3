/*
 * Builds the widgets of the mounting panel: the tool actions, the element list and a tab widget
 * whose pages the program switches. The constructor makes each element page in three steps:
 * MakePage lays out the rows common to all kinds, the constructor adds the boxes of that kind, and
 * AddButtons closes the page. Rows appear in the order of the calls, and the page numbers used by
 * the controller rest on the order in which the sheets are made. The widgets belong to their Qt
 * parents; the panel keeps pointers to them.
 */
#include "mounting/mountingpanel.h"

#include "platform/design.h"

#include <QListWidget>
#include <QSpinBox>
#include <QTabBar>

namespace mounting {

using design::Button;
using design::Label;
using design::Named;

namespace {

// The action has an icon but an empty text, and belongs to the parent widget.
QAction *Action(QWidget *parent, const char *name, QStyle::StandardPixmap icon)
{
    return Named(new QAction(parent->style()->standardIcon(icon), QString(), parent), name);
}

QLineEdit *Edit(QWidget *parent, const char *name)
{
    auto *edit = Named(new QLineEdit(parent), name);
    edit->setMaximumWidth(90);
    return edit;
}

// Makes a group box with one radio button for each entry of Items, top to bottom, so a button's
// place in the array is its index. The buttons get no caption here.
RadioSwitch Switch(QWidget *parent, const char *name)
{
    RadioSwitch radio;
    radio.Box = Named(new QGroupBox(parent), name);
    auto *layout = new QVBoxLayout(radio.Box);
    layout->setContentsMargins(4, 2, 4, 2);
    // The loop variable is a reference to the pointer, so the assignment fills the array itself.
    for (QRadioButton *&item : radio.Items) {
        item = new QRadioButton(radio.Box);
        layout->addWidget(item);
    }
    // One button is checked from the start, so ItemIndex gives 0 on a fresh switch instead of -1.
    radio.Items[0]->setChecked(true);
    return radio;
}

// The corner selector drawn inside the coordinate switch.
CornerSelector Selector(const RadioSwitch &radio, const char *upDown, const char *number,
                        const char *name)
{
    CornerSelector selector;
    auto *row = new QHBoxLayout;
    selector.Name = Named(new QLineEdit(radio.Box), name);
    selector.Name->setReadOnly(true);
    selector.Name->setMaximumWidth(50);
    selector.Number = Named(new QLineEdit(radio.Box), number);
    selector.Number->setReadOnly(true);
    selector.Number->setText(QStringLiteral("0"));
    // The number box is hidden from the start; its "0" agrees with the spin box, which can only be
    // 0 at first.
    selector.Number->setVisible(false);
    selector.UpDown = Named(new QSpinBox(radio.Box), upDown);
    // Stepping past an end goes round the contour: with a range of 0 to 3, up from 3 gives 0. The
    // range is just 0 until the number of plan points is known.
    selector.UpDown->setWrapping(true);
    selector.UpDown->setRange(0, 0);
    design::ArrowsOnly(selector.UpDown); // the name stands beside it
    selector.UpDown->setFocusPolicy(Qt::NoFocus); // its arrows move it, the keyboard does not
    row->addWidget(selector.Name);
    row->addWidget(selector.UpDown);
    row->addStretch();
    // The cast holds because Switch gives the box a QVBoxLayout. A change of layout there must be
    // made here as well. The row has no parent until addLayout takes it over.
    static_cast<QVBoxLayout *>(radio.Box->layout())->addLayout(row);
    return selector;
}

// A value label (its name, blanks and unit come from the texts) with its box beside it.
void AddRow(QGridLayout *grid, QWidget *left, QWidget *right = nullptr)
{
    // rowCount() is one past the last row, so each call appends. A new QGridLayout already reports
    // 1, so the first row gets index 1 and row 0 stays empty.
    const int row = grid->rowCount();
    // A widget without a partner spans both columns.
    grid->addWidget(left, row, 0, 1, right ? 1 : 2);
    if (right)
        grid->addWidget(right, row, 1);
}

// The names of one page's controls, filled by position in the constructor, so the order of the
// fields must match those lists. A null centre means the page has no centring button.
struct PageNames {
    const char *sheet, *title, *radio, *upDown, *number, *corner;
    const char *xLabel, *x, *yLabel, *y;
    const char *newButton, *accept, *centre;
};

// Makes the title, the coordinate switch with its corner selector, and the X and Y boxes. The new
// grid is handed back through the reference so that the caller can go on adding rows. Size, length
// and angle are left to the caller.
ElementPage MakePage(QTabWidget *tabs, const PageNames &names, QGridLayout *&grid)
{
    ElementPage page;
    page.Sheet = design::Page(tabs, names.sheet);
    grid = new QGridLayout(page.Sheet);
    AddRow(grid, Label(page.Sheet, names.title));
    page.Coordinates = Switch(page.Sheet, names.radio);
    page.Corner = Selector(page.Coordinates, names.upDown, names.number, names.corner);
    AddRow(grid, page.Coordinates.Box);
    page.X = Edit(page.Sheet, names.x);
    AddRow(grid, Label(page.Sheet, names.xLabel), page.X);
    page.Y = Edit(page.Sheet, names.y);
    AddRow(grid, Label(page.Sheet, names.yLabel), page.Y);
    return page;
}

void AddButtons(QGridLayout *grid, ElementPage &page, const PageNames &names)
{
    // Without a name Centre is not set here, so code that uses the button must allow for pages
    // that have none.
    if (names.centre) {
        page.Centre = Button(page.Sheet, names.centre);
        AddRow(grid, page.Centre);
    }
    page.New = Button(page.Sheet, names.newButton);
    page.Accept = Button(page.Sheet, names.accept);
    AddRow(grid, page.New, page.Accept);
    // The stretch goes to an unused row below the buttons and pushes the others up. It also makes
    // the grid count that row, so anything added later would land under the gap: this call must
    // come last for a page.
    grid->setRowStretch(grid->rowCount(), 1);
}

} // namespace

// Gives -1 when no button is checked.
int RadioSwitch::ItemIndex() const
{
    for (std::size_t k = 0; k < Items.size(); ++k)
        if (Items[k]->isChecked())
            return static_cast<int>(k);
    return -1;
}

// An index outside the array is ignored and the old choice stays. Radio buttons in one parent
// exclude each other, so checking one clears the rest. setChecked emits toggled on a change, but
// not clicked.
void RadioSwitch::SetItemIndex(int index) const
{
    if (index >= 0 && index < static_cast<int>(Items.size()))
        Items[static_cast<std::size_t>(index)]->setChecked(true);
}

// The sheets must be made in the order of their page numbers: the introduction is 0, the element
// pages 1 to 5, the dimensions 6. The controller uses currentIndex() directly as an index into
// Pages, so a sheet inserted between them would shift every later one.
MountingPanel::MountingPanel(QWidget *parent)
{
    ToolSvet = Action(parent, "ToolSvet", QStyle::SP_DialogYesButton);
    ToolLustr = Action(parent, "ToolLustr", QStyle::SP_DialogHelpButton);
    ToolLustrK = Action(parent, "ToolLustrK", QStyle::SP_MessageBoxQuestion);
    ToolTrub = Action(parent, "ToolTrub", QStyle::SP_DialogNoButton);
    ToolSplit = Action(parent, "ToolSplit", QStyle::SP_ComputerIcon);
    ToolRazm = Action(parent, "ToolRazm", QStyle::SP_ToolBarHorizontalExtensionButton);
    // Runs once the six tools exist, since it goes through their pointers. The delete action is
    // made afterwards and stays a plain push, with no checked state.
    for (QAction *tool : Tools())
        tool->setCheckable(true);
    ToolMontDel = Action(parent, "ToolMontDel", QStyle::SP_TrashIcon);

    Panel = Named(new QWidget(parent), "PanelMont");
    Panel->setMinimumWidth(380); // room for the padded coordinate labels
    auto *layout = new QVBoxLayout(Panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Label(Panel, "Label29"));
    ListBoxMont = Named(new QListWidget(Panel), "ListBoxMont");
    layout->addWidget(ListBoxMont, 1);
    layout->addWidget(Label(Panel, "Label78"));

    PageControl2 = Named(new QTabWidget(Panel), "PageControl2");
    PageControl2->tabBar()->hide(); // every tab is hidden: the program chooses the page
    layout->addWidget(PageControl2, 1);
    QWidget *intro = design::Page(PageControl2, "TabSheet5");
    auto *introLayout = new QVBoxLayout(intro);
    QLabel *instruction = Label(intro, "Label59");
    instruction->setWordWrap(true);
    introLayout->addWidget(instruction);
    introLayout->addStretch();

    // Shared by all pages: each MakePage points it at the new sheet's layout. Rows of a page must
    // therefore be added before the next page is made.
    QGridLayout *grid = nullptr;
    const PageNames lamp{"TabSheet1", "Label57", "RadioGroupF1", "UpDownF1", "Edit11",
                         "EditAngF1", "LabelMont1", "EditMontXF1", "Label41", "EditMontYF1",
                         "ButtonNewSvet", "Button9", nullptr};
    // The reference is bound to the array element, not to a copy, so the boxes and buttons added
    // below end up in Pages.
    ElementPage &lampPage = Pages[1] = MakePage(PageControl2, lamp, grid);
    lampPage.Size = Edit(lampPage.Sheet, "EditRF1");
    AddRow(grid, Label(lampPage.Sheet, "Label60"), lampPage.Size);
    AddButtons(grid, lampPage, lamp);

    const PageNames ceiling{"TabSheet3", "Label58", "RadioGroupF2_1", "UpDownF2", "Edit4",
                            "EditAngF2", "Label44", "EditMontXF2", "Label56", "EditMontYF2",
                            "Button10", "Button11", "Button18"};
    ElementPage &ceilingPage = Pages[2] = MakePage(PageControl2, ceiling, grid);
    // A second switch on this page, apart from the coordinate switch: it chooses the shape and
    // starts at item 0.
    RadioGroupF2 = Switch(ceilingPage.Sheet, "RadioGroupF2"); // rectangular or round
    AddRow(grid, RadioGroupF2.Box);
    ceilingPage.Size = Edit(ceilingPage.Sheet, "EditSF2");
    // This label and the next two are kept in members, unlike the value labels of the other pages,
    // so they can be reached after construction.
    Label61 = Label(ceilingPage.Sheet, "Label61");
    AddRow(grid, Label61, ceilingPage.Size);
    ceilingPage.Length = Edit(ceilingPage.Sheet, "EditDF2");
    Label62 = Label(ceilingPage.Sheet, "Label62");
    AddRow(grid, Label62, ceilingPage.Length);
    ceilingPage.Angle = Edit(ceilingPage.Sheet, "EditAF2");
    Label63 = Label(ceilingPage.Sheet, "Label63");
    AddRow(grid, Label63, ceilingPage.Angle);
    AddButtons(grid, ceilingPage, ceiling);

    const PageNames hook{"TabSheet6", "Label64", "RadioGroupF3", "UpDownF3", "Edit5",
                         "EditAngF3", "Label65", "EditMontXF3", "Label66", "EditMontYF3",
                         "Button12", "Button13", "Button19"};
    // This page has only the common rows and a centring button. No size, length or angle box is
    // made for it, so code that goes through Pages must not expect them here.
    ElementPage &hookPage = Pages[3] = MakePage(PageControl2, hook, grid);
    AddButtons(grid, hookPage, hook);

    const PageNames pipe{"TabSheet7", "Label67", "RadioGroupF4", "UpDownF4", "Edit7",
                         "EditAngF4", "Label69", "EditMontXF4", "Label68", "EditMontYF4",
                         "Button14", "Button15", nullptr};
    ElementPage &pipePage = Pages[4] = MakePage(PageControl2, pipe, grid);
    pipePage.Size = Edit(pipePage.Sheet, "EditRF4");
    AddRow(grid, Label(pipePage.Sheet, "Label70"), pipePage.Size);
    AddButtons(grid, pipePage, pipe);

    const PageNames split{"TabSheet8", "Label71", "RadioGroupF5", "UpDownF5", "Edit9",
                          "EditAngF5", "Label72", "EditMontXF5", "Label73", "EditMontYF5",
                          "Button16", "Button17", "Button20"};
    ElementPage &splitPage = Pages[5] = MakePage(PageControl2, split, grid);
    splitPage.Size = Edit(splitPage.Sheet, "EditSF5");
    AddRow(grid, Label(splitPage.Sheet, "Label74"), splitPage.Size);
    splitPage.Length = Edit(splitPage.Sheet, "EditDF5");
    AddRow(grid, Label(splitPage.Sheet, "Label75"), splitPage.Length);
    splitPage.Angle = Edit(splitPage.Sheet, "EditAF5");
    AddRow(grid, Label(splitPage.Sheet, "Label76"), splitPage.Angle);
    AddButtons(grid, splitPage, split);

    // The dimensions page is no ElementPage and has no entry in Pages, which is why the controller
    // checks for the range LampPage to SplitPage before it indexes the array.
    QWidget *dimensions = design::Page(PageControl2, "TabSheet12");
    grid = new QGridLayout(dimensions);
    AddRow(grid, Label(dimensions, "Label42"));
    EditLF6 = Edit(dimensions, "EditLF6");
    AddRow(grid, Label(dimensions, "Label84"), EditLF6);
    Button21 = Button(dimensions, "Button21");
    Button22 = Button(dimensions, "Button22");
    // Button22 stands on the left, though it was created second; Qt's default Tab order follows
    // creation, so Button21 comes first there.
    AddRow(grid, Button22, Button21);
    grid->setRowStretch(grid->rowCount(), 1);
}

} // namespace mounting
