/*
 * Builds message lists for reports by laying the embedded English table under the texts given, so
 * LanguageTexts only has to place its own language and pass the result on.
 */
#include "reports/reporttexts.h"

#include "texts/texttable.h"

namespace reports {

std::vector<QString> ReportTexts(const std::vector<QString> &msg)
{
    constexpr int English = 1;
    // Read once at the first call and kept for the later ones.
    static const std::vector<std::pair<int, QString>> english =
        texts::MessageTexts(texts::EmbeddedTable(QStringLiteral("messages")), English);
    std::vector<QString> filled = msg;
    for (const auto &[slot, text] : english) {
        const auto index = static_cast<std::size_t>(slot);
        // A list of 3 texts with an English slot 5 grows to 6, the slots between starting empty.
        if (index >= filled.size())
            filled.resize(index + 1);
        if (filled[index].isEmpty())
            filled[index] = text;
    }
    return filled;
}

std::vector<QString> LanguageTexts(int lang)
{
    std::vector<QString> filled(texts::MessageSlotCount);
    for (const auto &[slot, text] :
         texts::MessageTexts(texts::EmbeddedTable(QStringLiteral("messages")), lang))
        if (slot >= 0 && slot < texts::MessageSlotCount)
            filled[static_cast<std::size_t>(slot)] = text;
    return ReportTexts(filled);
}

} // namespace reports
