/*
 * Checks the text form of a catalogue, from bytes to rows and back, without a database. Text is
 * split into lines, a line of four asterisks opens the next of four sections (textures, colours,
 * patterns, texture colours), and a semicolon ends each field. The keyed layout carries ids, and
 * its reader collects refused lines while it goes on; the named layout refers to rows by name, and
 * its reader reports a single error. Writers are checked against exact lines and then against the
 * readers.
 */
#include "catalogue/cataloguefile.h"
#include "platform/eightbittext.h"

#include <gtest/gtest.h>

namespace {

using namespace catalogue;

// The file of one row per table: texture 7 comes in colour 12 through texture colour 25.
const QStringList OneOfEach = {"****",    "7;Satin white;0.07;320;0;False;",
                               "****",    "12;Ivory;0;",
                               "****",    "3;Plain;0;",
                               "****",    "25;7;12;0;"};

// The rows OneOfEach stands for, read in one test and written in another. The link {25, 7, 12, 0}
// holds the ids of its texture and colour, not positions in the lists.
const Catalogue OneOfEachRows = {{{7, "Satin white", 0.07, 320, 0, false}},
                                 {{12, "Ivory", 0}},
                                 {{3, "Plain", 0}},
                                 {{25, 7, 12, 0}}};

TEST(CatalogueFile, LinesEndAtEveryKindOfBreakAndTheLastBreakOpensNoLine)
{
    // CR LF counts as one break, not two. An empty line in the middle is kept, so that line
    // numbers in refusals stay those of the file.
    EXPECT_EQ(SplitLines("a\r\nb\rc\nd\r\n"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n\r\nb"), QStringList({"a", "", "b"}));
    EXPECT_EQ(SplitLines(""), QStringList());
}

TEST(CatalogueFile, FieldsEndAtTheirSemicolonAndKeepTheirSpaces)
{
    // A semicolon closes a field rather than parting two. That is how a reader can tell a line cut
    // short from a whole one.
    EXPECT_EQ(SplitFields("7; Satin ;0.07;"), QStringList({"7", " Satin ", "0.07"}));
    EXPECT_EQ(SplitFields("7;Satin;tail"), QStringList({"7", "Satin"})); // no ";": no field
    EXPECT_EQ(SplitFields(";;"), QStringList({"", ""}));
    EXPECT_EQ(SplitFields("****"), QStringList());
}

struct NumberCase {
    const char *name;
    double value;
    const char *text;
};
class NumberTextTest : public testing::TestWithParam<NumberCase> {};
TEST_P(NumberTextTest, FifteenDigitsWithoutNeedlessZeros)
{
    EXPECT_EQ(NumberText(GetParam().value), GetParam().text);
}
// Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is stored as
// 0.30000000000000004 and comes out as 0.3. The change to an exponent is pinned at both ends:
// 0.00001 stays plain and 0.000001 becomes 1E-6, fifteen whole digits stay plain and 1e15 becomes
// 1E15. The exponent has no plus sign and no padding zero.
INSTANTIATE_TEST_SUITE_P(
    CatalogueFile, NumberTextTest,
    testing::Values(NumberCase{"shrink", 0.07, "0.07"}, NumberCase{"width", 320, "320"},
                    NumberCase{"halfCentimetre", 320.5, "320.5"}, NumberCase{"zero", 0, "0"},
                    NumberCase{"sumOfTenths", 0.1 + 0.2, "0.3"},
                    NumberCase{"smallestFixed", 0.00001, "0.00001"},
                    NumberCase{"belowTheFixedRange", 0.000001, "1E-6"},
                    NumberCase{"exponentWithDecimals", 0.00000015, "1.5E-7"},
                    NumberCase{"fifteenDigits", 123456789012345.0, "123456789012345"},
                    NumberCase{"sixteenDigits", 1e15, "1E15"},
                    NumberCase{"negative", -0.5, "-0.5"},
                    NumberCase{"roundedToFifteen", 2.0 / 3.0, "0.666666666666667"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(CatalogueFile, ReadsTheKeyedExample)
{
    const KeyedRead read = ReadKeyed(OneOfEach);
    ASSERT_TRUE(read.refused.empty());
    EXPECT_EQ(read.catalogue, OneOfEachRows);
}

TEST(CatalogueFile, KeyedReaderSkipsWhatCarriesNoRow)
{
    // A blank name or shrink makes the reader pass over a row in silence, while a blank width is
    // refused, as the malformed cases below show. A separator must match exactly: with a trailing
    // space it is a line without fields, and the texture section goes on. The fifth separator ends
    // the last known section, so the well-formed row under it is dropped.
    const KeyedRead read = ReadKeyed({
        "1;Above the first separator;0.1;100;0;False;", // section 0
        "****",
        "",                                 // blank line
        "**** ",                            // not a separator: a line without fields
        "8;;0.07;320;0;False;",             // no name
        "9;Matt;;320;0;False;",             // no shrink
        " 10 ;  Comma ;0,07;320,5;1;true;", // decimal comma, deleted, spaces kept in the name
        "****",
        ";Nameless id;0;",
        "****",
        "****",
        "26;;12;0;", // no texture
        "****",
        "99;Section five;0.1;100;0;False;",
    });
    ASSERT_TRUE(read.refused.empty());
    // The id is read without its spaces, 0,07 and 320,5 become 0.07 and 320.5, and the name keeps
    // its leading and trailing spaces.
    const Catalogue expected = {{{10, "  Comma ", 0.07, 320.5, 1, true}}, {}, {}, {}};
    EXPECT_EQ(read.catalogue, expected);
}

struct MalformedCase {
    const char *name;
    QStringList lines;
    int line; // from 1
    LineFault fault;
};
class MalformedKeyedTest : public testing::TestWithParam<MalformedCase> {};
// The line is refused with its number and why; the good line after it is still taken.
TEST_P(MalformedKeyedTest, RefusesTheLineWithItsFaultAndTakesTheOthers)
{
    const MalformedCase &c = GetParam();
    QStringList lines = c.lines;
    // Separators are added until there are four, so the good line lands among the texture colours
    // whichever section the bad line is in. A case with one separator gets three more, a case with
    // four gets none.
    for (qsizetype section = lines.count(SectionSeparator); section < 4; ++section)
        lines << SectionSeparator;
    lines << "26;7;12;0;"; // a good texture colour after it
    const KeyedRead read = ReadKeyed(lines);
    ASSERT_EQ(read.refused.size(), 1u);
    // The refusal holds the line as it stood in the file; the index takes one off because line
    // counts from 1.
    EXPECT_EQ(read.refused[0], (LineError{c.line, c.lines[c.line - 1], c.fault}));
    EXPECT_FALSE(read.stopped);
    ASSERT_FALSE(read.catalogue.textureColours.empty());
    EXPECT_EQ(read.catalogue.textureColours.back().idServer, 26);
}
// The fault tells which check failed. A field must be a number as a whole, so "7 or 1=1" and
// "320cm" are refused despite their first digits. A number that parses but fits no film is
// NoSuchFilm: a shrink below zero or next to 1, a width that is negative, tiny or huge. Without
// its last semicolon "7;X;0.1;320;0;False" has five fields instead of six, hence FieldMissing.
INSTANTIATE_TEST_SUITE_P(CatalogueFile, MalformedKeyedTest,
    testing::Values(MalformedCase{"idWithSql",
                        {"****", "7;Fine;0.1;100;0;False;", "7 or 1=1;X;0.1;100;0;False;"}, 3,
                        LineFault::NotWholeNumber},
        MalformedCase{
            "shrinkNoNumber", {"****", "7;X;abc;100;0;False;"}, 2, LineFault::NotANumber},
        MalformedCase{"widthMissing", {"****", "7;X;0.1;;0;False;"}, 2, LineFault::NotANumber},
        MalformedCase{
            "widthWithText", {"****", "7;X;0.1;320cm;0;False;"}, 2, LineFault::NotANumber},
        MalformedCase{
            "widthBeyondAnyRoll", {"****", "7;X;0.1;1e308;0;False;"}, 2, LineFault::NoSuchFilm},
        MalformedCase{
            "widthNextToNothing", {"****", "7;X;0.1;1e-300;0;False;"}, 2, LineFault::NoSuchFilm},
        MalformedCase{
            "negativeWidth", {"****", "7;X;0.1;-320;0;False;"}, 2, LineFault::NoSuchFilm},
        MalformedCase{"shrinkOfAllTheFilm", {"****", "7;X;0.9999999999;320;0;False;"}, 2,
            LineFault::NoSuchFilm},
        MalformedCase{
            "negativeShrink", {"****", "7;X;-0.07;320;0;False;"}, 2, LineFault::NoSuchFilm},
        MalformedCase{
            "statusNoNumber", {"****", "7;X;0.1;320;live;False;"}, 2, LineFault::BadStatus},
        MalformedCase{"inUseNoLogical", {"****", "7;X;0.1;320;0;maybe;"}, 2, LineFault::BadMark},
        MalformedCase{"lastFieldWithoutSemicolon", {"****", "7;X;0.1;320;0;False"}, 2,
            LineFault::FieldMissing},
        MalformedCase{"colourIdNoNumber", {"****", "****", "12);drop table faktura;--;Red;0;"}, 3,
            LineFault::NotWholeNumber},
        MalformedCase{
            "colourStatusNoNumber", {"****", "****", "12;Red;1.5;"}, 3, LineFault::BadStatus},
        MalformedCase{
            "colourWithoutSemicolon", {"****", "****", "12;Red;0"}, 3, LineFault::FieldMissing},
        MalformedCase{"patternStatusText", {"****", "****", "****", "3;Plain;live;"}, 4,
            LineFault::BadStatus},
        MalformedCase{"linkColourNoNumber", {"****", "****", "****", "****", "25;7;12 or 1=1;0;"},
            5, LineFault::NotWholeNumber},
        MalformedCase{"textureNameLongerThanItsColumn",
            {"****", "7;" + QString(51, u'Ж') + ";0.1;320;0;False;"}, 2, LineFault::TextTooLong},
        MalformedCase{"colourNameLongerThanItsColumn",
            {"****", "****", "12;" + QString(51, u'x') + ";0;"}, 3, LineFault::TextTooLong},
        MalformedCase{"patternNameLongerThanItsColumn",
            {"****", "****", "****", "3;" + QString(1'000'000, u'x') + ";0;"}, 4,
            LineFault::TextTooLong}),
    [](const auto &row) { return std::string(row.param.name); });

// A name fills its column and no more, in every section of the name-keyed layout too.
TEST(CatalogueFile, NamedReaderRefusesANameLongerThanItsColumn)
{
    // This letter takes two bytes in UTF-8. A name of CatalogueNameLength of them passes, so the
    // limit counts characters, not bytes of the file.
    const QString full(CatalogueNameLength, u'Ж');
    const QString over = full + u'Ж';
    const ReadResult<NamedCatalogue> fits =
        ReadNamed({"****", full + ";0.07;320;0;", "****", full + ";0;", "****", full + ";0;",
                   "****", full + ";" + full + ";0;"});
    ASSERT_FALSE(fits.error);
    EXPECT_EQ(fits.catalogue.textureColours, (std::vector<NamedTextureColour>{{full, full, 0}}));
    // One refusal for each section, with the line it must report. In the last one the texture name
    // just fits and the colour name is one letter too long, so the second name of a link is
    // measured too.
    const std::pair<QStringList, int> refused[] = {
        {{"****", over + ";0.07;320;0;"}, 2},
        {{"****", "****", over + ";0;"}, 3},
        {{"****", "****", "****", over + ";0;"}, 4},
        {{"****", "****", "****", "****", full + ";" + over + ";0;"}, 5}};
    for (const auto &[lines, line] : refused) {
        const ReadResult<NamedCatalogue> read = ReadNamed(lines);
        ASSERT_TRUE(read.error) << line;
        EXPECT_EQ(read.error->line, line);
        EXPECT_EQ(read.error->fault, LineFault::TextTooLong);
    }
}

TEST(CatalogueFile, NamedReaderTakesNamesAndRefusesADecimalComma)
{
    // Two lines carry no row and are passed over without an error: the texture without a name and
    // the link without a colour name.
    const ReadResult<NamedCatalogue> read = ReadNamed(
        {"****", "Satin white;0.07;320.5;0;", ";0.07;320;0;", "****", "Ivory;1;", "****",
         "Plain;0;", "****", "Satin white;Ivory;0;", "Satin white;;0;"});
    ASSERT_FALSE(read.error);
    const NamedCatalogue expected = {{{"Satin white", 0.07, 320.5, 0}},
                                     {{"Ivory", 1}},
                                     {{"Plain", 0}},
                                     {{"Satin white", "Ivory", 0}}};
    EXPECT_EQ(read.catalogue, expected);

    // The keyed reader takes 0,07 as 0.07 and this one refuses it, so number parsing shared by
    // both has to tell the layouts apart.
    const ReadResult<NamedCatalogue> comma = ReadNamed({"****", "Satin;0,07;320;0;"});
    ASSERT_TRUE(comma.error);
    EXPECT_EQ(comma.error->line, 2);
    for (const char *line : {"Satin;0.07;1e-300;0;", "Satin;0.9999999999;320;0;"}) {
        const ReadResult<NamedCatalogue> absurd = ReadNamed({"****", line});
        ASSERT_TRUE(absurd.error) << line;
        EXPECT_EQ(absurd.error->line, 2);
    }
    const ReadResult<NamedCatalogue> status = ReadNamed({"****", "****", "Ivory;0 or 1=1;"});
    ASSERT_TRUE(status.error);
    EXPECT_EQ(status.error->line, 3);
}

TEST(CatalogueFile, WritesTheKeyedExample)
{
    EXPECT_EQ(WriteKeyed(OneOfEachRows), OneOfEach);
}

TEST(CatalogueFile, WriterLeavesOutBlankNamesAndLinksWithoutIdAndWritesNullsAsTheyTravel)
{
    // Textures and colours with an empty or blank name are left out, and so is the link without an
    // id of its own. A texture without an id is still written, with an empty first field, and a
    // link without a texture keeps the gap in 30;;2;1;. Null status and mark become empty fields,
    // which is why the first row ends in three semicolons.
    Catalogue catalogue;
    catalogue.textures = {{std::nullopt, " Spaced ", 0, 0, std::nullopt, std::nullopt},
                          {5, " \t", 0.1, 100, 0, false}};
    catalogue.colours = {{4, "", 0}, {5, "Red", 1}};
    catalogue.textureColours = {{std::nullopt, 1, 2, 0}, {30, std::nullopt, 2, 1}};
    EXPECT_EQ(WriteKeyed(catalogue),
              QStringList({"****", ";Spaced;0;0;;;", "****", "5;Red;1;", "****", "****",
                           "30;;2;1;"}));
    // An empty catalogue still gets its four separators, since a reader finds a section by
    // counting them.
    EXPECT_EQ(WriteKeyed({}), QStringList({"****", "****", "****", "****"}));
}

TEST(CatalogueFile, WritesTheNamedLayout)
{
    // Names lose their outer spaces on the way out, as " Ivory " shows, and the link whose colour
    // name is blank is dropped.
    NamedCatalogue catalogue;
    catalogue.textures = {{"Satin white", 0.07, 320.5, 0}, {"", 0.1, 100, 0}};
    catalogue.colours = {{" Ivory ", 1}};
    catalogue.patterns = {{"Plain", 0}};
    catalogue.textureColours = {{"Satin white", "Ivory", 0}, {"Satin white", " ", 0}};
    EXPECT_EQ(WriteNamed(catalogue),
              QStringList({"****", "Satin white;0.07;320.5;0;", "****", "Ivory;1;", "****",
                           "Plain;0;", "****", "Satin white;Ivory;0;"}));
}

TEST(CatalogueFile, WrittenFilesReadBackAsTheyWere)
{
    Catalogue keyed = OneOfEachRows;
    keyed.textures.push_back({8, "Larga", 0.0625, 152.5, 1, true});
    const KeyedRead keyedBack =
        ReadKeyed(SplitLines(QString::fromUtf8(JoinLines(WriteKeyed(keyed)))));
    ASSERT_TRUE(keyedBack.refused.empty());
    EXPECT_EQ(keyedBack.catalogue, keyed);

    const NamedCatalogue named = {{{"Satin", 1.0 / 3.0, 320, 0}},
                                  {{"Ivory", 0}},
                                  {},
                                  {{"Satin", "Ivory", 1}}};
    const ReadResult<NamedCatalogue> namedBack = ReadNamed(WriteNamed(named));
    ASSERT_FALSE(namedBack.error);
    ASSERT_EQ(namedBack.catalogue.textures.size(), 1u);
    // One third is written as 0.333333333333333, about 3.3e-16 too small, so this value is
    // compared with a tolerance and not for equality.
    EXPECT_NEAR(namedBack.catalogue.textures[0].kpr, 1.0 / 3.0, 1e-15);
    EXPECT_EQ(namedBack.catalogue.textureColours, named.textureColours);
}

TEST(CatalogueFile, RowsWithoutStatusOrInUseMarkReadBackAsWritten)
{
    // An unset status or mark travels as an empty field and must come back unset. A reader that
    // filled in 0 or false would turn an unknown state into a known one.
    Catalogue keyed;
    keyed.textures = {{7, "Bare", 0.05, 300, std::nullopt, std::nullopt}};
    keyed.colours = {{12, "Red", std::nullopt}};
    keyed.textureColours = {{30, 7, 12, std::nullopt}};
    const KeyedRead back = ReadKeyed(WriteKeyed(keyed));
    ASSERT_TRUE(back.refused.empty());
    EXPECT_EQ(back.catalogue, keyed);

    NamedCatalogue named;
    named.textures = {{"Bare", 0.05, 300, std::nullopt}};
    named.textureColours = {{"Bare", "Red", std::nullopt}};
    const ReadResult<NamedCatalogue> namedBack = ReadNamed(WriteNamed(named));
    ASSERT_FALSE(namedBack.error);
    EXPECT_EQ(namedBack.catalogue, named);
}

TEST(CatalogueFile, FindsTheNameTheFileCouldNotCarry)
{
    Catalogue catalogue = OneOfEachRows;
    EXPECT_FALSE(NameWithSeparator(catalogue));
    // Written as it stands, this row would be 4;Dots;stripes;0; and "stripes" would be read as the
    // status.
    catalogue.patterns.push_back({4, "Dots;stripes", 0});
    EXPECT_EQ(NameWithSeparator(catalogue), QString("Dots;stripes"));
    NamedCatalogue named;
    named.textureColours = {{"Satin", "Red;blue", 0}};
    EXPECT_EQ(NameWithSeparator(named), QString("Red;blue"));
}

TEST(CatalogueFile, FilesAreWrittenInUtf8WithCrLf)
{
    // The last line gets its CR LF as well. The expected bytes are spelled as escapes, so they do
    // not depend on the encoding of the source file.
    EXPECT_EQ(JoinLines({"****", "12;Слоновая кость;0;"}),
              QByteArray("****\r\n12;\xD0\xA1\xD0\xBB\xD0\xBE\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0\xD1"
                         "\x8F \xD0\xBA\xD0\xBE\xD1\x81\xD1\x82\xD1\x8C;0;\r\n"));
}

TEST(CatalogueFile, OlderFilesInTheCyrillicCodePageStillRead)
{
    const QString ivory = QString::fromUtf8("Слоновая кость");
    // The encoding is told from the bytes alone. These are not valid UTF-8, as \xD1 would need a
    // continuation byte after it and \xEB is none, so they are read in the Cyrillic code page.
    // Below, valid UTF-8 is taken as such, and a byte order mark selects the encoding and is
    // dropped.
    EXPECT_EQ(platform::DecodeEightBitText(
                  "12;\xD1\xEB\xEE\xED\xEE\xE2\xE0\xFF \xEA\xEE\xF1\xF2\xFC;"),
              "12;" + ivory + ";");
    EXPECT_EQ(platform::DecodeEightBitText(("12;" + ivory + ";").toUtf8()), "12;" + ivory + ";");
    EXPECT_EQ(platform::DecodeEightBitText("\xEF\xBB\xBF****"), "****");
    // The length is given because a plain string would end at the first zero byte, after three of
    // the six.
    EXPECT_EQ(platform::DecodeEightBitText(QByteArray("\xFF\xFE*\0*\0", 6)), "**");
}

TEST(CatalogueFile, ProposesTheDateAndTimeAsTheExportName)
{
    // Day, month, hour and minute are padded to two digits. There are no seconds, so two exports
    // within one minute are proposed the same name.
    EXPECT_EQ(ExportFileName(QDateTime(QDate(2011, 11, 1), QTime(14, 5))), "01_11_2011_14_05");
    EXPECT_EQ(ExportFileName(QDateTime(QDate(2024, 3, 9), QTime(0, 0))), "09_03_2024_00_00");
}

} // namespace
