// Every language carries every text English carries: a row whose English text is set shows a
// text in each language, its own or its window's designed one, and a text taken from a message
// slot finds that slot filled in the same language.
#include "texts/texttable.h"

#include <gtest/gtest.h>

#include <array>

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

QStringList TableNames()
{
    QStringList names;
    for (const QString &file : QDir(QStringLiteral(":/texts")).entryList({QStringLiteral("*.tsv")}))
        names << file.chopped(4);
    return names;
}

// The text a language shows for a row: its own where it sets one, else the designed text;
// a text taken from a slot is that slot's text in the language.
QString Shown(const texts::TextRow &row, int lang, const std::vector<QString> &slotTexts)
{
    const std::optional<QString> &own = row.texts[static_cast<std::size_t>(lang)];
    const QString text = own ? *own : row.design.value_or(QString());
    if (const std::optional<int> slot = texts::SlotReference(text))
        return *slot < static_cast<int>(slotTexts.size()) ? slotTexts[static_cast<std::size_t>(*slot)]
                                                       : QString();
    return text;
}

std::vector<QString> SlotTextsOf(int lang)
{
    std::vector<QString> slotTexts(texts::MessageSlotCount);
    for (const auto &[slot, text] :
         texts::MessageTexts(texts::EmbeddedTable(QStringLiteral("messages")), lang))
        slotTexts[static_cast<std::size_t>(slot)] = text;
    return slotTexts;
}

TEST(TextTables, EveryLanguageShowsWhatEnglishShows)
{
    constexpr int English = 1;
    const QStringList names = TableNames();
    ASSERT_GE(names.size(), 18); // the tables are found at all
    const std::vector<QString> english = SlotTextsOf(English);
    for (int lang = 0; lang < texts::LanguageCount; ++lang) {
        const std::vector<QString> slotTexts = SlotTextsOf(lang);
        for (const QString &name : names)
            for (const texts::TextRow &row : texts::EmbeddedTable(name)) {
                if (Shown(row, English, english).trimmed().isEmpty())
                    continue;
                EXPECT_FALSE(Shown(row, lang, slotTexts).trimmed().isEmpty())
                    << name.toStdString() << ": " << row.key.toStdString() << " (line "
                    << row.line << ") shows nothing in language " << lang;
            }
    }
}

bool HasCyrillic(const QString &text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    return false;
}

// Every window text sets all five languages: a language that set nothing left the text of the
// language before it (or of the window's design, English in some) on the control. A list that
// Russian rebuilds item by item counts as set where a language sets the item in place.
// The languages other than Russian hold no Russian word.
TEST(TextTables, EveryWindowTextSetsEveryLanguage)
{
    static const QRegularExpression appended(QStringLiteral("\\.Append\\[(\\d+)\\]$"));
    std::array<QSet<QString>, texts::LanguageCount> set; // the keys each language sets
    for (const QString &name : TableNames())
        for (const texts::TextRow &row : texts::EmbeddedTable(name))
            for (int lang = 0; lang < texts::LanguageCount; ++lang)
                if (row.texts[static_cast<std::size_t>(lang)])
                    set[static_cast<std::size_t>(lang)].insert(row.key);
    for (const QString &name : TableNames()) {
        for (const texts::TextRow &row : texts::EmbeddedTable(name)) {
            for (int lang = 0; lang < texts::LanguageCount; ++lang) {
                const std::optional<QString> &text = row.texts[static_cast<std::size_t>(lang)];
                if (lang > 0 && text) {
                    EXPECT_FALSE(HasCyrillic(*text))
                        << name.toStdString() << ": " << row.key.toStdString() << " in language "
                        << lang << ": " << text->toStdString();
                }
                if (text || row.key.startsWith(QLatin1String("MsgText[")))
                    continue; // a slot a language leaves empty is its own rule
                QString inPlace = row.key;
                inPlace.replace(appended, QStringLiteral(".Items[\\1]"));
                const bool setInPlace =
                    inPlace != row.key && set[static_cast<std::size_t>(lang)].contains(inPlace);
                EXPECT_TRUE(setInPlace)
                    << name.toStdString() << ": " << row.key.toStdString() << " (line "
                    << row.line << ") sets nothing in language " << lang;
            }
        }
    }
}

// The separators a text begins and ends with: what a reader joins a number or a name to.
QString Joins(const QString &text)
{
    static const QString separators = QStringLiteral(" :=-([\n");
    qsizetype head = 0;
    while (head < text.size() && separators.contains(text[head]))
        ++head;
    qsizetype tail = text.size();
    while (tail > head && separators.contains(text[tail - 1]))
        --tail;
    return text.left(head) + QLatin1Char('|') + text.mid(tail);
}

// A text that a reader joins to a number or a name keeps the joins of the English one, and its
// line breaks. The other languages' texts are kept as they were given, as are the Russian ones
// the windows were designed with (but for the joins of slots 20, 23 and 24, which ran a corner
// name and a side into the word).
TEST(TextTables, MessagesKeepTheirJoinsInEveryLanguage)
{
    constexpr int English = 1;
    const std::vector<QString> english = SlotTextsOf(English);
    const std::vector<QString> russian = SlotTextsOf(0);
    for (int lang = 0; lang < texts::LanguageCount; ++lang) {
        const std::vector<QString> slotTexts = SlotTextsOf(lang);
        for (std::size_t slot = 0; slot < english.size(); ++slot) {
            if (english[slot].isEmpty() || slotTexts[slot].isEmpty())
                continue;
            EXPECT_EQ(slotTexts[slot].count(QLatin1Char('\n')),
                      english[slot].count(QLatin1Char('\n')))
                << "slot " << slot << " in language " << lang;
        }
    }
    const auto designed = [](std::size_t slot) {
        return (slot <= 36 && slot != 20 && slot != 21 && slot != 22 && slot != 23 &&
                slot != 24) ||
               (slot >= 51 && slot <= 57);
    };
    for (std::size_t slot = 0; slot < english.size(); ++slot) {
        if (english[slot].isEmpty() || designed(slot))
            continue;
        EXPECT_EQ(Joins(russian[slot]), Joins(english[slot]))
            << "slot " << slot << ": \"" << russian[slot].toStdString() << "\"";
    }
}

} // namespace
