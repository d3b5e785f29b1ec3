/*
 * Builds the widgets of one page and stores them in members for other code to fill and connect; no
 * signal is connected here. A bar of tools and fields lies on top, and below it a vertical
 * splitter holds a table pane and a scrolled picture. The widgets get Qt parents as they are made,
 * so the page's destruction deletes them.
 */
#include "multitexture/multipage.h"

#include "platform/design.h"
#include "platform/timage.h"

#include <QGridLayout>
#include <QSplitter>
#include <QVBoxLayout>

using design::Label;

MultiPage::MultiPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabMulti"));
    auto *multiLayout = new QVBoxLayout(this);
    // Made without a parent; addLayout hands it to the page's layout, which then owns it.
    auto *bar = new QHBoxLayout;
    multiLayout->addLayout(bar);
    ToolBar2 = design::ToolBar(this, "ToolBar2");
    BitBtn3 = design::Button(ToolBar2, "BitBtn3");
    ToolBar2->addWidget(BitBtn3);
    ToolButton20 = design::Tool(ToolBar2, "ToolButton20", QStyle::SP_FileDialogListView);
    ToolButton20->setCheckable(true);
    bar->addWidget(ToolBar2);
    ComboBox4 = design::ZoomCombo(this, "ComboBox4");
    bar->addWidget(ComboBox4);
    bar->addSpacing(20);
    Label82 = Label(this, "Label82");
    bar->addWidget(Label82);
    EditStep3 = design::Named(new QLineEdit(this), "EditStep3");
    EditStep3->setMaximumWidth(60);
    bar->addWidget(EditStep3);
    Label83 = Label(this, "Label83");
    bar->addWidget(Label83);
    bar->addStretch();

    Splitter8 = design::Named(new QSplitter(Qt::Vertical, this), "Splitter8");
    multiLayout->addWidget(Splitter8, 1);
    auto *panel34 = design::Named(new QWidget(Splitter8), "Panel34");
    auto *top = new QVBoxLayout(panel34);
    top->setContentsMargins(0, 0, 0, 0);
    StringMulti = design::Named(new QTableWidget(2, 7, panel34), "StringMulti");
    StringMulti->horizontalHeader()->hide();
    StringMulti->verticalHeader()->hide();
    // Users cannot edit cells in place; the contents change only through code.
    StringMulti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One width per column: the array, the loop bound and the table's column count of 7 must
    // change together.
    const int widths[] = {57, 158, 257, 49, 53, 64, 360};
    for (int column = 0; column < 7; ++column)
        StringMulti->setColumnWidth(column, widths[column]);
    StringMulti->verticalHeader()->setDefaultSectionSize(20);
    LabelOutlineChanged = Label(panel34, "LabelOutlineChanged");
    LabelOutlineChanged->setWordWrap(true);
    LabelOutlineChanged->setStyleSheet(
        QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    // Starts hidden, so it takes no room in the layout until it is shown.
    LabelOutlineChanged->hide();
    top->addWidget(LabelOutlineChanged);
    top->addWidget(StringMulti);
    Panel36 = design::Named(new QWidget(panel34), "Panel36");
    auto *totals = new QGridLayout(Panel36);
    Label81 = Label(Panel36, "Label81");
    LabelSOplAll = Label(Panel36, "LabelSOplAll");
    Label77 = Label(Panel36, "Label77");
    LabelSplenAll = Label(Panel36, "LabelSplenAll");
    totals->addWidget(Label81, 0, 0);
    totals->addWidget(LabelSOplAll, 0, 1);
    totals->addWidget(Label77, 1, 0);
    totals->addWidget(LabelSplenAll, 1, 1);
    // The totals are laid out but start invisible; showing Panel36 alone does not bring them up.
    for (QLabel *label : {Label81, LabelSOplAll, Label77, LabelSplenAll})
        label->setVisible(false);
    top->addWidget(Panel36);
    panel34->setMinimumHeight(136);
    Splitter8->addWidget(panel34);
    auto *picture = new QWidget(Splitter8);
    auto *pictureLayout = new QVBoxLayout(picture);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    ScrollBoxMulti = design::Named(new QScrollArea(picture), "ScrollBoxMulti");
    ImageMulti = design::Named(new TImage(ScrollBoxMulti), "ImageMulti");
    ImageMulti->SetSizes(600, 400, 600, 400);
    // The scroll area is not set to resize its widget, so the picture keeps its own size and
    // scroll bars appear when it exceeds the view.
    ScrollBoxMulti->setWidget(ImageMulti);
    pictureLayout->addWidget(ScrollBoxMulti, 1);
    LabelWait = design::WaitingLabelsLine(picture, "LabelWaitMulti");
    pictureLayout->addWidget(LabelWait);
    Splitter8->addWidget(picture);
    // Index 1 is the picture pane, the second one added. Only it has a stretch factor, so extra
    // height goes to the picture, not to the table.
    Splitter8->setStretchFactor(1, 1);
}
