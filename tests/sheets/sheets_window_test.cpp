/*
 * Drives the print page of the real main window against a scratch database and checks previews,
 * zoom, printing to PDF, the stages a print records and the print settings dialog. Most tests
 * insert one order, start the window on its print page, then act through the controller and read
 * the result from the picture, the database row or the PDF. Answers to dialogs are queued before
 * the call that opens them: a file path for a print, a callback for a settings window. Tests that
 * print through the print button need a machine with no printer and skip themselves elsewhere.
 * Draw counts come from replacing a sheet's renderer with one that increments a counter.
 */
#include "windowfixture.h"

#include "platform/timage.h"
#include "session/schema.h"
#include "sheets/printpage.h"
#include "sheets/printparams.h"
#include "sheets/sheetprinter.h"
#include "sheets/sheetscontroller.h"
#include "sheets/tformprintpar.h"
#include "app/tfparamdlg.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>

#include <stdexcept>

namespace {

using sheets::Sheet;

// The lengths fit a rectangle: sides 300 and 400 with the diagonal 0_2=500 satisfy 300² + 400² =
// 500².
constexpr const char *Room = "Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;";
// 63 sets the six lowest bits, so a stage recorded by a print shows as a new higher bit.
constexpr int SeamsAccepted = 63; // every stage up to the accepted seams

// Shared by all the tests here, including the two parameterized suites, which derive from it. The
// helpers reach through the fixture's form, so they can be used only after the window has started.
class SheetsWindowTest : public WindowFixture {
protected:
    // The window on one built order of that stage and state, with its print page shown.
    TFormMain &StartOnPrintPage(int steps, int state = 1)
    {
        // The order has to be in the database before the window starts, so that start-up finds it.
        // The bound values follow the column list, state before steps, which is the reverse of
        // this method's own parameters.
        MakeDatabase();
        WithDatabase([&](QSqlDatabase db) {
            platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr) "
                                        "values(1, 'Film', 320, 0.07)");
            platform::ExecStatement(
                db,
                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, id_faktura) "
                "values('K1', 1, 45000, ?, ?, ?, 1)",
                {state, steps, QString(Room)});
        });
        TFormMain &main = Start();
        main.ButtonPClick();
        return main;
    }
    SheetsController &Sheets() { return form->Sheets(); }
    PrintPage &Page() { return *form->TabPrint; }
    // Selects the tab, as a user does, so a sheet's enum value must equal its tab's index.
    // Sheets().ShowSheet asks the controller directly instead.
    void ShowSheet(Sheet sheet) { Page().PagePrints->setCurrentIndex(static_cast<int>(sheet)); }
    // The next print goes into this file of the program folder.
    QString NextPdf(const QString &name)
    {
        const QString path = ProgramDir() + name;
        // One queued path serves one print; a print with the queue empty acts as if no file had
        // been chosen. The path is returned exactly as queued, without any suffix the print adds.
        dialogs.paths.push_back(path);
        return path;
    }
    bool NoPrinterInstalled() const
    {
        // Both conditions matter: with an installed or default printer the print would go there
        // and the expected PDF would never appear.
        return sheets::InstalledPrinters().isEmpty() && sheets::DefaultPrinter().isEmpty();
    }
    int Steps() { return RowValue("steps").toInt(); }
};

TEST_F(SheetsWindowTest, ThePrintPageShowsTheActiveSheetAsAnA4Page)
{
    StartOnPrintPage(SeamsAccepted);
    // Pictures is indexed by sheet value, and 0 is the fax sheet, the one active when the page
    // opens.
    TImage *picture = Page().Pictures[0];
    const int dpi = picture->logicalDpiX();
    const QSize a4 = sheets::SheetPixelSize(sheets::ScreenMapping(dpi, picture->logicalDpiY()),
                                            sheets::SheetHeightCm);
    // At 96 dpi a centimetre is 96 / 2.54 = 37.795 pixels, so 21 x 29.7 cm gives 793.7 x 1122.5;
    // the expected 793 x 1122 shows that fractions are dropped, not rounded.
    if (dpi == 96) {
        EXPECT_EQ(a4, QSize(793, 1122));
    }
    EXPECT_EQ(picture->Picture.size(), a4);
    EXPECT_EQ(picture->size(), a4);
    EXPECT_EQ(picture->Picture.pixelColor(400, 600), QColor(Qt::white));
    // The factor is 1 / 2.54, inches per centimetre. The mapping has to keep the unrounded value,
    // 37.795... at 96 dpi, or positions would drift across the page.
    EXPECT_DOUBLE_EQ(Sheets().Mapping().PxPerCmX, dpi * 0.39370078740157477);
}

