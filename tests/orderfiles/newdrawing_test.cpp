/*
 * Checks how ReadNewDrawing turns the text of a Dorvik drawing into a construction script, and
 * which line it reports when it refuses one. NewFile keeps the drawing as a list of lines counted
 * from 0, and Text joins them into what the reader gets. The reader finds its way by the counts in
 * the header, so a test must add its records in the order distances, shapes, seam, and as many as
 * it declared. A distance takes 4 lines, a shape 17 and the seam 4.
 */
#include "orderfiles/newdrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orderfiles::NewDrawing;
using orderfiles::ReadNewDrawing;

// A Dorvik drawing: 42 + 2N lines of header and corners, then the records from line 2N + 42.
struct NewFile {
    std::vector<std::string> lines = std::vector<std::string>(50);

    // The counts are only written to the header; the caller adds the records that match them.
    explicit NewFile(int corners, int distances, int shapes)
    {
        lines[37] = std::to_string(corners);
        lines[38] = std::to_string(distances);
        lines[40] = std::to_string(shapes);
        // Two blank lines follow for each corner: with four corners the header ends at 42 + 8 = 50
        // lines, and the first record starts at index 50.
        lines.resize(42 + 2 * static_cast<std::size_t>(corners));
    }
    void Add(std::initializer_list<std::string> record) { lines.insert(lines.end(), record); }
    void Shape(const std::string &kind, const std::string &corner, const std::string &a,
               const std::string &b, const std::string &l, const std::string &position,
               const std::string &h, const std::string &points)
    {
        // Lines without a parameter here stay blank, but all 17 must be there, or the next record
        // would be read from the wrong line.
        std::vector<std::string> record(17);
        record[0] = kind;
        record[1] = corner;
        record[3] = a;
        record[4] = b;
        record[5] = l;
        record[6] = position;
        record[7] = h;
        record[16] = points;
        lines.insert(lines.end(), record.begin(), record.end());
    }
    std::string Text(const char *breakText = "\r\n") const
    {
        std::string text;
        for (const std::string &line : lines)
            text += line + breakText;
        return text;
    }
};

NewFile WorkedExample(const std::vector<std::string> &seam)
{
    // Six distances of 4 lines take indexes 50 to 73, so the seam's four lines stand at 74 to 77.
    NewFile file(4, 6, 0);
    file.Add({"0", "1", "420,5", "x"});
    file.Add({"1", "2", "300", "x"});
    file.Add({"2", "3", "420,5", "x"});
    file.Add({"0", "3", "300", "x"});
    file.Add({"0", "2", "517,7", "x"});
    file.Add({"1", "3", "517,7", "x"});
    file.lines.insert(file.lines.end(), seam.begin(), seam.end());
    return file;
}

TEST(NewDrawing, FileOf54LinesGivesCornerCountAndSeam)
{
    NewFile file(4, 0, 0);
    file.Add({"1", "0", "1", "0"});
    ASSERT_EQ(file.lines.size(), 54u);
    // Windows, Unix and old Mac line breaks must give the same lines and so the same script.
    for (const char *lineBreak : {"\r\n", "\n", "\r"}) {
        const std::optional<NewDrawing> drawing = ReadNewDrawing(file.Text(lineBreak));
        ASSERT_TRUE(drawing) << lineBreak;
        EXPECT_EQ(drawing->script, "Last=4;Shov(0,0,0,1,0,0);");
        EXPECT_FALSE(drawing->checkDesign);
    }
}

TEST(NewDrawing, WorkedExampleGivesItsScript)
{
    const std::optional<NewDrawing> drawing =
        ReadNewDrawing(WorkedExample({"2", "0", "1", "15,5"}).Text());
    ASSERT_TRUE(drawing);
    // Decimal commas become points, and the fourth line of each distance leaves no trace in the
    // script. The last two arguments of Shov say that there is an offset, and which.
    EXPECT_EQ(drawing->script, "Last=4;0_1=420.5;1_2=300;2_3=420.5;0_3=300;0_2=517.7;1_3=517.7;"
                               "Shov(1,0,0,1,1,15.5);");
    EXPECT_FALSE(drawing->checkDesign);
}

struct NewRangeCase {
    const char *name;
    std::size_t line; // in WorkedExample: 52 the first length, 77 the seam's offset
    const char *text;
};

class NewDrawingRange : public testing::TestWithParam<NewRangeCase> {};

TEST_P(NewDrawingRange, AValueThatIsNoLengthRefusesTheFile)
{
    NewFile file = WorkedExample({"2", "0", "1", "15,5"});
    // The line is replaced, not inserted, so the counts and the positions of the other records
    // still hold.
    file.lines[GetParam().line] = GetParam().text;
    orderfiles::NewRefusedLine refused;
    EXPECT_FALSE(ReadNewDrawing(file.Text(), &refused));
    // The refusal names the line counted from 0 and quotes its text unchanged; missing stays false
    // because the line is there.
    EXPECT_EQ(refused, (orderfiles::NewRefusedLine{static_cast<std::int64_t>(GetParam().line),
                                                   false, GetParam().text}));
}

