#include "multitexture/multipage.h"

#include "platform/design.h"

#include <QGridLayout>

using design::Label;

MultiPage::MultiPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabMulti"));
    auto *multiLayout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    multiLayout->addLayout(bar);
    ToolBar2 = design::ToolBar(this, "ToolBar2");
    QToolBar *toolBar2 = ToolBar2;
    design::Tool(toolBar2, "ToolButton20", QStyle::SP_FileDialogListView); // grid
    BitBtn3 = design::Button(toolBar2, "BitBtn3");
    toolBar2->addWidget(BitBtn3);
    bar->addWidget(toolBar2);
    bar->addWidget(design::ZoomCombo(this, "ComboBox4"));
    bar->addSpacing(20);
    bar->addWidget(Label(this, "Label82"));
    bar->addWidget(Label(this, "Label83"));
    bar->addStretch();
    auto *totals = new QGridLayout;
    multiLayout->addLayout(totals);
    totals->addWidget(Label(this, "Label81"), 0, 0);
    totals->addWidget(Label(this, "LabelSOplAll"), 0, 1);
    totals->addWidget(Label(this, "Label77"), 1, 0);
    totals->addWidget(Label(this, "LabelSplenAll"), 1, 1);
    totals->setColumnStretch(2, 1);
    multiLayout->addStretch();
}
