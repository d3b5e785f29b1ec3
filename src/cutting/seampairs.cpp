/*
 * Numbers the pairs of side table rows a seam can be laid by, and turns such a number into points,
 * an angle and a label. The numbering has three runs: neighbouring rows, then the closing pair of
 * last and first row, then the diagonals. SeamPairAt decodes it, while SeamLinesNamed and
 * ImportedSeamLine walk the same order with a counter, so a change to one of the three must be
 * made in all of them. RowPoint and RowName read the side table and answer with nothing for a row
 * outside it.
 */
#include "cutting/seampairs.h"

#include "cutting/storedtexts.h"
#include "outline/cornername.h"

#include <cmath>
#include <numbers>

namespace cutting {

namespace {

// A stored whole number as an index; a value no row can have reads as -1.
int WholeNumber(double value)
{
    // Written as a negation so that NaN, which fails every comparison, is refused too. The upper
    // bound keeps the cast within int; a fraction is cut off, so 2.6 reads as 2.
    if (!(value >= 0 && value < 2147483647.0))
        return -1;
    return static_cast<int>(value);
}

QString Name(int number)
{
    return QString::fromStdString(outline::CornerName(number));
}

} // namespace

// P - 1 neighbours, one closing pair and (P - 1)(P - 2) / 2 diagonals add up to P(P - 1) / 2 + 1.
// Four rows give 3 + 1 + 3 = 7. The one beyond the plain number of pairs is there because first
// and last row are counted twice, as the closing pair and as a diagonal. The product is taken in
// long long, since int would overflow from 46342 rows.
long long SeamPairCount(int rowCount)
{
    if (rowCount <= 0)
        return 0;
    const long long p = rowCount;
    return p * (p - 1) / 2 + 1;
}

std::optional<SeamPair> SeamPairAt(int rowCount, long long line)
{
    if (line < 0 || line >= SeamPairCount(rowCount))
        return std::nullopt;
    const long long p = rowCount;
    if (line < p - 1)
        return SeamPair{static_cast<int>(line), static_cast<int>(line + 1),
                        SeamPairKind::Adjacent};
    if (line == p - 1)
        return SeamPair{rowCount - 1, 0, SeamPairKind::Closing};
    long long rest = line - p;
    for (long long k = 0; k < p; ++k) {
        const long long count = p - k - 2; // l from k + 2 to P - 1
        if (count <= 0)
            break;
        if (rest < count)
            return SeamPair{static_cast<int>(k), static_cast<int>(k + 2 + rest),
                            SeamPairKind::Diagonal};
        rest -= count;
    }
    return std::nullopt;
}

// Columns 1 and 2 of a row hold the contour and the point within it, both counted from 0. Both are
// checked against the contours, so a returned point can be used as an index without a further
// check.
std::optional<ContourPoint> RowPoint(const SideTable &sideTable, const plan::ContourSet &contours,
                                     int row)
{
    if (row < 0 || row >= static_cast<int>(sideTable.size()))
        return std::nullopt;
    const int contour = WholeNumber(sideTable[row][1]);
    const int point = WholeNumber(sideTable[row][2]);
    if (contour < 0 || contour >= static_cast<int>(contours.size()) || point < 0 ||
        point >= static_cast<int>(contours[contour].size()))
        return std::nullopt;
    return ContourPoint{contour, point};
}

QString RowName(const SideTable &sideTable, int row)
{
    if (row < 0 || row >= static_cast<int>(sideTable.size()))
        return {};
    return Name(WholeNumber(sideTable[row][0]));
}

std::vector<long long> SeamLinesNamed(const SideTable &sideTable, const QString &text)
{
    const int rowCount = static_cast<int>(sideTable.size());
    std::vector<QString> names(static_cast<std::size_t>(rowCount));
    for (int row = 0; row < rowCount; ++row)
        names[static_cast<std::size_t>(row)] = RowName(sideTable, row);
    const auto named = [&](int first, int second) {
        const QString &a = names[static_cast<std::size_t>(first)];
        const QString &b = names[static_cast<std::size_t>(second)];
        return text == a + b || text == b + a;
    };
    // the pairs in the order of their numbers
    std::vector<long long> lines;
    long long line = 0;
    for (int row = 0; row + 1 < rowCount; ++row, ++line)
        if (named(row, row + 1))
            lines.push_back(line);
    if (rowCount > 0 && named(rowCount - 1, 0))
        lines.push_back(line);
    // Steps past the closing pair, so line is now the row count, the number of the first diagonal.
    ++line;
    for (int k = 0; k < rowCount; ++k)
        for (int l = k + 2; l < rowCount; ++l, ++line)
            if (named(k, l))
                lines.push_back(line);
    return lines;
}

// The angle and the text of the pair stay at their defaults when the line names no pair or a row
// has no point; both pair points are then the point of row 0, and the label falls back on the pair
// text of the choice.
SeamDirection ChooseSeamDirection(const SideTable &sideTable, const plan::ContourSet &contours,
                                  const SeamChoice &choice, const SeamLabelTexts &texts)
{
    SeamDirection direction;
    const int rowCount = static_cast<int>(sideTable.size());
    const ContourPoint origin = RowPoint(sideTable, contours, 0).value_or(ContourPoint{});
    direction.pairFirst = origin;
    direction.pairSecond = origin;
    int nameRow = 0;
    const std::optional<SeamPair> pair = SeamPairAt(rowCount, choice.line);
    const std::optional<ContourPoint> first =
        pair ? RowPoint(sideTable, contours, pair->first) : std::nullopt;
    const std::optional<ContourPoint> second =
        pair ? RowPoint(sideTable, contours, pair->second) : std::nullopt;
    if (first && second) { // a damaged side table chooses nothing
        direction.mainPoint = *first;
        direction.pairFirst = *first;
        direction.pairSecond = *second;
        if (pair->kind == SeamPairKind::Closing) {
            // The closing pair runs from the last row to the first, but its text names the first
            // row first. nameRow stays 0 for it.
            direction.pairText = RowName(sideTable, 0) + RowName(sideTable, rowCount - 1);
        } else {
            direction.pairText =
                RowName(sideTable, pair->first) + RowName(sideTable, pair->second);
            nameRow = pair->first;
        }
        const plan::PlanPoint &a = contours[first->contour][first->point];
        const plan::PlanPoint &b = contours[second->contour][second->point];
        // The arguments are x before y, so the angle is measured from the y axis: b straight along
        // x from a gives pi / 2, which the perpendicular turn below brings to 0. Coinciding points
        // have no direction and leave the angle as it was.
        if (a.x != b.x || a.y != b.y)
            direction.angle = std::atan2(b.x - a.x, b.y - a.y);
        // the outline's last point from its first: the closing pair's own direction
        if (pair->kind == SeamPairKind::Diagonal && pair->first == 0 && !contours.empty() &&
            second->point == static_cast<int>(contours[0].size()) - 1)
            direction.angle -= std::numbers::pi;
    }
    if (choice.perpendicular)
        direction.angle -= std::numbers::pi / 2;

    // Only mode 0 across the pair adds a corner name in brackets, that of the pair's first row, or
    // of row 0 for the closing pair.
    const QString pairText = direction.pairText.value_or(choice.pairText);
    if (!choice.perpendicular)
        direction.label = texts.parallel + pairText + "." + choice.modeText + ".";
    else if (choice.mode != 0)
        direction.label = texts.perpendicular + pairText + "." + choice.modeText + ".";
    else
        direction.label = texts.perpendicular + pairText + "." + choice.modeText + "(" +
                          RowName(sideTable, nameRow) + ").";
    // A zero or negative offset is not shown. A positive one appears exactly as typed.
    if (ReadTypedNumber(choice.offsetText) > 0)
        direction.label +=
            (choice.page == 0 ? texts.left : texts.right) + choice.offsetText + texts.cm;
    return direction;
}

// Reads fileLine as the number of a contour side, counted through all contours in turn, and finds
// the seam line whose rows bear the names of that side's ends. The number comes back unchanged
// when no such side exists or no pair matches.
long long ImportedSeamLine(const SideTable &sideTable, const plan::ContourSet &contours,
                           long long fileLine)
{
    QString sideFirst;
    QString sideSecond;
    long long number = 0;
    for (const std::vector<plan::PlanPoint> &contour : contours) {
        const long long firstOfContour = number;
        for (std::size_t k = 0; k < contour.size(); ++k, ++number) {
            if (number != fileLine)
                continue;
            // The last side of a contour ends at that contour's own first point, not at the next
            // number, which belongs to the next contour.
            const bool last = k + 1 == contour.size();
            sideFirst = Name(static_cast<int>(number));
            sideSecond = Name(static_cast<int>(last ? firstOfContour : number + 1));
        }
    }
    if (sideFirst.isEmpty())
        return fileLine;
    const int rowCount = static_cast<int>(sideTable.size());
    std::vector<QString> names(static_cast<std::size_t>(rowCount));
    for (int row = 0; row < rowCount; ++row)
        names[static_cast<std::size_t>(row)] = RowName(sideTable, row);
    // The two names are compared one by one, unlike in SeamLinesNamed, which compares them joined.
    const auto matches = [&](int first, int second) {
        const QString &a = names[static_cast<std::size_t>(first)];
        const QString &b = names[static_cast<std::size_t>(second)];
        return (a == sideFirst && b == sideSecond) || (a == sideSecond && b == sideFirst);
    };
    // the pairs in the order of their numbers; the last match wins
    long long line = fileLine;
    long long index = 0;
    for (int row = 0; row + 1 < rowCount; ++row, ++index)
        if (matches(row, row + 1))
            line = index;
    if (rowCount > 0 && matches(rowCount - 1, 0))
        line = index;
    ++index;
    for (int k = 0; k < rowCount; ++k)
        for (int l = k + 2; l < rowCount; ++l, ++index)
            if (matches(k, l))
                line = index;
    return line;
}

} // namespace cutting
