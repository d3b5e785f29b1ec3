#include "orders/ordersummary.h"

#include "session/numformat.h"

namespace orders {

SummaryLabels SummaryLabelsOf(const SummaryRow &row, const SummaryTexts &texts,
                              int decimalDigits)
{
    auto fixed = [decimalDigits](double value) { return session::FloatToFixedQ(value, decimalDigits); };
    return {texts.angles + row.dAng, texts.area + fixed(row.sOpl) + " m2",
            texts.perimeter + fixed(row.pForm) + " m.", texts.curves + fixed(row.dScut) + " m.",
            texts.cuts + fixed(row.dCut) + " m."};
}

} // namespace orders
