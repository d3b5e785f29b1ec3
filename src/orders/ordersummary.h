#pragma once

#include <QString>

namespace orders {

// The summary labels of the order page, from the row as stored after the layout.
struct SummaryTexts {
    QString angles;    // slot 1 "Angles: "
    QString area;      // slot 2 "Area: "
    QString perimeter; // slot 3 "Perimeter: "
    QString curves;    // slot 4 "Curves: "
    QString cuts;      // slot 5 "Cuts: "
    QString squareMetres = QStringLiteral(" m2"); // the units in the interface language
    QString metres = QStringLiteral(" m.");
};
struct SummaryRow {
    QString dAng; // the text of DAng, empty when null
    double sOpl = 0;
    double pForm = 0;
    double dScut = 0;
    double dCut = 0;
    QString areaWithheld = {}; // said in place of the area where the row's is not the ceiling's
};
struct SummaryLabels {
    QString labelAngA, labelSA, labelPA, labelDA, labelCutA;
    friend bool operator==(const SummaryLabels &, const SummaryLabels &) = default;
};
SummaryLabels SummaryLabelsOf(const SummaryRow &row, const SummaryTexts &texts,
                              int decimalDigits);

} // namespace orders
