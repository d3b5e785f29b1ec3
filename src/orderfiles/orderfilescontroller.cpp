/*
 * Writes the current order to a file and imports an order from one, with the dialogs and messages
 * both need. Writing checks the stored order first and asks for a path only when an import would
 * accept the lines. An import goes from the path through a size-limited read to either the drawing
 * import or InsertImportedOrder, which hands the lines to the common insert and lets
 * DialogQuestions put its questions to the user. RefuseFile and InsertImportedOrder both end in
 * FinishImport, which resets the session's info form.
 */
#include "orderfiles/orderfilescontroller.h"

#include "orderfiles/orderfile.h"
#include "orderfiles/orderfilewriter.h"
#include "orderfiles/orderimport.h"
#include "orderfiles/pickdialogs.h"
#include "orderfiles/tzagrzakaz.h"
#include "outline/script.h"
#include "outline/storedscript.h"
#include "platform/errors.h"
#include "platform/filenames.h"
#include "platform/sqlitedb.h"
#include "platform/tforminfo.h"
#include "session/ordersession.h"
#include "texts/texttable.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>

#include <exception>

namespace {

const QString TextTable = QStringLiteral("orderfiles");
// Slots are positions in the session's MsgText; the messages of TextTable are looked up by key
// through Text instead.
constexpr int LineSlot = 384; // "Line %1: %2"
constexpr std::size_t FileRefusedSlot = 352; // "The order was not written to the file: %1"

// The questions of an import asked in the import's dialogs, made for each question and freed
// after it.
class DialogQuestions : public orderfiles::ImportQuestions {
public:
    // The session and the window are kept by reference and must outlive this object; the version
    // callback is its own copy.
    DialogQuestions(session::OrderSession &session, QWidget &window,
                    std::function<std::optional<QString>(const QString &)> askVersion)
        : m_session(session), m_window(window), m_askVersion(std::move(askVersion))
    {
    }

    void Notice(int slot) override
    {
        m_session.Dialogs().Message(m_session.MsgText[static_cast<std::size_t>(slot)]);
    }
    std::optional<int> PickTexture(const QString &prompt, const QStringList &names) override
    {
        TFormZagrFakt dialog(&m_window);
        return Ask(dialog, prompt, names);
    }
    std::optional<int> PickColour(const QString &prompt, const QStringList &names) override
    {
        TFormZagrColor dialog(&m_window);
        return Ask(dialog, prompt, names);
    }
    orderfiles::ClashAnswer AskClash() override
    {
        TZagrZakaz dialog(&m_window);
        m_session.ApplyDialogTexts(&dialog, TextTable);
        // A wait cursor set for the import would otherwise stay over the modal dialog. The call
        // does nothing when no override cursor is set.
        QApplication::restoreOverrideCursor();
        switch (dialog.exec()) {
        case TZagrZakaz::ResultNewNumber:
            return orderfiles::ClashAnswer::NewNumber;
        case TZagrZakaz::ResultNewVersion:
            return orderfiles::ClashAnswer::NewVersion;
        case TZagrZakaz::ResultContinue:
            return orderfiles::ClashAnswer::Continue;
        default: // "Отмена" and the close box
            return orderfiles::ClashAnswer::Cancel;
        }
    }
    std::optional<QString> AskVersion(const QString &shown) override
    {
        // Calling an empty std::function throws, so an unlinked callback counts as no answer.
        if (!m_askVersion)
            return std::nullopt;
        return m_askVersion(shown);
    }

private:
    std::optional<int> Ask(PickDialog &dialog, const QString &prompt, const QStringList &names)
    {
        m_session.ApplyDialogTexts(&dialog, TextTable);
        dialog.Fill(prompt, names);
        QApplication::restoreOverrideCursor();
        // The combo box has index -1 when nothing is selected, so accepting without a choice
        // counts as declining.
        if (dialog.exec() != QDialog::Accepted || dialog.ComboBox->currentIndex() < 0)
            return std::nullopt;
        return dialog.ComboBox->currentIndex();
    }

    session::OrderSession &m_session;
    QWidget &m_window;
    std::function<std::optional<QString>(const QString &)> m_askVersion;
};

} // namespace

OrderFilesController::OrderFilesController(session::OrderSession &session, QWidget &window)
    : m_session(session), m_window(window)
{
}

// The caller owns the result, which must not outlive the session or the window. It takes the
// version callback as it is now: a later call of Link does not reach it.
std::unique_ptr<orderfiles::ImportQuestions> OrderFilesController::Questions()
{
    return std::make_unique<DialogQuestions>(m_session, m_window, m_links.askVersion);
}

