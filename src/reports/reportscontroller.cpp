/*
 * Carries out the report commands: an order's calculation, the totals by texture or colour, the
 * contract window and the analytic report. The workbook commands share one path: open a template
 * from the shared folder, fill it in memory, and only then save it under the user's folders and
 * hand it to the viewer. Workbook failures are told in a dialog where they occur, while database
 * errors are thrown on to the caller. The two kept dialogs are made on first use and get new texts
 * when the language changes.
 */
#include "reports/reportscontroller.h"

#include "orders/ordertitle.h"
#include "platform/desktopopen.h"
#include "platform/errors.h"
#include "platform/sqlitedb.h"
#include "platform/tforminfo.h"
#include "reports/analytics.h"
#include "reports/calculation.h"
#include "reports/reporttexts.h"
#include "reports/tcontrzakform.h"
#include "reports/totals.h"
#include "reports/totchform.h"
#include "reports/tzagrcalc.h"
#include "reports/workbook.h"
#include "reports/workbooksave.h"
#include "reports/workfiles.h"
#include "session/ordersession.h"
#include "session/programfolders.h"
#include "texts/texttable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Indexes into the vectors that ReportTexts and LanguageTexts return. The same slot is read in
// every language, and operator[] checks no bounds, so each vector has to reach the highest slot
// used here.
constexpr int CalculationFolderSlot = 253;
constexpr int FolderFailedSlot = 254;
constexpr int TemplatePrefixSlot = 255;
constexpr int AlreadyMadeSlot = 256, AlreadyMadeEndSlot = 257, ReloadSlot = 258;
constexpr int FileFailedSlot = 259;
constexpr int ChooseTemplateSlot = 260;
constexpr int OrderSlot = 261, DateSlot = 262, MaterialSlot = 263;

// The totals' own working file, then the numbered ones while it is held open.
QStringList TotalsNames()
{
    return QStringList{QStringLiteral("temp.xlsx")} + reports::NumberedWorkbookNames();
}

} // namespace

// The viewer is a callable that tells whether the file could be shown; SaveAndShow and the
// working-file saver are both given their opening step through it.
ReportsController::ReportsController(session::OrderSession &session, QWidget &window,
                                     SettlementPage &settlement)
    : m_session(session), m_window(window), m_settlement(settlement),
      m_viewer([](const QString &path) { return platform::OpenWithDesktop(path); })
{
    ConnectSettlement();
}

ReportsController::~ReportsController() = default;


// Looks a named text up in the embedded table, beside the numbered slots above. LangIndex is read
// at each call, so a message follows a language switch without anything being refreshed.
QString ReportsController::Text(const char *key) const
{
    return texts::RowText(texts::EmbeddedTable(QStringLiteral("reports")),
                          QLatin1String(key), m_session.LangIndex);
}

QString ReportsController::CalculationFolder() const
{
    // the user's own files: the program's folder may belong to the system
    QString name =
        reports::LocalPath(reports::ReportTexts(m_session.MsgText)[CalculationFolderSlot]);
    // An empty name would put the workbooks straight into the documents folder. The result ends in
    // "/", as callers append the file name directly.
    if (name.isEmpty())
        name = QStringLiteral("calculation");
    return session::DocumentsFolder() + name + QLatin1Char('/');
}

// The path of the first name in TotalsNames, within the folder KeyTotals saves to.
QString ReportsController::TotalsFile() const
{
    return session::UserDataFolder() + QStringLiteral("temp.xlsx");
}

