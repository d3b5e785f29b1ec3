// A stored order laid out without a window, as a part order is when it is made.
#include "cutting/orderlayout.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// 400 x 300, its first side the 300 cm wall, measured to both diagonals.
const std::string Room = "Last=4;0_1=300.0000;0_2=500.0000;0_3=400.0000;1_3=500.0000;"
                         "1_2=400.0000;2_3=300.0000;3_0=400.0000;";
// A 50 x 50 square cut out 100 cm in from the first corner.
const std::string Square = "Form1(15,2,4,0,4,100.00,100.00,100.00,150.00,150.00,150.00,150.00,"
                           "100.00);";

// Plain fields, the order made in the test: a table of orders holding strings set off g++ -O3's
// "may be used uninitialized" inside testing::Values.
struct StoredOrderCase {
    const char *name;
    const char *script; // the room's where none
    bool squareCutOut;
    int steps;
    double shrink; // both ways
    double rollWidth;
    std::map<QString, double> expected; // none: the order gives no figures
};

class StoredOrderResultsTest : public testing::TestWithParam<StoredOrderCase> {};

TEST_P(StoredOrderResultsTest, FiguresOfTheOutlineItsScriptBuilds)
{
    const StoredOrderCase &c = GetParam();
    cutting::StoredOrder order;
    order.script = c.script ? std::string(c.script) : Room;
    if (c.squareCutOut)
        order.script += Square;
    order.steps = c.steps;
    order.withoutHarpoon = true;
    order.shrinkX = c.shrink;
    order.shrinkY = c.shrink;
    order.rollWidth = c.rollWidth;
    cutting::LayoutSettings settings;
    settings.offcut = {100, 0, false}; // no offcut paid: the area to pay is the area
    const auto results = cutting::StoredOrderResults(order, settings);
    ASSERT_EQ(results.has_value(), !c.expected.empty());
    if (!results)
        return;
    std::map<QString, double> written;
    for (const cutting::ColumnWrite &write : *results)
        written[write.column] = write.value.toDouble();
    for (const auto &[column, value] : c.expected)
        EXPECT_NEAR(written[column], value, 1e-9) << column.toStdString();
    EXPECT_GT(written["splen"], 0);
    EXPECT_GE(written["splenm"], written["splen"]);
}

constexpr int PartOrderSteps = 31;

INSTANTIATE_TEST_SUITE_P(
    Cutting, StoredOrderResultsTest,
    testing::Values(
        StoredOrderCase{"room", nullptr, false, PartOrderSteps, 0, 320,
                        {{"SForm", 12}, {"SOpl", 12}, {"PForm", 14}, {"SUsad", 12},
                         {"PCut", 0}, {"Nang", 0}}},
        StoredOrderCase{"squareCutOut", nullptr, true, PartOrderSteps, 0, 320,
                        {{"SForm", 11.75}, {"SOpl", 11.75}, {"PForm", 16}, {"PCut", 2}}},
        StoredOrderCase{"shrunk", nullptr, false, PartOrderSteps, 0.1, 320,
                        {{"SForm", 12}, {"SUsad", 9.72}, {"PUsad", 12.6}}},
        StoredOrderCase{"noTexture", nullptr, false, PartOrderSteps, 0, 0, {}},
        StoredOrderCase{"triangleThatCannotClose",
                        "Last=3;0_1=100.0000;1_2=100.0000;2_0=300.0000;", false, PartOrderSteps,
                        0, 320, {}},
        StoredOrderCase{"noGeometryYet", nullptr, false, 3, 0, 320, {}}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