// Replaces the whole set of callbacks, not single ones. Any of them may be left empty, as each is
// tested before it is called.
void OrderFilesController::Link(Links links)
{
    m_links = std::move(links);
}

// Any other end shows nothing, so callers may pass an end without sorting it first.
void OrderFilesController::ShowNothingToPick(orderfiles::ImportEnd end)
{
    if (end == orderfiles::ImportEnd::NoTextures)
        m_session.Dialogs().Message(Text(QStringLiteral("Messages.NoTexturesToPick")));
    else if (end == orderfiles::ImportEnd::NoColours)
        m_session.Dialogs().Message(Text(QStringLiteral("Messages.NoColoursToPick")));
}

QString OrderFilesController::Text(const QString &key) const
{
    return texts::RowText(texts::EmbeddedTable(TextTable), key, m_session.LangIndex);
}

// The steps go from refusal to writing: script size, the order's values, the path, then the file.
// Nothing on disk is touched until the lines have passed and a path is chosen.
void OrderFilesController::ToolButton26Click()
{
    if (!m_session.HasOrderRow())
        return;
    const int idZakaz = m_session.TableZakaz->AsInteger(QStringLiteral("id_zakaz"));
    // refused before it is read, as the order's opening leaves it: 40 MB were read, copied and
    // read again as the file's line for 3 s before
    if (const std::optional<outline::ScriptExcess> excess = outline::StoredScriptBeyondBounds(
            m_session.ADOConnection, QStringLiteral("zakaz"), idZakaz)) {
        // RefusalText needs a RefusedLine, so one is built by hand for the script's line. For this
        // fault it reads only the line and the excess; the empty text and the zeros just fill the
        // fields between.
        m_session.Dialogs().Message(m_session.MsgText[FileRefusedSlot].arg(RefusalText(
            {orderfiles::ScriptLine, orderfiles::RefusedLine::Fault::ScriptTooLarge, {}, 0, 0, 0,
             *excess})));
        return;
    }
    const std::optional<orderfiles::OrderFileSource> source =
        orderfiles::ReadOrderFileSource(m_session.ADOConnection, idZakaz);
    if (!source)
        return;
    const QStringList lines = orderfiles::OrderFileLines(*source);
    // a file that its opening would refuse is not written: the user hears which value
    const session::OrdersState &orders = m_session.Orders();
    // The manager and group are the same pair InsertImportedOrder passes to the insert, so both
    // sides judge the lines for the same user.
    if (const std::optional<orderfiles::RefusedLine> refused = orderfiles::RefusedOrderFileLines(
            lines, {orders.CurrentManagerId, orders.CurrentGroupId})) {
        // For a script fault the stored script is decoded and searched again, because the value
        // found there gives a more exact message than the line number. If the search finds none,
        // the general refusal text is used.
        const std::optional<outline::RefusedValue> value =
            refused->fault == orderfiles::RefusedLine::Fault::ScriptValue
                ? outline::FirstRefusedValue(outline::DecodeFormText(
                      source->order.value(QStringLiteral("bform")).toString().toStdString()))
                : std::nullopt;
        m_session.Dialogs().Message(m_session.MsgText[FileRefusedSlot].arg(
            value ? outline::RefusedValueText(*value, m_session.MsgText) : RefusalText(*refused)));
        return;
    }
    const QString proposed = QDir(m_session.Settings().OrderFilesDir)
                                 .filePath(orderfiles::ProposedFileName(*source));
    QString path = m_session.Dialogs().SaveFileName(
        {}, proposed, texts::FileDialogFilter(Text(QStringLiteral("OrderFiles.SaveDialog.Filter"))));
    if (path.isEmpty())
        return;
    // Only a name without any extension gets one: "order" becomes "order.nts", while "order.txt"
    // stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".nts");
    QSaveFile file(path); // a failed write leaves the file that was there
    // The order of the tests matters: a failed open or write skips the commit, and without a
    // commit QSaveFile drops its temporary file and leaves the target alone.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(orderfiles::OrderFileBytes(lines)) < 0 ||
        !file.commit())
        m_session.Dialogs().Message(
            Text(QStringLiteral("Messages.OrderFileNotWritten")).arg(QDir::toNativeSeparators(path)));
}

void OrderFilesController::ToolButton27Click()
{
    const QString path = m_session.Dialogs().OpenFileName(
        {}, m_session.Settings().OrderFilesDir,
        texts::FileDialogFilter(Text(QStringLiteral("OrderFiles.OpenDialog.Filter"))));
    // A cancelled dialog has started no import, so there is nothing to finish.
    if (path.isEmpty())
        return;
    ImportOrderFile(path);
}

