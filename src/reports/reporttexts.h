#pragma once

#include <QString>

#include <vector>

namespace reports {

// The message slots a report, its workbook or its file name take: a slot the interface
// language leaves empty takes the English text, so that no heading, label or name is blank.
std::vector<QString> ReportTexts(const std::vector<QString> &msg);

} // namespace reports
