/*
 * Takes a report's workbook to disk and then to a viewer: a free name is chosen in the folder, the
 * caller's callback writes there, and the viewer opens the result. A WorkbookError from the
 * callback becomes a message on the session's dialogs and an empty result. SaveUnderProgress suits
 * the body of such a callback, since false means cancelled in both.
 */
#include "reports/workbooksave.h"

#include "platform/dialogs.h"
#include "platform/tforminfo.h"
#include "reports/reporttexts.h"
#include "reports/workbook.h"
#include "reports/workfiles.h"
#include "session/ordersession.h"
#include "texts/texttable.h"

#include <QDebug>
#include <QDir>
#include <QLabel>

namespace reports {

namespace {
constexpr int FileFailedSlot = 259;
}

QString ReportWindowText(const session::OrderSession &session, const char *key)
{
    return texts::RowText(texts::EmbeddedTable(QStringLiteral("reports")),
        QStringLiteral("Reports.") + QLatin1String(key), session.LangIndex);
}

std::optional<QString> SaveWorkingWorkbook(session::OrderSession &session,
    const WorkbookViewer &viewer, const QString &folder, const QStringList &names,
    const std::function<bool(const QString &)> &save)
{
    const QString failed = ReportTexts(session.MsgText)[FileFailedSlot];
    QDir().mkpath(folder);
    // The list must hold at least one name: names.back() and names.front() are read below without
    // a check.
    const std::optional<QString> path = FreeWorkbookPath(folder, names);
    if (!path) {
        session.Dialogs().Message(failed + QLatin1Char(' ') +
            QDir::toNativeSeparators(QDir(folder).filePath(names.back())));
        return std::nullopt;
    }
    try {
        if (!save(*path))
            return std::nullopt;
    } catch (const WorkbookError &error) {
        qWarning() << error.what();
        session.Dialogs().Message(failed + QLatin1Char(' ') + QDir::toNativeSeparators(*path));
        return std::nullopt;
    }
    // FreeWorkbookPath joins folder and name the same way, so different strings mean a later name
    // was taken.
    if (*path != QDir(folder).filePath(names.front()))
        session.Dialogs().Message(
            ReportWindowText(session, "WorkbookElsewhere") + QDir::toNativeSeparators(*path));
    // A viewer that fails does not undo the save: the path is still returned.
    if (!viewer(*path))
        session.Dialogs().Message(
            ReportWindowText(session, "WorkbookUnshown") + QDir::toNativeSeparators(*path));
    return path;
}

bool SaveUnderProgress(session::OrderSession &session, const Workbook &book, const QString &path)
{
    TFormInfo *progress = session.FormInfo;
    if (!progress)
        return book.Save(path);
    progress->Label->setText(ReportWindowText(session, "Writing"));
    return book.Save(path, [progress](qint64 done, qint64 total) {
        // Multiplied before dividing, or whole-number division would give 0 until the end: 250 of
        // 1000 rows gives 25. A total of 0 counts as finished.
        progress->Step(total > 0 ? static_cast<int>(done * 100 / total) : 100);
        return !progress->CancelRequested();
    });
}

} // namespace reports