// The checks come before the costly work: whether the database can still be written, then the
// file's size and kind, then its key. Each refusal tells the user why and finishes the import
// before it returns.
void OrderFilesController::ImportOrderFile(const QString &path)
{
    QApplication::restoreOverrideCursor();
    // damage stopped the writing: the user is told why before any question of the import
    if (platform::WritingStopped(m_session.ADOConnection)) {
        const QString database = m_session.ADOConnection.databaseName();
        m_session.Dialogs().Message(platform::ErrorText(
            m_session.Dialogs().FaultTexts,
            platform::DatabaseDamaged("Importing an order file: writing stopped", database)));
        FinishImport();
        return;
    }
    using Fault = platform::FileBytes::Fault;
    // This one value picks the size limit, the reader and whether the bytes are scrambled, and it
    // goes on to the insert, so it is taken from the path once.
    const QString extension = orderfiles::ExtensionOf(path);
    // a 20 MB line took seconds before it was refused, and /dev/zero filled the memory
    const platform::FileBytes read =
        platform::ReadFileBytes(path, orderfiles::LargestFile(orderfiles::KindOf(extension)));
    if (read.fault != Fault::None) {
        QString why;
        if (read.fault == Fault::TooLarge) {
            // The size is shown with one decimal and the limit in its shortest form: a text file
            // of 20971520 bytes is reported as 20.0 against 1, and an SVG limit shows as 16.
            constexpr double MegaByte = 1 << 20;
            const qint64 limit = orderfiles::LargestFile(orderfiles::KindOf(extension));
            why = Text(QStringLiteral("Messages.FileTooLarge"))
                      .arg(QString::number(static_cast<double>(read.size) / MegaByte, 'f', 1),
                           QString::number(static_cast<double>(limit) / MegaByte));
        } else {
            why = Text(read.fault == Fault::NotAFile ? QStringLiteral("Messages.NotAFile")
                                                     : QStringLiteral("Messages.Unreadable"));
        }
        // The system's own error text goes to the log only; the user gets the translated reason.
        if (!read.error.isEmpty())
            qWarning("Reading the order file %s: %s", qUtf8Printable(path),
                     qUtf8Printable(read.error));
        RefuseFile(why);
        return;
    }
    // Drawings leave here with their raw bytes, as they are not lines of literals and must not be
    // decoded or unscrambled as such.
    if (orderfiles::KindOf(extension) != orderfiles::FileKind::OrderText) {
        ImportDrawing(read.bytes, extension);
        return;
    }
    const std::optional<QStringList> lines =
        orderfiles::ReadOrderTextLines(read.bytes, extension);
    // None means a scrambled file without a usable key. An empty file is not caught here: it gives
    // an empty list and goes on to the insert.
    if (!lines) {
        RefuseFile(Text(QStringLiteral("Messages.NotAnOrderFile")));
        return;
    }
    InsertImportedOrder(*lines, extension);
}

// For refusals made before any line reaches the insert. It finishes the import itself, so callers
// just return afterwards.
void OrderFilesController::RefuseFile(const QString &why)
{
    m_session.Dialogs().Message(m_session.MsgText[orderfiles::BadDataSlot] + QLatin1Char('\n') +
                                why);
    FinishImport();
}

QString OrderFilesController::RefusalText(const orderfiles::RefusedLine &refused) const
{
    using Fault = orderfiles::RefusedLine::Fault;
    const int line = refused.line + 1; // counted from 1, as a text editor shows them
    // Twelve significant digits keep a limit such as 1000000 readable; the default of six would
    // show it as 1e+06.
    const auto number = [](double value) { return QString::number(value, 'g', 12); };
    switch (refused.fault) {
    case Fault::TooFewLines:
        if (refused.line == 0)
            return Text(QStringLiteral("Messages.EmptyFile"));
        return Text(QStringLiteral("Messages.TooFewLines"))
            .arg(refused.line)
            .arg(orderfiles::MinOrderLines);
    case Fault::NotALiteral:
        // A blank line has its own message, since quoting its content would show the user nothing.
        if (refused.found.trimmed().isEmpty())
            return Text(QStringLiteral("Messages.EmptyLine")).arg(line);
        return Text(QStringLiteral("Messages.NotALiteral")).arg(line).arg(refused.found);
    case Fault::NumberDue:
        return Text(QStringLiteral("Messages.NumberDue")).arg(line).arg(refused.found);
    case Fault::OutOfRange:
        // The text from the file goes in together with the limits in one arg call, so a "%1"
        // inside it is not taken for a placeholder. The other messages add it last for the same
        // effect.
        return Text(QStringLiteral("Messages.ValueOutOfRange"))
            .arg(line)
            .arg(refused.found, number(refused.min), number(refused.max));
    case Fault::TextTooLong:
        return Text(QStringLiteral("Messages.TextTooLong")).arg(line).arg(refused.longest);
    case Fault::ScriptValue:
        return Text(QStringLiteral("Messages.ScriptValue")).arg(line).arg(refused.found);
    case Fault::ScriptTooLarge:
        return m_session.MsgText[LineSlot].arg(line).arg(
            outline::ScriptExcessText(refused.excess, m_session.MsgText));
    case Fault::TooManyCuts:
        return Text(QStringLiteral("Messages.TooManyCuts"))
            .arg(line)
            .arg(refused.found, number(refused.max));
    }
    // The switch has no default, so a compiler can warn when a new fault lacks a case; this return
    // only serves a value outside the enumeration.
    return {};
}

