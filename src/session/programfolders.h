#pragma once

#include <QString>

namespace session {

// The program's name: its file, its folder in the user's data folder and under share/.
inline const QString ProgramName = QStringLiteral("RurEzovizAzoroZezudaDil");
// The order database's file name, in whichever folder it lives.
inline const QString DatabaseFileName = QStringLiteral("kvdb.sqlite");

// Every folder below ends in its separator, as the settings keep folders.

// The program's folder in the user's data folder: $XDG_DATA_HOME/<program>/, else
// ~/.local/share/<program>/.
QString UserDataFolder();
// Where the orders live: the program's folder when a database stands there (an older
// installation, or one the user put there), else the user's data folder, which a rebuild or
// a reinstall of the program never touches.
QString DatabaseFolder(const QString &programDir);
// The user's documents folder, the home folder when there is none.
QString DocumentsFolder();
// The files shipped with the program (the sample catalogue): <prefix>/share/<program>/ of a
// program installed in <prefix>/bin, else the program's own folder.
QString SharedFilesFolder(const QString &programDir);

// Puts an empty order database with the full schema and its start rows at path, making its
// folder, only when no file is there: an existing database is never touched. Throws when the
// folder or the file cannot be made; a failure leaves no half database.
void MakeEmptyDatabase(const QString &path);

} // namespace session
