/*
 * Starts the main form on an order put into a new database and checks what the print sheets show,
 * what reaches the PDF files and what drawing leaves unchanged. An order travels as a measurement
 * script in the zakaz row, through the started form to the sheets, then into a PDF whose text
 * pdftotext reads back for comparison. The steps depend on each other: fill the database, Start,
 * ButtonPClick, choose a page, print. The cutting and drawing page fixtures inherit the printing
 * helper and insert order rows of their own. File dialogs take their answers from the shared
 * dialogs object, and prints become files just where no printer is installed.
 */
#include "windowfixture.h"

#include "cutting/cutcontroller.h"
#include "cutting/cutstate.h"
#include "orderfiles/orderfilescontroller.h"
#include "plan/plancontroller.h"
#include "pictures/picturefile.h"
#include "platform/timage.h"
#include "sheets/printpage.h"
#include "sheets/sheetprinter.h"
#include "sheets/sheetscontroller.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using sheets::Sheet;

// An L-shaped room, 600 by 400 with a 300 by 200 corner left out, measured on three diagonals,
// with a round cut-out, a picture and seams across a 250 cm roll.
const QString LRoom = QStringLiteral(
    "Last=6;0_1=400;1_2=300;2_3=200;3_4=300;4_5=200;0_5=600;0_2=500;0_3=360.5551;0_4=632.4555;"
    "Form1(6,2,0,0,150,100,0,40,2,16);Form2(16,0,0,0,60,40,0,120,1.5,1);");
// Written to the steps column of each order inserted here, so the tests start from an order at the
// same stage.
constexpr int SeamsAccepted = 63;

// Three bands: blue in rows 0 to 29, yellow in rows 30 to 69, red in rows 70 to 99. The damaged
// picture test searches a preview for this exact blue, so a change of the colour has to be made
// there too.
QImage PictureOfStripes()
{
    QImage picture(150, 100, QImage::Format_RGB32);
    picture.fill(QColor(250, 200, 60));
    QPainter painter(&picture);
    painter.fillRect(0, 0, 150, 30, QColor(40, 120, 200));
    painter.fillRect(0, 70, 150, 30, QColor(200, 50, 50));
    return picture;
}

// The texture and the striped picture every order of these tests uses.
void AddTextureAndPicture(QSqlDatabase db)
{
    // Orders point to this row through id_faktura 1, which matches id_server here. The 250 is the
    // roll width that puts the seams across the room.
    platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr) "
                                "values(1, 'Satin', 250, 0.07)");
    // The row is inserted without a number. The damaged picture test relies on this one coming
    // first, as it expects the picture inserted next to be reported as n. 2.
    platform::ExecStatement(db, "insert into nvqimage(data) values(?)",
                            {pictures::BmpBytes(PictureOfStripes())});
}

class OrderSheetsWindowTest : public WindowFixture {
protected:
    // The order has to be in the database before Start, because the form opens on what it finds
    // there. The tests touch the print pages after ButtonPClick, so a test that calls Start itself
    // presses it too.
    TFormMain &StartOnLRoom()
    {
        MakeDatabase();
        WithDatabase([](QSqlDatabase db) {
            AddTextureAndPicture(db);
            platform::ExecStatement(
                db,
                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, id_faktura, "
                "Company, ulica, tel, prim, deltaform) "
                "values('K1', 7, 45000.5, 1, ?, ?, 1, 'Rossi Srl', 'Via Verdi 3', '02 123456', "
                "'Second floor\nCall before', 0.4)",
                {SeamsAccepted, LRoom});
        });
        TFormMain &main = Start();
        main.ButtonPClick();
        return main;
    }
    // The sheet printed into a PDF file of the program folder.
    QString PrintToPdf(Sheet sheet, const QString &name)
    {
        // The answer is queued before the print click, since the file dialog comes up inside that
        // click and takes its path from dialogs.paths. With a printer installed no dialog would
        // ask for it, so callers check for printers first.
        const QString path = ProgramDir() + name;
        dialogs.paths.push_back(path);
        // The numeric value of a Sheet is also its tab index, here and for the Pictures array, so
        // the enum and the tabs must stay in the same order.
        form->TabPrint->PagePrints->setCurrentIndex(static_cast<int>(sheet));
        form->Sheets().ToolPrintClick();
        return path;
    }
};

