#pragma once

class QWidget;

namespace platform {

// From now on every dialog that opens puts the focus in its first box (in tab order) unless a
// box already holds it, and asks for activation: without it typing went nowhere where no window
// manager activates the dialog. It is also made as wide as its title (titleroom.h). Installing
// twice does nothing more.
void FocusFirstBoxOfDialogs();

// The first enabled, visible box a user types into, in the window's tab order; none when the
// window has no such box.
QWidget *FirstBox(QWidget *window);

} // namespace platform
