/*
 * Checks how an order's value is shown under its format, and which typing rules and format belong
 * to a column of the order table. FormatValue is tried with numbers, texts and null through a
 * parameterized test. OrderFieldRules and OrderFieldFormat are asked by column name, and their
 * answers are compared field by field.
 */
#include "session/orderfields.h"

#include <gtest/gtest.h>

namespace {

// One row of the table below; name only labels the test, and gtest allows no blanks or punctuation
// in it.
struct FormatCase {
    const char *name;
    QVariant value;
    const char *format;
    const char *text;
};
class FormatValueTest : public testing::TestWithParam<FormatCase> {};
TEST_P(FormatValueTest, ShowsTheValueUnderItsFormat)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(session::FormatValue(c.value, c.format), c.text);
}
// Zeros in a format pad to a least width and never cut: 4711 becomes "0004711", while nine digits
// pass whole. A text that holds a number is formatted like one, and a text that does not is shown
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Orders, FormatValueTest,
    testing::Values(FormatCase{"serverIdPadded", 4711, "0000000", "0004711"},
                    FormatCase{"serverIdAsText", QString("12"), "0000000", "0000012"},
                    FormatCase{"longerThanTheFormat", 123456789, "0000000", "123456789"},
                    FormatCase{"shrinkTwoPlaces", 0.126, "0.##", "0.13"},
                    FormatCase{"shrinkTrailingZerosDropped", 0.1, "0.##", "0.1"},
                    FormatCase{"areaNoPlaces", 12.347, "0", "12"},
                    FormatCase{"areaTwoPlaces", 12.347, "0.##", "12.35"},
                    FormatCase{"nullIsEmpty", QVariant(), "0.##", ""},
                    FormatCase{"noFormat", 0.05, "", "0.05"},
                    FormatCase{"textUnderANumberFormat", QString("abc"), "0.#", "abc"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(OrderFieldRules, EveryColumnRefusesTheSeparatorsAndNumbersTakeOnlyTheirCharacters)
{
    using Kind = platform::FieldRules::Kind;
    const platform::FieldRules company = session::OrderFieldRules("company");
    EXPECT_EQ(company.kind, Kind::Text);
    EXPECT_EQ(company.maxLength, 50);
    EXPECT_EQ(company.refused, "'/|&^$#");
    // An empty accepted list goes with a text column, which is limited by its refused characters
    // and its length.
    EXPECT_TRUE(company.accepted.isEmpty());
    EXPECT_EQ(session::OrderFieldRules("prim").maxLength, 150);
    for (const char *column : {"DCut", "dscut", "Kusad"}) {
        const platform::FieldRules rules = session::OrderFieldRules(column);
        EXPECT_EQ(rules.kind, Kind::Real) << column;
        // Neither a comma nor a minus sign is accepted, only the point and the digits.
        EXPECT_EQ(rules.accepted, ".0123456789") << column;
        EXPECT_EQ(rules.refused, "'/|&^$#") << column;
    }
    EXPECT_EQ(session::OrderFieldRules("Numzak").kind, Kind::Integer);
    EXPECT_FALSE(session::OrderFieldRules("Numzak").accepted.contains('.'));
    EXPECT_EQ(session::OrderFieldFormat("id_faktura"), "0000000");
    EXPECT_EQ(session::OrderFieldFormat("Kusad"), "0.##");
    EXPECT_EQ(session::OrderFieldFormat("company"), "");
}

} // namespace
