/*
 * Builds the two checkable tool-bar actions and the read-out panel of one picture's ruler from the
 * names it is given, leaving signals and placing to the page.
 */
#include "outline/rulercontrols.h"

#include "platform/design.h"

namespace outline {

namespace {

QAction *Action(QWidget *parent, const char *name, QStyle::StandardPixmap icon, bool visible)
{
    auto *action = design::Named(
        new QAction(parent->style()->standardIcon(icon), QString(), parent), name);
    action->setVisible(visible);
    action->setCheckable(true); // the click handlers set it down or up
    return action;
}

} // namespace

RulerControls::RulerControls(QWidget *parent, const RulerNames &names)
{
    Tool = Action(parent, names.tool, QStyle::SP_ToolBarHorizontalExtensionButton,
                  names.toolShown);
    Protractor = Action(parent, names.protractor, QStyle::SP_ToolBarVerticalExtensionButton,
                        false);
    // Reset and Memo get no value elsewhere in this constructor; they are handed to the panel call
    // for that.
    Panel = design::RulerPanel(parent, names.panel, names.caption, names.reset, names.memo, Reset,
                               Memo);
}

} // namespace outline
