#pragma once

#include <QString>

namespace platform {

// A file type of the program for the desktop: its MIME type, the pattern of its files and the
// desktop entry that opens them.
struct FileAssociation {
    QString mimeType;    // "application/x-..."
    QString description; // the type's name in file managers
    QString pattern;     // "*.nts"
    QString entryName;   // the desktop entry's file name without ".desktop"
    QString programName; // the entry's name
    QString program;     // the program's absolute path
    QString icon;        // the entry's icon name in the icon theme; empty: none
    bool listed = false; // shown in the applications menu, as an installed program is
};

// The text of the shared MIME-info package that declares the type.
QString MimePackageText(const FileAssociation &association);
// The text of the desktop entry: its command starts the program with the file.
QString DesktopEntryText(const FileAssociation &association);
// The program as an Exec command's first word: quoted and escaped when it holds characters
// the desktop entry format reserves.
QString DesktopExecWord(const QString &program);
// A user's mimeapps.list with the entry as the type's default application; the other lines of
// the file stay as they are.
QString WithDefaultApplication(const QString &mimeappsList, const QString &mimeType,
                               const QString &entryFile);

// Writes the type and the entry into a data folder (mime/packages, applications), as an
// installation does into <prefix>/share. A file that cannot be written is skipped; false when
// any was.
bool WriteTypeAndEntry(const FileAssociation &association, const QString &dataFolder);

// The entry that an installation of the program put into <prefix>/share/applications for a
// program in <prefix>/bin; empty when the program was not installed so.
QString InstalledEntry(const FileAssociation &association);

// Writes the type and the entry into the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share) and makes the entry the type's default in the user's mimeapps.list, as the
// program does at every start so that a moved program is found again. An installed program
// has its type and entry from the installation: an entry of the same name that a start from
// elsewhere left in the user's folder would hide it, and goes. A file that cannot be written
// is skipped; false when any was. A mimeapps.list beyond MaxMimeappsListBytes is neither read
// nor replaced: a list holds a few hundred lines, and this runs at every start.
constexpr qint64 MaxMimeappsListBytes = 1 << 20;
bool WriteFileAssociation(const FileAssociation &association);

} // namespace platform
