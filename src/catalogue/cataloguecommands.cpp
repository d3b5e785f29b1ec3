/*
 * Moves the catalogue between the database and text files the user picks, in a layout keyed by ids
 * or one keyed by names. An import picks the file, reads its bytes, decodes, splits and parses
 * them, and only then writes rows, so a cancelled choice or an unreadable file ends it before the
 * database is touched. The keyed import leaves out the lines it cannot read and names them
 * afterwards, while an error in a named file refuses that whole file. An export picks its path
 * first, then reads the catalogue, checks its names and writes. Refusals are shown through the
 * dialogs and return false; a failed write throws.
 */
#include "catalogue/cataloguecommands.h"

#include "catalogue/catalogueimport.h"
#include "platform/dialogs.h"
#include "platform/eightbittext.h"
#include "platform/errors.h"
#include "platform/filenames.h"
#include "platform/tforminfo.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>

#include <functional>
#include <optional>

namespace catalogue {

namespace {

// A text key, not the filter itself: CatalogueFileFilter turns it into the filter for the language
// in use at each call.
const QString OpenFilter = QStringLiteral("CatalogueFiles.OpenDialog1.Filter");
const QString SaveFilter = QStringLiteral("CatalogueFiles.SaveDialog1.Filter");

// An empty path means that no file was chosen, and the imports then return false without a
// message.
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
    // The empty path is tested first, or a cancelled dialog would turn into a file named ".fmu".
    // The suffix is whatever follows the last dot, so "stock" becomes "stock.fmu", while
    // "stock.txt" and "stock.7" stay as typed.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".fmu");
    return path;
}

// Returns true or throws, never false, so the exports can hand its result straight on.
bool WriteFile(platform::Dialogs &dialogs, const UiTexts &texts, const QString &path,
               const QStringList &lines)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that replaces the target only in commit(), so an
    // existing file keeps its old content when any of the three steps fails. The order matters:
    // each step runs only if the one before it succeeded.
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

// The progress window, cancellable, from the first read of a file to the last row written; it
// is put back as the other computations leave it however the import ends.
class ImportWindow {
public:
    // Only references to the texts and the progress window are kept, so both must outlive this
    // object.
    ImportWindow(const UiTexts &texts, TFormInfo &progress) : m_texts(texts), m_progress(progress)
    {
        progress.Start(CatalogueText(QStringLiteral("CatalogueImport.Caption"), texts.lang),
            CatalogueText(QStringLiteral("CatalogueImport.Label.Caption"), texts.lang), true);
    }
    ~ImportWindow()
    {
        m_progress.Finish();
        m_progress.setWindowTitle(m_texts.Msg(135));
        m_progress.Label->clear();
    }
    // A copy would finish the same progress window a second time when destroyed.
    ImportWindow(const ImportWindow &) = delete;
    ImportWindow &operator=(const ImportWindow &) = delete;

    // Steps of a stage that covers the bar from `from` to `to` percent; false once cancelled.
    bool Step(int from, int to, int done, int total)
    {
        // With from 20, to 100, done 50 and total 200 the bar shows 20 + 50 * 80 / 200 = 40. A
        // total of zero jumps to the end of the stage instead of dividing by zero, and the 64-bit
        // product keeps large row counts from overflowing.
        m_progress.Step(
            from + (total > 0 ? static_cast<int>(qint64{done} * (to - from) / total) : to - from));
        return !m_progress.CancelRequested();
    }
    std::function<bool(int, int)> Stage(int from, int to)
    {
        // The function holds this object's address, so it must not be called once the window
        // object is gone.
        return [this, from, to](int done, int total) { return Step(from, to, done, total); };
    }

private:
    const UiTexts &m_texts;
    TFormInfo &m_progress;
};

constexpr int TooLongSlot = 386;  // "the text is longer than %1 characters"
constexpr int TooLargeSlot = 387; // "The file %1 holds %2 MB; a catalogue file ... %3 MB ..."

QString FaultText(LineFault fault, const UiTexts &texts)
{
    // The fault's value is the index, so the order here has to follow LineFault. TextTooLong has
    // no entry and must be answered before the table is read; its message also needs the length
    // limit filled in.
    static const char *const faults[] = {"Unreadable", "FieldMissing", "NotWholeNumber",
        "NotANumber", "NoSuchFilm", "BadStatus", "BadMark"};
    if (fault == LineFault::TextTooLong)
        return texts.Msg(TooLongSlot).arg(CatalogueNameLength);
    return CatalogueText(
        QStringLiteral("CatalogueFaults.") + QLatin1String(faults[static_cast<std::size_t>(fault)]),
        texts.lang);
}

// A refused line as a message shows it: a line of megabytes made a box no screen holds.
QString ShownLine(const QString &line)
{
    constexpr qsizetype Shown = 60;
    // A line of 60 characters is shown whole; one of 61 or more is cut to 60 and an ellipsis.
    return line.size() <= Shown ? line : line.left(Shown) + QChar(0x2026);
}

// Reading the file takes the first part of the bar, writing its rows the rest.
constexpr int ReadShare = 20;

// The lines of the file's bytes, made under the window; none when cancelled meanwhile.
std::optional<QStringList> LinesUnderWindow(const QByteArray &bytes, ImportWindow &window)
{
    // Decoding and splitting take no progress callback, so the cancel request is looked at between
    // them. The three calls put the bar at 5, 10 and 15 percent, quarters of ReadShare.
    if (!window.Step(0, ReadShare, 1, 4))
        return std::nullopt;
    const QString text = platform::DecodeEightBitText(bytes);
    if (!window.Step(0, ReadShare, 2, 4))
        return std::nullopt;
    QStringList lines = SplitLines(text);
    if (!window.Step(0, ReadShare, 3, 4))
        return std::nullopt;
    return lines;
}

} // namespace

