#pragma once

class QLineEdit;

namespace platform {

// The box selects its whole text whenever the focus arrives other than by a mouse click, so
// that typing replaces the value a handler put there instead of appending to it.
void SelectAllOnFocus(QLineEdit *box);

} // namespace platform
