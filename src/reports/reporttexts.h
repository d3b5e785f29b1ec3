#pragma once

#include <QString>

#include <vector>

namespace reports {

// The message slots a report, its workbook or its file name take: a slot the interface
// language leaves empty takes the English text, so that no heading, label or name is blank.
std::vector<QString> ReportTexts(const std::vector<QString> &msg);

// The message slots of a language (0 to 4), whatever the interface's: a workbook written in
// the language of its template.
std::vector<QString> LanguageTexts(int lang);

} // namespace reports
