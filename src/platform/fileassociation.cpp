/*
 * Registers a file type with a freedesktop desktop by writing a MIME package, a desktop entry and
 * a default-application line. WriteFileAssociation drives the rest: it either writes the type and
 * entry to the user's data folder or, when an installation supplies them, removes a differing user
 * copy, and then edits mimeapps.list. The text builders touch no files, and the files they produce
 * are written by one helper that compares before it replaces, so a repeated run with the same
 * input rewrites nothing. Failures are gathered into the returned bool.
 */
#include "platform/fileassociation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

namespace {

QString XmlEscaped(QString text)
{
    return text.toHtmlEscaped();
}

// A variable set to an empty string counts as unset, as the XDG base directory rules ask.
QString Folder(const char *variable, QStandardPaths::StandardLocation fallback)
{
    const QString folder = qEnvironmentVariable(variable);
    return folder.isEmpty() ? QStandardPaths::writableLocation(fallback) : folder;
}

// Written whole or not at all; an unchanged file is left alone.
bool WriteText(const QString &path, const QString &text, bool *changed = nullptr)
{
    const QByteArray bytes = text.toUtf8();
    QFile current(path);
    // sizes first: a file grown to gigabytes is not read to learn it differs
    if (current.open(QIODevice::ReadOnly) && current.size() == bytes.size()
        && current.readAll() == bytes)
        return true;
    current.close();
    // Set before the write is tried, so it reports that the contents differ, not that the new ones
    // arrived.
    if (changed)
        *changed = true;
    // QSaveFile does not create missing folders, and a new user's data folder may lack these.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result needs no check here: QSaveFile remembers a failed write, and commit() then
    // returns false and leaves the old file in place.
    file.write(bytes);
    return file.commit();
}

} // namespace

QString MimePackageText(const FileAssociation &a)
{
    // The three values go into one arg() call, which substitutes in a single pass; with chained
    // calls a "%2" inside a value would be taken for a placeholder.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/"
                          "shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>%2</comment>\n"
                          "    <glob pattern=\"%3\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(XmlEscaped(a.mimeType), XmlEscaped(a.description), XmlEscaped(a.pattern));
}

// Escapes in two layers, undone by a reader in reverse: first the quoting of the Exec command,
// then the escapes of a string value. For example /opt/a $b/x becomes "/opt/a \$b/x" with its
// quotes, and then "/opt/a \\$b/x". A backslash in the path therefore ends up as four.
QString DesktopExecWord(const QString &program)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (const QChar c : program)
        if (reserved.contains(c))
            quote = true;
    QString word;
    if (quote) {
        // inside the quotes ", `, $ and \ take a backslash
        word = QStringLiteral("\"");
        for (const QChar c : program) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
                || c == QLatin1Char('\\'))
                word += QLatin1Char('\\');
            word += c;
        }
        word += QLatin1Char('"');
    } else {
        word = program;
    }
    word.replace(QLatin1Char('%'), QStringLiteral("%%")); // a field code otherwise
    // then the escapes of every string value of the entry
    QString value;
    // One pass over the characters, so that the backslashes added here are not escaped again.
    for (const QChar c : word) {
        if (c == QLatin1Char('\\'))
            value += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            value += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            value += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            value += QStringLiteral("\\r");
        else
            value += c;
    }
    return value;
}

QString DesktopEntryText(const FileAssociation &a)
{
    // %f is no placeholder to arg(), which looks for digits, and stays for the desktop to replace
    // with the opened file. Only the program path is escaped; the name and the type go in as
    // given.
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=%1\n"
                                  "Exec=%2 %f\n"
                                  "MimeType=%3;\n"
                                  "Terminal=false\n")
                       .arg(a.programName, DesktopExecWord(a.program), a.mimeType);
    if (!a.icon.isEmpty())
        text += QStringLiteral("Icon=") + a.icon + QLatin1Char('\n');
    // the entry a start writes only opens the files: it stays out of the menu
    text += a.listed ? QStringLiteral("Categories=Office;\n") : QStringLiteral("NoDisplay=true\n");
    return text;
}

