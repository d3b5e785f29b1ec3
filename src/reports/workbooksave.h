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
// held; when every name is held, says so with the last one and writes nothing. The path
// written, none when nothing was.
std::optional<QString> SaveWorkingWorkbook(session::OrderSession &session,
                                           const WorkbookViewer &viewer, const QString &folder,
                                           const QStringList &names,
                                           const std::function<void(const QString &)> &save);

// A report's own text ("Reports.<key>") in the interface language.
QString ReportWindowText(const session::OrderSession &session, const char *key);

} // namespace reports