std::optional<QByteArray> ReadCatalogueBytes(const QString &path, const UiTexts &texts,
                                             platform::Dialogs &dialogs)
{
    using Fault = platform::FileBytes::Fault;
    platform::FileBytes read = platform::ReadFileBytes(path, LargestCatalogueFile);
    // A member is not moved implicitly on return; without std::move the whole file content would
    // be copied.
    if (read.fault == Fault::None)
        return std::move(read.bytes);
    // The system's own error text goes to the log only; the user gets a translated message with
    // the path.
    qWarning("Reading the catalogue file %s: %s", qUtf8Printable(path),
             qUtf8Printable(read.error));
    const QString shownPath = QDir::toNativeSeparators(path);
    if (read.fault == Fault::TooLarge) {
        // Sizes are shown in units of 1048576 bytes: a file of 41943040 bytes reads "40.0" beside
        // a limit of "32".
        constexpr double Megabyte = 1 << 20;
        dialogs.Message(texts.Msg(TooLargeSlot).arg(
            shownPath, QString::number(static_cast<double>(read.size) / Megabyte, 'f', 1),
            QString::number(static_cast<double>(LargestCatalogueFile) / Megabyte)));
        return std::nullopt;
    }
    // Every fault other than TooLarge and NotAFile is reported as unreadable.
    const char *key = read.fault == Fault::NotAFile ? "CatalogueMessages.NotAFile"
                                                    : "CatalogueMessages.Unreadable";
    dialogs.Message(CatalogueText(QLatin1String(key), texts.lang).arg(shownPath));
    return std::nullopt;
}

namespace {

// Runs a name-keyed import under the progress window, whose Cancel stops it with nothing of
// the file imported. True when imported.
template <typename Import>
bool ImportWithProgress(const UiTexts &texts, TFormInfo &progress, Import import)
{
    // Its destructor puts the progress window back before the caller shows any result message,
    // also when the import throws.
    ImportWindow window(texts, progress);
    return import(window.Stage(0, 100));
}

} // namespace

QString LineErrorText(const LineError &error, const UiTexts &texts)
{
    QString text = texts.Msg(152);
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += CatalogueText(QStringLiteral("CatalogueMessages.Line"), texts.lang)
            + QStringLiteral(" %1: ").arg(error.line);
    if (error.fault == LineFault::TextTooLong)
        text += FaultText(error.fault, texts) + QStringLiteral(": ");
    return text + ShownLine(error.text);
}

QString RefusedLinesText(const std::vector<LineError> &refused, const UiTexts &texts)
{
    constexpr std::size_t Listed = 20; // a box taller than the screen helps nobody
    QStringList text;
    if (!texts.Msg(152).isEmpty())
        text << texts.Msg(152);
    const QString line = CatalogueText(QStringLiteral("CatalogueMessages.Line"), texts.lang);
    for (std::size_t i = 0; i < refused.size() && i < Listed; ++i) {
        const LineError &error = refused[i];
        // The refused line comes from the file and may itself contain "%1" or the like. It goes in
        // with the last arg() call, after which nothing more is substituted, so it appears as it
        // was written.
        text << QStringLiteral("%1 %2: %3: %4")
                    .arg(line)
                    .arg(error.line)
                    .arg(FaultText(error.fault, texts), ShownLine(error.text));
    }
    // With 25 refused lines, 20 are listed and this last entry gives the number 5.
    if (refused.size() > Listed)
        text << CatalogueText(QStringLiteral("CatalogueMessages.MoreLines"), texts.lang) +
                QString::number(refused.size() - Listed);
    return text.join(QLatin1Char('\n'));
}

