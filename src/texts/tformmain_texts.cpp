#include "app/tformmain.h"

#include "app/autowindows.h"
#include "texts/textapply.h"
#include "texts/texttable.h"

std::optional<int> TFormMain::TestLanguageOverride;

const QStringList &texts::MainWindowTables()
{
    // the message table is read by slot, not applied to controls
    static const QStringList tables = {QStringLiteral("mainwindow"),
                                       QStringLiteral("mainwindow_pages")};
    return tables;
}

namespace {

// The tables of the windows created at start, applied by the first timer tick.
const QStringList DialogTables = {QStringLiteral("orderdialogs")};

} // namespace

void TFormMain::SetLanguage(int lang)
{
    if (lang < 0 || lang >= texts::LanguageCount)
        return; // nothing changes: every slot stays empty, every control keeps its design
    for (const auto &[slot, text] : texts::MessageTexts(texts::EmbeddedTable("messages"), lang))
        MsgText[static_cast<std::size_t>(slot)] = text;
    for (const QString &table : texts::MainWindowTables())
        texts::ApplyWindowTexts(this, texts::EmbeddedTable(table), lang,
                                [this](int slot) { return MsgText[static_cast<std::size_t>(slot)]; });
}

void TFormMain::ApplyDialogTexts(int lang)
{
    if (lang < 1 || lang >= texts::LanguageCount)
        return; // Russian keeps the designed texts of the dialogs
    for (const QString &table : DialogTables) {
        const std::vector<texts::TextRow> &rows = texts::EmbeddedTable(table);
        QStringList windows; // window by window, in the order of the table
        for (const texts::TextRow &row : rows) {
            const QString window = row.key.section(QLatin1Char('.'), 0, 0);
            if (!windows.contains(window))
                windows << window;
        }
        for (const QString &window : windows)
            if (QDialog *dialog = AutoWindow(window))
                texts::ApplyWindowTexts(dialog, rows, lang, [this](int slot) {
                    return MsgText[static_cast<std::size_t>(slot)];
                });
    }
}
