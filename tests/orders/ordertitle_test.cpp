/*
 * Runs OrderTitle over a table of column values and compares whole titles: nik and numzak joined
 * by a dash, with the version added only if trimming leaves something.
 */
#include "orders/ordertitle.h"

#include <gtest/gtest.h>

namespace {

struct TitleCase {
    const char *name;
    QString nik;
    int numzak;
    QString dvers;
    // Each text part is cut to 50 characters, so the oversized case gives 50 + 3 + 50 = 103.
    QString title;
};

class OrderTitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(OrderTitleTest, NamesTheOrderWithWhatItsColumnsHold)
{
    const TitleCase &c = GetParam();
    EXPECT_EQ(orders::OrderTitle(c.nik, c.numzak, c.dvers), c.title);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, OrderTitleTest,
    testing::Values(TitleCase{"noVersion", "K1", 5, "", "K1-5"},
                    TitleCase{"blankVersion", "K1", 5, "   ", "K1-5"},
                    TitleCase{"versionTrimmed", "K1", 5, " v2 ", "K1-5-v2"},
                    // stored by an import that did not check them: a megabyte's name held the
                    // list's painting for seconds
                    TitleCase{"partsLongerThanTheirColumns", QString(1 << 20, QChar(0x0416)), 5,
                              QString(60, 'v'),
                              QString(50, QChar(0x0416)) + "-5-" + QString(50, 'v')}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