// Returns the text of a PDF as pdftotext writes it to standard output, which the final "-" asks
// for; "-layout" keeps words of one row together. If the program cannot be started the result is
// empty, so the tests look for the executable before they call this.
QString PdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path,
                                                QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Where asked, the printed sheets are kept for a look at them.
void Keep(const QString &path)
{
    // SHEETS_KEEP_PDF names a folder that must already exist, as copying does not create it. Unset
    // or empty, nothing is kept.
    const QString folder = qEnvironmentVariable("SHEETS_KEEP_PDF");
    if (folder.isEmpty())
        return;
    const QString copy = QDir(folder).filePath(QFileInfo(path).fileName());
    // QFile::copy refuses to overwrite, so an earlier copy is removed first. A later print of the
    // same name therefore replaces the earlier one: of the three refused values below, the sheets
    // of the last one remain.
    QFile::remove(copy);
    QFile::copy(path, copy);
}

TEST_F(OrderSheetsWindowTest, EachSheetPrintsItsOrderAsTextInAPdf)
{
    // A default printer or an installed one is enough to skip, because the print would then go to
    // it and the PDF checked below would not appear.
    if (!sheets::InstalledPrinters().isEmpty() || !sheets::DefaultPrinter().isEmpty())
        GTEST_SKIP() << "a printer is installed: prints would not go to a file";
    StartOnLRoom();
    ASSERT_TRUE(form->Session().HasOrderRow());
    const QString fax = PrintToPdf(Sheet::Faks, QStringLiteral("fax.pdf"));
    const QString picture = PrintToPdf(Sheet::Ris, QStringLiteral("picture.pdf"));
    ASSERT_TRUE(QFile::exists(fax));
    ASSERT_TRUE(QFile::exists(picture));
    Keep(fax);
    Keep(picture);
    // The screen previews are saved beside the PDFs for comparison by eye. Each page is selected
    // before its picture is saved, so that the picture is drawn for this order.
    if (const QString folder = qEnvironmentVariable("SHEETS_KEEP_PDF"); !folder.isEmpty())
        for (const Sheet sheet : {Sheet::Faks, Sheet::Ris}) {
            form->TabPrint->PagePrints->setCurrentIndex(static_cast<int>(sheet));
            form->TabPrint->Pictures[static_cast<std::size_t>(sheet)]->Picture.save(
                QDir(folder).filePath(QStringLiteral("preview%1.png").arg(int(sheet))));
        }
    // This skip comes after the checks that both PDFs exist, so those still count on a machine
    // without pdftotext.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString faxText = PdfText(fax);
    // The expected words follow from the inserted row. Nik K1 and numzak 7 give "K1-7"; corner 0
    // is A and corner 5 is F, so 0_1=400 prints as "AB=400.0;" and 0_5=600 as "FA=600.0;". The 9
    // in the heading equals the script's six sides plus three diagonals.
    for (const char *expected : {"Quilm Design LTD", "Fax", "Ordine", "K1-7", "Rossi Srl",
                                 "Via Verdi 3", "Second floor", "MISURE[9][F]:", "AB=400.0;",
                                 "FA=600.0;", "AC=500.0;", "PRODUZIONE", "*Angoli"})
        EXPECT_TRUE(faxText.contains(QLatin1String(expected))) << expected << "\n"
                                                               << faxText.toStdString();
    const QString pictureText = PdfText(picture);
    for (const char *expected : {"Figura", "K1-7", "Rossi Srl", "*Perimetro", "Firma del cliente",
                                 "400.0", "600.0"})
        EXPECT_TRUE(pictureText.contains(QLatin1String(expected))) << expected << "\n"
                                                                   << pictureText.toStdString();
}

