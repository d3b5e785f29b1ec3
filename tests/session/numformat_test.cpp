/*
 * Pins the exact text that the session's number writers give and the values its readers take back.
 * FloatToText, ShortestText and FloatToFixed write; ReadNumber reads leniently and says zero where
 * there is no number, while ReadStoredNumber says nothing at all there. Several tests pass a
 * written text straight back to ReadNumber, so a change on either side shows. The fixture switches
 * the C locale of the whole process and puts "C" back after each test.
 */
#include "session/numformat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <utility>

namespace {

// The writers and the reader must not follow the user's locale: run them under one whose
// decimal separator is a comma.
class CommaLocale : public testing::Test {
protected:
    void SetUp() override
    {
        // setlocale returns null when the locale is not installed. The assertion then fails the
        // setup, and gtest does not run the test's body.
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the locale de_DE.UTF-8 is missing (scripts/deps.sh makes it)";
        // Without a comma here the tests below would pass and prove nothing about the locale.
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

struct TextCase {
    double value;
    const char *text;
};

TEST_F(CommaLocale, FloatToTextWritesSixteenSignificantDigits)
{
    // The expected texts match printf's %.16g: an exponent appears below 0.0001 and from 1e16 on,
    // and trailing zeros are dropped.
    for (const TextCase &c : {TextCase{2.5, "2.5"}, TextCase{40878.75, "40878.75"},
                              TextCase{1.0 / 3.0, "0.3333333333333333"}, TextCase{0.000001, "1e-06"},
                              TextCase{1e16, "1e+16"}, TextCase{-12, "-12"}, TextCase{0, "0"}})
        EXPECT_EQ(session::FloatToText(c.value), c.text) << c.text;
}

TEST_F(CommaLocale, ShortestTextReadsBackAsTheSameNumber)
{
    // 16 significant digits showed a typed 640.31 as 640.3099999999999
    for (const TextCase &c : {TextCase{640.31, "640.31"}, TextCase{0.1 + 0.2, "0.30000000000000004"},
                              TextCase{1e6, "1000000"}, TextCase{0.0000001, "0.0000001"},
                              TextCase{250.5, "250.5"}, TextCase{-3, "-3"}}) {
        // The text takes as many digits as the number needs, 17 for 0.1 + 0.2, and no exponent for
        // the large and small values here.
        EXPECT_EQ(session::ShortestText(c.value), c.text) << c.text;
        // Compared exactly, not nearly: the text must lead back to the very same double.
        EXPECT_EQ(session::ReadNumber(session::ShortestText(c.value)), c.value) << c.text;
    }
}

struct FixedCase {
    double value;
    int digits;
    const char *text;
};

TEST_F(CommaLocale, FloatToFixedRoundsToTheDigitsAndFallsBackToFour)
{
    // The digits 7 and -1 are not taken as given and yield four decimals. A small negative keeps
    // its sign when it rounds to zero: -0.04 becomes "-0.0".
    for (const FixedCase &c : {FixedCase{12, 0, "12"}, FixedCase{12, 2, "12.00"},
                               FixedCase{12, 7, "12.0000"}, FixedCase{12, -1, "12.0000"},
                               FixedCase{0.5, 4, "0.5000"}, FixedCase{2.345, 1, "2.3"},
                               FixedCase{-0.04, 1, "-0.0"}, FixedCase{1234.56789, 3, "1234.568"}})
        EXPECT_EQ(session::FloatToFixed(c.value, c.digits), c.text) << c.text;
}

// A side printed from built corners is the figure its measurement prints: the noise the
// computation leaves in the last bits is rounded away before the decimals.
TEST_F(CommaLocale, FloatToFixedPrintsANoisyLengthAsItsMeasurement)
{
    // The cases fence in what counts as noise. 12.344999999999 lies 1e-12 under the tie 12.345 and
    // is lifted to 12.35, while 200.0000499999 lies 1e-10 under its tie and stays at 200.0000. A
    // wider tolerance would round that one twice and print 200.0001.
    for (const FixedCase &c :
         {FixedCase{288.85, 1, "288.9"}, FixedCase{288.8499999999999, 1, "288.9"},
          FixedCase{288.85000000001, 1, "288.9"}, FixedCase{433.34999999999997, 1, "433.4"},
          FixedCase{288.7499999999999, 1, "288.8"}, FixedCase{0.04999999999999999, 1, "0.1"},
          FixedCase{12.344999999999, 2, "12.35"}, FixedCase{-288.8499999999999, 1, "-288.9"},
          // a real difference is no noise
          FixedCase{288.8499, 1, "288.8"}, FixedCase{288.849999, 1, "288.8"},
          FixedCase{1e12 + 0.25, 1, "1000000000000.2"},
          // the script's and the stored corners' 4 decimals round once, as solved
          FixedCase{200.0000499999, 4, "200.0000"}, FixedCase{-200.0000499999, 4, "-200.0000"}})
        EXPECT_EQ(session::FloatToFixed(c.value, c.digits), c.text) << c.text;
    // the sides of rooms turned every way, measured 288.85 and 433.35
    for (int degrees = 0; degrees < 360; ++degrees) {
        // Splitting a side into its two components and taking hypot gives the length back with an
        // error in the last bits that changes with the angle. Every whole degree is tried for both
        // sides.
        const double turn = degrees * 3.14159265358979323846 / 180;
        for (const auto &[side, text] : {std::pair{288.85, "288.9"}, std::pair{433.35, "433.4"}})
            EXPECT_EQ(session::FloatToFixed(std::hypot(side * std::cos(turn),
                                                       side * std::sin(turn)),
                                            1),
                      text)
                << degrees << " degrees";
    }
}

struct ReadCase {
    const char *text;
    double value;
};

TEST_F(CommaLocale, ReadNumberTakesTheLeadingNumberElseZero)
{
    // Reading stops at the first character that cannot continue the number, so "12,5" is 12 even
    // under a comma locale, and "12e" is 12 because its exponent has no digits. "1e999" is too
    // large for a double and gives 0, not infinity.
    for (const ReadCase &c : {ReadCase{"12.5", 12.5}, ReadCase{"  7", 7}, ReadCase{"150%", 150},
                              ReadCase{"-3.25cm", -3.25}, ReadCase{"1e-06", 0.000001},
                              ReadCase{"1e+16", 1e16}, ReadCase{"12e", 12}, ReadCase{"12,5", 12},
                              ReadCase{".5", 0.5}, ReadCase{"abc", 0}, ReadCase{"", 0},
                              ReadCase{"-", 0}, ReadCase{"+4", 4}, ReadCase{"1e999", 0}})
        EXPECT_DOUBLE_EQ(session::ReadNumber(std::string_view(c.text)), c.value) << c.text;
}

TEST_F(CommaLocale, AStoredNumberIsNoneWhereTheLenientReadingSaysZeroForNoNumber)
{
    // A stored "0" is a real value and comes back as 0, which sets it apart from the texts below.
    for (const ReadCase &c : {ReadCase{"300.0000", 300}, ReadCase{" -2.5cm", -2.5},
                              ReadCase{"+4", 4}, ReadCase{"0", 0}, ReadCase{"1e-06", 0.000001}})
        EXPECT_EQ(session::ReadStoredNumber(c.text), std::optional<double>(c.value)) << c.text;
    // Words for infinity and not-a-number count as no number, and so does a figure that overflows
    // a double in either direction.
    for (const char *text : {"nan", "NaN", "-nan", "inf", "-inf", "Infinity", "", " ", "-",
                             "1e999", "-1e999"})
        EXPECT_EQ(session::ReadStoredNumber(text), std::nullopt) << text;
}

TEST_F(CommaLocale, EveryWrittenNumberReadsBack)
{
    // EXPECT_DOUBLE_EQ allows a few units in the last place, since 16 digits do not always restore
    // a double exactly.
    for (double value : {1.0 / 3.0, 0.000001, 40878.75, -1234.5678, 1e20, 0.0})
        EXPECT_DOUBLE_EQ(session::ReadNumber(session::FloatToText(value)), value);
    // Rounding carries through all the nines: the text is "400.0000".
    EXPECT_DOUBLE_EQ(session::ReadNumber(session::FloatToFixed(399.99996, 4)), 400.0);
}

TEST(DisplayFormat, PlacesZeroToFourAndNothingElse)
{
    // Each # is an optional digit, so trailing zeros vanish: 12.5 under "0.##" stays "12.5" and
    // 3.0 under three places is "3".
    EXPECT_EQ(session::DisplayFormat(0), "0");
    EXPECT_EQ(session::DisplayFormat(2), "0.##");
    EXPECT_EQ(session::DisplayFormat(4), "0.####");
    // An empty format marks a number of places that is not offered.
    EXPECT_TRUE(session::DisplayFormat(5).isEmpty());
    EXPECT_TRUE(session::DisplayFormat(-1).isEmpty());
    EXPECT_EQ(session::FormatDisplay(12.5, session::DisplayFormat(2)), "12.5");
    EXPECT_EQ(session::FormatDisplay(12.347, session::DisplayFormat(2)), "12.35");
    EXPECT_EQ(session::FormatDisplay(12.347, session::DisplayFormat(0)), "12");
    EXPECT_EQ(session::FormatDisplay(3.0, session::DisplayFormat(3)), "3");
}

} // namespace

// A grid step box takes a whole number of centimetres; "12.5" was drawn as 12 without a word.
TEST_F(CommaLocale, AGridStepStandsOnlyAsAWholeNumberOrTheAutomaticStep)
{
    struct Case {
        const char *typed;
        double drawn;
        bool stands;
    };
    // A whole number up to 100000 stands, and so does text that gives no positive number, which
    // means the automatic step. A fraction such as "2.5" stands when the grid is drawn with that
    // very step, and not when it is drawn with 15.
    for (const Case &c : {Case{"", 15, true}, Case{"50", 15, true}, Case{" 50 ", 15, true},
                          Case{"50.0", 15, true}, Case{"0", 15, true}, Case{"-5", 15, true},
                          Case{"abc", 15, true}, Case{"50cm", 15, true}, Case{"2.5", 2.5, true},
                          Case{"100000", 15, true}, Case{"12.5", 15, false},
                          Case{"12,5", 15, false}, Case{"0.5", 15, false},
                          Case{"2.5", 15, false}, Case{"100001", 15, false},
                          Case{"1e9", 15, false}})
        EXPECT_EQ(session::GridStepStands(QString::fromUtf8(c.typed), c.drawn), c.stands)
            << c.typed;
}