TEST_F(SheetsWindowTest, WithoutOrdersOnlyTheSheetsThatNeedNoneAreShown)
{
    // No order is inserted here, so the print page is opened by its tab index rather than through
    // StartOnPrintPage.
    MakeDatabase();
    Start();
    form->PageControl1->setCurrentIndex(4);
    for (Sheet sheet : {Sheet::Faks, Sheet::Mont, Sheet::Cut2}) {
        TImage *picture = Page().Pictures[static_cast<std::size_t>(sheet)];
        // A small red picture serves as a marker. A sheet that is drawn replaces it with a larger
        // one on white, while a sheet that needs an order must leave both its size and its colour
        // alone.
        picture->SetSizes(10, 10, 10, 10);
        picture->Picture.fill(Qt::red);
        Sheets().ShowSheet(sheet);
        const bool shown = sheet == Sheet::Cut2;
        EXPECT_EQ(picture->Picture.size() != QSize(10, 10), shown) << static_cast<int>(sheet);
        // Point (5, 5) lies inside the 10 x 10 marker as well as a full page, so the same check
        // works whether or not the sheet was drawn.
        EXPECT_EQ(picture->Picture.pixelColor(5, 5) == QColor(Qt::white), shown);
    }
}

// The words of a PDF file as poppler reads them.
QString PdfText(const QString &path)
{
    QProcess process;
    // The final "-" sends the text to standard output instead of a file. If the program cannot run
    // the result is an empty string, which is why the caller first looks for it and skips.
    process.start("pdftotext", {"-layout", path, "-"});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A language chosen in the settings prints every sheet as a start in that language prints it:
// the harpoon and state names, the mounting and seam texts, the captions.
TEST_F(SheetsWindowTest, ALanguageChosenPrintsAsAStartInItPrints)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    StartOnPrintPage(SeamsAccepted);
    // The texts are appended with ||, so the room's measurements stay in front. The row changes
    // behind the running window, which sees it only when the order is loaded again after the
    // settings dialog.
    platform::ExecStatement(form->Session().ADOConnection,
                            "update zakaz set id_garpun=4, bform=bform||'Form1(20,0,1,0,120,80,4);"
                            "Form2(21,1,1,0,150,200,30,0,0);'");
    // Queued before the click that opens the dialog, because the callback has to press OK while
    // that click is still running.
    AnswerNext<TFparamDlg>([](TFparamDlg &dialog) {
        dialog.ComboLanguage->setCurrentIndex(0);
        dialog.OKBtn->click();
    });
    form->BitBtn6Click();
    ASSERT_EQ(form->Session().LangIndex, 0);
    form->ButtonPClick();
    QStringList changed;
    for (int number = 0; number < sheets::SheetCount; ++number) {
        // The two passes use different file prefixes, so the second can't read a PDF left by the
        // first. PrintSheetToFile returns an empty optional on success, and otherwise the
        // assertion stops the test.
        const QString path = ProgramDir() + QString("changed%1.pdf").arg(number);
        Sheets().ShowSheet(static_cast<Sheet>(number));
        ASSERT_EQ(Sheets().PrintSheetToFile(static_cast<Sheet>(number), path), std::nullopt);
        changed << PdfText(path);
    }
    // The second run makes no language choice of its own. Index 0 after it can therefore come only
    // from what the first run stored.
    Stop();
    Start(); // the language is now the stored one
    ASSERT_EQ(form->Session().LangIndex, 0);
    form->ButtonPClick();
    for (int number = 0; number < sheets::SheetCount; ++number) {
        const QString path = ProgramDir() + QString("started%1.pdf").arg(number);
        Sheets().ShowSheet(static_cast<Sheet>(number));
        ASSERT_EQ(Sheets().PrintSheetToFile(static_cast<Sheet>(number), path), std::nullopt);
        EXPECT_EQ(PdfText(path), changed[number]) << "sheet " << number;
    }
    // This also proves that the PDFs were really read: two empty texts would have compared equal
    // above.
    EXPECT_TRUE(changed.join(' ').contains(QString::fromUtf8("видимый"))); // the harpoon
    // The Italian word would be left over from the language the window started in.
    EXPECT_FALSE(changed.join(' ').contains("visibile"));
}

