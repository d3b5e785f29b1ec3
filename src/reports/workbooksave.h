#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace session {
class OrderSession;
}

namespace reports {

// Shows a saved workbook; true when it could.
using WorkbookViewer = std::function<bool(const QString &path)>;

// Writes a report's working workbook through save(path) under the first of names in folder
// that no program holds, then shows it. Says which file was written when an earlier name was
// held; when every name is held, says so with the last one and writes nothing. save returns
// false when the user stopped it: nothing is written or said. The path written, none when
// nothing was.
std::optional<QString> SaveWorkingWorkbook(session::OrderSession &session,
    const WorkbookViewer &viewer, const QString &folder, const QStringList &names,
    const std::function<bool(const QString &)> &save);

class Workbook;
// Saves the workbook under the progress window, from its first row to its last byte, and its
// Cancel; false when cancelled (no file then).
bool SaveUnderProgress(session::OrderSession &session, const Workbook &book, const QString &path);

// A report's own text ("Reports.<key>") in the interface language.
QString ReportWindowText(const session::OrderSession &session, const char *key);

} // namespace reports
