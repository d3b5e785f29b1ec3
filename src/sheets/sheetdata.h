#pragma once

#include "multitexture/multipagestate.h"
#include "outline/measurements.h"
#include "plan/plandrawing.h"
#include "plan/planpoint.h"
#include "sheets/printparams.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

namespace sheets {

// The order lines of a sheet's header as the order page shows them, and the maker's logo.
struct OrderHeaderTexts {
    QString verszak;  // client short name, "-", order number, "-" and the copy version
    QString date;     // "dd.mm.yyyy"
    QString time;     // "hh:nn:ss"
    QString company;
    QString address;  // ulica
    QString phone;    // tel
    QString texture;
    QString colour;
    QString pattern;
    QString harpoon;
    bool multiTexture = false; // spayk
    QStringList note;          // prim, by lines
    QImage logo;               // none leaves its place empty
    QString pageOfPages = QStringLiteral("%1 / %2"); // a further page's number, of how many
    QString detail = QStringLiteral("%1"); // the caption of a detail drawn larger, its number
    // where a sheet stops before its end: its last page printed, of how many; where the rest is
    QString sheetCut = QStringLiteral("%1 / %2");
    QString sheetRest = QString();
    // how many labels a figure of too many points to draw larger left to the coordinates table
    QString labelsLeftOut = QStringLiteral("%1");
};

// A message slot's text, empty for a slot beyond the table.
QString MsgAt(const std::vector<QString> &msgText, int slot);

// What the order and seams pages show of the current order, as the sheets print it.
struct SheetPageTexts {
    QString date;       // DBText1
    QString time;       // DBText3
    QString texture;    // the lookups' shown names
    QString colour;
    QString harpoon;
    QString areaUnit;   // Label148
    QString lengthUnit; // Label149
    QString seamLabel;  // LabelShov
    QStringList additions; // ListBoxForms
};

// One manual cut as its grid shows it.
struct ManualCutLine {
    QString number;
    QString texture;
    QString width; // cm
    QString area;  // m²
    QString colour;
};

// Everything the order sheets print, copied from the order row, the other subsystems' states
// and the print parameters when a sheet is drawn: a renderer reads only this.
struct OrderSheetData {
    OrderHeaderTexts header;
    std::vector<QString> msgText;      // the message slots in the interface language
    std::vector<PrintParRow> printpar; // in id_par order
    int decimalDigits = 1;
    double maxBuildError = 1.0;        // %

    // the order row
    double deltaForm = 0;     // build error, %
    QString tieNote;          // another outline fits the measurements as well, else empty
    double area = 0;          // SOpl, m²
    QString areaWithheld;     // said in place of the area where SOpl is not the ceiling's
    double perimeter = 0;     // PForm, m
    double shrinkX = 0;       // Kusad
    double shrinkY = 0;       // kusady
    std::string script;       // BForm
    QString areaUnit;         // the captions of the units and of the seam layout
    QString lengthUnit;
    QString seamLabel;
    QStringList additions;    // the additions list, one line per shape statement

    // the outline and the plan
    int cornerCount = 0;
    outline::DistanceMatrix distances; // measured, cm
    std::vector<plan::PlanPoint> corners;
    plan::ContourSet contours;         // true size
    int outlineCornerCount = 0;
    int additionCount = 0;             // picture statements

    // the cut layout (film measure)
    std::vector<plan::PlanPoint> seamCorners;
    plan::ContourSet seamContours;
    plan::ContourSet workContours;
    std::vector<double> seamHits;      // records of five: contour, point, seam, x, y
    int seamCount = 0;

    // the pictures the order's picture statements name, by id_image
    std::map<int, QImage> pictures;

    // the cutting and film-panels sheets
    QString idServer;          // the display text of the order's Id_server
    QDateTime orderDate;       // ZakDate
    QString manager;           // nameman
    bool hasManualCuts = false; // MShov is not empty
    std::vector<ManualCutLine> manualCuts; // the manual cuts grid, from its row 1
    std::vector<double> manualCutData;     // usable width of each cut of film, cm
    std::vector<plan::PlanPoint> strip0;   // StripX/StripY row 0: the outline with its seam points
    double seamShift = 0;
    bool stripsFromBelow = true;
    bool cutCoordinates = false;   // CheckKoord1
    bool panelCoordinates = true;  // CheckPolKoord

    // a multi-texture order: its split as the multi-texture page last built it
    bool splitStored = false; // fpoint holds a split
    multitexture::MultiPageState multi;

    // The slot's text, empty for a slot beyond the table.
    QString Msg(int slot) const;
    // The area to pay as the sheets print it, with its unit; what stands in for it otherwise.
    QString AreaText() const;
};

} // namespace sheets
