/*
 * Checks that a workbook template can be filled, saved and opened again without losing what it
 * already held, and that unusable input is refused with a WorkbookError. The input is the shipped
 * template on disk, a package zipped in memory out of InlineParts, or an archive streamed to disk
 * through ZipWriter. The filling tests set cells, save under the fixture's temporary folder and
 * inspect the result, through cells read back under keys such as "1!A3" or by opening the saved
 * file again. InlineParts is shared and constant, so a test that needs a damaged package changes a
 * copy.
 */
#include "readback.h"
#include "reports/workbook.h"
#include "reports/zipwriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <string>

using reports::CellLook;
using reports::Workbook;
using reports::WorkbookError;

namespace {

// TEMPLATES_DIR has to be a macro that expands to a string literal, because it is joined to the
// file name at compile time.
const QString CalculationTemplate = QStringLiteral(TEMPLATES_DIR "/calculation.xlsx");

// A package of the given parts, as a small writer without shared strings makes it.
QByteArray Package(const std::map<std::string, std::string> &parts)
{
    zip_error_t error;
    zip_error_init(&error);
    // A null pointer with length 0 gives libzip an empty memory buffer, which grows as the archive
    // is written into it.
    zip_source_t *target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    // zip_close drops the archive's hold on the buffer. The extra reference taken here keeps it
    // alive for the reading below, and zip_source_free gives it back at the end.
    zip_source_keep(target);
    // The sources only point at the texts in the map, and the last argument 0 tells libzip not to
    // free them. They are read no earlier than zip_close, so the map must stay unchanged until
    // then.
    for (const auto &[name, text] : parts)
        zip_file_add(archive, name.c_str(), zip_source_buffer(archive, text.data(), text.size(), 0), 0);
    // The parts are packed and written during this call, so the size and the bytes can be asked
    // for only after it.
    zip_close(archive);
    zip_stat_t stat;
    zip_source_stat(target, &stat);
    // Sized for the whole archive, so that one read fills it.
    QByteArray bytes(static_cast<qsizetype>(stat.size), '\0');
    zip_source_open(target);
    zip_source_read(target, bytes.data(), stat.size);
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return bytes;
}

// The smallest package the tests need, keyed by part name. Its sheet "Plain" holds the text A1 and
// the numbers C1 = 3 and B5 = 7, which leaves gaps (B1, A5, rows 2 to 4) for the tests to write
// into. The texts stand in the cells and there is no shared strings part. The defined name Kept is
// there to show that names survive a save.
const std::map<std::string, std::string> InlineParts = {
    {"[Content_Types].xml",
     R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>)"},
    {"_rels/.rels",
     R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
    {"xl/workbook.xml",
     R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Plain" sheetId="1" r:id="rId1"/></sheets><definedNames><definedName name="Kept">Plain!$A$1</definedName></definedNames></workbook>)"},
    {"xl/_rels/workbook.xml.rels",
     R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)"},
    {"xl/styles.xml",
     R"(<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs></styleSheet>)"},
    {"xl/worksheets/sheet1.xml",
     R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:C2"/><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>Head</t></is></c><c r="C1"><v>3</v></c></row><row r="5"><c r="B5"><v>7</v></c></row></sheetData></worksheet>)"},
};

// gtest makes a new fixture object for each test, so each one works in a temporary folder of its
// own, and that folder goes with its files when the object is destroyed.
class WorkbookTest : public testing::Test {
protected:
    // Only joins the names and creates nothing, so it can also name a file that is meant to be
    // missing.
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

// The shipped template, filled: values, looks and the template's own cells as a reader sees them.
TEST_F(WorkbookTest, FilledTemplateReadsBackWithItsOwnCellsKept)
{
    Workbook book = Workbook::Open(CalculationTemplate);
    ASSERT_EQ(book.SheetCount(), 1);
    // Sheets count from 1, so with one sheet both 2 and 0 are out of range. The writes below still
    // land on sheet 1, as the "1!" keys show.
    EXPECT_FALSE(book.SelectSheet(2));
    EXPECT_FALSE(book.SelectSheet(0));
    // Row comes first, then column, both from 1: (3, 1) is A3. This text is replaced further down,
    // before the save.
    book.SetText(3, 1, QStringLiteral("Ordine: O'Neil-7"));
    book.SetNumber(8, 4, 12.5);                           // a cell the template formats "0.00"
    book.SetText(8, 2, QStringLiteral(" "));              // a lone blank stays a blank
    book.SetText(30, 3, QStringLiteral(" a <b> & \"c\" ")); // a row after the template's last
    book.SetText(6, 2, QStringLiteral("between"));        // a row between two of the template's
    book.SetText(24, 1, QStringLiteral("before D24"));    // a cell before the row's first
    // Row 26 takes bold alone, frame alone and then both with three decimals, so a look that leaks
    // into its neighbour or drops a flag shows up in the checks.
    book.SetText(26, 1, QStringLiteral("bold"), CellLook{.bold = true});
    book.SetText(26, 2, QStringLiteral("framed"), CellLook{.border = true});
    book.SetNumber(26, 3, 0.125, CellLook{.bold = true, .border = true, .decimals = 3});
    // The formula is given without its equals sign; the reader shows it with one.
    book.SetFormula(27, 5, QStringLiteral("SUM(E8:E22)"));
    // U+0001 may not stand in XML 1.0, so it is expected back as the escape _x0001_ and the file
    // stays readable.
    book.SetText(28, 1, QString::fromUtf8("Итого\x01"));
    book.SetText(3, 1, QStringLiteral("Ordine: K1-7")); // written twice: the last stands
    const QString saved = Path("calc.xlsx");
    book.Save(saved);

    // D24, E8, A7, A9 and C8 are never written by this test; they are asked for to prove that the
    // template's own cells came through.
    READ_BACK_OR_SKIP(cells, saved,
                      (QStringList{"1!A3", "1!D8", "1!B8", "1!C30", "1!B6", "1!A24", "1!D24",
                                   "1!A26", "1!B26", "1!C26", "1!E27", "1!A28", "1!E8", "1!A7",
                                   "1!A9", "1!C8"}));
    // Values are compared in the form Python prints them: texts in quotes, numbers bare, an empty
    // cell as None.
    EXPECT_EQ(cells.at("1!A3").value, "'Ordine: K1-7'");
    EXPECT_EQ(cells.at("1!D8").value, "12.5");
    EXPECT_EQ(cells.at("1!D8").format, "0.00");
    EXPECT_TRUE(cells.at("1!D8").framed); // the template's frame stays with its value written
    EXPECT_EQ(cells.at("1!B8").value, "' '");
    EXPECT_EQ(cells.at("1!C30").value, "' a <b> & \"c\" '");
    EXPECT_EQ(cells.at("1!B6").value, "'between'");
    EXPECT_EQ(cells.at("1!A24").value, "'before D24'");
    EXPECT_EQ(cells.at("1!D24").value, "'Total'");
    EXPECT_TRUE(cells.at("1!A26").bold);
    EXPECT_FALSE(cells.at("1!A26").framed);
    EXPECT_TRUE(cells.at("1!B26").framed);
    EXPECT_FALSE(cells.at("1!B26").bold);
    EXPECT_TRUE(cells.at("1!C26").bold && cells.at("1!C26").framed);
    EXPECT_EQ(cells.at("1!C26").value, "0.125");
    EXPECT_EQ(cells.at("1!C26").format, "0.000");
    EXPECT_EQ(cells.at("1!E27").value, "'=SUM(E8:E22)'");
    EXPECT_EQ(cells.at("1!A28").value, "'Итого_x0001_'");
    // the template's own formula, heading and label
    EXPECT_EQ(cells.at("1!E8").value, "'=C8*D8'");
    EXPECT_EQ(cells.at("1!A7").value, "'Item'");
    EXPECT_TRUE(cells.at("1!A7").bold);
    EXPECT_EQ(cells.at("1!A9").value, "'Perimeter (profile)'");
    EXPECT_EQ(cells.at("1!C8").value, "None");
    // Asked of the book in memory, which still answers after it has been saved.
    EXPECT_EQ(book.Text(9, 1), "Perimeter (profile)"); // a shared text of the template
}

// A template that keeps its texts in the cells gets its texts there too; its names stay.
TEST_F(WorkbookTest, InlineTextTemplateKeepsItsLayoutAndNames)
{
    Workbook book = Workbook::FromBytes(Package(InlineParts), QStringLiteral("inline.xlsx"));
    // The three writes test the order of the XML: B1 falls between A1 and C1, A5 goes before B5,
    // and row 3 has to be made between rows 1 and 5.
    book.SetText(1, 2, QStringLiteral("new"), CellLook{.bold = true, .border = true});
    book.SetNumber(5, 1, 4.25);
    book.SetText(3, 1, QStringLiteral("three"));
    const QByteArray bytes = book.ToBytes();
    // Part names stand uncompressed in a zip's headers, so a search of the raw bytes would find a
    // shared strings part even though the contents are packed.
    EXPECT_FALSE(bytes.contains("sharedStrings"));
    const QString saved = Path("inline.xlsx");
    book.Save(saved);

    Workbook again = Workbook::Open(saved); // our own output opens as a template
    EXPECT_EQ(again.SheetCount(), 1);
    // texts read back from the cells, numbers and missing cells as nothing
    EXPECT_EQ(again.Text(1, 1), "Head");
    EXPECT_EQ(again.Text(3, 1), "three");
    EXPECT_EQ(again.Text(5, 1), "");
    EXPECT_EQ(again.Text(40, 9), "");
    READ_BACK_OR_SKIP(cells, saved, (QStringList{"1!A1", "1!B1", "1!C1", "1!A3", "1!A5", "1!B5"}));
    EXPECT_EQ(cells.at("1!A1").value, "'Head'");
    EXPECT_EQ(cells.at("1!B1").value, "'new'");
    EXPECT_TRUE(cells.at("1!B1").bold && cells.at("1!B1").framed);
    EXPECT_EQ(cells.at("1!C1").value, "3");
    EXPECT_EQ(cells.at("1!A3").value, "'three'");
    EXPECT_EQ(cells.at("1!A5").value, "4.25");
    EXPECT_EQ(cells.at("1!B5").value, "7");

    // The defined name is read by a separate Python process, which gets the saved path as
    // sys.argv[1] and prints the name's target.
    QProcess python;
    python.start(QStringLiteral(OPENPYXL_PYTHON),
                 {"-c", "import openpyxl,sys; b=openpyxl.load_workbook(sys.argv[1]); "
                        "print(b.defined_names['Kept'].attr_text)", saved});
    // False if Python could not be started or runs longer than a minute. A script that fails
    // prints nothing to standard output, and the comparison below then reports it.
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), "Plain!$A$1");
}

TEST_F(WorkbookTest, WhatIsNoWorkbookIsRefusedWithItsName)
{
    EXPECT_THROW(Workbook::Open(Path("missing.xlsx")), WorkbookError);
    QFile text(Path("text.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a zip");
    text.close();
    // Caught by hand and not with EXPECT_THROW, because the message is checked too: it must name
    // the file.
    try {
        Workbook::Open(text.fileName());
        FAIL() << "a text file opened as a workbook";
    } catch (const WorkbookError &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains("text.xlsx"));
    }
    // The content types and the relationships still point at the workbook part that is taken out
    // here.
    std::map<std::string, std::string> noBook = InlineParts;
    noBook.erase("xl/workbook.xml");
    EXPECT_THROW(Workbook::FromBytes(Package(noBook), "broken"), WorkbookError);
    std::map<std::string, std::string> badXml = InlineParts;
    badXml["xl/worksheets/sheet1.xml"] = "<worksheet><sheetData>";
    // A sheet with broken XML does not stop the opening; the error is expected at the first write
    // to that sheet.
    Workbook broken = Workbook::FromBytes(Package(badXml), "broken");
    EXPECT_THROW(broken.SetText(1, 1, "x"), WorkbookError);
    Workbook book = Workbook::FromBytes(Package(InlineParts), "inline");
    // Row 0 lies below the first row, which is 1.
    EXPECT_THROW(book.SetText(0, 1, "x"), WorkbookError);
    // An xlsx sheet has 16384 columns (2 to the power 14, the last being XFD), so 16385 is the
    // first column past the edge.
    EXPECT_THROW(book.SetText(1, 16385, "x"), WorkbookError);
}

// The parts every template holds, written into an archive being made.
void WriteInlineParts(reports::ZipWriter &zip)
{
    // Each part goes through Begin, Write and End in turn. Finish is left to the caller, who may
    // add more parts to the same archive first.
    for (const auto &[name, text] : InlineParts) {
        zip.Begin(name);
        zip.Write(text);
        zip.End();
    }
}

// A template beyond the bounds is refused by its name before it is unpacked: a part of a
// gigabyte was read whole.
struct OverBoundCase {
    // Serves as the file's name and as the suffix of the test's name, so it may hold only what
    // gtest accepts there: letters, digits and underscores.
    const char *name;
    int parts;          // tiny parts added to the plain workbook
    qint64 zeroBytes;   // one part of zeros added, deflated as a packer would
    qint64 fileBytes;   // the file's own size, packed tight; 0: as written
    qint64 bound;       // the figure the refusal names
};
// Takes the parameter from WithParamInterface and not from TestWithParam, since WorkbookTest
// already brings testing::Test and a second copy of that base would clash.
class WorkbookOverBoundTest : public WorkbookTest,
                              public testing::WithParamInterface<OverBoundCase> {};
TEST_P(WorkbookOverBoundTest, IsRefusedNamingTheFileAndTheBound)
{
    const OverBoundCase &c = GetParam();
    const QString path = Path(QStringLiteral("%1.xlsx").arg(c.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    {
        // The writer lives only in this block, so it is gone before the file is closed and opened
        // again below.
        reports::ZipWriter zip(file);
        WriteInlineParts(zip);
        for (int k = 0; k < c.parts; ++k) {
            // The counter keeps the part names distinct. With the six plain parts the archive ends
            // up holding MaxParts + 6.
            zip.Begin("xl/media/p" + std::to_string(k) + ".bin");
            zip.Write("x");
            zip.End();
        }
        if (c.zeroBytes > 0) {
            zip.Begin("xl/media/zeros.bin");
            // The zeros are written from one buffer of a mebibyte, so a huge part costs little
            // memory. The last piece is cut to what is left: 2.5 MiB would go out as 1, 1 and 0.5,
            // after which left is negative and the loop ends.
            const std::string chunk(1 << 20, '\0');
            for (qint64 left = c.zeroBytes; left > 0; left -= static_cast<qint64>(chunk.size()))
                zip.Write(chunk.data(), static_cast<std::size_t>(std::min<qint64>(left, chunk.size())));
            zip.End();
        }
        zip.Finish();
    }
    // Pads the file to exactly fileBytes. The archive is read back whole, the file is opened
    // again, which truncates it, and fileBytes minus the archive's size in filler goes in front of
    // the same archive.
    if (c.fileBytes > 0) {
        // junk before the archive, as a self-extractor carries: readers find the archive at its end
        const QByteArray archive = (file.close(), file.open(QIODevice::ReadOnly), file.readAll());
        file.close();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(c.fileBytes - archive.size(), 'j'));
        file.write(archive);
    }
    file.close();
    try {
        Workbook::Open(path);
        FAIL() << "opened";
    } catch (const WorkbookError &error) {
        const QString what = QString::fromUtf8(error.what());
        EXPECT_TRUE(what.contains(path)) << error.what();
        // QString::number writes plain digits, so the message has to give the bound without
        // grouping or a unit conversion.
        EXPECT_TRUE(what.contains(QString::number(c.bound))) << error.what();
    }
}
// Each row goes past one bound: too many parts, too much unpacked data, or a file one byte too
// long. In bigPart the zeros alone equal the bound and the XML parts take the sum over it.
INSTANTIATE_TEST_SUITE_P(Workbook, WorkbookOverBoundTest, testing::Values(
    OverBoundCase{"manyParts", Workbook::MaxParts, 0, 0, Workbook::MaxParts},
    OverBoundCase{"bigPart", 0, Workbook::MaxUnpackedBytes, 0, Workbook::MaxUnpackedBytes},
    OverBoundCase{"bigFile", 0, 0, Workbook::MaxFileBytes + 1, Workbook::MaxFileBytes}),
    [](const auto &row) { return std::string(row.param.name); });

// At the bounds a template still opens.
TEST_F(WorkbookTest, ATemplateWithinTheBoundsOpens)
{
    QFile file(Path("within.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    {
        reports::ZipWriter zip(file);
        WriteInlineParts(zip);
        zip.Begin("xl/media/zeros.bin");
        // A part that packs down to almost nothing is no reason for a refusal as long as its
        // unpacked size stays within the bound.
        zip.Write(std::string(1 << 20, '\0'));
        zip.End();
        zip.Finish();
    }
    file.close();
    EXPECT_EQ(Workbook::Open(file.fileName()).SheetCount(), 1);
}

// A save that fails leaves the file before it whole; one that works replaces it whole.
TEST_F(WorkbookTest, SaveReplacesWholeOrNotAtAll)
{
    Workbook book = Workbook::Open(CalculationTemplate);
    // The folder does not exist, and Save must neither create it nor leave a file behind.
    EXPECT_THROW(book.Save(Path("no folder/calc.xlsx")), WorkbookError);
    EXPECT_FALSE(QFile::exists(Path("no folder/calc.xlsx")));

    const QString saved = Path("calc.xlsx");
    QFile old(saved);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Gives the target old content that is no workbook, so the reopening below succeeds only if
    // none of it is mixed into the new file.
    old.write(QByteArray(100000, 'x'));
    old.close();
    book.SetText(3, 1, "first");
    book.Save(saved);
    Workbook reread = Workbook::Open(saved);
    EXPECT_EQ(reread.SheetCount(), 1);
    // One entry means that calc.xlsx is the only file listed in the folder after the failed save
    // and the good one.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1); // no temporary file left
}

// Column names count without a zero digit: 26 names of one letter, then 26 * 26 = 676 of two,
// which ends at 702 with ZZ. So 703 is AAA, and 52 = 26 + 26 is AZ, the last name that starts with
// A.
TEST(WorkbookColumns, NamesRunPastZ)
{
    EXPECT_EQ(Workbook::ColumnName(1), "A");
    EXPECT_EQ(Workbook::ColumnName(26), "Z");
    EXPECT_EQ(Workbook::ColumnName(27), "AA");
    EXPECT_EQ(Workbook::ColumnName(52), "AZ");
    EXPECT_EQ(Workbook::ColumnName(703), "AAA");
}
