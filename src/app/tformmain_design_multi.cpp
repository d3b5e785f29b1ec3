// The multi-texture page: its tool bar, the zoom and grid step, and the totals of the parts.
#include "app/tformmain.h"

#include "app/tformmain_design.h"

#include <QGridLayout>

using design::Label;

// Stacks three things in one vertical layout: a bar with the tools, the zoom combo and two labels,
// then a two-by-two grid of labels, then a stretch that takes the spare height and so keeps both
// at the top.
void TFormMain::DesignMulti()
{
    auto *multiLayout = new QVBoxLayout(TabMulti);
    auto *bar = new QHBoxLayout;
    multiLayout->addLayout(bar);
    QToolBar *toolBar2 = design::ToolBar(TabMulti, "ToolBar2");
    design::Tool(toolBar2, "ToolButton20", QStyle::SP_FileDialogListView); // grid
    toolBar2->addWidget(design::Button(toolBar2, "BitBtn3"));
    bar->addWidget(toolBar2);
    bar->addWidget(design::ZoomCombo(TabMulti, "ComboBox4"));
    bar->addSpacing(20);
    bar->addWidget(Label(TabMulti, "Label82"));
    bar->addWidget(Label(TabMulti, "Label83"));
    bar->addStretch();
    auto *totals = new QGridLayout;
    multiLayout->addLayout(totals);
    totals->addWidget(Label(TabMulti, "Label81"), 0, 0);
    totals->addWidget(Label(TabMulti, "LabelSOplAll"), 0, 1);
    totals->addWidget(Label(TabMulti, "Label77"), 1, 0);
    totals->addWidget(Label(TabMulti, "LabelSplenAll"), 1, 1);
    // Column 2 holds no widget: with all the stretch it takes the spare width, and the label
    // columns stay packed at the left.
    totals->setColumnStretch(2, 1);
    multiLayout->addStretch();
}
