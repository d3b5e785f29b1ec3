#pragma once
// What a start of the program settles before its window: whether it runs at all, and how.

#include "platform/heldlock.h"

#include <QLockFile>
#include <QString>

#include <memory>

namespace app {

// How long a start waits for the program that holds the lock to serve: it may be starting.
constexpr int ServeWaitMs = 10000;

enum class StartOutcome {
    Here,          // this start runs the program
    HandedOver,    // the running program has the file, or comes to the front
    HeldElsewhere, // a program holds the lock and serves nowhere this start reaches
    Unsure,        // no lock can be made, and no program serves: another may run all the same
};
// The orders' lock, held as long as the program runs: QLockFile's own, or where QLockFile can
// write none (a full disk), the file of a program that has ended taken over, or a file alone.
struct DatabaseLock {
    explicit DatabaseLock(const QString &path);
    QString path;
    QLockFile file;
    std::unique_ptr<platform::HeldLock> held;
};

// One program per database. A start with an order file hands it to the running program; a start
// without one brings that program to the front. A holder that serves nowhere this start reaches
// (another login's runtime folder, its socket removed) was waited for without end. A start that
// could make no lock went on as if alone, and two programs wrote into the same orders.
StartOutcome StartsHere(DatabaseLock &lock, const QString &file, int serveWaitMs = ServeWaitMs);

// What a start that found the orders held elsewhere tells, in the language of the settings.
QString HeldElsewhereText(const QString &databasePath);

// Below this a change may not fit: an order's note alone takes up to a megabyte.
constexpr qint64 RoomForAChange = 1024 * 1024;
// What a start tells when the disk of the database has less room than a change may take, in the
// language of the settings: what is full and what to free. Empty when there is room.
QString FullDiskText(const QString &databasePath, qint64 bytesFree, const QString &diskRoot);
// What a start tells when it could not tell whether another program uses the database (it could
// make no lock on that disk), and so does not open it: what is full and what to free.
QString NoLockText(const QString &databasePath, qint64 bytesFree, const QString &diskRoot);

// The command line as the shell writes it: the quoted program path, then a quoted file path.
QString CommandLine(const QString &file);

// RUREZO_TEST_LANG=<n> starts in interface language n instead of 2: tests and screenshots.
void TakeTestLanguage();

} // namespace app
