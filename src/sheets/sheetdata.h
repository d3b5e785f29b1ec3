#pragma once

#include "outline/measurements.h"
#include "plan/plandrawing.h"
#include "plan/planpoint.h"
#include "sheets/printparams.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

namespace sheets {

// The order lines of a sheet's header as the order page shows them.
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
};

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

// Everything the order sheets print, copied from the order row, the other subsystems' states
// and the print parameters when a sheet is drawn: a renderer reads only this.
struct OrderSheetData {
    OrderHeaderTexts header;
    std::vector<QString> msgText;      // the message slots in the interface language
    std::vector<PrintParRow> printpar; // in id_par order
    QImage logo;
    int decimalDigits = 1;
    double maxBuildError = 1.0;        // %

    // the order row
    double deltaForm = 0;     // build error, %
    double area = 0;          // SOpl, m²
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

    // The slot's text, empty for a slot beyond the table.
    QString Msg(int slot) const;
};

} // namespace sheets
