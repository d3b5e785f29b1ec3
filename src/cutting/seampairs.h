#pragma once

// The seam line: a pair of points of the plan chosen by the seam line number, the turn that
// makes the seams vertical, and the texts that name the choice.

#include "plan/contourset.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace cutting {

// One row per point of every contour, contour after contour: running number, contour, point.
using SideTable = std::vector<std::array<double, 3>>;

enum class SeamPairKind { Adjacent, Closing, Diagonal };

// Rows of the side table. The numbers run over the adjacent pairs (r, r + 1), then the closing
// pair (P - 1, 0), then every (k, l) with l >= k + 2; P(P - 1)/2 + 1 numbers in all.
struct SeamPair {
    int first = 0;
    int second = 0;
    SeamPairKind kind = SeamPairKind::Adjacent;
    friend bool operator==(const SeamPair &, const SeamPair &) = default;
};
long long SeamPairCount(int rowCount);
std::optional<SeamPair> SeamPairAt(int rowCount, long long line);

// The point of a side-table row in the contours; none when the row does not name one.
struct ContourPoint {
    int contour = 0;
    int point = 0;
    friend bool operator==(const ContourPoint &, const ContourPoint &) = default;
};
std::optional<ContourPoint> RowPoint(const SideTable &sideTable, const plan::ContourSet &contours,
                                     int row);

// The name of a side-table row: the corner name of its running number.
QString RowName(const SideTable &sideTable, int row);

// The seam line numbers, ascending, whose pair `text` names: the two row names joined in either
// order. The closing pair and the pair of the first and last rows name the same two points.
std::vector<long long> SeamLinesNamed(const SideTable &sideTable, const QString &text);

// The texts of `MsgText` the seam label is made of.
struct SeamLabelTexts {
    QString parallel;      // slot 23 "Parallel "
    QString perpendicular; // slot 24 "Perpendiculary "
    QString left;          // slot 25 "Left"
    QString right;         // slot 26 "Right"
    QString cm;            // slot 27 "cm"
    QString filmArea = QString::fromUtf8("Площадь пленки:"); // the film area's caption
    QString squareMetres = QString::fromUtf8("кв.м.");
};

struct SeamChoice {
    bool perpendicular = false; // RadioPerp checked, else RadioPar
    int mode = 0;               // item index of RadioShovP
    QString modeText;           // its item text
    long long line = 0;         // UpDownShov position
    int page = 0;               // PageControlLR: 0 "<<" left, 1 ">>" right
    QString offsetText;         // Editotst
    QString pairText;           // EditShov as it stands: kept when no pair is chosen
};

struct SeamDirection {
    double angle = 0;             // radians; turned by it, the seams are vertical
    ContourPoint mainPoint;       // where mode 0 lays the first seam
    ContourPoint pairFirst;       // the two points of the pair, for the modes from a side
    ContourPoint pairSecond;
    std::optional<QString> pairText; // EditShov; none: unchanged
    QString label;                // LabelShov
};

// The pair of the seam line number, the angle, the main point and the texts of the choice.
// A number beyond the list chooses nothing: angle 0 (less a right angle when perpendicular),
// the first point of the outline.
SeamDirection ChooseSeamDirection(const SideTable &sideTable, const plan::ContourSet &contours,
                                  const SeamChoice &choice, const SeamLabelTexts &texts);

// A seam line number read from an order file counts the sides of the contours; this is the
// number of the same pair in the list (the last that matches), or the number unchanged.
long long ImportedSeamLine(const SideTable &sideTable, const plan::ContourSet &contours,
                           long long fileLine);

} // namespace cutting