TEST_F(SheetsWindowTest, TheSettingsRedrawTheSheetShown)
{
    StartOnPrintPage(SeamsAccepted);
    int drawn = 0;
    Sheets().SetRenderer(Sheet::Faks, [&drawn](QPainter &, const sheets::SheetMapping &,
                                               const sheets::SheetOrder &) { ++drawn; });
    Sheets().ShowActiveSheet();
    // A count of exactly one is the baseline; without it, the later check could pass on draws made
    // before the settings were opened.
    ASSERT_EQ(drawn, 1);
    AnswerNext<TFparamDlg>([](TFparamDlg &dialog) { dialog.OKBtn->click(); });
    form->BitBtn6Click();
    EXPECT_GT(drawn, 1); // each load of the order draws the sheet shown again
}

TEST_F(SheetsWindowTest, ZoomStretchesThePreviewAndSwitchingSheetsReusesIt)
{
    StartOnPrintPage(SeamsAccepted);
    int drawn = 0;
    Sheets().SetRenderer(Sheet::Faks, [&drawn](QPainter &painter, const sheets::SheetMapping &m,
                                               const sheets::SheetOrder &) {
        ++drawn;
        // The mark is placed at 1 cm, 1 cm through the mapping. Finding it at the same point later
        // proves that the drawing itself was kept, not just a picture of the right size.
        painter.fillRect(QRect(sheets::DevicePoint(m, 1, 1), QSize(5, 5)), Qt::black);
    });
    Sheets().ShowActiveSheet();
    ASSERT_EQ(drawn, 1);
    TImage *picture = Page().Pictures[0];
    const QSize a4 = picture->Picture.size();
    const sheets::SheetMapping mapping = Sheets().Mapping();

    Page().ComboBox3->setCurrentText("200%");
    EXPECT_EQ(picture->size(), sheets::ZoomedSize(mapping, sheets::SheetHeightCm, 2));
    // Zoom is applied before fractions are dropped: 42 cm x 37.795 = 1587.4 gives 1587, whereas
    // doubling the finished width of 793 would give 1586. The height likewise is 2245, not 2244.
    if (picture->logicalDpiX() == 96) {
        EXPECT_EQ(picture->size(), QSize(1587, 2245));
    }
    EXPECT_EQ(picture->Picture.size(), a4); // stretched, not redrawn
    EXPECT_EQ(Sheets().Mapping(), mapping); // the renderers' mapping never zooms
    EXPECT_EQ(drawn, 1);

    Page().ComboBox3->setEditText("abc"); // no number: the zoom stays
    EXPECT_DOUBLE_EQ(Sheets().Zoom(), 2.0);
    EXPECT_EQ(picture->size(), sheets::ZoomedSize(mapping, sheets::SheetHeightCm, 2));

    // Leaving the sheet and coming back drops the zoom to the plain page size and empties the zoom
    // box, yet reuses the picture already drawn.
    ShowSheet(Sheet::Ris);
    ShowSheet(Sheet::Faks);
    EXPECT_EQ(picture->size(), a4);
    EXPECT_TRUE(Page().ComboBox3->currentText().isEmpty());
    EXPECT_EQ(drawn, 1); // nothing changed since it was drawn
    EXPECT_EQ(picture->Picture.pixelColor(sheets::DevicePoint(mapping, 1, 1)), QColor(Qt::black));

    form->LoadOrder(); // the order may have changed: drawn again
    EXPECT_EQ(drawn, 2);
}

TEST_F(SheetsWindowTest, TheHiddenPreviewButtonsSizeThePictureOnly)
{
    StartOnPrintPage(SeamsAccepted);
    TImage *picture = Page().Pictures[0];
    const QSize a4 = picture->Picture.size();
    const sheets::SheetMapping mapping = Sheets().Mapping();
    // Starting from 300% shows that the button sets an absolute zoom: 0.75 of the page, not 0.75 x
    // 3 = 2.25.
    Page().ComboBox3->setCurrentText("300%");
    Sheets().ToolButton32Click();
    EXPECT_EQ(picture->size(), sheets::ZoomedSize(mapping, sheets::SheetHeightCm, 0.75));
    EXPECT_TRUE(Page().ComboBox3->currentText().isEmpty());
    Sheets().ToolButton30Click(); // the page as high as its box
    // Read after the click, since scroll bars that come or go with the page's size change the
    // height of the viewport.
    const int boxHeight = Page().ScrollBoxes[0]->viewport()->height();
    EXPECT_EQ(picture->height(), boxHeight);
    // One pixel of tolerance covers the dropped fraction. A box 594 pixels high, for example,
    // gives a width of 420.
    EXPECT_NEAR(picture->width(), boxHeight * 21 / 29.7, 1); // A4's own proportion
    Sheets().ToolButton31Click();
    EXPECT_EQ(picture->size(), a4);
    EXPECT_EQ(picture->Picture.size(), a4);
    EXPECT_EQ(Sheets().Mapping(), mapping);
}

