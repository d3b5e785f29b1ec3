#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace reports {

// Whether a workbook file may not be replaced: a spreadsheet program keeps it open (its lock
// file stands beside it, LibreOffice's ".~lock.<name>#" or Office's "~$<name>", or another
// process holds it open) or the file cannot be written.
bool WorkbookInUse(const QString &path);

// The first of the names in folder that no program holds; none when every one is held.
std::optional<QString> FreeWorkbookPath(const QString &folder, const QStringList &names);

// "temp1.xlsx" to "temp9.xlsx": the working files of the analytic report and the export.
QStringList NumberedWorkbookNames();

} // namespace reports
