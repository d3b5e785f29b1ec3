#pragma once
// What a start of the program settles before its window: whether it runs at all, and how.

#include <QString>

class QLockFile;

namespace app {

// How long a start waits for the program that holds the lock to serve: it may be starting.
constexpr int ServeWaitMs = 10000;

enum class StartOutcome {
    Here,          // this start runs the program
    HandedOver,    // the running program has the file, or comes to the front
    HeldElsewhere, // a program holds the lock and serves nowhere this start reaches
};
// One program per database. A start with an order file hands it to the running program; a start
// without one brings that program to the front. A holder that serves nowhere this start reaches
// (another login's runtime folder, its socket removed) was waited for without end.
StartOutcome StartsHere(QLockFile &lock, const QString &file, int serveWaitMs = ServeWaitMs);

// What a start that found the orders held elsewhere tells, in the language of the settings.
QString HeldElsewhereText(const QString &databasePath);

// The command line as the shell writes it: the quoted program path, then a quoted file path.
QString CommandLine(const QString &file);

// RUREZO_TEST_LANG=<n> starts in interface language n instead of 2: tests and screenshots.
void TakeTestLanguage();

} // namespace app
