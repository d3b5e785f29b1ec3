#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace catalogue {

// What the catalogue windows take of the program's texts: the interface language and the message
// slots of that language.
struct UiTexts {
    int lang = 0;                 // 0 Russian, 1 English, 2 Italian, 3 French, 4 Spanish
    std::vector<QString> msgText; // indexed by slot; a slot beyond it reads as empty
    QString Msg(int slot) const;
};

// A text of the catalogue's own table: the language's text, else the designed one.
QString CatalogueText(const QString &key, int lang);
// A file dialog filter of the table ("description|pattern" pairs) in the form Qt's dialogs take.
QString CatalogueFileFilter(const QString &key, int lang);
// The designed texts of a catalogue window, then those of the language.
void ApplyCatalogueTexts(QWidget *window, const UiTexts &texts);
// The same from another of the program's text tables ("orderdialogs").
void ApplyTableTexts(QWidget *window, const QString &table, const UiTexts &texts);

} // namespace catalogue
