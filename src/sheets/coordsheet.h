#pragma once

// The coordinates sheet: strip by strip, every contour point and seam crossing with its
// coordinates inside its strip, paged; on request the length of every piece of every side.

#include "cutting/seams.h"
#include "plan/plandrawing.h"
#include "sheets/printparams.h"
#include "sheets/sheetdata.h"
#include "sheets/sheetmapping.h"
#include "sheets/sheetrenderers.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPainter;

namespace sheets {

struct Koord2SheetData {
    OrderHeaderTexts header;
    PrintParRow params;              // print parameters row 5
    double kusad = 0, kusady = 0;    // shrink fractions across and along the roll
    plan::ContourSet workContours;   // WorkContourX/Y, film measure
    plan::ContourSet strips;         // StripX/Y: each contour with its seam crossings
    std::vector<cutting::SeamHit> seamHits;
    int seamCount = 0;
    bool stripsFromBelow = false;
    int decimals = 1;                // of the dimension list
    bool dimensions = false;         // CheckRazm
    std::vector<QString> msgText;
};

// One line of the table: a strip's heading, the empty line before a later heading, or a point.
struct Koord2Line {
    enum class Kind { Heading, Gap, Point } kind = Kind::Point;
    QString name;       // the heading's text, or the point's name
    double x = 0, y = 0; // the point's "X" (along the strip) and "Y" (from its left seam)
    friend bool operator==(const Koord2Line &, const Koord2Line &) = default;
};

// The table in order, strip after strip.
std::vector<Koord2Line> Koord2Lines(const Koord2SheetData &data);
// Headings and points: what the page label counts.
int Koord2Rows(const std::vector<Koord2Line> &lines);
// Rows a page holds at the table's font size.
int Koord2RowsPerPage(std::optional<int> fstyle1);
// "AE=150.0": every piece of every contour side between its points and crossings.
QStringList Koord2Dimensions(const Koord2SheetData &data);

// The table and the dimension list split into pages that end above the paper's bottom: each
// line on one page only, no page starting with an empty line.
struct Koord2Paging {
    std::vector<std::vector<std::size_t>> tablePages; // indices into Koord2Lines, page by page
    int dimensionsPerPage = 0;
    int pages = 1;    // printed: MaxSheetPages at most
    int allPages = 1; // the whole table's
};
Koord2Paging PageKoord2(const SheetMapping &mapping, const Koord2SheetData &data);

// Page `order.page` of the sheet; nothing unless the order's plan is built (stage bit 8).
void DrawKoord2Sheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order,
                     const Koord2SheetData &data);

} // namespace sheets
