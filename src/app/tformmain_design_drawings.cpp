// The drawings page: tool bars, the corner count bar, the outline panel on the left and the plan
// picture with the additions panel under it.
#include "app/tformmain.h"

#include "app/tformmain_design.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>

using design::Button;
using design::Label;
using design::Named;
using design::Separator;
using design::Tool;

// Fills TabBaseForm with one vertical layout: a row of tool bars, the corner count bar, and a
// splitter that takes the remaining height, with the outline panel to its left and the picture to
// its right. It only creates and arranges controls and connects no signals itself. A few controls
// are kept in members, such as EditUD, UpDown and ScrollBox; the others are held in locals or not
// at all, so later code has to find them by object name, and renaming one breaks that lookup.
// TabBaseForm must exist before the call.
void TFormMain::DesignDrawings()
{
    // Passing the page to the constructor installs this as its layout, and a widget can have only
    // one, so the page must not have a layout yet.
    auto *baseLayout = new QVBoxLayout(TabBaseForm);
    auto *bars = new QHBoxLayout;
    baseLayout->addLayout(bars);
    QToolBar *toolBar4 = design::ToolBar(TabBaseForm, "ToolBar4");
    Tool(toolBar4, "ToolButton64", QStyle::SP_FileDialogDetailedView); // contour editor
    Separator(toolBar4, "ToolButton55");
    Tool(toolBar4, "ToolButton54", QStyle::SP_DialogResetButton); // elliptic form
    Separator(toolBar4, "ToolButton59");
    Tool(toolBar4, "ToolForms", QStyle::SP_FileDialogNewFolder);
    Separator(toolBar4, "ToolButton12");
    Tool(toolBar4, "ToolUndo", QStyle::SP_ArrowBack);
    Tool(toolBar4, "ToolRedo", QStyle::SP_ArrowForward);
    Separator(toolBar4, "ToolButton6");
    Tool(toolBar4, "ToolButton7", QStyle::SP_ArrowDown); // fewer decimals
    Tool(toolBar4, "ToolButton8", QStyle::SP_ArrowUp);
    Tool(toolBar4, "ToolButton33", QStyle::SP_FileDialogListView); // grid
    Tool(toolBar4, "ToolButton52", QStyle::SP_DialogApplyButton); // minimise the error
    Tool(toolBar4, "ToolButton53", QStyle::SP_BrowserReload);     // rotation
    Separator(toolBar4, "ToolButton49");
    Tool(toolBar4, "ToolLine3", QStyle::SP_ToolBarHorizontalExtensionButton);
    Tool(toolBar4, "ToolAng3", QStyle::SP_ToolBarVerticalExtensionButton, false);
    Separator(toolBar4, "ToolButton51");
    bars->addWidget(toolBar4);
    QToolBar *toolBar9 = design::ToolBar(TabBaseForm, "ToolBar9"); // shapes, reached by name
    // The buttons share one icon and no pointer to them is kept, so the name is what tells them
    // apart. The sequence here is deliberate to keep, as it is not numeric: ToolButton74 comes
    // between 70 and 71.
    for (const char *name : {"ToolButton65", "ToolButton68", "ToolButton69", "ToolButton70",
                             "ToolButton74", "ToolButton71", "ToolButton75", "ToolButton72",
                             "ToolButton73", "ToolButton79", "ToolButton81", "ToolButton80",
                             "ToolButton78", "ToolButton77"})
        Tool(toolBar9, name, QStyle::SP_TitleBarNormalButton);
    bars->addWidget(toolBar9);
    // Takes up the spare width, so both bars stay at the left.
    bars->addStretch();

    // the corner count bar
    CoolBar1 = Named(new QWidget(TabBaseForm), "CoolBar1");
    CoolBar1->setFixedHeight(30);
    baseLayout->addWidget(CoolBar1);
    auto *countLayout = new QHBoxLayout(CoolBar1);
    countLayout->setContentsMargins(2, 0, 2, 0);
    countLayout->addWidget(Label(CoolBar1, "LabelSAng"));
    EditUD = Named(new QLineEdit(CoolBar1), "EditUD");
    EditUD->setFixedWidth(40);
    countLayout->addWidget(EditUD);
    UpDown = Named(new QSpinBox(CoolBar1), "UpDown");
    // Qt holds the value inside this range: a request for 1 gives 2, and one for 201 gives 200. A
    // new spin box stands at 0, which the range alone already lifts to 2. EditUD gets no text
    // here, so it has to be filled separately.
    UpDown->setRange(2, 200);
    UpDown->setValue(2);
    UpDown->setFixedWidth(18); // arrows only: the count shows in EditUD
    countLayout->addWidget(UpDown);
    ButtonApplyAng = Button(CoolBar1, "ButtonApplyAng");
    countLayout->addWidget(ButtonApplyAng);
    Label85 = Label(CoolBar1, "Label85");
    // Works on a copy of the label's font, so family and size stay as they were and only the
    // weight changes.
    QFont labelFont = Label85->font();
    labelFont.setBold(true);
    Label85->setFont(labelFont);
    countLayout->addWidget(Label85);
    countLayout->addSpacing(20);
    countLayout->addWidget(Label(CoolBar1, "Label22"));
    countLayout->addWidget(design::ZoomCombo(CoolBar1, "ComboBoxMash"));
    countLayout->addWidget(design::GridStepPanel(CoolBar1, "Panel4", "EditStep"));
    QPushButton *redraw = Button(CoolBar1, "ButtonReDraw");
    // A hidden widget takes no room in a layout, so the bar shows no gap, yet the button can still
    // be found by name.
    redraw->setVisible(false);
    countLayout->addWidget(redraw);
    countLayout->addStretch();

    auto *splitter = new QSplitter(Qt::Horizontal, TabBaseForm);
    // The stretch of 1 gives the splitter the height left over by the rows above it.
    baseLayout->addWidget(splitter, 1);

    // outline panel: information, the lengths, coordinates and angles pages, the ruler
    auto *outline = new QWidget(splitter);
    // Dragging the handle narrows the panel to 240 pixels at the least; pulled further it
    // collapses entirely, which QSplitter allows by default.
    outline->setMinimumWidth(240);
    splitter->addWidget(outline);
    auto *outlineLayout = new QVBoxLayout(outline);
    outlineLayout->setContentsMargins(0, 0, 0, 0);
    auto *info = new QWidget(outline);
    // Hiding the container hides its four labels together. It has no name of its own, so code that
    // wants to show it must reach it as the parent of one of them.
    info->setVisible(false);
    outlineLayout->addWidget(info);
    auto *infoLayout = new QGridLayout(info);
    infoLayout->addWidget(Label(info, "LabelInfo"), 0, 0, 1, 2);
    infoLayout->addWidget(Label(info, "LabelPogr"), 1, 0, 1, 2);
    infoLayout->addWidget(Label(info, "LabelStep"), 2, 0);
    infoLayout->addWidget(Label(info, "Label141"), 2, 1);

    auto *pages = Named(new QTabWidget(outline), "PageControlBaseForm");
    outlineLayout->addWidget(pages, 1);
    QWidget *lines = design::Page(pages, "TabSheetLines");
    auto *linesLayout = new QVBoxLayout(lines);
    linesLayout->addWidget(Label(lines, "Label28"));
    // the entry row: pair name, length and "Ok" (the window's default button)
    auto *entry = new QHBoxLayout;
    auto *pairBox = Named(new QLineEdit(lines), "EditOrtView");
    pairBox->setMaximumWidth(60);
    entry->addWidget(pairBox);
    // Only the length box stretches; the pair name stops at 60 pixels and the button at 40, so a
    // wider panel gives its room to the length.
    entry->addWidget(Named(new QLineEdit(lines), "EditOrt"), 1);
    QPushButton *apply = Button(lines, "ButtonApply");
    apply->setMaximumWidth(40);
    apply->setDefault(true);
    entry->addWidget(apply);
    linesLayout->addLayout(entry);
    auto *treeButtons = new QHBoxLayout;
    for (const char *name : {"ButtonExpTree", "ButtonCollapTree"}) {
        QPushButton *button = Button(lines, name);
        button->setMaximumWidth(40);
        treeButtons->addWidget(button);
    }
    treeButtons->addStretch();
    linesLayout->addLayout(treeButtons);
    auto *tree = Named(new QTreeWidget(lines), "TreeView");
    tree->setHeaderHidden(true);
    linesLayout->addWidget(tree, 1);

    QWidget *points = design::Page(pages, "TabSheetPoints");
    auto *pointsLayout = new QVBoxLayout(points);
    pointsLayout->addWidget(design::Grid(points, "StringGridPoints"));

    QWidget *angles = design::Page(pages, "TabSheet9");
    auto *anglesLayout = new QVBoxLayout(angles);
    auto *panel31 = Named(new QWidget(angles), "Panel31");
    anglesLayout->addWidget(panel31);
    // Four columns: the heading spans them all, the next row holds the label, the angle and its
    // arrows, and the last row has the combo box across the first three with the button in the
    // fourth.
    auto *cornerLayout = new QGridLayout(panel31);
    cornerLayout->setContentsMargins(0, 0, 0, 0);
    cornerLayout->addWidget(Label(panel31, "Label170"), 0, 0, 1, 4);
    cornerLayout->addWidget(Label(panel31, "Label18"), 1, 0);
    auto *baseAngle = Named(new QLineEdit(panel31), "EditBaseAng");
    // The user cannot type here, so the text changes only when code sets it.
    baseAngle->setReadOnly(true);
    baseAngle->setMaximumWidth(50);
    cornerLayout->addWidget(baseAngle, 1, 1);
    // No range is set here, so Qt's default of 0 to 99 holds until other code changes it.
    auto *angleUpDown = Named(new QSpinBox(panel31), "UpDownAng");
    angleUpDown->setFixedWidth(18); // arrows only, as the corner count's
    cornerLayout->addWidget(angleUpDown, 1, 2);
    // Belongs to the panel but to no layout. If it were shown, it would sit at the panel's top
    // left corner over the other controls, so showing it means placing it too.
    auto *edit3 = Named(new QLineEdit(panel31), "Edit3");
    edit3->setVisible(false);
    cornerLayout->addWidget(design::Combo(panel31, "ComboBoxAng", 5), 2, 0, 1, 3);
    QPushButton *angleOk = Button(panel31, "Button8");
    angleOk->setDefault(true);
    cornerLayout->addWidget(angleOk, 2, 3);
    anglesLayout->addWidget(design::Grid(angles, "StringGridAng"), 1);
    auto *queriedPanel = Named(new QWidget(angles), "PanelAngQ");
    // While hidden it leaves its height to the angle table above; once shown, its list takes at
    // most 120 pixels.
    queriedPanel->setVisible(false);
    anglesLayout->addWidget(queriedPanel);
    auto *queriedLayout = new QVBoxLayout(queriedPanel);
    queriedLayout->setContentsMargins(0, 0, 0, 0);
    auto *queried = Named(new QListWidget(queriedPanel), "QAngtBox");
    queried->setMaximumHeight(120);
    queriedLayout->addWidget(queried);

    outlineLayout->addWidget(design::RulerPanel(outline, "PanelLine3", "Label183", "Button6", "MemoLine3"));

    // the plan picture, and the additions panel under it
    auto *drawing = new QWidget(splitter);
    splitter->addWidget(drawing);
    // Index 1 is the drawing, the second widget added, so the call must follow that addWidget:
    // QSplitter ignores an index it does not have. The outline panel keeps factor 0, and a wider
    // window widens the drawing.
    splitter->setStretchFactor(1, 1);
    auto *drawingLayout = new QVBoxLayout(drawing);
    drawingLayout->setContentsMargins(0, 0, 0, 0);
    // The Image member is passed along with its name; nothing else in this method sets it.
    ScrollBox = design::PictureBox(drawing, "ScrollBox", Image, "Image");
    drawingLayout->addWidget(ScrollBox, 1);
    auto *additions = Named(new QWidget(drawing), "PanelDop");
    // When this panel is shown it takes its height from the picture above, which is the one with
    // the stretch.
    additions->setVisible(false);
    drawingLayout->addWidget(additions);
    auto *additionsLayout = new QHBoxLayout(additions);
    additionsLayout->addWidget(Label(additions, "Label13"));
    auto *additionsList = Named(new QListWidget(additions), "ListBoxForms");
    additionsList->setMaximumHeight(90);
    additionsLayout->addWidget(additionsList, 1);
    QToolBar *toolBar1 = design::ToolBar(additions, "ToolBar1");
    Tool(toolBar1, "ToolButton28", QStyle::SP_FileDialogNewFolder);
    Tool(toolBar1, "ToolButton36", QStyle::SP_FileDialogContentsView);
    Tool(toolBar1, "ToolButton48", QStyle::SP_TrashIcon);
    Separator(toolBar1, "ToolButton57");
    // As a widget on a tool bar, the label is hidden or shown through the action addWidget
    // returns, which is not kept here.
    toolBar1->addWidget(Label(toolBar1, "LabelErr"));
    // The same stretch as the list's, so the two share the panel's width on equal terms.
    additionsLayout->addWidget(toolBar1, 1);
}