TEST_F(SheetsWindowTest, TheWheelReachesBothEndsOfASheet)
{
    StartOnPrintPage(SeamsAccepted);
    // The scroll range exists only once the window is laid out, so it is shown and its events are
    // processed, and again after the zoom. The window is kept smaller than the doubled page so
    // that there is something to scroll.
    form->resize(1000, 700);
    form->show();
    QApplication::processEvents();
    Page().ComboBox3->setCurrentText("200%");
    QApplication::processEvents();
    QScrollBar *bar = Page().ScrollBoxes[0]->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // One step from the end is less than a wheel notch (120) moves, so the bar must stop exactly
    // at its limit. Positive turns scroll up, negative ones down.
    bar->setValue(1);
    Sheets().FormMouseWheel(120);
    EXPECT_EQ(bar->value(), 0);
    bar->setValue(bar->maximum() - 1);
    Sheets().FormMouseWheel(-120);
    EXPECT_EQ(bar->value(), bar->maximum());
    bar->setValue(bar->maximum() / 2);
    Sheets().FormMouseWheel(-120);
    EXPECT_GT(bar->value(), bar->maximum() / 2);
}

// A PDF as a reader opens it: its pages' sizes in points (72 per inch), read by pdftoppm.
std::vector<QSize> PdfPages(const QString &pdf, const QString &folder)
{
    // A missing, failed or slow reader gives an empty list, which a caller can't tell from a PDF
    // without pages; the test therefore checks for the program itself first.
    const QString reader = QStandardPaths::findExecutable("pdftoppm");
    if (reader.isEmpty())
        return {};
    QProcess process;
    // At 72 dots per inch one pixel equals one point, so the image sizes can be read directly as
    // page sizes.
    process.start(reader, {"-r", "72", pdf, folder + "/page"});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    std::vector<QSize> pages;
    for (int page = 1;; ++page) {
        // Pages are numbered from 1 and the first missing number ends the loop. The name has no
        // leading zeros, which fits documents of up to nine pages.
        QFile picture(folder + QString("/page-%1.ppm").arg(page));
        if (!picture.open(QIODevice::ReadOnly))
            break;
        picture.readLine(); // P6
        // The second line of the image holds width and height, such as "595 842". A field that is
        // absent reads as 0 instead of failing.
        const QList<QByteArray> size = picture.readLine().trimmed().split(' ');
        pages.emplace_back(size.value(0).toInt(), size.value(1).toInt());
    }
    return pages;
}

TEST_F(SheetsWindowTest, PrintsTheActiveSheetWithItsCopiesIntoAPdfFile)
{
    StartOnPrintPage(SeamsAccepted);
    if (!NoPrinterInstalled())
        GTEST_SKIP() << "a printer is installed: prints go to it";
    form->Session().EditSettings().CopiesFax = 2;
    const QString pdf = NextPdf("fax"); // the PDF suffix is added
    Sheets().ToolPrintClick();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    ASSERT_TRUE(QFile::exists(pdf + ".pdf"));
    EXPECT_EQ(Steps(), SeamsAccepted); // the fax sheet completes no stage
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    // 21 cm is 595.3 points and 29.7 cm is 841.9. Two copies are expected as two pages of one
    // file, not as two files.
    const QSize a4(595, 842); // 21 x 29.7 cm at 72 dpi
    EXPECT_EQ(PdfPages(pdf + ".pdf", ProgramDir()), (std::vector<QSize>{a4, a4}));
}

