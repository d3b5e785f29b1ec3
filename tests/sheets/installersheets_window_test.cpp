/*
 * Drives the print page of the whole main window and checks what the installers' sheets show,
 * print and save. The tests share one path: a small order is written to a fresh database, the
 * window starts on its print page, a tab is chosen, and the result is read from labels, from the
 * sheet's picture or from a file. Answers to file dialogs and questions are queued in `dialogs`
 * before the click that uses them, and messages are collected in `dialogs.shown`. Checks that need
 * a PDF or an outside decoder are skipped where the machine can't support them.
 */
#include "windowfixture.h"

#include "cutting/cutcontroller.h"
#include "cutting/cutstate.h"
#include "mounting/mountelements.h"
#include "orderfiles/drawingexport.h"
#include "orders/orderspage.h"
#include "platform/timage.h"
#include "sheets/printpage.h"
#include "sheets/sheetprinter.h"
#include "sheets/sheetscontroller.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>

namespace {

using sheets::Sheet;

constexpr int SeamsAccepted = 63;

// A 400 x 300 room with a seam, a hook chandelier from its first corner and `lamps` lamps.
std::string MountingScript(int lamps)
{
    // Sides of 300 and 400 with the diagonal 0_2 = 500 make a right angle (300² + 400² = 500²), so
    // the room is a true rectangle.
    std::string script = "Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;";
    script += mounting::WriteMountStatement(1, 22, 0, 0, 0, {40, 60, 4});
    // The chandelier has number 1, so lamps are numbered from 2 and stand 9 apart from x = 20.
    // With 40 lamps the last is number 41 at x = 20 + 39 * 9 = 371, still inside the width of 400;
    // more than 43 lamps would pass it.
    for (int lamp = 0; lamp < lamps; ++lamp)
        script += mounting::WriteMountStatement(2 + lamp, 20, 0, 1, 0, {20.0 + lamp * 9, 150, 3});
    return script;
}

// Sheets() and Page() go through `form`, so a test calls StartOnPrintPage before any helper that
// uses them.
class InstallerSheetsWindowTest : public WindowFixture {
protected:
    // Rows go in before Start(), so the window finds the order when it opens. The order refers to
    // the invoice row 1 and the pattern row 4 by id; changing an id in one insert means changing
    // it in the order too.
    TFormMain &StartOnPrintPage(const std::string &script)
    {
        MakeDatabase();
        WithDatabase([&](QSqlDatabase db) {
            platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr) "
                                        "values(1, 'Film', 320, 0.07)");
            platform::ExecStatement(db, "insert into mart(id_server, name) values(4, 'Onda')");
            platform::ExecStatement(
                db,
                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, id_faktura, "
                "id_art, company, prim) "
                "values('K1', 1, 45000, 1, ?, ?, 1, 4, 'Rossi & Figli', 'Piano 2')",
                {SeamsAccepted, QString::fromStdString(script)});
        });
        TFormMain &main = Start();
        main.ButtonPClick();
        return main;
    }
    SheetsController &Sheets() { return form->Sheets(); }
    PrintPage &Page() { return *form->TabPrint; }
    // Relies on the tabs standing in the order of the Sheet values. Qt signals a tab change only
    // when the index differs, so choosing the tab already shown has no effect.
    void ShowSheet(Sheet sheet) { Page().PagePrints->setCurrentIndex(static_cast<int>(sheet)); }
    // Both the list and the default must be empty: only then does printing ask for a file path,
    // which the PDF checks depend on.
    bool NoPrinterInstalled() const
    {
        return sheets::InstalledPrinters().isEmpty() && sheets::DefaultPrinter().isEmpty();
    }
    QImage Picture(Sheet sheet) { return Page().Pictures[static_cast<std::size_t>(sheet)]->Picture; }
    // A PDF's text, page by page, as pdftotext reads it.
    QStringList PdfText(const QString &pdf)
    {
        QProcess reader;
        reader.start(QStandardPaths::findExecutable("pdftotext"), {pdf, "-"});
        reader.waitForFinished(30000);
        // pdftotext ends each page with a form feed, so two pages split into three parts, the last
        // one empty. Only that one part is dropped, which keeps a blank last page in the count.
        QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split('\f');
        if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }
};

// Counts rows holding at least one pixel that isn't white, not the pixels themselves: a thin line
// across the sheet counts as little as one dot, so the result tells how far down the drawing
// reaches.
int InkRows(const QImage &picture)
{
    int rows = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) != QColor(Qt::white)) {
                ++rows;
                break;
            }
    return rows;
}