namespace {

// What an import brought in: it ended without a word, and a user could not tell a file of no
// rows from a catalogue imported.
template <typename Rows>
QString ImportedText(const QString &path, const Rows &rows, const UiTexts &texts)
{
    // The counts are those of the rows read from the file, not of rows changed in the database.
    // The template serves both layouts because each catalogue type has these four containers.
    return CatalogueText(QStringLiteral("CatalogueMessages.Imported"), texts.lang)
        .arg(QDir::toNativeSeparators(path))
        .arg(rows.textures.size())
        .arg(rows.colours.size())
        .arg(rows.patterns.size())
        .arg(rows.textureColours.size());
}

} // namespace

bool ImportCatalogue(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                     const QString &appDir, TFormInfo &progress)
{
    const QString path = AskOpen(dialogs, texts, appDir);
    if (path.isEmpty())
        return false;
    std::vector<LineError> refused;
    bool imported = false;
    // Declared outside the block because the result messages need it after the progress window has
    // been put back at the block's end.
    KeyedRead read;
    {
        // Read before the progress window starts, so a refusal message does not appear together
        // with it.
        const std::optional<QByteArray> bytes = ReadCatalogueBytes(path, texts, dialogs);
        if (!bytes)
            return false;
        ImportWindow window(texts, progress);
        const std::optional<QStringList> lines = LinesUnderWindow(*bytes, window);
        if (!lines)
            return false;
        // Parsing fills the second half of the read share, 10 to 20 percent. A stop here comes
        // before ImportKeyed, so no row has been written.
        read = ReadKeyed(*lines, window.Stage(ReadShare / 2, ReadShare));
        if (read.stopped)
            return false;
        refused = read.refused;
        // the lines read are applied together, the refused ones named once it is done
        imported = ImportKeyed(db, read.catalogue, window.Stage(ReadShare, 100));
    }
    // When ImportKeyed returns false neither message is shown, so the refused lines go unnamed
    // too.
    if (imported) {
        dialogs.Message(ImportedText(path, read.catalogue, texts));
        if (!refused.empty())
            dialogs.Message(RefusedLinesText(refused, texts));
    }
    return imported;
}

bool ImportNamedCatalogue(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                          const QString &appDir, TFormInfo &progress)
{
    const QString path = AskOpen(dialogs, texts, appDir);
    if (path.isEmpty())
        return false;
    const std::optional<QByteArray> bytes = ReadCatalogueBytes(path, texts, dialogs);
    if (!bytes)
        return false;
    const ReadResult<NamedCatalogue> read =
        ReadNamed(SplitLines(platform::DecodeEightBitText(*bytes)));
    // The error is checked before ImportNamed is called, so a refused file changes nothing in the
    // database.
    if (read.error) {
        dialogs.Message(LineErrorText(*read.error, texts));
        return false;
    }
    const bool imported = ImportWithProgress(texts, progress, [&](const ImportProgress &step) {
        return ImportNamed(db, read.catalogue, step);
    });
    if (imported)
        dialogs.Message(ImportedText(path, read.catalogue, texts));
    return imported;
}

bool ExportCatalogue(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                     const QString &orderFilesDir, const QDateTime &now)
{
    const QString path = AskSave(dialogs, texts, orderFilesDir, now);
    if (path.isEmpty())
        return false;
    const Catalogue catalogue = ReadCatalogue(db);
    // Checked before WriteFile opens anything, so a refused export leaves an existing file of that
    // name as it was.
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
    // Read only once a path is chosen, so a cancelled dialog costs no queries.
    const NamedCatalogue catalogue = ReadNamedCatalogue(db);
    if (const std::optional<QString> name = NameWithSeparator(catalogue)) {
        RefuseName(dialogs, texts, *name);
        return false;
    }
    return WriteFile(dialogs, texts, path, WriteNamed(catalogue));
}

} // namespace catalogue
