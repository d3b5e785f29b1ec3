/*
 * Checks the readers of typed numbers and side lists and the replacement of seam items in a
 * script, comparing exact results. The two readers are tried with literal inputs, while the
 * replacement runs one test body over a table of scripts, each paired with the whole text it must
 * become.
 */
#include "cutting/storedtexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StoredTexts, TypedNumbersTakeACommaOrAPoint)
{
    EXPECT_EQ(cutting::ReadTypedNumber(QStringLiteral("12,5")), 12.5);
    EXPECT_EQ(cutting::ReadTypedNumber(QStringLiteral("2.50")), 2.5);
    EXPECT_EQ(cutting::ReadTypedNumber(QStringLiteral(" 3.7cm")), 3.7);
    // Text with no number in it reads as 0, so a caller cannot tell it from a typed 0.
    EXPECT_EQ(cutting::ReadTypedNumber(QStringLiteral("")), 0);
    EXPECT_EQ(cutting::ReadTypedNumber(QStringLiteral("abc")), 0);
}

TEST(StoredTexts, CurvedSidesSkipEmptyItemsAndTextAfterTheLastSeparator)
{
    EXPECT_EQ(cutting::ReadCurvedSides("3;4;5;"), (std::vector<int>{3, 4, 5}));
    // The empty item is skipped, x still counts and reads as 0, and 7 is dropped because no
    // separator closes it.
    EXPECT_EQ(cutting::ReadCurvedSides("3;;x;7"), (std::vector<int>{3, 0}));
    EXPECT_TRUE(cutting::ReadCurvedSides("").empty());
}

struct ReplaceCase {
    const char *name;
    const char *script;
    const char *expected;
};

class ReplaceSeamStatementTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceSeamStatementTest, ReplacesEverySeamItemOrAppends)
{
    const ReplaceCase &c = GetParam();
    EXPECT_EQ(cutting::ReplaceSeamStatement(c.script, "Shov(1,2,5,1,1,3);"), c.expected);
}

// Matching is case sensitive, so the lowerCase row keeps its shov item and gains a new one at the
// end. In blankBefore the blank goes with the item it precedes.
INSTANTIATE_TEST_SUITE_P(
    Cutting, ReplaceSeamStatementTest,
    testing::Values(
        ReplaceCase{"noSeam", "Last=4;0_1=400;", "Last=4;0_1=400;Shov(1,2,5,1,1,3);"},
        ReplaceCase{"inTheMiddle", "Last=4;Shov(0,0,0,1,0,0);0_1=400;",
                    "Last=4;Shov(1,2,5,1,1,3);0_1=400;"},
        ReplaceCase{"twoSeams", "Shov(0,0,0,1,0,0);Last=4;Shov(0,1,2,1,0,0);",
                    "Shov(1,2,5,1,1,3);Last=4;Shov(1,2,5,1,1,3);"},
        ReplaceCase{"blankBefore", "Last=4; Shov(0,0,0,1,0,0);", "Last=4;Shov(1,2,5,1,1,3);"},
        ReplaceCase{"lowerCase", "Last=4;shov(0,0,0,1,0,0);",
                    "Last=4;shov(0,0,0,1,0,0);Shov(1,2,5,1,1,3);"},
        // a last statement typed without its ";" is closed, not run into
        ReplaceCase{"noFinalSeparator", "Last=4;0_1=4", "Last=4;0_1=4;Shov(1,2,5,1,1,3);"}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
