#include "catalogue/cataloguecommands.h"

#include "catalogue/catalogueimport.h"
#include "platform/dialogs.h"
#include "platform/eightbittext.h"
#include "platform/errors.h"
#include "platform/tforminfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>

namespace catalogue {

namespace {

const QString OpenFilter = QStringLiteral("CatalogueFiles.OpenDialog1.Filter");
const QString SaveFilter = QStringLiteral("CatalogueFiles.SaveDialog1.Filter");

QString AskOpen(platform::Dialogs &dialogs, const UiTexts &texts, const QString &appDir)
{
    return dialogs.OpenFileName({}, appDir, CatalogueFileFilter(OpenFilter, texts.lang));
}

// The proposed name in the folder; ".fmu" added when the chosen name has no extension.
QString AskSave(platform::Dialogs &dialogs, const UiTexts &texts, const QString &folder,
                const QDateTime &now)
{
    QString path = dialogs.SaveFileName({}, QDir(folder).filePath(ExportFileName(now)),
                                        CatalogueFileFilter(SaveFilter, texts.lang));
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".fmu");
    return path;
}

bool WriteFile(platform::Dialogs &dialogs, const UiTexts &texts, const QString &path,
               const QStringList &lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(JoinLines(lines)) < 0 || !file.commit())
        throw platform::ProgramError(
            ("Writing the catalogue file " + path + ": " + file.errorString()).toStdString());
    dialogs.Message(texts.Msg(136) + QDir::toNativeSeparators(path));
    return true;
}

void RefuseName(platform::Dialogs &dialogs, const UiTexts &texts, const QString &name)
{
    dialogs.Message(CatalogueText(QStringLiteral("CatalogueMessages.SeparatorInName"), texts.lang)
                    + QLatin1Char('\n') + name);
}

// Runs an import under the progress window, whose Cancel stops it with nothing of the file
// imported; the window is put back as the other computations leave it. True when imported.
template <typename Import>
bool ImportWithProgress(const UiTexts &texts, TFormInfo &progress, Import import)
{
    progress.Start(CatalogueText(QStringLiteral("CatalogueImport.Caption"), texts.lang),
                   CatalogueText(QStringLiteral("CatalogueImport.Label.Caption"), texts.lang),
                   true);
    auto finish = [&progress, &texts] {
        progress.Finish();
        progress.setWindowTitle(texts.Msg(135));
        progress.Label->clear();
    };
    bool imported = false;
    try {
        imported = import([&progress](int done, int total) {
            progress.Step(total > 0 ? static_cast<int>(qint64{done} * 100 / total) : 100);
            return !progress.CancelRequested();
        });
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return imported;
}

} // namespace

QStringList ReadCatalogueFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::ProgramError(
            ("Reading the catalogue file " + path + ": " + file.errorString()).toStdString());
    return SplitLines(platform::DecodeEightBitText(file.readAll()));
}

QString LineErrorText(const LineError &error, const UiTexts &texts)
{
    QString text = texts.Msg(152);
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    return text + CatalogueText(QStringLiteral("CatalogueMessages.Line"), texts.lang)
           + QStringLiteral(" %1: %2").arg(error.line).arg(error.text);
}

bool ImportCatalogue(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                     const QString &appDir, TFormInfo &progress)
{
    const QString path = AskOpen(dialogs, texts, appDir);
    if (path.isEmpty())
        return false;
    const ReadResult<Catalogue> read = ReadKeyed(ReadCatalogueFile(path));
    if (read.error) {
        dialogs.Message(LineErrorText(*read.error, texts));
        return false;
    }
    return ImportWithProgress(texts, progress, [&](const ImportProgress &step) {
        return ImportKeyed(db, read.catalogue, step);
    });
}

bool ImportNamedCatalogue(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                          const QString &appDir, TFormInfo &progress)
{
    const QString path = AskOpen(dialogs, texts, appDir);
    if (path.isEmpty())
        return false;
    const ReadResult<NamedCatalogue> read = ReadNamed(ReadCatalogueFile(path));
    if (read.error) {
        dialogs.Message(LineErrorText(*read.error, texts));
        return false;
    }
    return ImportWithProgress(texts, progress, [&](const ImportProgress &step) {
        return ImportNamed(db, read.catalogue, step);
    });
}

bool ExportCatalogue(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                     const QString &orderFilesDir, const QDateTime &now)
{
    const QString path = AskSave(dialogs, texts, orderFilesDir, now);
    if (path.isEmpty())
        return false;
    const Catalogue catalogue = ReadCatalogue(db);
    if (const std::optional<QString> name = NameWithSeparator(catalogue)) {
        RefuseName(dialogs, texts, *name);
        return false;
    }
    return WriteFile(dialogs, texts, path, WriteKeyed(catalogue));
}

bool ExportNamedCatalogue(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                          const QString &orderFilesDir, const QDateTime &now)
{
    const QString path = AskSave(dialogs, texts, orderFilesDir, now);
    if (path.isEmpty())
        return false;
    const NamedCatalogue catalogue = ReadNamedCatalogue(db);
    if (const std::optional<QString> name = NameWithSeparator(catalogue)) {
        RefuseName(dialogs, texts, *name);
        return false;
    }
    return WriteFile(dialogs, texts, path, WriteNamed(catalogue));
}

} // namespace catalogue
