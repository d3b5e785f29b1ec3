/*
 * Builds the widgets of the additions page and connects no signals itself; the controllers work
 * through the members it fills. A tool bar with the grid step and the zoom lies over a splitter,
 * with the mounting panel on the left and the scrolled picture and its waiting line on the right.
 * The mounting and ruler parts are made first, as their actions and panels are placed into this
 * layout.
 */
#include "additions/additionspage.h"

#include "platform/design.h"

#include <QLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

using design::Label;
using design::Separator;
using design::Tool;

AdditionsPage::AdditionsPage(QWidget *parent)
    : QWidget(parent),
      Mounting(this),
      Ruler(this, {"ToolLine", "ToolAng", "PanelLine", "Label161", "Button4", "MemoLine", false})
{
    setObjectName(QStringLiteral("TabForms"));
    auto *formsLayout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    formsLayout->addLayout(bar);
    ToolBar6 = design::ToolBar(this, "ToolBar6");
    QToolBar *toolBar6 = ToolBar6;
    // Buttons stand in the order they are added, so moving a line here moves its button.
    for (QAction *tool : Mounting.Tools())
        toolBar6->addAction(tool);
    Separator(toolBar6, "ToolButton38");
    Separator(toolBar6, "ToolButton17");
    toolBar6->addAction(Mounting.ToolMontDel);
    Separator(toolBar6, "ToolButton9");
    ToolUndo1 = Tool(toolBar6, "ToolUndo1", QStyle::SP_ArrowBack);
    ToolRedo1 = Tool(toolBar6, "ToolRedo1", QStyle::SP_ArrowForward);
    ToolButton37 = Tool(toolBar6, "ToolButton37", QStyle::SP_FileDialogListView);
    ToolButton15 = Tool(toolBar6, "ToolButton15", QStyle::SP_ArrowDown, false);
    ToolButton16 = Tool(toolBar6, "ToolButton16", QStyle::SP_ArrowUp, false);
    Separator(toolBar6, "ToolButton35");
    toolBar6->addAction(Ruler.Tool);
    toolBar6->addAction(Ruler.Protractor);
    Separator(toolBar6, "ToolButton56");
    bar->addWidget(toolBar6);
    Panel22 = design::GridStepPanel(this, "Panel22", "EditStep1", EditStep1);
    // the heading and the unit go with the box: without the grid they stood around nothing
    auto *stepLayout = static_cast<QHBoxLayout *>(Panel22->layout());
    // Position 0 puts the heading before the step box, while the unit is appended after it. The
    // unchecked cast above relies on the panel having a horizontal box layout.
    stepLayout->insertWidget(0, Label(Panel22, "Label142"));
    stepLayout->addWidget(Label(Panel22, "Label176"));
    bar->addWidget(Panel22);
    bar->addSpacing(20);
    bar->addWidget(Label(this, "Label79"));
    ComboBox1 = design::ZoomCombo(this, "ComboBox1");
    bar->addWidget(ComboBox1);
    bar->addStretch();

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    formsLayout->addWidget(splitter, 1);
    splitter->addWidget(new design::ScrollPane(Mounting.Panel, splitter));
    // The ruler's panel joins the mounting panel's layout, so both scroll together in the left
    // pane.
    Mounting.Panel->layout()->addWidget(Ruler.Panel);

    auto *picture = new QWidget(splitter);
    auto *pictureLayout = new QVBoxLayout(picture);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    ScrollBoxForms = design::PictureBox(picture, "ScrollBoxForms", ImageForms, "ImageForms");
    pictureLayout->addWidget(ScrollBoxForms, 1);
    LabelWaitForms = design::WaitingLabelsLine(picture, "LabelWaitForms");
    pictureLayout->addWidget(LabelWaitForms);
    splitter->addWidget(picture);
    // Index 1 is the picture, added second; it takes the extra width when the window grows.
    splitter->setStretchFactor(1, 1);
}