// A value of the stored script that the order file reader refuses ("nan", "inf" or nothing, as
// older builds stored them or another database holds them) is read as the opened file's would be:
// the stored corners drew the room whole with AB at 400 while the tree showed AB without a length
// and the fax printed "AB=0.0". Now the outline is not built, the user hears which measurement
// holds it, no sheet prints a length for it, and no order file is written that the program would
// refuse to open.
TEST_F(OrderSheetsWindowTest, AStoredValueTheFileReaderRefusesBuildsAndWritesNothing)
{
    // This first run, with the script still sound, leaves the corners in DKoord. Without them the
    // later starts would have nothing stale to draw from, and the test would pass without touching
    // the case it is for.
    StartOnLRoom();
    ASSERT_TRUE(form->Plan().State().FigureReady);
    ASSERT_FALSE(RowValue("DKoord").toString().isEmpty()); // the corners are stored
    Stop();
    // The language override is static and would leak into later tests. The guard resets it even
    // when an ASSERT leaves the test early.
    const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
    struct Case {
        const char *stored;
        // Goes into TestLanguageOverride and has to agree with the two texts: 2 is used with the
        // Italian ones, 0 with the Russian.
        int lang;
        const char *told; // the build's message
        const char *notWritten;
    };
    for (const Case &c :
         {Case{"nan", 2,
               "Il contorno non è stato costruito: la misura AB contiene \"nan\", che non è un "
               "numero; inserirne di nuovo la lunghezza.",
               "L'ordine non è stato scritto nel file: la misura AB contiene \"nan\", che non è "
               "un numero; inserirne di nuovo la lunghezza."},
          Case{"inf", 0,
               "Контур не построен: промер AB хранит «inf» — это не число; введите его длину "
               "заново.",
               "Заказ не записан в файл: промер AB хранит «inf» — это не число; введите его "
               "длину заново."},
          Case{"", 2,
               "Il contorno non è stato costruito: la misura AB contiene \"\", che non è un "
               "numero; inserirne di nuovo la lunghezza.",
               "L'ordine non è stato scritto nel file: la misura AB contiene \"\", che non è un "
               "numero; inserirne di nuovo la lunghezza."}}) {
        SCOPED_TRACE(c.stored);
        WithDatabase([&c](QSqlDatabase db) {
            // Swaps one measurement inside the script and leaves the rest alone:
            // "Last=6;0_1=400;1_2=300" becomes "Last=6;0_1=nan;1_2=300".
            platform::ExecStatement(db, "update zakaz set bform=replace(bform,'0_1=400;',?)",
                                    {QString("0_1=%1;").arg(c.stored)});
            // SQL replace changes nothing, without an error, when the text is not found. This
            // check makes sure that the bad value really is in the row before the form starts on
            // it.
            EXPECT_TRUE(platform::QueryValue(db, "select bform from zakaz")
                            .toString()
                            .startsWith(QString("Last=6;0_1=%1;1_2").arg(c.stored)));
        });
        // Set before Start, because the message about the outline is already shown while the form
        // starts. The list of shown messages is emptied for the same reason, to hold this start's
        // messages alone.
        TFormMain::TestLanguageOverride = c.lang;
        dialogs.shown.clear();
        TFormMain &main = Start();
        EXPECT_FALSE(main.Plan().State().FigureReady);
        // The whole list is compared, so a second message or a repeated one fails the test as well
        // as a wrong text.
        EXPECT_EQ(dialogs.Texts(), QStringList({QString::fromUtf8(c.told)}));
        QStringList tree;
        // The iterator walks nested items too, so the measurements are found at whatever depth the
        // tree holds them.
        for (QTreeWidgetItemIterator it(main.findChild<QTreeWidget *>("TreeView")); *it; ++it)
            tree << (*it)->text(0).trimmed();
        // QStringList::contains compares whole entries, so "AB" matches just an entry without a
        // length; "AB:400.0" would not match. The next check shows that the neighbouring
        // measurement keeps its length.
        EXPECT_TRUE(tree.contains("AB")) << tree.join('|').toStdString(); // no length
        EXPECT_TRUE(tree.contains("BC:300.0")) << tree.join('|').toStdString();

        main.ButtonPClick();
        if (sheets::InstalledPrinters().isEmpty() && sheets::DefaultPrinter().isEmpty() &&
            !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            // No other side or diagonal of the script is 400, so a "400.0" on either sheet could
            // only be AB's old length coming back from the stored corners.
            for (const Sheet sheet : {Sheet::Faks, Sheet::Ris}) {
                const QString pdf = PrintToPdf(sheet, QString("sheet%1.pdf").arg(int(sheet)));
                Keep(pdf);
                const QString text = PdfText(pdf);
                EXPECT_FALSE(text.contains("AB=")) << text.toStdString();
                EXPECT_FALSE(text.contains("400.0")) << text.toStdString();
            }
        }

        dialogs.shown.clear();
        dialogs.folders.clear();
        dialogs.paths.clear();
        const QString path = ProgramDir() + "refused.nts";
        // A usable path is offered although no dialog should ask for it. If the export went ahead,
        // it would write there and the existence check would catch it.
        dialogs.paths.push_back(path);
        main.OrderFiles().ToolButton26Click();
        EXPECT_EQ(dialogs.Texts(), QStringList({QString::fromUtf8(c.notWritten)}));
        EXPECT_TRUE(dialogs.folders.empty()); // no file name was asked for
        EXPECT_FALSE(QFile::exists(path));
        // The answer was not used, and left in the queue it would still be waiting when the next
        // case prints its first sheet.
        dialogs.paths.clear();
        Stop();
        WithDatabase([&c](QSqlDatabase db) {
            // Puts 400 back, because the next case looks for the text '0_1=400;' again. The form
            // is stopped first, as it was before the value was changed.
            platform::ExecStatement(db, "update zakaz set bform=replace(bform,?,'0_1=400;')",
                                    {QString("0_1=%1;").arg(c.stored)});
        });
    }
}