void OrderFilesController::InsertImportedOrder(const QStringList &orderLines,
                                               const QString &extension)
{
    const session::OrdersState &orders = m_session.Orders();
    DialogQuestions questions(m_session, m_window, m_links.askVersion);
    orderfiles::ImportResult result;
    try {
        // Runs the insert and turns its outcome into messages and callbacks. Exceptions stop here
        // and do not reach the caller, and both ways out call FinishImport once.
        result = orderfiles::InsertOrderLines(m_session.ADOConnection, orderLines, extension,
                                              {orders.CurrentManagerId, orders.CurrentGroupId},
                                              questions);
    } catch (const std::exception &error) {
        FinishImport();
        // damage that stopped the writing says itself why: not an import's error
        const QString text = platform::ErrorText(m_session.Dialogs().FaultTexts, error);
        // The error is caught by reference, which keeps its real type for this cast. Damage shows
        // its own text alone; any other error gets the import's heading above it.
        m_session.Dialogs().Message(
            dynamic_cast<const platform::DatabaseDamaged *>(&error)
                ? text
                : m_session.MsgText[orderfiles::ImportsErrorSlot] + QLatin1Char('\n') + text);
        return;
    }
    switch (result.end) {
    case orderfiles::ImportEnd::Inserted:
        // The loaded mark is set before the orders are moved to the new row, and both callbacks
        // are optional. Without relocateOrders the order is still inserted, but the list does not
        // move to it.
        if (result.loadedFromFile && m_links.setLoadedFromFile)
            m_links.setLoadedFromFile();
        if (m_links.relocateOrders)
            m_links.relocateOrders(result.idZakaz);
        break;
    case orderfiles::ImportEnd::BadData:
        ShowBadData(result.refused, extension);
        break;
    case orderfiles::ImportEnd::NoTextures:
    case orderfiles::ImportEnd::NoColours:
        ShowNothingToPick(result.end);
        break;
    // The user ended the import, so no message follows.
    case orderfiles::ImportEnd::Declined:
        break;
    }
    FinishImport();
}

void OrderFilesController::ShowBadData(const std::optional<orderfiles::RefusedLine> &refused,
                                       const QString &extension)
{
    // The general message stands alone when no line was refused, or when a drawing was refused for
    // a fault other than its script's value or size. Line numbers are shown only for order texts,
    // where they match the user's own file.
    QString message = m_session.MsgText[orderfiles::BadDataSlot];
    // a drawing's lines are our own: only the step its numbers made is worth naming
    if (refused && orderfiles::KindOf(extension) == orderfiles::FileKind::OrderText)
        message += QLatin1Char('\n') + RefusalText(*refused);
    else if (refused && refused->fault == orderfiles::RefusedLine::Fault::ScriptValue)
        message +=
            QLatin1Char('\n') + Text(QStringLiteral("Messages.DrawingValue")).arg(refused->found);
    else if (refused && refused->fault == orderfiles::RefusedLine::Fault::ScriptTooLarge)
        message += QLatin1Char('\n') + outline::ScriptExcessText(refused->excess, m_session.MsgText);
    m_session.Dialogs().Message(message);
}

void OrderFilesController::FinishImport()
{
    // There may be no info form, and then there is nothing to reset. Otherwise it is finished
    // first and then gets its usual title back, whatever the import had put there.
    if (!m_session.FormInfo)
        return;
    m_session.FormInfo->Finish();
    m_session.FormInfo->setWindowTitle(m_session.MsgText[orderfiles::ConstructionSlot]);
}