INSTANTIATE_TEST_SUITE_P(NewDrawing, NewDrawingRange,
                         testing::Values(NewRangeCase{"nan", 52, "nan"},
                                         NewRangeCase{"inf", 52, "inf"},
                                         NewRangeCase{"huge", 52, "1e308"},
                                         NewRangeCase{"typo", 52, "42O"},
                                         NewRangeCase{"seamOffset", 77, "1e300"}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(NewDrawing, AShapeValueBeyondAnyRoomRefusesTheFile)
{
    // A huge finite number, a text that parses as no number, and a negative one below -100000: the
    // range has two ends.
    for (const char *value : {"1e308", "nan", "-1e6"}) {
        NewFile file(4, 0, 1);
        file.Shape("2", "1", "10", "20", "100", "0", value, "0");
        file.Add({"1", "0", "1", "0"});
        orderfiles::NewRefusedLine refused;
        EXPECT_FALSE(ReadNewDrawing(file.Text(), &refused)) << value;
        EXPECT_EQ(refused, (orderfiles::NewRefusedLine{50 + 7, false, value}));
        // Index 50 + 7 is the shape's h, as there are no distances before it. With only that line
        // mended the file is read, which shows that nothing else in it caused the refusal.
        file.lines[50 + 7] = "40";
        EXPECT_TRUE(ReadNewDrawing(file.Text())) << value;
    }
}

struct SeamCase {
    const char *name;
    std::vector<std::string> record;
    const char *statement;
    bool checkDesign;
};

class NewDrawingSeam : public testing::TestWithParam<SeamCase> {};

TEST_P(NewDrawingSeam, KindPairAndOffset)
{
    const SeamCase &c = GetParam();
    const std::optional<NewDrawing> drawing = ReadNewDrawing(WorkedExample(c.record).Text());
    ASSERT_TRUE(drawing);
    EXPECT_TRUE(drawing->script.ends_with(c.statement)) << drawing->script;
    EXPECT_EQ(drawing->checkDesign, c.checkDesign);
}

INSTANTIATE_TEST_SUITE_P(
    NewDrawing, NewDrawingSeam,
    testing::Values(SeamCase{"pair13", {"1", "1", "3", "0"}, "Shov(0,0,6,1,0,0);", true},
                    SeamCase{"pair34", {"1", "3", "4", "0"}, "Shov(0,0,3,1,0,0);", false},
                    SeamCase{"pair03", {"1", "0", "3", "0"}, "Shov(0,0,5,1,0,0);", true},
                    SeamCase{"pair02", {"1", "0", "2", "0"}, "Shov(0,0,4,1,0,0);", false},
                    SeamCase{"reversed", {"1", "3", "0", "0"}, "Shov(0,0,0,1,0,0);", false},
                    SeamCase{"kind1Offset", {"1", "0", "1", "2,5"}, "Shov(0,0,0,1,1,2.5);", false},
                    SeamCase{"kind3", {"3", "0", "1", "-2,5"}, "Shov(1,6,0,1,1,-2.5);", false},
                    SeamCase{"kind4", {"4", "0", "1", "0,0"}, "Shov(1,1,0,1,0,0);", false},
                    SeamCase{"kind9", {"9", "0", "1", "2,5"}, "Shov(1,0,0,1,0,0);", false},
                    SeamCase{"offsetBlank", {"2", "0", "1", " 7"}, "Shov(1,0,0,1,1, 7);", false}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(NewDrawing, ShapeStatementsAndRunningCornerCount)
{
    NewFile file(4, 0, 6);
    file.Shape("4", "3", "10,5", "20", "", "", "", "");      // cut corner: +1
    file.Shape("7", "1", "1", "1", "1", "1", "1", "1");      // no statement, number kept
    file.Shape("2", "0", "100", "40", "50", "", "30", "");    // cut-out: +4
    file.Shape("3", "2", "250", "", "", "1", "", "9");        // segment: +9
    file.Shape("1", "1", "12,3456789", "8", "0,0", "0", "", ""); // rectangle, l 0: +3
    file.Shape("5", "2", "", "", "", "", "", "");             // deleted corner: -1
    file.Add({"1", "19", "20", "0"});                          // v = 4+1+4+9+3-1 = 20
    const std::optional<NewDrawing> drawing = ReadNewDrawing(file.Text());
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->script, "Last=4;Form1(5,0,2,3,20,10.5);"
                               "Form3(1,2,4,0,40.0000,30,30,100,40,1);"
                               "Form4(4,1,10,2,0,0,0,10,250);"
                               "Form5(1,0,4,1,0.0,0,0,12.3456789,8,0);"
                               "Form6(10,1,0,2);Shov(0,0,19,1,0,0);");
    EXPECT_FALSE(drawing->checkDesign);
}

TEST(NewDrawing, CutOutWidthWithoutARealArcsine)
{
    // The width is the other leg of a right triangle, l * cos(asin(h / l)): 5 and 3 give 4. With l
    // zero or negative, or h longer than l, it is 0.0000 and never a NaN in the script.
    struct {
        const char *l;
        const char *h;
        const char *width;
    } const cases[] = {{"5", "3", "4.0000"}, {"50", "0", "50.0000"}, {"0", "3", "0.0000"},
                       {"-4", "3", "0.0000"}, {"3", "5", "0.0000"}, {"3", "-5", "0.0000"}};
    for (const auto &c : cases) {
        NewFile file(4, 0, 1);
        file.Shape("2", "0", "1", "1", c.l, "", c.h, "");
        file.Add({"1", "0", "1", "0"});
        const std::optional<NewDrawing> drawing = ReadNewDrawing(file.Text());
        ASSERT_TRUE(drawing);
        // The text before the width fixes the first four arguments, so the number is matched in
        // its own place and not elsewhere in the script.
        EXPECT_NE(drawing->script.find(std::string("(1,2,4,0,") + c.width + ","),
                  std::string::npos)
            << c.l << " " << c.h << ": " << drawing->script;
    }
}

TEST(NewDrawing, HeaderLinesAreKept)
{
    NewFile file = WorkedExample({"1", "0", "1", "0"});
    // Each field gets its own text, so a reader that swaps two lines fails. The date stays text,
    // and the apostrophe comes back as it was.
    file.lines[11] = "05.03.2024";
    file.lines[12] = "O'Neil";
    file.lines[13] = "Via Roma";
    file.lines[14] = "7";
    file.lines[16] = "Milano";
    file.lines[17] = "first";
    file.lines[18] = "555";
    file.lines[27] = "second";
    const std::optional<NewDrawing> drawing = ReadNewDrawing(file.Text());
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->date, "05.03.2024");
    EXPECT_EQ(drawing->client, "O'Neil");
    EXPECT_EQ(drawing->street1, "Via Roma");
    EXPECT_EQ(drawing->street2, "7");
    EXPECT_EQ(drawing->city, "Milano");
    EXPECT_EQ(drawing->note1, "first");
    EXPECT_EQ(drawing->phone, "555");
    EXPECT_EQ(drawing->note2, "second");
}

TEST(NewDrawing, TruncatedFilesAndImpossibleCountsAreRefused)
{
    const std::string text = WorkedExample({"1", "0", "1", "0"}).Text();
    // Finds the break before the last line, as starting at size - 3 skips the final one. Every
    // prefix up to there lacks the seam's offset line, so each must be refused as missing a line;
    // a longer one already opens that line.
    const std::size_t lastBreak = text.rfind("\r\n", text.size() - 3);
    for (std::size_t size = 0; size <= lastBreak; ++size) {
        orderfiles::NewRefusedLine refused;
        EXPECT_FALSE(ReadNewDrawing(text.substr(0, size), &refused)) << size;
        EXPECT_TRUE(refused.missing) << size;
    }
    EXPECT_TRUE(ReadNewDrawing(text));
    EXPECT_FALSE(ReadNewDrawing(std::string(40, '\n')));
    // a zero byte ends the text
    std::string cut = text;
    cut[60] = '\0';
    EXPECT_FALSE(ReadNewDrawing(cut));
    // The first count does not fit in 64 bits, and 2147483647 doubled overflows 32: neither may
    // wrap round into a position inside the file.
    for (const char *count : {"99999999999999999999", "-2147483648", "2147483647", "-5"}) {
        NewFile file(4, 0, 0);
        file.Add({"1", "0", "1", "0"});
        file.lines[37] = count;
        orderfiles::NewRefusedLine refused;
        EXPECT_FALSE(ReadNewDrawing(file.Text(), &refused)) << count;
        // a negative count, however small, is refused at its own line
        if (count[0] == '-') {
            EXPECT_EQ(refused, (orderfiles::NewRefusedLine{37, false, count, true}));
        } else {
            EXPECT_TRUE(refused.missing) << count;
        }
        file.lines[37] = "4";
        file.lines[38] = count;
        // As a number of distances a negative count is read like none, so the seam is still found
        // at index 50; the huge ones run past the end and are refused.
        EXPECT_EQ(ReadNewDrawing(file.Text()).has_value(), count[0] == '-') << count;
    }
}

TEST(NewDrawing, SeamNumberingOfFiveCorners)
{
    // Sides come first, 0 to 4, then the other pairs in order: 0-2 is 5, 0-4 is 7, 1-3 is 8 and
    // 2-4 is 10. The closing side is the pair 4-5, so 0-4 counts as a diagonal.
    int expected = 0;
    for (int a = 0; a < 5; ++a)
        EXPECT_EQ(orderfiles::NewSeamLine(5, a, a + 1), expected++);
    for (int a = 0; a < 5; ++a)
        for (int b = a + 2; b < 5; ++b)
            EXPECT_EQ(orderfiles::NewSeamLine(5, a, b), expected++) << a << "," << b;
    EXPECT_EQ(orderfiles::NewSeamLine(0, 0, 1), 0);
    // A million rows of about 2^50 pairs exceed 64 bits, so only the sign is checked: the number
    // must not wrap round to a negative line.
    EXPECT_EQ(orderfiles::NewSeamLine(INT64_C(1) << 50, 1000000, 2000000) > 0, true);
}

} // namespace
