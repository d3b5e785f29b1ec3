#include "plan/planpage.h"

#include "plan/gridcelldelegate.h"
#include "platform/design.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>

using design::Button;
using design::Label;
using design::Named;
using design::Separator;
using design::Tool;

PlanPage::PlanPage(QWidget *parent)
    : QWidget(parent), Outline(this), Additions(this),
      Ruler(this, {"ToolLine3", "ToolAng3", "PanelLine3", "Label183", "Button6", "MemoLine3", true})
{
    setObjectName(QStringLiteral("TabBaseForm"));
    auto *baseLayout = new QVBoxLayout(this);
    auto *bars = new QHBoxLayout;
    baseLayout->addLayout(bars);
    ToolBar4 = design::ToolBar(this, "ToolBar4");
    ToolButton64 = Tool(ToolBar4, "ToolButton64", QStyle::SP_FileDialogDetailedView);
    Separator(ToolBar4, "ToolButton55");
    ToolBar4->addAction(Outline.ToolButton54);
    Separator(ToolBar4, "ToolButton59");
    ToolBar4->addAction(Additions.ToolForms);
    Separator(ToolBar4, "ToolButton12");
    ToolBar4->addAction(Outline.ToolUndo);
    ToolBar4->addAction(Outline.ToolRedo);
    Separator(ToolBar4, "ToolButton6");
    ToolButton7 = Tool(ToolBar4, "ToolButton7", QStyle::SP_ArrowDown, false); // hidden as designed
    ToolButton8 = Tool(ToolBar4, "ToolButton8", QStyle::SP_ArrowUp, false);
    ToolButton33 = Tool(ToolBar4, "ToolButton33", QStyle::SP_FileDialogListView);
    ToolButton52 = Tool(ToolBar4, "ToolButton52", QStyle::SP_DialogApplyButton);
    ToolButton52->setCheckable(true); // pressed while the minimiser is on
    ToolBar4->addAction(Outline.ToolButton53);
    Separator(ToolBar4, "ToolButton49");
    ToolBar4->addAction(Ruler.Tool);
    ToolBar4->addAction(Ruler.Protractor);
    Separator(ToolBar4, "ToolButton51");
    bars->addWidget(ToolBar4);
    QToolBar *toolBar9 = design::ToolBar(this, "ToolBar9"); // shapes, reached by name
    for (QAction *shape :
         {Additions.ToolButton65, Additions.ToolButton68, Additions.ToolButton69,
          Additions.ToolButton70, Additions.ToolButton74, Additions.ToolButton71,
          Additions.ToolButton75, Additions.ToolButton72, Additions.ToolButton73,
          Additions.ToolButton79, Additions.ToolButton81, Additions.ToolButton80,
          Additions.ToolButton78, Additions.ToolButton77})
        toolBar9->addAction(shape);
    bars->addWidget(toolBar9);
    bars->addStretch();

    CoolBar1 = Named(new QWidget(this), "CoolBar1");
    CoolBar1->setFixedHeight(30);
    baseLayout->addWidget(CoolBar1);
    auto *countLayout = new QHBoxLayout(CoolBar1);
    countLayout->setContentsMargins(2, 0, 2, 0);
    countLayout->addWidget(Outline.LabelSAng);
    countLayout->addWidget(Outline.EditUD);
    countLayout->addWidget(Outline.UpDown);
    countLayout->addWidget(Outline.ButtonApplyAng);
    countLayout->addWidget(Outline.Label85);
    countLayout->addSpacing(20);
    countLayout->addWidget(Label(CoolBar1, "Label22"));
    ComboBoxMash = design::ZoomCombo(CoolBar1, "ComboBoxMash");
    countLayout->addWidget(ComboBoxMash);
    ButtonReDraw = Button(CoolBar1, "ButtonReDraw");
    ButtonReDraw->setVisible(false);
    countLayout->addWidget(ButtonReDraw);
    countLayout->addStretch();

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    baseLayout->addWidget(splitter, 1);

    // outline panel: information, the lengths, coordinates and angles pages, the ruler
    auto *outline = new QWidget(splitter);
    outline->setMinimumWidth(240);
    splitter->addWidget(outline);
    auto *outlineLayout = new QVBoxLayout(outline);
    outlineLayout->setContentsMargins(0, 0, 0, 0);
    QLabel *info = Label(outline, "LabelInfo");
    info->setVisible(false);
    outlineLayout->addWidget(info);
    // the grid step panel above the tree, shown with the grid: "Шаг сетки", the step, "см" and
    // the build error
    Panel4 = design::GridStepPanel(outline, "Panel4", "EditStep", EditStep);
    auto *stepLayout = static_cast<QHBoxLayout *>(Panel4->layout());
    stepLayout->insertWidget(0, Label(Panel4, "LabelStep"));
    stepLayout->addWidget(Label(Panel4, "Label141"));
    LabelPogr = Label(Panel4, "LabelPogr");
    stepLayout->addSpacing(12);
    stepLayout->addWidget(LabelPogr, 1);
    outlineLayout->addWidget(Panel4);

    PageControlBaseForm = Named(new QTabWidget(outline), "PageControlBaseForm");
    outlineLayout->addWidget(PageControlBaseForm, 1);
    PageControlBaseForm->addTab(Outline.TabSheetLines, QString());

    QWidget *points = design::Page(PageControlBaseForm, "TabSheetPoints");
    auto *pointsLayout = new QVBoxLayout(points);
    StringGridPoints = design::Grid(points, "StringGridPoints");
    StringGridPoints->setItemDelegate(new GridCellDelegate(StringGridPoints));
    // the name and both coordinates within the tab: the Y column stood beyond it until scrolled
    StringGridPoints->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    pointsLayout->addWidget(StringGridPoints);

    QWidget *angles = design::Page(PageControlBaseForm, "TabSheet9");
    auto *anglesLayout = new QVBoxLayout(angles);
    anglesLayout->addWidget(Outline.Panel31);
    StringGridAng = design::Grid(angles, "StringGridAng");
    StringGridAng->setItemDelegate(new GridCellDelegate(StringGridAng));
    anglesLayout->addWidget(StringGridAng, 1);
    PanelAngQ = Named(new QWidget(angles), "PanelAngQ");
    PanelAngQ->setVisible(false);
    anglesLayout->addWidget(PanelAngQ);
    auto *queriedLayout = new QVBoxLayout(PanelAngQ);
    queriedLayout->setContentsMargins(0, 0, 0, 0);
    // the question heads the list and goes with it
    queriedLayout->addWidget(Label(PanelAngQ, "Label170"));
    QAngtBox = Named(new QListWidget(PanelAngQ), "QAngtBox");
    QAngtBox->setMaximumHeight(180);
    QAngtBox->setMinimumHeight(120); // the note beside it grows below, never into the list
    // one line an item, the note elided in its middle (the tooltip holds it): an item that grew
    // with its note moved the items below it under the mouse
    QAngtBox->setWordWrap(false);
    QAngtBox->setUniformItemSizes(true);
    QAngtBox->setTextElideMode(Qt::ElideMiddle);
    QAngtBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QAngtBox->setResizeMode(QListView::Adjust);
    queriedLayout->addWidget(QAngtBox);
    // the open corners named with the corners they hang on, beside the list that turns them
    LabelAngQ = Named(new QLabel(PanelAngQ), "LabelAngQ");
    LabelAngQ->setWordWrap(true);
    LabelAngQ->setVisible(false);
    queriedLayout->addWidget(LabelAngQ);

    outlineLayout->addWidget(Ruler.Panel);

    // the plan picture, and the additions panel under it
    auto *drawing = new QWidget(splitter);
    splitter->addWidget(drawing);
    splitter->setStretchFactor(1, 1);
    auto *drawingLayout = new QVBoxLayout(drawing);
    drawingLayout->setContentsMargins(0, 0, 0, 0);
    ScrollBox = design::PictureBox(drawing, "ScrollBox", Image, "Image");
    drawingLayout->addWidget(ScrollBox, 1);
    LabelWait = design::WaitingLabelsLine(drawing, "LabelWait");
    drawingLayout->addWidget(LabelWait);
    // on a row of its own: at the end of the additions tool bar a narrow window put it behind
    // the bar's overflow button, and the hidden additions panel took it along
    LabelErr = Label(drawing, "LabelErr");
    LabelErr->setWordWrap(true);
    LabelErr->hide();
    drawingLayout->addWidget(LabelErr);
    drawingLayout->addWidget(Additions.PanelDop);
}