// A picture whose stored row cannot be read (its blob's overflow chain broken) is left out of
// every drawing that shows it and named once, in the interface language; the rest is drawn.
TEST_F(OrderSheetsWindowTest, ADamagedPictureRowIsLeftOutAndNamedOnce)
{
    MakeDatabase();
    qint64 pageSize = 0;
    WithDatabase([&pageSize](QSqlDatabase db) {
        AddTextureAndPicture(db);
        // The added Form3 brings the second picture into the drawing beside the striped one of
        // LRoom, so one order shows both a sound picture and a damaged one.
        platform::ExecStatement(
            db,
            "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, id_faktura) "
            "values('K1', 7, 45000.5, 1, ?, ?, 1)",
            {SeamsAccepted, LRoom + "Form3(16,0,0,2,80,60,0,100,1,2);"});
        // written last: its overflow pages end the file, the two last ones broken below
        platform::ExecStatement(db, "insert into nvqimage(data) values(?)",
                                {pictures::BmpBytes(QImage(120, 80, QImage::Format_RGB32))});
        // Read while the database is still open; the file is patched afterwards in whole pages.
        pageSize = platform::QueryValue(db, "PRAGMA page_size").toLongLong();
    });
    {
        QFile file(DatabasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // An SQLite overflow page begins with the four-byte number of the next page. Filled with
        // 0x5A it reads as 1515870810, far beyond the end of the file. With pages of 4096 bytes
        // the last 8192 bytes are overwritten and the file keeps its size.
        ASSERT_TRUE(file.seek(file.size() - 2 * pageSize)); // a next-page pointer past the end
        file.write(QByteArray(static_cast<int>(2 * pageSize), '\x5a'));
    }
    TFormMain &main = Start();
    // The damage must not stop the program from starting: one unreadable picture costs that
    // picture, not the order.
    ASSERT_FALSE(main.StartupFailed());
    const QString told = QStringLiteral(
        "L'immagine n. 2 non si può leggere dal database: non viene disegnata.");
    EXPECT_EQ(dialogs.Texts(), QStringList({told}));
    main.ButtonPClick();
    // Visits three sheets so that each has a chance to report the picture again. The messages are
    // not cleared in between, which lets the second comparison of dialogs.Texts() prove that it
    // was named once.
    for (const Sheet sheet : {Sheet::Faks, Sheet::Ris, Sheet::RabRis})
        form->TabPrint->PagePrints->setCurrentIndex(static_cast<int>(sheet));
    // Printing draws the sheet once more and could repeat the message too. The file's existence is
    // enough here, so pdftotext is not needed.
    if (sheets::InstalledPrinters().isEmpty() && sheets::DefaultPrinter().isEmpty()) {
        EXPECT_TRUE(QFile::exists(PrintToPdf(Sheet::Ris, QStringLiteral("picture.pdf"))));
    }
    EXPECT_EQ(dialogs.Texts(), QStringList({told}));
    // the sound picture is drawn on the picture sheet: its blue stripe is there
    const QImage &preview = form->TabPrint->Pictures[static_cast<std::size_t>(Sheet::Ris)]->Picture;
    // The colour is compared exactly, so one unblended pixel of the stripe is enough. Both loops
    // test the flag and stop at the first match.
    bool blue = false;
    for (int y = 0; y < preview.height() && !blue; ++y)
        for (int x = 0; x < preview.width() && !blue; ++x)
            blue = preview.pixel(x, y) == QColor(40, 120, 200).rgb();
    EXPECT_TRUE(blue);
}

} // namespace

