/*
 * Builds the controls of the outline input in one constructor and connects no signals to them. The
 * entries of the lengths page and of the corner angle row hang on TabSheetLines and Panel31, which
 * get their own layouts here; the remaining controls are direct children of the parent and are
 * left for the page to place. Qt's parent tree owns them all, so the stored pointers are good only
 * as long as that parent lives.
 */
#include "outline/outlinecontrols.h"

#include "platform/autoselect.h"
#include "platform/design.h"

#include <QSpinBox>
#include <QTreeWidget>

namespace outline {

using design::Button;
using design::Label;
using design::Named;

namespace {

// The caption starts empty and the icon comes from the parent's style, so parent must not be null.
QAction *Action(QWidget *parent, const char *name, QStyle::StandardPixmap icon, bool visible = true)
{
    auto *action = Named(new QAction(parent->style()->standardIcon(icon), QString(), parent), name);
    action->setVisible(visible);
    return action;
}

} // namespace

OutlineControls::OutlineControls(QWidget *parent)
{
    ToolButton54 = Action(parent, "ToolButton54", QStyle::SP_DialogResetButton);
    ToolUndo = Action(parent, "ToolUndo", QStyle::SP_ArrowBack);
    ToolRedo = Action(parent, "ToolRedo", QStyle::SP_ArrowForward);
    ToolButton53 = Action(parent, "ToolButton53", QStyle::SP_BrowserReload);

    LabelSAng = Label(parent, "LabelSAng");
    EditUD = Named(new QLineEdit(parent), "EditUD");
    EditUD->setFixedWidth(40);
    UpDown = Named(new QSpinBox(parent), "UpDown");
    // The box holds the corner count less one, so 2 to 200 stands for 3 to 201 corners.
    UpDown->setRange(2, 200);
    UpDown->setValue(2);
    UpDown->setFixedWidth(18); // arrows only: the count shows in EditUD
    ButtonApplyAng = Button(parent, "ButtonApplyAng");
    Label85 = Label(parent, "Label85");
    QFont labelFont = Label85->font();
    labelFont.setBold(true);
    Label85->setFont(labelFont);

    TabSheetLines = Named(new QWidget(parent), "TabSheetLines");
    auto *linesLayout = new QVBoxLayout(TabSheetLines);
    linesLayout->addWidget(Label(TabSheetLines, "Label28"));
    // the entry row: pair name, length and "Ok" (the window's default button)
    auto *entry = new QHBoxLayout;
    EditOrtView = Named(new QLineEdit(TabSheetLines), "EditOrtView");
    EditOrtView->setMaximumWidth(60);
    entry->addWidget(EditOrtView);
    EditOrt = Named(new QLineEdit(TabSheetLines), "EditOrt");
    entry->addWidget(EditOrt, 1);
    ButtonApply = Button(TabSheetLines, "ButtonApply");
    ButtonApply->setMaximumWidth(40);
    ButtonApply->setDefault(true);
    entry->addWidget(ButtonApply);
    linesLayout->addLayout(entry);
    auto *treeButtons = new QHBoxLayout;
    ButtonExpTree = Button(TabSheetLines, "ButtonExpTree");
    ButtonCollapTree = Button(TabSheetLines, "ButtonCollapTree");
    for (QPushButton *button : {ButtonExpTree, ButtonCollapTree}) {
        button->setMaximumWidth(40);
        treeButtons->addWidget(button);
    }
    // Takes up the spare width, which keeps the two narrow buttons at the left.
    treeButtons->addStretch();
    linesLayout->addLayout(treeButtons);
    TreeView = Named(new QTreeWidget(TabSheetLines), "TreeView");
    TreeView->setHeaderHidden(true);
    TreeView->setTextElideMode(Qt::ElideNone); // the captions' trailing blanks only widen a node
    linesLayout->addWidget(TreeView, 1);

    Panel31 = Named(new QWidget(parent), "Panel31");
    auto *cornerLayout = new QGridLayout(Panel31);
    cornerLayout->setContentsMargins(0, 0, 0, 0);
    cornerLayout->addWidget(Label(Panel31, "Label18"), 0, 0);
    EditBaseAng = Named(new QLineEdit(Panel31), "EditBaseAng");
    // The corner is changed with the arrows of UpDownAng, whose handler writes the name here.
    EditBaseAng->setReadOnly(true);
    EditBaseAng->setMaximumWidth(50);
    EditBaseAng->setToolTip(QString::fromUtf8("Текущий угол"));
    cornerLayout->addWidget(EditBaseAng, 0, 1);
    // No range is set here, so the box starts with QSpinBox's own 0 to 99.
    UpDownAng = Named(new QSpinBox(Panel31), "UpDownAng");
    UpDownAng->setFixedWidth(18); // arrows only, as the corner count's
    cornerLayout->addWidget(UpDownAng, 0, 2);
    Edit3 = Named(new QLineEdit(Panel31), "Edit3");
    Edit3->setVisible(false);
    ComboBoxAng = design::Combo(Panel31, "ComboBoxAng", 5);
    // Button8Click does nothing while the index is below 0, so an angle has to be picked before it
    // can be applied.
    ComboBoxAng->setCurrentIndex(-1); // no angle is chosen at start
    // Spans the three columns of the row above, which puts the button in a fourth.
    cornerLayout->addWidget(ComboBoxAng, 1, 0, 1, 3);
    Button8 = Button(Panel31, "Button8");
    Button8->setDefault(true);
    cornerLayout->addWidget(Button8, 1, 3);

    // These are the boxes the user types in; the read-only EditBaseAng and the hidden Edit3 are
    // left out.
    for (QLineEdit *box : {EditUD, EditOrtView, EditOrt})
        platform::SelectAllOnFocus(box);
}

} // namespace outline
