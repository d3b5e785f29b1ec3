#pragma once

#include "reports/workbook.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace reports {

// What the calculation workbook receives of an order.
struct CalculationValues {
    QString orderLine;    // "Order: K1-7"
    QString dateLine;     // "Date: 10.12.2011"
    QString materialLine; // "Material: Film/White"
    std::optional<double> price; // the texture's price, when the catalogue holds the texture
    double areaToPay = 0;        // sopl, m2
    QString areaWithheld;        // written in place of the area where sopl is not the ceiling's
    double perimeter = 0;        // pform, m
    double corners = 0;          // dang
    double arcs = 0;             // dscut, m
    double cutOuts = 0;          // dcut, m
    double levelTransitions = 0; // m
};

// The order's values into the active sheet; numbers rounded to two decimals, as typed in.
void FillCalculation(Workbook &book, const CalculationValues &values);

// The order's title as a file name: the characters a file name cannot hold or that would
// make it a path ("\" and "/" among them) are dropped, and a name left empty or made of dots
// becomes "_".
QString CalculationFileName(const QString &orderTitle);

// The templates offered in folder: the language's own template (own, a file name) first where
// it stands there, then the .xlsx files whose name begins with prefix (case included), in name
// order.
QStringList OfferedTemplates(const QString &folder, const QString &prefix,
                             const QString &own = {});

// The language a template is written in: the language whose own template has that file name,
// the first of `preferred` and then 0 to 4; `preferred` for any other name.
int TemplateLanguage(const QString &fileName, const QStringList &ownNames, int preferred);

// The language a written order line begins in ("Order: ", "Заказ: " ...): `preferred` where its
// prefix begins it, else the first language whose does, else `preferred`.
int LineLanguage(const QString &line, const QStringList &prefixes, int preferred);

// A path kept in a message text with Windows separators ("\calculation") as a path here.
QString LocalPath(const QString &text);

// A value as a typed-in text with that many decimals would give it.
double Rounded(double value, int decimals);

} // namespace reports
