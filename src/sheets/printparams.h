#pragma once

#include "session/valueranges.h"

#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace sheets {

// One row of `printpar`: the font, font sizes (points) and pen widths (mm) of one sheet. An
// empty field is none.
struct PrintParRow {
    int id = 0; // id_par
    QString namefont;
    std::array<std::optional<int>, 5> fstyle;  // fstyle1 .. fstyle5
    std::array<std::optional<double>, 5> line; // line1 .. line5
    QString datatxt;                           // the warranty terms (row 9)
    friend bool operator==(const PrintParRow &, const PrintParRow &) = default;
};

// Every row in id_par order; throws when the table cannot be read.
std::vector<PrintParRow> ReadPrintParams(const QSqlDatabase &db);
// The row with that id, when there is one.
std::optional<PrintParRow> FindPrintPar(const std::vector<PrintParRow> &rows, int id);

// What the dialog gives for one row, as typed. A size or width is stored only when its leading
// number is above 0; the warranty terms only when given and not empty.
struct PrintParEdit {
    int id = 0;
    QString namefont;
    std::array<std::optional<QString>, 4> sizes; // fstyle1 .. fstyle4 where the tab has them
    std::array<std::optional<QString>, 3> lines; // line1 .. line3
    std::optional<QString> datatxt;
};

// All edits in one transaction, with bound values: a failure stores none of them; throws.
void StorePrintParams(QSqlDatabase db, const std::vector<PrintParEdit> &edits);

// Points: below 4 no print can be read, above 72 a line of the order's description no longer
// fits the sheet's width.
constexpr session::ValueRange FontSizes{4, 72};
// Millimetres: the lists offer 0.1 to 1.5; at twice the thickest a fax's lines still stand
// apart.
constexpr session::ValueRange LineWidths{0.1, 3};

// A stored width as its list shows it ("0.7 mm"); empty for none.
QString WidthText(const std::optional<double> &width);
// A stored size as its box shows it; empty for none.
QString SizeText(const std::optional<int> &size);
// The size a box text stores: its leading integer when within FontSizes.
std::optional<int> StoredSize(const QString &text);
// The width a list text stores: its leading number, "," or "." for the decimals, within
// LineWidths.
std::optional<double> StoredWidth(const QString &text);
// Whether the dialog may close with that text in a size box or a width list: empty keeps what
// is stored; anything else is a whole number (a size) or a number with "mm" (a width) that is
// stored.
bool SizeAccepted(const QString &text);
bool WidthAccepted(const QString &text);

} // namespace sheets
