/*
 * Finds interface texts by key in the embedded "catalogue" table and puts whole text tables on
 * windows. CatalogueText does the lookup and the file filter builds on it. The window functions
 * hand their rows to the texts library, designed texts first and the language's after them.
 */
#include "catalogue/cataloguetexts.h"

#include "texts/textapply.h"
#include "texts/texttable.h"

#include <QStringList>

namespace catalogue {

namespace {

const std::vector<texts::TextRow> &Table()
{
    return texts::EmbeddedTable(QStringLiteral("catalogue"));
}

} // namespace

QString UiTexts::Msg(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(msgText.size())
               ? msgText[static_cast<std::size_t>(slot)]
               : QString();
}

// The first row with the key decides. A language out of range, or one without its own text, falls
// back to the designed text; an unknown key gives an empty string.
QString CatalogueText(const QString &key, int lang)
{
    for (const texts::TextRow &row : Table()) {
        if (row.key != key)
            continue;
        if (lang >= 0 && lang < texts::LanguageCount)
            if (const std::optional<QString> &text = row.texts[static_cast<std::size_t>(lang)])
                return *text;
        return row.design.value_or(QString());
    }
    return {};
}

QString CatalogueFileFilter(const QString &key, int lang)
{
    return texts::FileDialogFilter(CatalogueText(key, lang));
}

void ApplyCatalogueTexts(QWidget *window, const UiTexts &texts)
{
    ApplyTableTexts(window, QStringLiteral("catalogue"), texts);
}

void ApplyTableTexts(QWidget *window, const QString &table, const UiTexts &texts)
{
    const std::vector<texts::TextRow> &rows = texts::EmbeddedTable(table);
    texts::ApplyDesignTexts(window, rows);
    texts::ApplyWindowTexts(window, rows, texts.lang, [&texts](int slot) {
        return texts.Msg(slot);
    });
}

} // namespace catalogue
