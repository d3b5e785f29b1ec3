#pragma once

class QString;

namespace platform {

// From now on every dialog and message box that opens is at least as wide as its whole title
// needs beside the buttons of the window manager's title bar. Narrow boxes showed their titles
// cut ("Инфо...ация", the program's name). Installing twice does nothing more.
void WidenDialogsToTheirTitles();

// The width a window needs to show the title whole in a title bar.
int TitleWidth(const QString &title);

} // namespace platform