namespace {

// Adds orders that carry a server number, which the cutting sheet prints together with the order
// date.
class CuttingSheetsWindowTest : public OrderSheetsWindowTest {
protected:
    // The L-shaped room as the order 1234567 of 05.03.2008: three strips and a round cut-out.
    TFormMain &StartOnServerOrder(const QString &idServer)
    {
        MakeDatabase();
        WithDatabase([&idServer](QSqlDatabase db) {
            platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr) "
                                        "values(1, 'Satin', 250, 0.07)");
            // The date 39512.5 counts days from 30 December 1899 and means noon on 5 March 2008.
            // With the server number 1234567 it gives the "1234567050308" expected on the cutting
            // sheet, the date being written as day, month and two-digit year.
            platform::ExecStatement(
                db,
                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, id_faktura, "
                "Company, id_server) values('K1', 7, 39512.5, 1, ?, ?, 1, 'Rossi Srl', ?)",
                {SeamsAccepted, LRoom, idServer});
        });
        TFormMain &main = Start();
        main.ButtonPClick();
        return main;
    }
};

TEST_F(CuttingSheetsWindowTest, TheCuttingAndPanelsSheetsPrintTheirStripsAndTables)
{
    if (!sheets::InstalledPrinters().isEmpty() || !sheets::DefaultPrinter().isEmpty())
        GTEST_SKIP() << "a printer is installed: prints would not go to a file";
    StartOnServerOrder(QStringLiteral("1234567"));
    // Ticked before the first print, as the cutting sheet is expected to carry its "Coordinates:"
    // part.
    form->TabPrint->CheckKoord1->setChecked(true);
    const QString cut = PrintToPdf(Sheet::Cut, QStringLiteral("cut.pdf"));
    const QString panels = PrintToPdf(Sheet::Cut2, QStringLiteral("panels.pdf"));
    ASSERT_TRUE(QFile::exists(cut));
    ASSERT_TRUE(QFile::exists(panels));
    Keep(cut);
    Keep(panels);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString cutText = PdfText(cut);
    // The heading is Cyrillic, so the expected texts are read as UTF-8; the Latin-1 reading used
    // for the fax would garble it.
    for (const char *expected : {"Раскрой", "Rossi Srl", "K1-7", "1234567050308", "Coordinates:",
                                 "W=", "L=", "LL=", "RR="})
        EXPECT_TRUE(cutText.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                   << cutText.toStdString();
    const QString panelText = PdfText(panels);
    // One numbered title for each of the three strips the room is cut into.
    for (const char *expected : {"Parti", "Parti 1", "Parti 2", "Parti 3", "K1-7"})
        EXPECT_TRUE(panelText.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                     << panelText.toStdString();
}

// The sheets draw from copies: showing and printing every sheet leaves the cut layout's
// contours, strips, seam crossings and seam count as the cut put them.
TEST_F(CuttingSheetsWindowTest, DrawingAndPrintingTheSheetsLeavesTheCutLayoutAsItWas)
{
    StartOnServerOrder(QStringLiteral("1234567"));
    form->TabPrint->CheckKoord1->setChecked(true);
    // Held by value, so it keeps the state from before the drawing. A reference would follow the
    // live object and compare it with itself.
    const cutting::CutState before = form->Cut().State();
    // An empty layout would equal itself whatever the sheets did, so the test insists on seams and
    // contours to compare.
    ASSERT_GT(before.Layout.seamCount, 0);
    ASSERT_FALSE(before.Layout.film.workContours.empty());
    // Goes through the tabs by number, so sheets that are not printed below are covered as well.
    for (int sheet = 0; sheet < sheets::SheetCount; ++sheet)
        form->TabPrint->PagePrints->setCurrentIndex(sheet);
    if (sheets::InstalledPrinters().isEmpty() && sheets::DefaultPrinter().isEmpty())
        for (const Sheet sheet : {Sheet::Faks, Sheet::Ris, Sheet::Cut, Sheet::Cut2})
            PrintToPdf(sheet, QStringLiteral("sheet%1.pdf").arg(static_cast<int>(sheet)));
    const cutting::CutState &after = form->Cut().State();
    // Pointers to members let one set of checks serve both geometries of the cut, room and film.
    // The inner brackets are needed because a plain dot binds tighter than the .* operator.
    for (const auto geometry : {&cutting::CutResult::room, &cutting::CutResult::film}) {
        EXPECT_EQ((after.Layout.*geometry).workContours, (before.Layout.*geometry).workContours);
        EXPECT_EQ((after.Layout.*geometry).strips, (before.Layout.*geometry).strips);
        EXPECT_EQ((after.Layout.*geometry).seamHits, (before.Layout.*geometry).seamHits);
        EXPECT_EQ((after.Layout.*geometry).manualCutData,
                  (before.Layout.*geometry).manualCutData);
    }
    EXPECT_EQ(after.Layout.seamCount, before.Layout.seamCount);
    EXPECT_EQ(after.Layout.seamX, before.Layout.seamX);
    // The state holds seam crossings of its own beside those in the two geometries, so they are
    // compared separately.
    EXPECT_EQ(after.SeamHits, before.SeamHits);
}

} // namespace

namespace {

class DrawingPagesWindowTest : public OrderSheetsWindowTest {
protected:
    // Takes the script as a parameter, so a test can choose how many points its room has; bDiag is
    // the mask of corners ticked when the order opens.
    TFormMain &StartOn(const QString &script, int bDiag = 0)
    {
        MakeDatabase();
        WithDatabase([&](QSqlDatabase db) {
            platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr) "
                                        "values(1, 'Satin', 250, 0.07)");
            platform::ExecStatement(
                db,
                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, id_faktura, "
                "BDiag) values('K1', 7, 45000, 1, ?, ?, 1, ?)",
                {SeamsAccepted, script, bDiag});
        });
        TFormMain &main = Start();
        main.ButtonPClick();
        return main;
    }
    PrintPage &Page() { return *form->TabPrint; }
    // Changes the item itself, which makes the list report a change as a tick by hand does.
    // Setting the state it already has reports nothing.
    void Tick(int item, bool checked)
    {
        Page().CheckListDiag->item(item)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
};

TEST_F(DrawingPagesWindowTest, TheCornersPickedForDiagonalsAreKeptInTheOrder)
{
    StartOn(LRoom, 5);
    Page().PagePrints->setCurrentIndex(static_cast<int>(Sheet::Cut));
    QListWidget *corners = Page().CheckListDiag;
    ASSERT_EQ(corners->count(), 6);
    EXPECT_EQ(corners->item(0)->text(), "A");
    EXPECT_EQ(corners->item(0)->checkState(), Qt::Checked); // the order's mask 5: A and C
    EXPECT_EQ(corners->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(corners->item(2)->checkState(), Qt::Checked);

    // A and C are already ticked from the mask, so each is unticked first to make the second tick
    // a real change. The stored list follows the order of ticking, not of the letters: 2, then 0,
    // then 5.
    Tick(2, false);
    Tick(2, true);
    Tick(0, false);
    Tick(0, true);
    Tick(5, true);
    EXPECT_EQ(RowValue("pdiag").toString(), "2;0;5;");
    Tick(0, false);
    // Unticking takes out that corner's entry and leaves the others in their order.
    EXPECT_EQ(RowValue("pdiag").toString(), "2;5;");
    // Cancel empties the stored list but not the boxes, so ticks on screen and pdiag may differ
    // afterwards.
    Page().ButtonCancel->click();
    EXPECT_EQ(RowValue("pdiag").toString(), "");
    EXPECT_EQ(corners->item(2)->checkState(), Qt::Checked); // the ticks stay

    Page().CheckBoxDiag->click();
    // isHidden reports the panel's own hidden flag, so the answer does not depend on whether the
    // window is on the screen.
    EXPECT_TRUE(Page().PanelDiag->isHidden());
    Page().CheckBoxDiag->click();
    EXPECT_FALSE(Page().PanelDiag->isHidden());
}

// Six corners and 16 points round the cut-out stay well below the 40 rows that still fit one page.
// The label is written even though its panel is hidden.
TEST_F(DrawingPagesWindowTest, AShortCoordinateTableHasNoPageSwitch)
{
    StartOn(LRoom);
    Page().PagePrints->setCurrentIndex(static_cast<int>(Sheet::Koord));
    EXPECT_TRUE(Page().PanelSheet->isHidden());
    EXPECT_EQ(Page().LabelSheet->text(), "Pagina 1/1");
    EXPECT_FALSE(Page().ButtonSheetNext->isEnabled());
}

TEST_F(DrawingPagesWindowTest, ALongCoordinateTablePagesForwardAndBack)
{
    // forty points round the column: more than a page of rows
    StartOn(QStringLiteral("Last=6;0_1=400;1_2=300;2_3=200;3_4=300;4_5=200;0_5=600;0_2=500;"
                           "0_3=360.5551;0_4=632.4555;Form1(6,2,0,0,150,100,0,40,2,40);"));
    // Six corners and forty round points make 46 rows before seam crossings are counted, past the
    // 40 that fit on one page.
    Page().PagePrints->setCurrentIndex(static_cast<int>(Sheet::Koord));
    EXPECT_FALSE(Page().PanelSheet->isHidden());
    EXPECT_EQ(Page().LabelSheet->text(), "Pagina 1/2");
    EXPECT_FALSE(Page().ButtonSheetPrev->isEnabled());
    // The handlers are called directly because a disabled Qt button ignores click(). Only this way
    // do the calls at both ends reach the code that must keep the page number in range.
    form->Sheets().ButtonSheetNextClick();
    EXPECT_EQ(Page().LabelSheet->text(), "Pagina 2/2");
    EXPECT_FALSE(Page().ButtonSheetNext->isEnabled());
    form->Sheets().ButtonSheetNextClick(); // on the last page it stays there
    EXPECT_EQ(Page().LabelSheet->text(), "Pagina 2/2");
    form->Sheets().ButtonSheetPrevClick();
    EXPECT_EQ(Page().LabelSheet->text(), "Pagina 1/2");
    EXPECT_FALSE(Page().ButtonSheetPrev->isEnabled());
    form->Sheets().ButtonSheetPrevClick(); // on page 1 it stays there
    EXPECT_EQ(Page().LabelSheet->text(), "Pagina 1/2");
}

// Loading an order and showing the coordinate table write one pager: the pages the table prints,
// in the interface language. Loading wrote "Pagina 1/1" and hid the pager at 40 rows, showing the
// page "Страница 1/2" and showed it.
class KoordPagerTest : public DrawingPagesWindowTest, public testing::WithParamInterface<int> {};

TEST_P(KoordPagerTest, LoadingAndShowingTheTableWriteOnePager)
{
    // the L's six corners, 30 round the column and 4 seam crossings: 40 rows, one printed page
    const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
    // Set before the order is loaded, since loading already writes the pager label in the
    // interface language.
    TFormMain::TestLanguageOverride = GetParam();
    StartOn(QStringLiteral("Last=6;0_1=400;1_2=300;2_3=200;3_4=300;4_5=200;0_5=600;0_2=500;"
                           "0_3=360.5551;0_4=632.4555;Form1(6,2,0,0,150,100,0,30,2,30);"));
    // The word before the numbers comes from the loaded texts, so one test serves each language.
    // It is checked for being empty, or the comparisons below would not show that the label is
    // translated.
    const QString page = form->Session().MsgText[288];
    ASSERT_FALSE(page.isEmpty());
    ASSERT_EQ(form->Plan().State().Contours.size(), 2u);
    // SeamHits is a flat list with five numbers for each crossing, so its size is divided by 5: 6
    // + 30 + 4 = 40. This pins the test to the fullest single page; with another count the two
    // places could agree without meeting the limit.
    ASSERT_EQ(form->Plan().State().Contours[0].size() + form->Plan().State().Contours[1].size() +
                  form->Cut().State().SeamHits.size() / 5,
              40u);
    // Checked once after loading and again after the page is opened, because both write the label
    // and the panel.
    EXPECT_EQ(Page().LabelSheet->text(), page + "1/1");
    EXPECT_TRUE(Page().PanelSheet->isHidden());
    Page().PagePrints->setCurrentIndex(static_cast<int>(Sheet::Koord));
    EXPECT_EQ(Page().LabelSheet->text(), page + "1/1");
    EXPECT_TRUE(Page().PanelSheet->isHidden());
    EXPECT_FALSE(Page().ButtonSheetNext->isEnabled());
}

// The cases are named after the language number, so a failure ends in 0, 2 or 3 instead of the
// position in the list.
INSTANTIATE_TEST_SUITE_P(Languages, KoordPagerTest, testing::Values(0, 2, 3),
                         [](const auto &row) { return std::to_string(row.param); });

} // namespace
