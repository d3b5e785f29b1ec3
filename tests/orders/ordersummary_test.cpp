/*
 * Checks that each summary label joins a caption with its value, where numbers get the asked
 * decimals and a unit and the corner count passes through as text.
 */
#include "orders/ordersummary.h"

#include <gtest/gtest.h>

namespace {

TEST(SummaryLabels, SlotTextsAndTheStoredValues)
{
    // Only the five captions are given, so the units fall back to " m2" and " m."; the Russian set
    // below names its own.
    const orders::SummaryTexts texts{"Angles: ", "Area: ", "Perimeter: ", "Curves: ", "Cuts: "};
    const orders::SummaryLabels labels =
        orders::SummaryLabelsOf({"6", 12.6, 14, 3.1415, 2}, texts, 1);
    EXPECT_EQ(labels, (orders::SummaryLabels{"Angles: 6", "Area: 12.6 m2", "Perimeter: 14.0 m.",
                                              "Curves: 3.1 m.", "Cuts: 2.0 m."}));
    const orders::SummaryTexts russian{"Углы: ", "Площадь: ", "Периметр: ", "Кривые: ", "Вырезы: ",
                                       " кв.м.", " м."};
    EXPECT_EQ(orders::SummaryLabelsOf({"6", 12.6, 14, 3.1415, 2}, russian, 1),
              (orders::SummaryLabels{"Углы: 6", "Площадь: 12.6 кв.м.", "Периметр: 14.0 м.",
                                     "Кривые: 3.1 м.", "Вырезы: 2.0 м."}));
    // a multi-texture ceiling whose parts are not all laid out: no partial sum as its area
    EXPECT_EQ(orders::SummaryLabelsOf({"6", 6, 14, 0, 0, "unknown, no cutting for Part 2"},
                                      texts, 1)
                  .labelSA,
              "Area: unknown, no cutting for Part 2");
}

} // namespace