// True only when the book is both written and shown. If the save throws, the viewer is not called
// and the caller's ready-made text is told; if the viewer fails, the file stays on disk and the
// message gives its path.
bool ReportsController::SaveAndShow(const reports::Workbook &book, const QString &path,
                                    const QString &unsaved)
{
    try {
        book.Save(path);
    } catch (const reports::WorkbookError &error) {
        qWarning() << error.what();
        m_session.Dialogs().Message(unsaved);
        return false;
    }
    if (!m_viewer(path)) {
        m_session.Dialogs().Message(Text("Reports.WorkbookUnshown") + QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

// Makes or reloads the calculation workbook of the current order. The steps are: find an existing
// workbook, make sure of its folder, ask which source to use, open that source, fill it, then save
// to workbookPath. Until the final save no workbook is written, so leaving the dialog changes
// none, though the folder may already have been made.
void ReportsController::ButtonCalcClick()
{
    // Everything below reads fields of the current row.
    if (!m_session.HasOrderRow())
        return;
    const std::vector<QString> msg = reports::ReportTexts(m_session.MsgText);
    const QString folder = CalculationFolder();
    platform::DataSet &order = *m_session.TableZakaz;
    const QString title = orders::OrderTitle(
        order.AsString(QStringLiteral("nik")), order.AsInteger(QStringLiteral("numzak")),
        order.AsString(QStringLiteral("dvers")));
    // every language's texts, read once: their folders, templates and order lines
    std::vector<std::vector<QString>> languages;
    // The position in this vector is the language number; ownTemplates and orderWords below are
    // built in the same order, so that one index serves all three.
    for (int lang = 0; lang < texts::LanguageCount; ++lang)
        languages.push_back(reports::LanguageTexts(lang));
    const QString workbookName = reports::CalculationFileName(title) + QStringLiteral(".xlsx");
    QString workbookPath = folder + workbookName;
    // a workbook made under another interface language lies in that language's folder
    for (const std::vector<QString> &language : languages) {
        // The interface language's folder is tested first, then the others by language number, and
        // the first hit ends the search. With no hit the path stays in the interface language's
        // folder, where a new workbook is to go.
        if (QFileInfo::exists(workbookPath))
            break;
        const QString name = reports::LocalPath(language[CalculationFolderSlot]);
        const QString elsewhere =
            session::DocumentsFolder() + name + QLatin1Char('/') + workbookName;
        // With an empty name the test would look into the documents folder itself.
        if (!name.isEmpty() && QFileInfo::exists(elsewhere))
            workbookPath = elsewhere;
    }
    // only the folder the workbook goes to: before, a workbook found in another language's
    // folder left an empty folder of the interface language beside it
    const QString workbookFolder = QFileInfo(workbookPath).absolutePath();
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(workbookFolder)) {
        m_session.Dialogs().Message(msg[FolderFailedSlot]
                                    + QDir::toNativeSeparators(workbookFolder + QLatin1Char('/')));
        return;
    }
    // Names are joined to this setting without a separator, so it has to end in one.
    const QString templates = m_session.Settings().SharedFilesDir;
    // The fallback when the dialog offers no template: the slot that names the calculation folder
    // also names the template file.
    QString templatePath =
        templates + reports::LocalPath(msg[CalculationFolderSlot]) + QStringLiteral(".xlsx");

    // each language's own template by its name, that of the interface's offered first
    QStringList ownTemplates, orderWords;
    for (const std::vector<QString> &language : languages) {
        // fileName drops leading folders, so the names compare with the bare ones OfferedTemplates
        // lists.
        ownTemplates << QFileInfo(reports::LocalPath(language[CalculationFolderSlot])).fileName() +
                            QStringLiteral(".xlsx");
        orderWords << language[OrderSlot];
    }
    // An index outside the languages would read past ownTemplates here and past languages further
    // down.
    const int interfaceLang = std::clamp(m_session.LangIndex, 0, texts::LanguageCount - 1);

    TZagrCalc dialog(&m_window);
    m_session.ApplyDialogTexts(&dialog, QStringLiteral("reports"));
    const QStringList offered = reports::OfferedTemplates(templates, msg[TemplatePrefixSlot],
                                                          ownTemplates[interfaceLang]);
    dialog.ComboBox->addItems(offered);
    if (!offered.isEmpty())
        dialog.ComboBox->setCurrentIndex(0);
    // Tells where the cells are filled from; the place they are saved to is the same either way.
    bool fromTemplate = true;
    if (QFileInfo::exists(workbookPath)) {
        dialog.Label1->setText(msg[AlreadyMadeSlot] + title + msg[AlreadyMadeEndSlot]);
        dialog.Button1->setText(msg[ReloadSlot]);
        dialog.Button2->setVisible(true);
        // With a workbook already made, ResultLoad reloads it and ResultNew starts again from a
        // template; any other result leaves without a change.
        const int result = dialog.exec();
        if (result == TZagrCalc::ResultLoad)
            fromTemplate = false;
        else if (result != TZagrCalc::ResultNew)
            return;
    } else {
        dialog.Label1->setText(msg[ChooseTemplateSlot]);
        dialog.Button1->setText(QStringLiteral("OK"));
        dialog.Button2->setVisible(false);
        // Here ResultLoad confirms the template instead, so fromTemplate stays true.
        if (dialog.exec() != TZagrCalc::ResultLoad)
            return;
    }
    if (fromTemplate && !offered.isEmpty() && dialog.ComboBox->currentIndex() >= 0)
        templatePath = templates + dialog.ComboBox->currentText();
    // A template is only read: the save goes to workbookPath, which means that ResultNew writes
    // over the workbook made before.
    const QString source = fromTemplate ? templatePath : workbookPath;

    // filled whole in memory and saved at once: a failure hands nothing half-filled over
    std::optional<reports::Workbook> book;
    try {
        book = reports::Workbook::Open(source);
    } catch (const reports::WorkbookError &error) {
        qWarning() << error.what();
        m_session.Dialogs().Message(Text("Reports.TemplateUnreadable") + QDir::toNativeSeparators(source));
        return;
    }
    try {
        // the lines written beside the template's headings are in the template's language; a
        // workbook reloaded keeps the language its order line was written in
        const int cellLang =
            fromTemplate ? reports::TemplateLanguage(QFileInfo(source).fileName(), ownTemplates,
                                                     interfaceLang)
                         : reports::LineLanguage(book->Text(3, 1), orderWords, interfaceLang);
        // LineLanguage has to read cell (3, 1) before FillCalculation writes the new order line
        // there. Both lookups return a found index or the clamped interfaceLang, so cellLang is
        // within languages.
        const std::vector<QString> &cellTexts = languages[static_cast<std::size_t>(cellLang)];
        reports::CalculationValues values;
        values.orderLine = cellTexts[OrderSlot] + title;
        // Read as a variant to tell a missing date from day 0. Day number 40887 gives
        // "10.12.2011"; a null leaves the label alone on the line.
        const QVariant date = order.Field(QStringLiteral("zakdate"));
        values.dateLine = cellTexts[DateSlot] +
            (date.isNull() ? QString()
                           : platform::DateTimeFromDayNumber(date.toDouble()).date().toString(QStringLiteral("dd.MM.yyyy")));
        // The links are optional callbacks: an unset one gives an empty text here, no withheld
        // area and zero level transitions below.
        values.materialLine = cellTexts[MaterialSlot] + (m_links.materialText ? m_links.materialText() : QString());
        // the price only of the order's own texture: a missing one leaves the template's cell
        const QVariant price = platform::QueryValue(
            m_session.ADOConnection,
            QStringLiteral("select price from faktura where id_server = ? order by status limit 1"),
            {order.Field(QStringLiteral("id_faktura"))});
        // A blank price would convert to 0 and be written as a real one; left unset, the cell is
        // not touched.
        if (!price.isNull() && !price.toString().trimmed().isEmpty())
            values.price = price.toDouble();
        values.areaToPay = order.AsFloat(QStringLiteral("sopl"));
        if (m_links.areaWithheld)
            values.areaWithheld = m_links.areaWithheld();
        values.perimeter = order.AsFloat(QStringLiteral("pform"));
        values.corners = order.AsFloat(QStringLiteral("dang"));
        values.arcs = order.AsFloat(QStringLiteral("dscut"));
        values.cutOuts = order.AsFloat(QStringLiteral("dcut"));
        // The link counts in hundredths of a metre: 250 becomes 2.5 m.
        values.levelTransitions = (m_links.levelTransitions ? m_links.levelTransitions() : 0) * 0.01;
        reports::FillCalculation(*book, values);
    } catch (const std::exception &error) {
        qWarning() << error.what();
        // The bare throw passes on the same exception object, its type kept, for the caller to
        // handle.
        if (dynamic_cast<const platform::DatabaseError *>(&error))
            throw; // the database's fault, told with what to do about it
        m_session.Dialogs().Message(Text("Reports.WorkbookUnfilled") + QDir::toNativeSeparators(source));
        return;
    }
    // The result is not needed: SaveAndShow has already told the user of a failure.
    SaveAndShow(*book, workbookPath,
        msg[FileFailedSlot] + QLatin1Char(' ') + QDir::toNativeSeparators(workbookPath));
}

// Totals by texture.
void ReportsController::N7Click()
{
    KeyTotals(true);
}

// Totals by colour.
void ReportsController::N8Click()
{
    KeyTotals(false);
}

// Opens the template before reading the totals, so an unreadable one costs no query. The flag
// picks both the template and the key the orders are summed by; the rest is common to the two
// commands.
void ReportsController::KeyTotals(bool textures)
{
    const QString templatePath = m_session.Settings().SharedFilesDir +
                                 (textures ? QString::fromUtf8("Шаблоны/фактуры.xlsx")
                                           : QString::fromUtf8("Шаблоны/цвета.xlsx"));
    std::optional<reports::Workbook> book;
    try {
        book = reports::Workbook::Open(templatePath);
    } catch (const reports::WorkbookError &error) {
        qWarning() << error.what();
        m_session.Dialogs().Message(Text("Reports.TemplateUnreadable") + QDir::toNativeSeparators(templatePath));
        return;
    }
    TFormInfo *progress = m_session.FormInfo;
    try {
        std::vector<reports::KeyTotal> totals = reports::ReadKeyTotals(
            m_session.ADOConnection, textures ? reports::TotalsKey::Texture : reports::TotalsKey::Colour);
        // The progress window is optional, and with no totals it is not started. Finish is called
        // below all the same, so it has to accept a window that was not started.
        if (progress && !totals.empty()) {
            progress->Start(Text("Reports.TotalsCaption"));
            progress->Step(50);
        }
        reports::FillKeyTotals(*book, totals);
    } catch (const std::exception &error) {
        // Closed before the message or the rethrow, so that no progress window stays behind an
        // error.
        if (progress)
            progress->Finish();
        qWarning() << error.what();
        if (dynamic_cast<const platform::DatabaseError *>(&error))
            throw; // the database's fault, told with what to do about it
        m_session.Dialogs().Message(Text("Reports.WorkbookUnfilled") + QDir::toNativeSeparators(templatePath));
        return;
    }
    if (progress)
        progress->Finish();
    // The saver is handed the path to write; the names to choose from are those of TotalsNames, in
    // that order.
    reports::SaveWorkingWorkbook(m_session, m_viewer, session::UserDataFolder(), TotalsNames(),
        [&book](const QString &path) { return book->Save(path); });
}

// This window is built anew for each call and gets its texts here, which is why LanguageChanged
// does not deal with it. exec keeps it alive until it is closed.
void ReportsController::N20Click()
{
    TContrZakForm window(m_session, m_viewer, &m_window);
    m_session.ApplyDialogTexts(&window, QStringLiteral("reports"));
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
}

// Made at the first call and kept, so what N3Click does not reset, such as the state boxes, is
// still set at the next opening.
TOtchForm &ReportsController::OtchForm()
{
    if (!m_otchForm) {
        m_otchForm = std::make_unique<TOtchForm>(&m_window);
        m_session.ApplyDialogTexts(m_otchForm.get(), QStringLiteral("reports"));
    }
    return *m_otchForm;
}

// Only the forms already made need new texts; one not made yet receives them in the current
// language when its accessor first builds it.
void ReportsController::LanguageChanged()
{
    if (m_otchForm)
        m_session.ReapplyDialogTexts(m_otchForm.get(), QStringLiteral("reports"));
    if (m_formQStatusAll)
        m_session.ReapplyDialogTexts(m_formQStatusAll.get(), QStringLiteral("reports"));
}

// Kept between openings in the same way as OtchForm.
TFormQStatusAll &ReportsController::FormQStatusAll()
{
    if (!m_formQStatusAll) {
        m_formQStatusAll = std::make_unique<TFormQStatusAll>(&m_window);
        m_session.ApplyDialogTexts(m_formQStatusAll.get(), QStringLiteral("reports"));
    }
    return *m_formQStatusAll;
}

QString ReportsController::ReportFile() const
{
    return session::UserDataFolder() + QStringLiteral("temp1.xlsx");
}

// Asks for the states, period and company, fills the analytic template under a progress window and
// saves the result as a working file. A refused dialog or a cancelled filling ends without a file.
void ReportsController::N3Click()
{
    constexpr int AllCompaniesSlot = 92, LoadDataSlot = 93, TemplateSlot = 96, AboutOrdersSlot = 105;
    const std::vector<QString> msg = reports::ReportTexts(m_session.MsgText);
    TOtchForm &dialog = OtchForm();
    // The period is proposed afresh each time: on the 15th it runs from the 8th to the 15th, eight
    // days as both ends count, and applies only once its box is ticked.
    dialog.DateEnd->setDate(QDate::currentDate());
    dialog.DateBeg->setDate(QDate::currentDate().addDays(-7));
    dialog.CheckBoxDateSol->setChecked(false);
    // The dialog is kept between calls, so without clearing, the companies would be listed again
    // at each opening.
    dialog.ComboBox->clear();
    dialog.ComboBox->addItem(msg[AllCompaniesSlot]);
    dialog.ComboBox->addItems(reports::ReportCompanies(m_session.ADOConnection));
    dialog.ComboBox->setCurrentIndex(0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    reports::ReportOptions options;
    options.newOrders = dialog.Check1->isChecked();
    options.inProduction = dialog.Check2->isChecked();
    options.produced = dialog.Check3->isChecked();
    options.period = dialog.CheckBoxDateSol->isChecked();
    options.begin = dialog.DateBeg->date();
    options.end = dialog.DateEnd->date();
    // Entry 0 is the text for all companies; company then stays unset, which the report takes as
    // no restriction.
    if (dialog.ComboBox->currentIndex() > 0)
        options.company = dialog.ComboBox->currentText();

    QString name = reports::LocalPath(msg[TemplateSlot]);
    // The message text may name the template in the older format: "report.xls" becomes
    // "report.xlsx", while a name already ending in ".xlsx" does not match and stays.
    if (name.endsWith(QLatin1String(".xls")))
        name += QLatin1Char('x');
    const QString templatePath = m_session.Settings().SharedFilesDir + name;
    std::optional<reports::Workbook> book;
    try {
        book = reports::Workbook::Open(templatePath);
    } catch (const reports::WorkbookError &error) {
        qWarning() << error.what();
        m_session.Dialogs().Message(Text("Reports.TemplateUnreadable") + QDir::toNativeSeparators(templatePath));
        return;
    }
    // the progress window from the first read to the last byte written; its Cancel leaves no file
    TFormInfo *progress = m_session.FormInfo;
    if (progress)
        progress->Start(msg[LoadDataSlot], msg[LoadDataSlot], true);
    // Starts as the text given to Start, so the window's title and label change at the first new
    // label and are not set again at each step.
    QString shownLabel = msg[LoadDataSlot];
    bool filled = false;
    try {
        filled = reports::FillAnalyticReport(m_session.ADOConnection, options, msg,
            QDate::currentDate(), *book,
            [progress, &shownLabel, &msg](const QString &label, int percent) {
                // Without a progress window there is nothing to cancel, so the filling goes on.
                if (!progress)
                    return true;
                if (label != shownLabel) {
                    progress->setWindowTitle(msg[AboutOrdersSlot]);
                    progress->Label->setText(label);
                    shownLabel = label;
                }
                progress->Step(percent);
                // A requested cancel returns false, which makes FillAnalyticReport return false
                // and leaves the save below undone.
                return !progress->CancelRequested();
            });
        if (filled)
            reports::SaveWorkingWorkbook(m_session, m_viewer, session::UserDataFolder(),
                reports::NumberedWorkbookNames(), [this, &book](const QString &path) {
                    // The progress window has to stay open during this write and is closed right
                    // after it, whether or not the write succeeded.
                    const bool saved = reports::SaveUnderProgress(m_session, *book, path);
                    if (m_session.FormInfo)
                        m_session.FormInfo->Finish(); // before the spreadsheet shows
                    return saved;
                });
    } catch (const std::exception &error) {
        if (progress)
            progress->Finish();
        qWarning() << error.what();
        if (dynamic_cast<const platform::DatabaseError *>(&error))
            throw; // the database's fault, told with what to do about it
        m_session.Dialogs().Message(Text("Reports.WorkbookUnfilled") + QDir::toNativeSeparators(templatePath));
        return;
    }
    // Closes the window after a cancelled filling; after a save the saver may have closed it
    // already, so a second Finish has to be harmless.
    if (progress)
        progress->Finish();
}
