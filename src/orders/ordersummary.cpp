/*
 * Joins each caption with its stored value and unit to make the texts of the order summary.
 */
#include "orders/ordersummary.h"

#include "session/numformat.h"

namespace orders {

SummaryLabels SummaryLabelsOf(const SummaryRow &row, const SummaryTexts &texts,
                              int decimalDigits)
{
    auto fixed = [decimalDigits](double value) { return session::FloatToFixedQ(value, decimalDigits); };
    // The area either gets its number and unit or areaWithheld alone; dAng is joined as text, so
    // an empty one leaves the bare caption.
    return {texts.angles + row.dAng,
            texts.area + (row.areaWithheld.isEmpty() ? fixed(row.sOpl) + texts.squareMetres
                                                     : row.areaWithheld),
            texts.perimeter + fixed(row.pForm) + texts.metres,
            texts.curves + fixed(row.dScut) + texts.metres, texts.cuts + fixed(row.dCut) + texts.metres};
}

} // namespace orders