TEST_F(InstallerSheetsWindowTest, TheMountingSheetTurnsToItsSecondPageAndPrintsBoth)
{
    StartOnPrintPage(MountingScript(40));
    ShowSheet(Sheet::Mont);
    // isVisibleTo asks whether the panel would show if the page did, so the check doesn't depend
    // on the page being on screen.
    EXPECT_TRUE(Page().PanelMont->isVisibleTo(&Page()));
    EXPECT_TRUE(Page().LabelMont->text().endsWith("1/2")) << Page().LabelMont->text().toStdString();
    EXPECT_FALSE(Page().ButtonPrevMont->isEnabled());
    // click() on a disabled button does nothing in Qt, so the test stops here instead of failing
    // later on an unturned page.
    ASSERT_TRUE(Page().ButtonNextMont->isEnabled());
    // Held by value: turning the page later leaves this image as it was, so the two pages can be
    // compared.
    const QImage first = Picture(Sheet::Mont);
    EXPECT_GT(InkRows(first), first.height() / 3); // header, plan and legend

    Page().ButtonNextMont->click();
    EXPECT_EQ(Sheets().MontPage, 2);
    EXPECT_TRUE(Page().LabelMont->text().endsWith("2/2"));
    EXPECT_FALSE(Page().ButtonNextMont->isEnabled());
    EXPECT_TRUE(Page().ButtonPrevMont->isEnabled());
    const QImage second = Picture(Sheet::Mont);
    EXPECT_NE(second, first);
    EXPECT_LT(InkRows(second), first.height() / 2); // the rest of the legend only

    // Leaving for another tab is needed, since choosing the current one again would signal no
    // change and page 2 would stay.
    ShowSheet(Sheet::Faks);
    ShowSheet(Sheet::Mont); // shown again: from its first page
    EXPECT_EQ(Sheets().MontPage, 1);
    EXPECT_EQ(Picture(Sheet::Mont), first);

    if (!NoPrinterInstalled())
        GTEST_SKIP() << "a printer is installed: prints go to it";
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString pdf = ProgramDir() + "mounting.pdf";
    // Taken by the file dialog that printing opens when there is no printer.
    dialogs.paths.push_back(pdf);
    Sheets().ToolPrintClick();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    const QStringList pages = PdfText(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Rossi & Figli"));
    EXPECT_TRUE(pages[0].contains("Piano 2"));
    EXPECT_TRUE(pages[0].contains("/ Onda")); // the pattern after the texture and colour
    // The last lamp of the script must reach page 2, which shows that the legend isn't cut at the
    // page end.
    EXPECT_TRUE(pages[1].contains("41: "));
    EXPECT_TRUE(pages[1].contains("[X=371.00,Y=150.00,R=3.00]"));
}

TEST_F(InstallerSheetsWindowTest, TheInstallersSheetsShowTheOrderHeaderOfTheOrderSheets)
{
    StartOnPrintPage(MountingScript(0));
    const sheets::OrderHeaderTexts header = Sheets().Header();
    EXPECT_EQ(header.verszak, form->TabInput->DBText4->text());
    EXPECT_EQ(header.company, "Rossi & Figli");
    EXPECT_EQ(header.pattern, "Onda");
    EXPECT_EQ(header.note, QStringList{"Piano 2"});
    EXPECT_FALSE(header.logo.isNull());
    // The list holds copies of the three headers, so the references stay valid through the loop.
    for (const sheets::OrderHeaderTexts &shown :
         {Sheets().MontData().header, Sheets().Koord2Data().header, Sheets().GarData().header}) {
        EXPECT_EQ(shown.verszak, header.verszak);
        EXPECT_EQ(shown.texture, header.texture);
        EXPECT_EQ(shown.pattern, header.pattern);
        EXPECT_EQ(shown.logo, header.logo);
    }
}

TEST_F(InstallerSheetsWindowTest, AShortLegendKeepsThePageSwitchHidden)
{
    StartOnPrintPage(MountingScript(2));
    ShowSheet(Sheet::Mont);
    EXPECT_FALSE(Page().PanelMont->isVisibleTo(&Page()));
    // One chandelier and two lamps give three legend entries, which fit beside the plan on a
    // single page.
    EXPECT_EQ(Sheets().SheetPages(Sheet::Mont, Sheets().Mapping()), 1);
}

TEST_F(InstallerSheetsWindowTest, TheCoordinatesSheetCountsItsRowsAndDrawsItsDimensions)
{
    StartOnPrintPage(MountingScript(0));
    ShowSheet(Sheet::Koord2);
    EXPECT_GT(Sheets().Koord2RowCount, 4); // a heading and the four corners at least
    EXPECT_EQ(Page().LabelKoord2->text(), QString::fromUtf8("Страница 1/1"));
    EXPECT_FALSE(Page().PanelKoord2->isVisibleTo(&Page()));
    const QImage table = Picture(Sheet::Koord2);
    EXPECT_GT(InkRows(table), 0);
    Page().CheckRazm->setChecked(true);
    // setChecked emits no clicked signal, so the handler is called directly to redraw the sheet.
    Sheets().CheckRazmClick();
    EXPECT_NE(Picture(Sheet::Koord2), table); // the dimension list beside the table
}

TEST_F(InstallerSheetsWindowTest, TheWarrantyCardPrintsTheStoredTerms)
{
    StartOnPrintPage(MountingScript(0));
    // Stored after the print page has opened but before the warranty tab is shown, so terms read
    // only at opening would be missed. An update adds no row: id_par 9 has to exist already. The
    // angle brackets and ampersand would be lost or changed if the text were taken as markup.
    WithDatabase([](QSqlDatabase db) {
        platform::ExecStatement(db, "update printpar set datatxt = ? where id_par = 9",
                                {QStringLiteral("\tTerms of <A & B>.\r\nSecond paragraph.")});
    });
    ShowSheet(Sheet::Gar);
    EXPECT_FALSE(Page().PanelGar->isVisibleTo(&Page()));
    EXPECT_GT(InkRows(Picture(Sheet::Gar)), 0);
    if (!NoPrinterInstalled())
        GTEST_SKIP() << "a printer is installed: prints go to it";
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString pdf = ProgramDir() + "warranty.pdf";
    dialogs.paths.push_back(pdf);
    Sheets().ToolPrintClick();
    const QStringList pages = PdfText(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("Terms of <A & B>."));
    EXPECT_TRUE(pages[0].contains("Second paragraph."));
    EXPECT_TRUE(pages[0].contains("Film"));
}

TEST_F(InstallerSheetsWindowTest, SavesTheSheetShownAsAJpegPictureOfItsSize)
{
    StartOnPrintPage(MountingScript(3));
    ShowSheet(Sheet::Mont);
    const QString jpeg = ProgramDir() + "K1-1.jpg";
    dialogs.paths.push_back(jpeg);
    Sheets().ToolButton60Click();
    ASSERT_EQ(dialogs.filters.size(), 1u);
    EXPECT_EQ(dialogs.filters.back(), "Immagine (*.jpg)"); // the mounting sheet is no drawing
    // The name offered is the client and order number of the inserted order, K1 and 1.
    EXPECT_TRUE(dialogs.folders.back().endsWith("/K1-1")) << dialogs.folders.back().toStdString();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    const QString djpeg = QStandardPaths::findExecutable("djpeg");
    if (djpeg.isEmpty())
        GTEST_SKIP() << "libjpeg-turbo-progs is not installed";
    QProcess decoder;
    decoder.start(djpeg, {"-pnm", jpeg});
    ASSERT_TRUE(decoder.waitForFinished(30000));
    ASSERT_EQ(decoder.exitCode(), 0);
    // djpeg writes the decoded picture to standard output as PPM. A failed decode gives a null
    // image, whose size can't match the sheet's.
    const QImage decoded = QImage::fromData(decoder.readAllStandardOutput(), "PPM");
    EXPECT_EQ(decoded.size(), Picture(Sheet::Mont).size());
}

TEST_F(InstallerSheetsWindowTest, TheDrawingSheetAlsoSavesTheWorkingContoursAsSvgAndDxf)
{
    StartOnPrintPage(MountingScript(0));
    ShowSheet(Sheet::RabRis);
    // A copy taken before saving, so the last check can show that the export left the working
    // contours unchanged.
    const plan::ContourSet contours = form->Cut().State().Layout.film.workContours;
    // With no contours the file comparisons below would prove nothing about the drawing.
    ASSERT_FALSE(contours.empty());
    const QString svg = ProgramDir() + "room.svg";
    const QString dxf = ProgramDir() + "room.dxf";
    dialogs.paths = {svg, dxf};
    // Indexes count from 0 in the filter list checked below: 0 is JPEG, 1 SVG, 2 DXF. Each click
    // uses up one path and one index.
    dialogs.filterIndexes = {1, 2};
    Sheets().ToolButton60Click();
    Sheets().ToolButton60Click();
    EXPECT_EQ(dialogs.filters.back(), "Immagine (*.jpg);;Vettoriale - SVG CorelDraw 12 (*.svg);;"
                                      "Vettoriale - DXF AutoCad (*.dxf)");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    QFile svgFile(svg), dxfFile(dxf);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(dxfFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(svgFile.readAll(), orderfiles::SvgFile(contours));
    EXPECT_EQ(dxfFile.readAll(), orderfiles::DxfFile(contours));
    EXPECT_EQ(form->Cut().State().Layout.film.workContours, contours);
}

TEST_F(InstallerSheetsWindowTest, AFileThatCannotBeWrittenIsReportedAndACancelDoesNothing)
{
    StartOnPrintPage(MountingScript(0));
    ShowSheet(Sheet::RabRis);
    // A plain file takes the place of the folder in "file/room.dxf", so opening that path fails
    // whatever rights the user running the test has.
    QFile blocker(ProgramDir() + "file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    dialogs.paths = {ProgramDir() + "file/room.dxf"};
    dialogs.filterIndexes = {2};
    Sheets().ToolButton60Click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.LastText().contains("file/room.dxf"));
    // The only path went to the first click; with the queue empty the dialog counts as cancelled,
    // and no second message may appear.
    Sheets().ToolButton60Click(); // cancelled
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

// A name typed with another extension than the sheet's writer used to get JPEG bytes under it.
class SaveToFileNameTest : public InstallerSheetsWindowTest,
                           public testing::WithParamInterface<int> {
protected:
    // The language has to be set before StartOnPrintPage creates the window. The override is
    // static and outlives the test, so it is reset at once to keep it from later tests.
    void SetUp() override
    {
        InstallerSheetsWindowTest::SetUp();
        TFormMain::TestLanguageOverride = GetParam();
        StartOnPrintPage(MountingScript(0));
        TFormMain::TestLanguageOverride.reset();
    }
    // A missing or unreadable file gives empty bytes, which fail the comparisons with expected
    // content.
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_P(SaveToFileNameTest, TheNamesExtensionChoosesTheWriterOrJpgIsAdded)
{
    const QByteArray jpegStart("\xFF\xD8\xFF", 3);
    ShowSheet(Sheet::Mont);
    // This sheet offers JPEG only, so .svg and .dxf count as part of the name and .jpg is added
    // after them: plan.svg becomes plan.svg.jpg.
    dialogs.paths = {ProgramDir() + "plan.svg", ProgramDir() + "plan.dxf"};
    Sheets().ToolButton60Click();
    Sheets().ToolButton60Click();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_FALSE(QFile::exists(ProgramDir() + "plan.svg"));
    EXPECT_FALSE(QFile::exists(ProgramDir() + "plan.dxf"));
    EXPECT_TRUE(Read(ProgramDir() + "plan.svg.jpg").startsWith(jpegStart));
    EXPECT_TRUE(Read(ProgramDir() + "plan.dxf.jpg").startsWith(jpegStart));

    ShowSheet(Sheet::RabRis);
    const plan::ContourSet contours = form->Cut().State().Layout.film.workContours;
    // Here the sheet can write all three formats, so a known extension wins over the chosen
    // filter. The bare "room" has none and takes .jpg from the filter.
    dialogs.paths = {ProgramDir() + "room.svg", ProgramDir() + "room.dxf",
                     ProgramDir() + "room"};
    dialogs.filterIndexes = {0, 0, 0}; // the JPEG filter left as it was offered
    for (int k = 0; k < 3; ++k)
        Sheets().ToolButton60Click();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(Read(ProgramDir() + "room.svg"), orderfiles::SvgFile(contours));
    EXPECT_EQ(Read(ProgramDir() + "room.dxf"), orderfiles::DxfFile(contours));
    EXPECT_TRUE(Read(ProgramDir() + "room.jpg").startsWith(jpegStart));
}

// The dialog asks about the name as typed; the file with the added extension may be another's.
TEST_P(SaveToFileNameTest, AnAddedExtensionThatNamesAnExistingFileAsksFirst)
{
    const QString existing = ProgramDir() + "room.jpg";
    {
        // The inner block closes the file, so its bytes are on disk before the save looks for it.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the cutting sheet saved before");
    }
    ShowSheet(Sheet::Mont);
    dialogs.paths = {ProgramDir() + "room"};
    Sheets().ToolButton60Click(); // No: the file stays
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].question);
    EXPECT_TRUE(dialogs.shown[0].text.contains(existing)) << dialogs.LastText().toStdString();
    EXPECT_EQ(Read(existing), "the cutting sheet saved before");

    dialogs.shown.clear();
    // The refused attempt used up its path, so the same name is queued again, this time with a
    // yes.
    dialogs.paths = {ProgramDir() + "room"};
    dialogs.answers = {true};
    Sheets().ToolButton60Click();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(Read(existing).startsWith(QByteArray("\xFF\xD8\xFF", 3)));

    dialogs.shown.clear(); // typed whole, the dialog itself asked
    dialogs.paths = {existing};
    Sheets().ToolButton60Click();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
}

// Runs each test of the suite once per language value. The name function calls any value but 0
// "Italian", so a further value needs its own name: GoogleTest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(Languages, SaveToFileNameTest, testing::Values(0, 2),
                         [](const auto &row) { return row.param == 0 ? "Russian" : "Italian"; });

} // namespace
