#pragma once

#include <QString>

namespace platform {

// Hands a file to the desktop's application for its type. False where the desktop names no
// application for it, so that the caller can say where the file is: the desktop's own opener
// reports success as soon as it starts, whether or not anything will show the file.
bool OpenWithDesktop(const QString &path);

} // namespace platform