QString WithDefaultApplication(const QString &mimeappsList, const QString &mimeType,
                               const QString &entryFile)
{
    QStringList lines = mimeappsList.split(QLatin1Char('\n'));
    // A final newline leaves an empty last element, and so does an empty list. It is dropped
    // because each return adds the newline back; otherwise the file would gain a blank line at
    // every run.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    const QString line = mimeType + QLatin1Char('=') + entryFile + QLatin1Char(';');
    const QString section = QStringLiteral("[Default Applications]");
    qsizetype start = -1;
    // There is no break, so when the section occurs more than once the last one is used.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == section)
            start = i;
    if (start < 0) {
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
            lines << QString();
        lines << section << line;
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    // The section runs to the next line that starts with "[" or to the end of the list; the same
    // type under another heading, such as added associations, must not be touched.
    qsizetype end = start + 1;
    while (end < lines.size() && !lines[end].trimmed().startsWith(QLatin1Char('[')))
        ++end;
    // The "=" is part of the comparison, so a type whose name merely begins with this one does not
    // match. The whole line is replaced, including any other entries it listed.
    for (qsizetype i = start + 1; i < end; ++i)
        if (lines[i].trimmed().startsWith(mimeType + QLatin1Char('='))) {
            lines[i] = line;
            return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        }
    lines.insert(start + 1, line);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool WriteTypeAndEntry(const FileAssociation &a, const QString &dataFolder)
{
    bool typeChanged = false;
    bool written = WriteText(QDir(dataFolder).filePath(QStringLiteral("mime/packages/%1.xml")
                                                           .arg(a.entryName)),
                             MimePackageText(a), &typeChanged);
    // file managers know a type from the database built from the packages: built again when
    // the type changed, which costs a few hundredths of a second once
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    // A missing updater does not count as a failure, nor does one that fails: the returned value
    // speaks only of the two files.
    if (typeChanged && !updater.isEmpty()) {
        QProcess update;
        // The tool takes the mime folder itself, the parent of packages.
        update.start(updater, {QDir(dataFolder).filePath(QStringLiteral("mime"))});
        // The wait blocks the caller, so it is bounded at five seconds. After the kill a short
        // wait lets the process end before the QProcess is destroyed.
        if (!update.waitForFinished(5000)) {
            update.kill();
            update.waitForFinished(1000);
        }
    }
    // The write stands before `&& written` so that it runs even when the package failed; the other
    // order would skip the entry.
    return WriteText(QDir(dataFolder).filePath(QStringLiteral("applications/") + a.entryName
                                               + QStringLiteral(".desktop")),
                     DesktopEntryText(a))
           && written;
}

QString InstalledEntry(const FileAssociation &a)
{
    const QDir bin = QFileInfo(a.program).absoluteDir();
    if (bin.dirName() != QLatin1String("bin"))
        return {};
    // A program at /usr/bin/x leads to /usr/share/applications/, with cleanPath folding the ".."
    // away.
    const QString entry = QDir::cleanPath(
        bin.absoluteFilePath(QStringLiteral("../share/applications/") + a.entryName
                             + QStringLiteral(".desktop")));
    return QFileInfo(entry).isFile() ? entry : QString();
}

bool WriteFileAssociation(const FileAssociation &a)
{
    const QString data = Folder("XDG_DATA_HOME", QStandardPaths::GenericDataLocation);
    const QString config = Folder("XDG_CONFIG_HOME", QStandardPaths::GenericConfigLocation);
    if (data.isEmpty() || config.isEmpty())
        return false;
    // The list names the entry by file name alone, so the same line serves an installed entry and
    // one in the user's folder.
    const QString entryFile = a.entryName + QStringLiteral(".desktop");
    bool written = true;
    if (const QString installed = InstalledEntry(a); installed.isEmpty()) {
        written = WriteTypeAndEntry(a, data);
    } else {
        const QString own = QDir(data).filePath(QStringLiteral("applications/") + entryFile);
        // an installation into the user's own data folder wrote this very file
        if (QFileInfo(own).canonicalFilePath() != QFileInfo(installed).canonicalFilePath()
            && QFileInfo::exists(own))
            written = QFile::remove(own);
    }
    const QString listPath = QDir(config).filePath(QStringLiteral("mimeapps.list"));
    QString list;
    QFile current(listPath);
    if (current.open(QIODevice::ReadOnly)) {
        // This return comes after the type and entry were dealt with, so false here does not mean
        // that nothing was written.
        if (current.size() > MaxMimeappsListBytes)
            return false; // another program's list, or no list: not ours to replace
        list = QString::fromUtf8(current.read(MaxMimeappsListBytes));
    } else if (current.exists()) {
        // Only a list that does not exist passes on as empty text, and a new one is then created
        // with just this section.
        return false; // a list that cannot be read is not replaced
    }
    current.close();
    // As above, the list is written even when an earlier step failed, and that failure still shows
    // in the result.
    return WriteText(listPath, WithDefaultApplication(list, a.mimeType, entryFile)) && written;
}

} // namespace platform
