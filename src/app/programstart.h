#pragma once
// What a start of the program settles before its window: whether it runs at all, and how.

#include <QString>

class QLockFile;

namespace app {

// Whether this start runs the program: one program per database. A start with an order file
// hands it to the running program; a start without one brings that program to the front. Both
// wait as long as the lock's holder lives, also while it starts and does not serve yet.
bool StartsHere(QLockFile &lock, const QString &file);

// The command line as the shell writes it: the quoted program path, then a quoted file path.
QString CommandLine(const QString &file);

// RUREZO_TEST_LANG=<n> starts in interface language n instead of 2: tests and screenshots.
void TakeTestLanguage();

} // namespace app
