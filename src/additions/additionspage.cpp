#include "additions/additionspage.h"

#include "platform/design.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QTabBar>

using design::Button;
using design::Label;
using design::Named;
using design::Separator;
using design::Tool;

namespace {

// An element page: its title, its coordinate and size labels one a line, then its controls.
QGridLayout *ElementPage(QWidget *page, std::initializer_list<const char *> labels)
{
    auto *grid = new QGridLayout(page);
    int row = 0;
    for (const char *name : labels)
        grid->addWidget(Label(page, name), row++, 0, 1, 2);
    return grid;
}

void AddRow(QGridLayout *grid, QWidget *left, QWidget *right = nullptr)
{
    const int row = grid->rowCount();
    grid->addWidget(left, row, 0, 1, right ? 1 : 2);
    if (right)
        grid->addWidget(right, row, 1);
}

void Finish(QGridLayout *grid)
{
    grid->setRowStretch(grid->rowCount(), 1);
}

} // namespace

AdditionsPage::AdditionsPage(QWidget *parent)
    : QWidget(parent),
      Ruler(this, {"ToolLine", "ToolAng", "PanelLine", "Label161", "Button4", "MemoLine", false})
{
    setObjectName(QStringLiteral("TabForms"));
    auto *formsLayout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    formsLayout->addLayout(bar);
    ToolBar6 = design::ToolBar(this, "ToolBar6");
    QToolBar *toolBar6 = ToolBar6;
    Tool(toolBar6, "ToolSvet", QStyle::SP_DialogYesButton); // lamp
    Tool(toolBar6, "ToolLustr", QStyle::SP_DialogHelpButton);
    Tool(toolBar6, "ToolLustrK", QStyle::SP_MessageBoxQuestion);
    Tool(toolBar6, "ToolTrub", QStyle::SP_DialogNoButton);
    Tool(toolBar6, "ToolSplit", QStyle::SP_ComputerIcon);
    Tool(toolBar6, "ToolRazm", QStyle::SP_ToolBarHorizontalExtensionButton);
    Separator(toolBar6, "ToolButton38");
    Separator(toolBar6, "ToolButton17");
    Tool(toolBar6, "ToolMontDel", QStyle::SP_TrashIcon);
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
    bar->addWidget(Panel22);
    bar->addWidget(Label(this, "Label142"));
    bar->addWidget(Label(this, "Label176"));
    bar->addSpacing(20);
    bar->addWidget(Label(this, "Label79"));
    ComboBox1 = design::ZoomCombo(this, "ComboBox1");
    bar->addWidget(ComboBox1);
    bar->addStretch();

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    formsLayout->addWidget(splitter, 1);
    auto *panel = new QWidget(splitter);
    panel->setMinimumWidth(380); // room for the padded coordinate labels
    splitter->addWidget(panel);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(Label(panel, "Label29"));
    panelLayout->addWidget(Label(panel, "Label78"));

    auto *elements = Named(new QTabWidget(panel), "PageControl2");
    elements->tabBar()->hide(); // every tab is hidden: the tool bar chooses the page
    panelLayout->addWidget(elements, 1);
    QWidget *intro = design::Page(elements, "TabSheet5");
    auto *introLayout = new QVBoxLayout(intro);
    QLabel *instruction = Label(intro, "Label59");
    instruction->setWordWrap(true);
    introLayout->addWidget(instruction);
    introLayout->addStretch();

    QWidget *lamp = design::Page(elements, "TabSheet1");
    QGridLayout *grid = ElementPage(lamp, {"Label57", "LabelMont1", "Label41", "Label60"});
    AddRow(grid, design::RadioGroup(lamp, "RadioGroupF1", 2));
    AddRow(grid, Button(lamp, "ButtonNewSvet"), Button(lamp, "Button9"));
    Finish(grid);

    QWidget *ceiling = design::Page(elements, "TabSheet3");
    grid = ElementPage(ceiling,
                       {"Label58", "Label44", "Label56", "Label61", "Label62", "Label63"});
    AddRow(grid, design::RadioGroup(ceiling, "RadioGroupF2", 2)); // rectangular or round
    AddRow(grid, design::RadioGroup(ceiling, "RadioGroupF2_1", 2));
    AddRow(grid, Button(ceiling, "Button10"), Button(ceiling, "Button11"));
    AddRow(grid, Button(ceiling, "Button18"));
    Finish(grid);

    QWidget *hook = design::Page(elements, "TabSheet6");
    grid = ElementPage(hook, {"Label64", "Label65", "Label66"});
    AddRow(grid, design::RadioGroup(hook, "RadioGroupF3", 2));
    AddRow(grid, Button(hook, "Button12"), Button(hook, "Button13"));
    AddRow(grid, Button(hook, "Button19"));
    Finish(grid);

    QWidget *pipe = design::Page(elements, "TabSheet7");
    grid = ElementPage(pipe, {"Label67", "Label68", "Label69", "Label70"});
    AddRow(grid, design::RadioGroup(pipe, "RadioGroupF4", 2));
    AddRow(grid, Button(pipe, "Button14"), Button(pipe, "Button15"));
    Finish(grid);

    QWidget *split = design::Page(elements, "TabSheet8");
    grid = ElementPage(split,
                       {"Label71", "Label72", "Label73", "Label74", "Label75", "Label76"});
    AddRow(grid, design::RadioGroup(split, "RadioGroupF5", 2));
    AddRow(grid, Button(split, "Button16"), Button(split, "Button17"));
    AddRow(grid, Button(split, "Button20"));
    Finish(grid);

    QWidget *dimensions = design::Page(elements, "TabSheet12");
    grid = ElementPage(dimensions, {"Label42", "Label84"});
    AddRow(grid, Button(dimensions, "Button22"), Button(dimensions, "Button21"));
    Finish(grid);

    panelLayout->addWidget(Ruler.Panel);

    ScrollBoxForms = design::PictureBox(splitter, "ScrollBoxForms", ImageForms, "ImageForms");
    splitter->addWidget(ScrollBoxForms);
    splitter->setStretchFactor(1, 1);
}