TEST_F(SheetsWindowTest, ARemovedPrinterWithoutADefaultSaysTheSheetGoesToAFile)
{
    StartOnPrintPage(SeamsAccepted);
    if (!NoPrinterInstalled())
        GTEST_SKIP() << "a printer is installed: prints go to it";
    // With no printer installed, index 3 points at nothing, and there is no default to fall back
    // on either.
    form->Session().EditSettings().PrinterIndex = 3; // chosen once, removed since
    const QString pdf = NextPdf("fax.pdf");
    Sheets().ToolPrintClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.LastText(),
              "La stampante delle impostazioni di stampa non e piu installata e non c'e una "
              "stampante predefinita: il foglio viene salvato in un file PDF.");
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(SheetsWindowTest, PrintingThePictureSheetTwiceRecordsItsStageOnce)
{
    StartOnPrintPage(SeamsAccepted);
    if (!NoPrinterInstalled())
        GTEST_SKIP() << "a printer is installed: prints go to it";
    ShowSheet(Sheet::Ris);
    NextPdf("picture1.pdf");
    Sheets().ToolPrintClick();
    // 63 + 128 = 191. The order stays in state 1 because 191 still lacks the bits 256, 512 and
    // 1024 that completion needs.
    EXPECT_EQ(Steps(), SeamsAccepted + 128);
    NextPdf("picture2.pdf");
    Sheets().ToolPrintClick();
    // The stage is a bit that is set, not a number that is added: a second addition would give
    // 319.
    EXPECT_EQ(Steps(), SeamsAccepted + 128);
    EXPECT_EQ(RowValue("nsatzak").toInt(), 1);
    // no file chosen: nothing printed, nothing said
    Sheets().ToolPrintClick();
    EXPECT_TRUE(dialogs.shown.empty());
}

// One row: the stages and state an order starts with, the sheet printed, and the state expected
// afterwards. The name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct ProductionCase {
    const char *name;
    int steps;
    Sheet sheet;
    int stateBefore, stateAfter;
};

class SheetsProductionTest : public SheetsWindowTest,
                             public testing::WithParamInterface<ProductionCase> {};

TEST_P(SheetsProductionTest, APrintedSheetCompletesTheOrder)
{
    const ProductionCase &c = GetParam();
    StartOnPrintPage(c.steps, c.stateBefore);
    if (!NoPrinterInstalled())
        GTEST_SKIP() << "a printer is installed: prints go to it";
    ShowSheet(c.sheet);
    NextPdf("sheet.pdf");
    Sheets().ToolPrintClick();
    EXPECT_EQ(RowValue("nsatzak").toInt(), c.stateAfter);
}

