#pragma once

class QDialog;
class QString;

namespace platform {

// Makes a dialog or message box that is about to show at least as wide as its whole title needs
// beside the buttons of the window manager's title bar: narrow boxes showed their titles cut
// ("Инфо...ация", the program's name). Called for every dialog as it opens (dialogfocus.h).
void WidenToTitle(QDialog &dialog);

// The width a window needs to show the title whole in a title bar.
int TitleWidth(const QString &title);

} // namespace platform
