#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace texts {

constexpr int LanguageCount = 5; // 0 Russian, 1 English, 2 Italian, 3 French, 4 Spanish
constexpr int MessageSlotCount = 460;

// One assignment of a text to a target: "MsgText[12]" or "Window.Control.Property" with an
// index for lists, pages, tool-bar entries, grid columns and status panels. Each language
// either sets a text (possibly empty) or sets nothing.
struct TextRow {
    QString key;
    std::optional<QString> design;
    std::array<std::optional<QString>, LanguageCount> texts;
    int line = 0;
};

// A text taken from a message slot instead of written in the row: "\@37".
std::optional<int> SlotReference(const QString &text);

// Reads a table file (UTF-8, tab-separated: key, design, five languages; "\0" = not set;
// escapes \n \t \\ \@N). A malformed line is an error naming the file and the line.
std::vector<TextRow> ParseTextTable(const QString &content, const QString &fileName);
// The tables embedded in the program (":/texts/<name>.tsv"), read once and kept.
const std::vector<TextRow> &EmbeddedTable(const QString &name);

// The text of the row with that key in a language; the design text where the language sets
// none or the index is outside 0 to 4; empty when no row has the key.
QString RowText(const std::vector<TextRow> &rows, const QString &key, int lang);

// A text of the window's passing states (progress captions, painted headings, fixed messages):
// the row "States.<Name>" of the embedded table "windowstates".
QString StateText(const QString &key, int lang);

// A file dialog's filter as the windows were designed ("name|*.ext|name|*.ext") in the form of
// Qt's file dialogs ("name (*.ext);;name (*.ext)").
QString FileDialogFilter(const QString &designed);

// The message slots a language fills, in slot order: the texts of "MsgText[N]" rows.
std::vector<std::pair<int, QString>> MessageTexts(const std::vector<TextRow> &rows, int lang);

} // namespace texts