// 1983 is every bit of 2047 except 64, so 64 isn't required for completion. Printing the picture
// at 1983 - 128 = 1855 supplies the missing 128 and moves state 1 to 2. 1919 has bit 64 but lacks
// 128, which the working drawing doesn't supply, so the order stays at 1; the fax supplies nothing
// either. State 3 is never lowered to 2.
INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetsProductionTest,
    testing::Values(ProductionCase{"pictureCompletes", 1983 - 128, Sheet::Ris, 1, 2},
                    ProductionCase{"complete", 1983, Sheet::RabRis, 1, 2},
                    ProductionCase{"everyBit", 2047, Sheet::RabRis, 1, 2},
                    ProductionCase{"pictureMissing", 1919, Sheet::RabRis, 1, 1},
                    ProductionCase{"faxCompletesNothing", 1983 - 128, Sheet::Faks, 1, 1},
                    ProductionCase{"producedStaysProduced", 2047, Sheet::Ris, 3, 3}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(SheetsWindowTest, APrintThatFailsInsideASheetSaysSoOnceAndRecordsNothing)
{
    // The order is one stage short, so a picture stage recorded by mistake would show both in the
    // steps and in the state.
    StartOnPrintPage(1983 - 128);
    if (!NoPrinterInstalled())
        GTEST_SKIP() << "a printer is installed: prints go to it";
    // With two copies the failure comes after one good page, which tests that a half-finished
    // print counts as no print.
    form->Session().EditSettings().CopiesDrawing = 2;
    int pages = 0;
    Sheets().SetRenderer(Sheet::Ris, [&pages](QPainter &, const sheets::SheetMapping &,
                                              const sheets::SheetOrder &) {
        if (++pages == 2)
            throw std::runtime_error("out of paper");
    });
    ShowSheet(Sheet::Ris);
    // Showing the sheet runs the same renderer for its preview. Without this reset that draw would
    // count as a page and the first copy would fail instead of the second.
    pages = 0;
    const QString pdf = NextPdf("failed.pdf");
    Sheets().ToolPrintClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.LastText().contains("out of paper"));
    EXPECT_EQ(Steps(), 1983 - 128);
    EXPECT_EQ(RowValue("nsatzak").toInt(), 1);
    // The first page had been drawn when the error came, but no partial file may remain.
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(SheetsWindowTest, APrinterRemovedSinceItWasChosenGivesWayWithAMessage)
{
    StartOnPrintPage(SeamsAccepted);
    if (!NoPrinterInstalled())
        GTEST_SKIP() << "a printer is installed: prints go to it";
    form->Session().EditSettings().PrinterIndex = 5;
    const QString pdf = NextPdf("fallback.pdf");
    Sheets().ToolPrintClick();
    EXPECT_EQ(dialogs.shown.size(), 1u); // the printer is gone: said once, then printed
    EXPECT_TRUE(QFile::exists(pdf));
}

// A size or width that would not be stored keeps the dialog open with what was typed, on the
// tab that holds it, and names its box; a size beyond what a sheet can print is refused too.
struct PrintBoxCase {
    const char *name;
    // Index of the interface language: 0 Russian, 1 English, 2 Italian, 3 French, 4 Spanish.
    int language;
    // Object name of the control to fill, which must be a line edit or an editable combo box.
    const char *box;
    const char *typed;
    const char *message;
};

class PrintBoxTest : public SheetsWindowTest, public testing::WithParamInterface<PrintBoxCase> {};

TEST_P(PrintBoxTest, KeepsTheDialogOpenAndNamesTheBox)
{
    const PrintBoxCase &c = GetParam();
    StartOnPrintPage(SeamsAccepted);
    form->ApplyLanguage(c.language);
    // The starting values fail the checks below if the callback never runs.
    bool stayedOpen = false;
    int tab = -1;
    QString kept;
    QStringList said;
    AnswerNext<TFormPrintPar>([&](TFormPrintPar &dialog) {
        // Moving to another tab first makes the later index 0 the work of the refusal, which has
        // to bring the faulty box into view.
        dialog.PageControl1->setCurrentIndex(6);
        QWidget *box = Named<QWidget>(&dialog, c.box);
        // The box is either a line edit or a combo box. Whatever is not a line edit is cast to a
        // combo box unchecked, so a case naming another kind of control would break here.
        const auto text = [box] {
            if (auto *edit = qobject_cast<QLineEdit *>(box))
                return edit->text();
            return static_cast<QComboBox *>(box)->currentText();
        };
        const auto type = [box](const QString &typed) {
            if (auto *edit = qobject_cast<QLineEdit *>(box))
                edit->setText(typed);
            else
                static_cast<QComboBox *>(box)->setEditText(typed);
        };
        const QString before = text();
        type(QString::fromUtf8(c.typed));
        dialog.Button1->click();
        // State is collected while the dialog is still open; after the second OK it would no
        // longer show how the refusal left it.
        stayedOpen = dialog.isVisible();
        tab = dialog.PageControl1->currentIndex();
        kept = text();
        said = dialogs.Texts();
        // The original text is put back so that the second OK is accepted and closes the dialog;
        // otherwise the call that opened it would not return.
        type(before);
        dialog.Button1->click();
    });
    Sheets().ToolButton58Click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(tab, 0); // the fax sheet's
    EXPECT_EQ(kept, QString::fromUtf8(c.typed));
    EXPECT_EQ(said, QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(dialogs.Texts().size(), 1);
    const auto stored = *sheets::FindPrintPar(
        sheets::ReadPrintParams(form->Session().ADOConnection), 1);
    // EditSize12 is kept in fstyle[1] and EditSize1 in fstyle[0]. The old 8 and 10 must survive:
    // "12abc" may not become 12, nor "7.5" become 7.
    EXPECT_EQ(stored.fstyle[1], 8);
    EXPECT_EQ(stored.fstyle[0], 10);
}

// Sizes must be whole numbers from 4 to 72 and widths 0.1 to 3 mm; the cases fall below, above or
// between these values, or are not numbers. Each message quotes the typed text and the box's label
// as that language shows it, so some labels are English inside a translated sentence.
INSTANTIATE_TEST_SUITE_P(
    Sheets, PrintBoxTest,
    testing::Values(
        PrintBoxCase{"lettersRussian", 0, "EditSize12", "abc",
                     "«Размер шрифта описания заказа»: размер шрифта «abc» не принят. Введите "
                     "целое число от 4 до 72."},
        PrintBoxCase{"noughtItalian", 2, "EditSize12", "0",
                     "\"Typesize of orders description\": la dimensione del carattere \"0\" non "
                     "è accettata. Digitare un numero intero da 4 a 72."},
        PrintBoxCase{"beyondAnySheetRussian", 0, "EditSize12", "500",
                     "«Размер шрифта описания заказа»: размер шрифта «500» не принят. Введите "
                     "целое число от 4 до 72."},
        // a number with letters after it, or a fraction, was stored as its whole leading number
        PrintBoxCase{"trailingLettersFrench", 3, "EditSize12", "12abc",
                     "« Typesize of orders description » : la taille de police « 12abc » n'est "
                     "pas acceptée. Saisissez un nombre entier de 4 à 72."},
        PrintBoxCase{"fractionSpanish", 4, "EditSize12", "7.5",
                     "\"tipo-tamano de la descripcion de las ordenes\": el tamaño de letra \"7.5\" "
                     "no se acepta. Escriba un número entero de 4 a 72."},
        PrintBoxCase{"widthWithLettersEnglish", 1, "ComboLine1", "0.7abc",
                     "\"Width of contours lines\": the line width \"0.7abc\" is not accepted. "
                     "Type a width from 0.1 to 3 mm."},
        PrintBoxCase{"widthOfLettersItalian", 2, "ComboLine1", "spesso",
                     "\"Larghezza delle linee di contorno\": lo spessore della linea \"spesso\" "
                     "non è accettato. Digitare uno spessore da 0.1 a 3 mm."},
        // 99 mm drew the fax as black blocks
        PrintBoxCase{"widthBeyondASheetRussian", 0, "ComboLine1", "99",
                     "«Толщина линий контуров»: толщина линии «99» не принята. Введите толщину "
                     "от 0.1 до 3 мм."}),
    [](const auto &row) { return std::string(row.param.name); });

// Terms of more characters than a memo holds keep the dialog open, naming the bound; a text
// of twenty million characters held the print page for minutes. A text at the bound is stored.
TEST_F(SheetsWindowTest, WarrantyTermsBeyondAMemoAreRefusedNamingTheBound)
{
    StartOnPrintPage(SeamsAccepted);
    form->ApplyLanguage(1);
    bool stayedOpen = false;
    QStringList said;
    AnswerNext<TFormPrintPar>([&](TFormPrintPar &dialog) {
        // One character over the bound is refused and exactly 65535 is accepted. The different
        // letters show which of the two attempts was stored.
        dialog.Memo6->setPlainText(QString(session::MaxMemoLength + 1, 'w'));
        dialog.Button1->click();
        stayedOpen = dialog.isVisible();
        said = dialogs.Texts();
        dialog.Memo6->setPlainText(QString(session::MaxMemoLength, 't'));
        dialog.Button1->click();
    });
    Sheets().ToolButton58Click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(said, QStringList{"\"Warranty package\": the text holds 65536 characters. Type no "
                                "more than 65535."});
    EXPECT_EQ(dialogs.Texts().size(), 1);
    EXPECT_EQ(sheets::FindPrintPar(sheets::ReadPrintParams(form->Session().ADOConnection), 9)
                  ->datatxt,
              QString(session::MaxMemoLength, 't'));
}

TEST_F(SheetsWindowTest, ThePrintParametersAreStoredAtOkOnly)
{
    StartOnPrintPage(SeamsAccepted);
    int drawn = 0;
    Sheets().SetRenderer(Sheet::Faks, [&drawn](QPainter &, const sheets::SheetMapping &,
                                               const sheets::SheetOrder &) { ++drawn; });
    Sheets().ShowActiveSheet();
    ASSERT_EQ(drawn, 1);

    int printers = -1;
    // Determined before the dialog opens, because the text expected in its printer box depends on
    // it.
    const bool toFile = NoPrinterInstalled();
    AnswerNext<TFormPrintPar>([&printers, toFile](TFormPrintPar &dialog) {
        // the interface language's texts (Italian)
        EXPECT_EQ(dialog.windowTitle(), "Print settings");
        EXPECT_EQ(dialog.PageControl1->tabText(1), "Immagine");
        EXPECT_EQ(Named<QLabel>(&dialog, "Label1")->text(), "Larghezza delle linee di contorno");
        EXPECT_EQ(dialog.Button2->text(), "Cancella");
        auto *widths = Named<QComboBox>(&dialog, "ComboLine72");
        // Five widths and a blank entry. The blank means no choice, so picking it for ComboLine2
        // leaves the stored 0.3 in line[1].
        EXPECT_EQ(widths->count(), 6);
        EXPECT_EQ(widths->itemText(4), "1.5 mm");
        EXPECT_EQ(widths->itemText(5), "");
        // the fax sheet's tab, as stored
        EXPECT_EQ(dialog.PageControl1->currentIndex(), 0);
        EXPECT_EQ(Named<QLineEdit>(&dialog, "EditFont1")->text(), "Courier New");
        EXPECT_EQ(Named<QComboBox>(&dialog, "ComboLine1")->currentText(), "0.7 mm");
        // The apostrophe would end a text literal if the name were pasted into an SQL statement,
        // so this checks that it is stored intact.
        Named<QLineEdit>(&dialog, "EditFont1")->setText("O'Neil Sans");
        // Blanks around a number are accepted and it is stored as 12, unlike letters after it. An
        // empty size box is no error either: fstyle[0] keeps its 10.
        Named<QLineEdit>(&dialog, "EditSize12")->setText(" 12 ");
        Named<QLineEdit>(&dialog, "EditSize1")->setText(""); // keeps what is stored
        Named<QComboBox>(&dialog, "ComboLine1")->setCurrentIndex(4); // 1.5 mm
        Named<QComboBox>(&dialog, "ComboLine2")->setCurrentIndex(5); // none
        printers = dialog.ComboPrinters->count();
        // no printer was chosen and none is installed: it shows that printing goes to a file
        if (toFile) {
            EXPECT_EQ(dialog.ComboPrinters->currentText(), "Stampa su file");
        }
        // Printing to a file is the last entry, so its index depends on how many printers are
        // installed; the checks below use count - 1 rather than a fixed number.
        dialog.ComboPrinters->setCurrentIndex(dialog.ComboPrinters->count() - 1); // to a file
        dialog.Button1->click();
    });
    Sheets().ToolButton58Click();
    const auto stored = *sheets::FindPrintPar(
        sheets::ReadPrintParams(form->Session().ADOConnection), 1);
    EXPECT_EQ(stored.namefont, "O'Neil Sans");
    EXPECT_EQ(stored.fstyle[1], 12);
    EXPECT_EQ(stored.fstyle[0], 10);
    EXPECT_EQ(stored.line[0], 1.5);
    EXPECT_EQ(stored.line[1], 0.3);
    EXPECT_EQ(form->Session().Settings().PrinterIndex, printers - 1);
    EXPECT_EQ(platform::RegistryKey(platform::SettingsKey).ReadString("printpar"),
              QString::number(printers - 1));
    // Exactly one more draw than the baseline: accepting the dialog redraws the visible sheet
    // once.
    EXPECT_EQ(drawn, 2); // the sheet with its new parameters

    // read back as stored; a cancelled run stores nothing
    ShowSheet(Sheet::Mont);
    AnswerNext<TFormPrintPar>([](TFormPrintPar &dialog) {
        EXPECT_EQ(dialog.PageControl1->currentIndex(), 6);
        EXPECT_EQ(Named<QLineEdit>(&dialog, "EditFont1")->text(), "O'Neil Sans");
        EXPECT_EQ(Named<QComboBox>(&dialog, "ComboLine1")->currentText(), "1.5 mm");
        EXPECT_EQ(Named<QLineEdit>(&dialog, "EditFont7")->text(), "Arial");
        EXPECT_EQ(Named<QLineEdit>(&dialog, "EditSize72")->text(), "10");
        EXPECT_EQ(Named<QLineEdit>(&dialog, "EditSize71")->text(), "8");
        EXPECT_EQ(Named<QLineEdit>(&dialog, "EditFont6")->text(), "Courier New");
        EXPECT_FALSE(dialog.Memo6->toPlainText().isEmpty());
        // A change made only to be cancelled; record 10 must still say Arial afterwards.
        Named<QLineEdit>(&dialog, "EditFont7")->setText("Liberation Sans");
        dialog.Button2->click();
    });
    Sheets().ToolButton58Click();
    EXPECT_EQ(sheets::FindPrintPar(sheets::ReadPrintParams(form->Session().ADOConnection), 10)
                  ->namefont,
              "Arial");

    // the coordinate table has no tab of its own: the one shown last
    ShowSheet(Sheet::Koord);
    // Confirms that the tab change reached the controller, since the dialog picks its first tab by
    // the active sheet.
    ASSERT_EQ(Sheets().ActiveSheet(), Sheet::Koord);
    AnswerNext<TFormPrintPar>([](TFormPrintPar &dialog) {
        // Tab 6 is left from the mounting run above, so a dialog that was cancelled still counts
        // as the one shown last.
        EXPECT_EQ(dialog.PageControl1->currentIndex(), 6);
        dialog.Button2->click();
    });
    Sheets().ToolButton58Click();
}

} // namespace
