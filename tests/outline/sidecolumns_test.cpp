/*
 * Checks the text form of an outline's list columns: corners, index lists and manual cuts are
 * written with a separator after every item, the last included, and read back. The readers also
 * get cut-off text, which pins that an item counts only once its separator has been seen.
 */
#include "outline/sidecolumns.h"

#include <gtest/gtest.h>

namespace {

using outline::CornerPoint;
using outline::ManualCut;

TEST(SideColumns, CornerCoordinatesAreFourDecimalPairs)
{
    const std::vector<CornerPoint> corners{{0, 0}, {300, 0}, {300, 400.5}, {-12.25, 7}};
    const std::string text = outline::WriteCornerCoordinates(corners);
    EXPECT_EQ(text, "0.0000;0.0000;300.0000;0.0000;300.0000;400.5000;-12.2500;7.0000;");
    // Exact comparison works because these values need no more than four decimals; a finer
    // coordinate would come back rounded.
    EXPECT_EQ(outline::ReadCornerCoordinates(text), corners);
    // an unpaired x and an unterminated item are no corner
    EXPECT_EQ(outline::ReadCornerCoordinates("1.5;2;3;"), (std::vector<CornerPoint>{{1.5, 2}}));
    EXPECT_EQ(outline::ReadCornerCoordinates("1.5;2;3;4"), (std::vector<CornerPoint>{{1.5, 2}}));
    EXPECT_TRUE(outline::ReadCornerCoordinates("").empty());
}

TEST(SideColumns, IndexListsEndEveryIndexWithTheirSeparator)
{
    EXPECT_EQ(outline::WriteIndexList({1, 4, 7}, outline::QueriedCornersSeparator), "1,4,7,");
    EXPECT_EQ(outline::WriteIndexList({1, 4, 7}, outline::CurvedSidesSeparator), "1;4;7;");
    EXPECT_EQ(outline::WriteIndexList({}, outline::DiagonalPicksSeparator), "");
    EXPECT_EQ(outline::ReadIndexList("1,4,7,", ','), (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(outline::ReadIndexList("1,4,7", ','), (std::vector<int>{1, 4}));
    // An item that is no number reads as 0 and keeps its place in the list.
    EXPECT_EQ(outline::ReadIndexList("2;x;", ';'), (std::vector<int>{2, 0}));
}

TEST(SideColumns, ManualCutsAreTexturePlusColourPairs)
{
    const std::vector<ManualCut> cuts{{12, 3}, {7, 40}};
    EXPECT_EQ(outline::WriteManualCuts(cuts), "12;3;7;40;");
    EXPECT_EQ(outline::ReadManualCuts("12;3;7;40;"), cuts);
    EXPECT_EQ(outline::ReadManualCuts("12;3;7;"), (std::vector<ManualCut>{{12, 3}}));
}

} // namespace
