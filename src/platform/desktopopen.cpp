/*
 * Opens a local file with the desktop's application for its type, after asking xdg-mime whether
 * there is one; when that question gets no usable answer, the file goes to the opener all the
 * same.
 */
#include "platform/desktopopen.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

bool DesktopHasApplicationFor(const QString &path)
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true; // nothing to ask: the opener decides
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
    // Blocks the caller for up to five seconds; also false when the program could not be started.
    if (!process.waitForFinished(5000)) {
        qWarning("Asking the desktop for the application of %s: %s", qPrintable(type),
                 qPrintable(process.errorString()));
        process.kill();
        // Waits for the killed process to end, so that QProcess is not destroyed while it runs.
        process.waitForFinished();
        return true;
    }
    // a query that fails knows nothing: the opener may still find an application
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return true;
    return !process.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool OpenWithDesktop(const QString &path)
{
    return DesktopHasApplicationFor(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace platform
