/*
 * Creates the additions controls in one constructor pass and leaves most of their placing to the
 * caller. The panel switch and the shape buttons become actions owned by the parent and enter no
 * tool bar here, while the list and its three tools are laid out inside a panel that starts
 * hidden. The constructor connects no signals, so the handlers have to be attached elsewhere
 * through the public pointers.
 */
#include "additions/additionspanel.h"

#include "platform/design.h"

#include <QListWidget>

namespace additions {

using design::Label;
using design::Named;
using design::Separator;
using design::Tool;

namespace {

// The icon comes from the parent's style, so the parent must not be null; it also owns the action.
QAction *Action(QWidget *parent, const char *name, QStyle::StandardPixmap icon)
{
    return Named(new QAction(parent->style()->standardIcon(icon), QString(), parent), name);
}

} // namespace

AdditionsPanel::AdditionsPanel(QWidget *parent)
{
    ToolForms = Action(parent, "ToolForms", QStyle::SP_FileDialogNewFolder);
    const std::pair<QAction **, const char *> shapes[] = {
        {&ToolButton65, "ToolButton65"}, {&ToolButton68, "ToolButton68"},
        {&ToolButton69, "ToolButton69"}, {&ToolButton70, "ToolButton70"},
        {&ToolButton74, "ToolButton74"}, {&ToolButton71, "ToolButton71"},
        {&ToolButton75, "ToolButton75"}, {&ToolButton72, "ToolButton72"},
        {&ToolButton73, "ToolButton73"}, {&ToolButton79, "ToolButton79"},
        {&ToolButton81, "ToolButton81"}, {&ToolButton80, "ToolButton80"},
        {&ToolButton78, "ToolButton78"}, {&ToolButton77, "ToolButton77"}};
    for (const auto &[member, name] : shapes) // their pictures come with the handlers
        *member = Action(parent, name, QStyle::SP_TitleBarNormalButton);

    PanelDop = Named(new QWidget(parent), "PanelDop");
    PanelDop->setVisible(false);
    auto *layout = new QHBoxLayout(PanelDop);
    layout->addWidget(Label(PanelDop, "Label13"));
    ListBoxForms = Named(new QListWidget(PanelDop), "ListBoxForms");
    ListBoxForms->setMaximumHeight(90);
    // The list and the tool bar both have stretch 1, so they share the width the caption leaves.
    layout->addWidget(ListBoxForms, 1);
    ToolBar1 = design::ToolBar(PanelDop, "ToolBar1");
    ToolButton28 = Tool(ToolBar1, "ToolButton28", QStyle::SP_FileDialogNewFolder);
    ToolButton36 = Tool(ToolBar1, "ToolButton36", QStyle::SP_FileDialogContentsView);
    ToolButton48 = Tool(ToolBar1, "ToolButton48", QStyle::SP_TrashIcon);
    Separator(ToolBar1, "ToolButton57");
    layout->addWidget(ToolBar1, 1);
}

} // namespace additions
