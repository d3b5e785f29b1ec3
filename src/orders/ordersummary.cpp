#include "orders/ordersummary.h"

#include "session/numformat.h"

namespace orders {

SummaryLabels SummaryLabelsOf(const SummaryRow &row, const SummaryTexts &texts,
                              int decimalDigits)
{
    auto fixed = [decimalDigits](double value) { return session::FloatToFixedQ(value, decimalDigits); };
    return {texts.angles + row.dAng, texts.area + fixed(row.sOpl) + texts.squareMetres,
            texts.perimeter + fixed(row.pForm) + texts.metres,
            texts.curves + fixed(row.dScut) + texts.metres, texts.cuts + fixed(row.dCut) + texts.metres};
}

} // namespace orders
