#pragma once

#include "catalogue/cataloguefile.h"
#include "catalogue/cataloguetexts.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>

class TFormInfo;
namespace platform {
class Dialogs;
}

namespace catalogue {

// The catalogue file commands of the main window's menus. Each asks for its file through the
// dialog interface; a file that cannot be read is refused with a message, and a file that cannot
// be written, or a failing statement, throws, with nothing of the file imported. The caller
// reopens its catalogue lists after an import, also after a cancel or a refused file.

// Brings a keyed catalogue file in by server ids, the progress window shown from the first read
// to the last row; its Cancel leaves the catalogue as it was. The lines that can be read are
// applied in one transaction, and those that cannot are named at the end, each with its number
// and why. True when the file was imported.
bool ImportCatalogue(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                     const QString &appDir, TFormInfo &progress);
// Brings a name-keyed catalogue file in by names, the same way; silent when it succeeds.
bool ImportNamedCatalogue(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                          const QString &appDir, TFormInfo &progress);
// Writes the whole catalogue, deleted rows too, to a file in the keyed (or the name-keyed)
// layout, proposing a name made of the date and time; a name holding ";" refuses the export.
// True when the file was written.
bool ExportCatalogue(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                     const QString &orderFilesDir,
                     const QDateTime &now = QDateTime::currentDateTime());
bool ExportNamedCatalogue(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                          const QString &orderFilesDir,
                          const QDateTime &now = QDateTime::currentDateTime());

// A catalogue of a hundred thousand rows is some ten megabytes: a larger file is refused.
constexpr qint64 LargestCatalogueFile = qint64{32} << 20;
// The bytes of a catalogue file; none when it is no regular file, larger than any catalogue or
// cannot be read, and the user was told which.
std::optional<QByteArray> ReadCatalogueBytes(const QString &path, const UiTexts &texts,
                                             platform::Dialogs &dialogs);
// The message of a line that stops an import.
QString LineErrorText(const LineError &error, const UiTexts &texts);
// The message of the lines an import refused: slot 152, then each line's number, why and text.
QString RefusedLinesText(const std::vector<LineError> &refused, const UiTexts &texts);

} // namespace catalogue
