#pragma once

// The measures of the cut layout that the order keeps: areas, perimeters, film, the paid area,
// the columns written to the order row and the labels that show them.

#include "cutting/strips.h"
#include "plan/contourset.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace cutting {

// Areas in cm², lengths in cm.
struct OutlineSums {
    double roomArea = 0;              // outline less cut-outs, plan as measured
    double roomPerimeter = 0;         // every contour
    double shrunkArea = 0;            // the same from the working contours in film measure
    double shrunkPerimeter = 0;
    double cutOutShrunkPerimeter = 0; // cut-outs only
    friend bool operator==(const OutlineSums &, const OutlineSums &) = default;
};
// `plan` in room cm as built; `work` the working contours in room cm.
OutlineSums OutlineSumsOf(const plan::ContourSet &plan, const plan::ContourSet &work,
                          double filmPerRoomX, double filmPerRoomY);

struct OffcutSettings {
    double freeOffcutArea = 1.5; // m² (SObr)
    double paidOffcutShare = 0;  // fraction (KSObr / 100)
    bool payWithShrink = false;  // fl_susad
};
// The offcut the client pays for, cm²: below the free area at the share, else the free area.
double PaidOffcutArea(double cutFilmArea, double shrunkArea, const OffcutSettings &settings);

// A value for the order row: truncated to whole cm² (or whole 1/100 mm for lengths given in cm
// times 100), in m² or m.
double Truncated(double value);

// One column of the order row and its new value.
struct ColumnWrite {
    QString column;
    QVariant value;
    friend bool operator==(const ColumnWrite &, const ColumnWrite &) = default;
};

struct ResultValues {
    OutlineSums sums;
    StripFilm film;
    double paidOffcutArea = 0; // cm²
    double curveLength = 0;    // cm (Perimeter)
    int outlineVertexCount = 0; // points of working contour 0
    int cornerCount = 0;        // EditSAng
    bool withoutHarpoon = false; // Id_Garpun 3
    bool multiTexture = false;   // spayk: the film values stay as stored
    bool payWithShrink = false;
};
// The columns in the order they are written.
std::vector<ColumnWrite> ResultColumns(const ResultValues &values);

// The columns that change. A value the last layout of the same order computed alike drops out
// when the row holds it to within two units of the fourth decimal (recomputed from the stored
// corners, or stored by an older program), so a view-only recomputation posts nothing; a value
// that differs from the last layout's is an edit's and is written exactly as computed.
// `current` reads the row's present value of a column; `previous` holds the columns the last
// layout of this order computed, empty for the first one.
std::vector<ColumnWrite> ChangedColumns(const std::vector<ColumnWrite> &writes,
                                        const std::function<QVariant(const QString &)> &current,
                                        const std::vector<ColumnWrite> &previous = {});

// The labels of the seam page with their values, m².
struct SeamPageLabels {
    QString label37;  // paid area
    QString label36;  // paid offcut
    QString label26;  // offcut
    QString label30;  // film
    QString label32;  // business waste
    QString label35;  // total
    QString label166; // "Площадь пленки: ..."
};
// filmArea and squareMetres: the words around the film areas of label166.
SeamPageLabels SeamPageLabelsOf(const ResultValues &values, int decimalDigits,
                                const QString &filmArea = QString::fromUtf8("Площадь пленки:"),
                                const QString &squareMetres = QString::fromUtf8("кв.м."));
} // namespace cutting
