/*
 * Checks order files from the bytes up: scrambling and line splitting first, then the typed value
 * of a single line, and last the corrections made to a whole list of lines. Most expected values
 * are written out by hand, while QuotedLiteral and ReadLiteral are also run against each other.
 * Where many inputs share one check, a struct row carries input and expectation into a TEST_P
 * body, and its name field becomes part of the test's name. No test changes state that another one
 * reads, so they can run in any order.
 */
#include "orderfiles/orderfile.h"
#include "orderfiles/orderimport.h"
#include "orderfiles/orderliterals.h"

#include <gtest/gtest.h>

namespace {

using orderfiles::ReadLiteral;

// The count must be above 17 for CorrectLinesTest, which writes to index 17 without asking; its
// shortest row has 47 lines.
QStringList Lines(int count, const QString &fill = QStringLiteral("null"))
{
    return QStringList(count, fill);
}

TEST(OrderFileBytes, ScrambleTheUtf8TextWithOurKeyAndReadBackWithAnyKey)
{
    const QStringList lines{QStringLiteral("12"), QString::fromUtf8("'Потолок'"),
                            QStringLiteral("null")};
    const QByteArray bytes = orderfiles::OrderFileBytes(lines);
    // The last line ends in a break as well. The sizes compared below are UTF-8 bytes, where a
    // Cyrillic letter takes two.
    const QByteArray plain = QString::fromUtf8("12\r\n'Потолок'\r\nnull\r\n").toUtf8();
    // The loop uses positions in bytes to index plain, so unequal sizes have to stop the test
    // here.
    ASSERT_EQ(bytes.size(), plain.size());
    // XOR with the same key undoes itself. The plain text is recovered here without the reader, so
    // a mistake shared by writer and reader would still show.
    for (qsizetype k = 0; k < bytes.size(); ++k)
        EXPECT_EQ(bytes[k] ^ orderfiles::OrderFileKey, plain[k]) << k;
    EXPECT_EQ(orderfiles::ReadOrderTextLines(bytes, "nts"), lines);

    // an older installation's key, and its Windows-1251 text
    const QByteArray older = orderfiles::Scramble(
        QByteArray("5\r\n'\xCF\xEE\xF2\xEE\xEB\xEE\xEA'\r\n"), static_cast<char>(0xB7));
    // The reader is given neither the key nor the encoding. CF followed by EE is not valid UTF-8,
    // so the word comes out right only when the bytes are taken as Windows-1251.
    EXPECT_EQ(orderfiles::ReadOrderTextLines(older, "tdq"),
              QStringList({"5", QString::fromUtf8("'Потолок'")}));
}

struct LineEndCase {
    // Must be unique within the suite and made of letters and digits, as googletest builds the
    // test name from it.
    const char *name;
    const char *plain; // the text before scrambling
    char key;
    bool read;         // the lines 5, 'Matt', null
};

class OrderFileLineEnds : public testing::TestWithParam<LineEndCase> {};

TEST_P(OrderFileLineEnds, ReadAsTheSameLinesWithAnyBreak)
{
    const LineEndCase &c = GetParam();
    const std::optional<QStringList> lines =
        orderfiles::ReadOrderTextLines(orderfiles::Scramble(c.plain, c.key), "nts");
    // A refused file is an empty optional, not an empty list. Rows with read false end after this
    // check.
    ASSERT_EQ(lines.has_value(), c.read);
    if (lines) {
        EXPECT_EQ(*lines, QStringList({"5", "'Matt'", "null"}));
    }
}

// The same three lines are expected from CR LF, LF, CR and a mixture of them, under two keys. The
// refused rows mark the limits: with 0x31 the text needs its final break, and "5, 6" is refused
// although its key and breaks are those of rows that are read.
INSTANTIATE_TEST_SUITE_P(
    OrderFileBytes, OrderFileLineEnds,
    testing::Values(LineEndCase{"crLf", "5\r\n'Matt'\r\nnull\r\n", 0x5A, true},
                    LineEndCase{"lfOnly", "5\n'Matt'\nnull\n", 0x5A, true},
                    LineEndCase{"crOnly", "5\r'Matt'\rnull\r", 0x5A, true},
                    LineEndCase{"lfOnlyOtherKey", "5\n'Matt'\nnull\n", 0x31, true},
                    LineEndCase{"crOnlyOtherKey", "5\r'Matt'\rnull\r", 0x31, true},
                    LineEndCase{"unterminated", "5\r\n'Matt'\r\nnull", 0x5A, true},
                    LineEndCase{"unterminatedLf", "5\n'Matt'\nnull", 0x5A, true},
                    LineEndCase{"mixed", "5\r\n'Matt'\rnull\n", 0x5A, true},
                    // without a final break only our own key is known
                    LineEndCase{"unterminatedOtherKey", "5\r\n'Matt'\r\nnull", 0x31, false},
                    LineEndCase{"noOrderLines", "5\r\n6\r\n", 0x5A, false}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(OrderFileBytes, AFileThatHoldsNoOrderLinesIsNotRead)
{
    EXPECT_FALSE(orderfiles::ReadOrderTextLines("abc", "nts"));
    EXPECT_FALSE(orderfiles::ReadOrderTextLines("x", "nts"));
    QByteArray binary(256, '\0');
    // 7 is odd, so k * 7 modulo 256 takes each byte value once: k = 37 gives 259, stored as 3.
    for (int k = 0; k < 256; ++k)
        binary[k] = static_cast<char>(k * 7);
    EXPECT_FALSE(orderfiles::ReadOrderTextLines(binary, "nts"));
    // The comparison holds only if the optional has a value: an empty file is read as no lines,
    // not refused.
    EXPECT_EQ(orderfiles::ReadOrderTextLines({}, "nts"), QStringList());
    // capital letters are another kind: the bytes are taken as they are
    EXPECT_EQ(orderfiles::ReadOrderTextLines("1\r\n2", "NTS"), QStringList({"1", "2"}));
}

TEST(OrderFileBytes, DispatchByTheLastThreeCharactersCaseIncluded)
{
    EXPECT_EQ(orderfiles::ExtensionOf("/a/b.nts"), "nts");
    // A name shorter than three characters is returned whole.
    EXPECT_EQ(orderfiles::ExtensionOf("ts"), "ts");
    EXPECT_EQ(orderfiles::KindOf("tvq"), orderfiles::FileKind::Trevnik);
    EXPECT_EQ(orderfiles::KindOf("new"), orderfiles::FileKind::Dorvik);
    EXPECT_EQ(orderfiles::KindOf("svg"), orderfiles::FileKind::Svg);
    // Capitals do not match the svg kind, so the name gets the same OrderText as td2.
    EXPECT_EQ(orderfiles::KindOf("SVG"), orderfiles::FileKind::OrderText);
    EXPECT_EQ(orderfiles::KindOf("td2"), orderfiles::FileKind::OrderText);
    EXPECT_TRUE(orderfiles::IsScrambled("tdq"));
    // td2 is OrderText and yet not scrambled, so the kind alone does not tell whether bytes need
    // unscrambling.
    EXPECT_FALSE(orderfiles::IsScrambled("td2"));
}

TEST(OrderFileBytes, LinesEndAtAnyBreakAndANulEndsTheText)
{
    const QStringList three{"a", "b", "c"};
    EXPECT_EQ(orderfiles::SplitOrderText("a\r\nb\r\nc\r\n"), three);
    EXPECT_EQ(orderfiles::SplitOrderText("a\nb\nc"), three);
    EXPECT_EQ(orderfiles::SplitOrderText("a\rb\rc\r"), three);
    // Two breaks in a row keep the empty line between them, whereas a break at the very end adds
    // none.
    EXPECT_EQ(orderfiles::SplitOrderText("a\n\nb"), QStringList({"a", "", "b"}));
    // The NUL is joined on as a QChar because one inside the literal would end the C string before
    // "\nc".
    EXPECT_EQ(orderfiles::SplitOrderText(QString("a\nb") + QChar(0) + "\nc"),
              QStringList({"a", "b"}));
    EXPECT_TRUE(orderfiles::SplitOrderText("").isEmpty());
}

TEST(OrderFileBytes, TheNoteAsCodeUnits)
{
    EXPECT_EQ(orderfiles::NoteCodeUnits("Ab"), "00410062");
    EXPECT_EQ(orderfiles::NoteCodeUnits("\r\n"), "000D000A");
    // Fourteen digits make three units and a half. A unit takes exactly four, so the whole note is
    // refused, not just its tail.
    EXPECT_EQ(orderfiles::NoteFromCodeUnits("0041006204180a"), std::nullopt);
    EXPECT_EQ(orderfiles::NoteFromCodeUnits("004100620418"), QString::fromUtf8("AbИ"));
    // The length of eight is right, but a blank is no hex digit. "null" below fails the same way
    // with its four characters.
    EXPECT_EQ(orderfiles::NoteFromCodeUnits("0041 062"), std::nullopt);
    EXPECT_EQ(orderfiles::NoteFromCodeUnits("null"), std::nullopt);
}

struct LiteralCase {
    const char *name;
    const char *line;
    QVariant value; // invalid with `readable` false: no literal
    bool readable = true;
};

class ReadLiteralTest : public testing::TestWithParam<LiteralCase> {};

TEST_P(ReadLiteralTest, TypedValueOrNone)
{
    const LiteralCase &c = GetParam();
    const std::optional<QVariant> value = ReadLiteral(QString::fromUtf8(c.line));
    ASSERT_EQ(value.has_value(), c.readable);
    if (!value)
        return;
    // Numeric variants of different types can compare equal, so the type is checked by itself:
    // "-12" must give a long long, not a double.
    EXPECT_EQ(value->typeId(), c.value.typeId());
    EXPECT_EQ(value->isNull(), c.value.isNull());
    if (!c.value.isNull()) {
        EXPECT_EQ(*value, c.value);
    }
}

// Three kinds of nothing stay apart: null is a null value, '' is a text of length zero, and an
// empty line is no literal. An apostrophe inside a text may be doubled or, as in 'O'Brien',
// single; both give O'Brien.
INSTANTIATE_TEST_SUITE_P(
    OrderLines, ReadLiteralTest,
    testing::Values(
        LiteralCase{"null", "null", QVariant()},
        LiteralCase{"whole", "-12", QVariant(-12LL)},
        LiteralCase{"real", "40848.5", QVariant(40848.5)},
        LiteralCase{"exponent", "1e-05", QVariant(1e-05)},
        LiteralCase{"boolean", "True", QVariant(true)},
        LiteralCase{"quoted", "'abc'", QVariant(QStringLiteral("abc"))},
        LiteralCase{"quotedNumber", "'12'", QVariant(QStringLiteral("12"))},
        LiteralCase{"emptyText", "''", QVariant(QString(""))},
        LiteralCase{"doubledApostrophe", "'O''Brien'", QVariant(QStringLiteral("O'Brien"))},
        LiteralCase{"olderUndoubled", "'O'Brien'", QVariant(QStringLiteral("O'Brien"))},
        LiteralCase{"lineBreak", "'a'||char(13,10)||'b'", QVariant(QStringLiteral("a\r\nb"))},
        LiteralCase{"statementInText", "'x'');drop table zakaz;--'",
                    QVariant(QStringLiteral("x');drop table zakaz;--"))},
        LiteralCase{"empty", "", QVariant(), false},
        LiteralCase{"decimalComma", "40848,5", QVariant(), false},
        LiteralCase{"word", "abc", QVariant(), false},
        LiteralCase{"capitalNull", "NULL", QVariant(), false},
        LiteralCase{"unclosed", "'abc", QVariant(), false},
        LiteralCase{"zeroChar", "'a'||char(0)", QVariant(), false}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(OrderLiterals, TextsWithApostrophesAndBreaksReadBackAsWritten)
{
    for (const QString &text :
         {QStringLiteral("O'Brien"), QStringLiteral("a\r\nb"), QStringLiteral("\n"),
          QStringLiteral("''"), QStringLiteral(""), QStringLiteral("x\r"),
          QString::fromUtf8("Прим. 'в' \"кавычках\"\r\n\r\nконец")}) {
        const QString literal = orderfiles::QuotedLiteral(text);
        // An order line is one line of the file, so a raw break inside a literal would split it in
        // two when read back.
        EXPECT_FALSE(literal.contains(u'\r') || literal.contains(u'\n')) << literal.toStdString();
        EXPECT_EQ(ReadLiteral(literal), QVariant(text)) << literal.toStdString();
    }
    EXPECT_EQ(orderfiles::RealLiteral(0.95), "0.95");
    EXPECT_EQ(orderfiles::RealLiteral(350), "350");
    // The sum is 0.30000000000000004, so the literal must keep enough digits to give back exactly
    // the same double.
    EXPECT_EQ(orderfiles::RealLiteral(0.1 + 0.2).toDouble(), 0.1 + 0.2);
}

TEST(OrderLiterals, WholeNumbersAreLeadingDigits)
{
    EXPECT_EQ(orderfiles::WholeNumber("63"), 63);
    EXPECT_EQ(orderfiles::WholeNumber(" -3x"), -3);
    EXPECT_EQ(orderfiles::WholeNumber("null"), 0);
    // The apostrophe comes before any digit, so a quoted number counts as 0, like null.
    EXPECT_EQ(orderfiles::WholeNumber("'12'"), 0);
    EXPECT_EQ(orderfiles::ShownText("'B'"), "B");
    EXPECT_EQ(orderfiles::ShownText("'O''B'"), "O'B");
    // The first and last characters are dropped without a look at what they are, so the word null
    // loses its n and one l.
    EXPECT_EQ(orderfiles::ShownText("null"), "ul");
}

// ---- the designer corrections and the short layouts ----

struct CorrectionCase {
    const char *name;
    const char *extension;
    int lineCount;
    // Indexes count from 0, while the messages shown to users count from 1.
    std::vector<std::pair<int, QString>> given;
    std::vector<std::pair<int, QString>> expected;
    orderfiles::TailValues tail;
    int notices;
};

class CorrectLinesTest : public testing::TestWithParam<CorrectionCase> {};

TEST_P(CorrectLinesTest, LinesTailValuesAndNotices)
{
    const CorrectionCase &c = GetParam();
    QStringList lines = Lines(c.lineCount);
    lines[17] = "0,15";
    if (c.lineCount > 51)
        lines[51] = "0,2";
    for (const auto &[line, text] : c.given)
        lines[line] = text;
    const orderfiles::CorrectedLines corrected = orderfiles::CorrectLines(lines, c.extension);
    for (const auto &[line, text] : c.expected)
        EXPECT_EQ(corrected.lines[line], text) << "line " << line;
    EXPECT_EQ(corrected.tail, c.tail);
    EXPECT_EQ(corrected.checkDesignNotices, c.notices);
    EXPECT_EQ(corrected.loadedFromFile, QString(c.extension) == "td2");
    EXPECT_EQ(corrected.lines.size(), c.lineCount);
}

const orderfiles::TailValues Short{"0.15", "null", "null", "null", "null"};

INSTANTIATE_TEST_SUITE_P(
    OrderLines, CorrectLinesTest,
    testing::Values(
        CorrectionCase{"orderFile57",
                       "nts",
                       57,
                       {{6, "40848,5"}, {52, "True"}, {53, "'plan'"}, {54, "'c'"}, {55, "2.5"},
                        {15, "63"}, {5, "2"}, {48, "'Ann'"}},
                       {{6, "40848.5"}, {17, "0.15"}, {51, "0.2"}, {15, "63"}, {5, "2"},
                        {48, "'Ann'"}},
                       {"0.2", "True", "'plan'", "'c'", "2.5"},
                       0},
        CorrectionCase{"orderFile55", "nts", 55, {}, {},
                       {"0.2", "null", "null", "null", "null"}, 0},
        CorrectionCase{"orderFile51", "nts", 51, {}, {}, Short, 0},
        CorrectionCase{"shortOtherKindNeverNotices", "abc", 47, {{44, "1,5"}}, {{44, "1.5"}},
                       Short, 0},
        CorrectionCase{"designerSteps63", "td2", 57,
                       {{15, "63"}, {5, "null"}, {48, "'Ann'"}, {53, "3"}, {54, "105"}},
                       {{15, "8255"}, {5, "1"}, {48, "null"}, {49, "null"}, {50, "null"}},
                       {"0.15", "null", "3", "105", "null"},
                       1},
        CorrectionCase{"designerSteps8255", "td2", 57,
                       {{15, "8255"}, {5, "2"}, {53, "3"}, {54, "106"}},
                       {{15, "8255"}, {5, "3"}},
                       {"0.15", "null", "3", "106", "null"},
                       0},
        CorrectionCase{"designerFive98", "td2", 57,
                       {{15, "null"}, {5, "-1"}, {53, "5"}, {54, "98"}},
                       {{15, "8192"}, {5, "0"}},
                       {"0.15", "null", "5", "98", "null"},
                       1},
        CorrectionCase{"designerFourNoNotice", "td2", 57,
                       {{5, "-3"}, {53, "4"}, {54, "1"}},
                       {{5, "-3"}},
                       {"0.15", "null", "4", "1", "null"},
                       0},
        CorrectionCase{"designer54Lines", "td2", 54, {}, {}, {"0.15", "null", "null", "null", "null"},
                       1},
        CorrectionCase{"designer50KeepsNames", "td2", 50, {{48, "'Ann'"}}, {{48, "'Ann'"}}, Short,
                       1}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
