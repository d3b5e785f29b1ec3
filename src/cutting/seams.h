#pragma once

// Seam lines: the seam spacing from the roll width, the first seam, the seams laid across the
// figure and their crossings with the contours. Working coordinates: seams are lines x = const.

#include "cutting/seampairs.h"
#include "plan/contourset.h"
#include "session/valueranges.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace cutting {

// One crossing of a seam with a side of a working contour.
struct SeamHit {
    int contour = 0; // working contour
    int point = 0;   // first vertex of the crossed side; the vertex itself when it is on the seam
    int seam = 0;    // seams are numbered from the left, from 0
    double x = 0;
    double y = 0;
    friend bool operator==(const SeamHit &, const SeamHit &) = default;
};

// A piece of a seam inside the figure: work cm, its length in room cm.
struct SeamSegment {
    double x = 0;
    double low = 0;
    double high = 0;
    double length = 0;
    friend bool operator==(const SeamSegment &, const SeamSegment &) = default;
};
// Up to three crossings make one segment from the lowest to the highest; four or more are
// paired from the top down, an odd lowest one alone.
std::vector<SeamSegment> SeamSegments(const std::vector<SeamHit> &hits, int seamCount,
                                      double figureHeight, double k);

// A shrink fraction k turns one centimetre of film into 1/(1 - k) of room; a fraction outside
// 0 <= k < 1 counts as no shrink.
struct ShrinkFactors {
    double roomPerFilm = 1;
    double filmPerRoom = 1;
};
ShrinkFactors ShrinkFactorsOf(double shrink);

// Narrower seams than this would lay a seam every few millimetres across the figure.
constexpr double MinUsableWidth = 10;
// No ceiling needs more seams: a figure as long as any length can be, at the narrowest usable
// width. A figure that would need more is not laid out, so that no layout takes longer than its
// seams are worth.
constexpr int MaxSeamCount = static_cast<int>(session::Lengths.max / MinUsableWidth);
// Whether the seams of automatic width (or the cuts) across the figure stay within
// MaxSeamCount; false also for a figure without a finite width.
bool SeamsWithinReach(double figureWidth, double usableWidth, bool manualCuts,
                      std::size_t cutCount);
constexpr double FallbackUsableWidth = 100; // cm, when the roll gives no usable width

struct UsableWidth {
    double width = 0;     // room cm between automatic seams
    double seamShift = 0; // reset to 0 when it exceeds the roll
    int messages = 0;     // "wrong data" boxes to show
};
// The roll width less the seam shift, in room measure. A shift beyond the roll is reset (with a
// message, also while optimising); a width below MinUsableWidth becomes FallbackUsableWidth
// (with a message unless optimising).
UsableWidth UsableWidthOf(double rollWidth, double seamShift, double roomPerFilmX,
                          bool optimising);

// The first seam of a placement mode before it is moved onto the figure. The perpendicular
// modes 0 to 6 apply only to automatic seams with RadioPerp checked; otherwise the parallel
// modes 0 to 2; any other mode starts at the main point.
double FirstSeamPosition(const plan::ContourSet &work, const SeamDirection &direction,
                         bool perpendicularModes, int mode, double figureWidth,
                         double usableWidth);

// Appends the crossings of seam number `seam` at x = s with every working contour. Positions
// are compared as whole multiples of 1/scale (10000 for automatic seams, 100 for cuts).
void AddSeamCrossings(const plan::ContourSet &work, int seam, double s, double scale,
                      std::vector<SeamHit> &hits);

// The offset typed for the first seam moves it left on page 0 and right on page 1.
double OffsetSeam(double position, int page, double offset);

// Moves the position by whole widths until it is no longer above `limit` (down) or above it
// (up). A position more than MaxSeamCount widths off takes one jump and a few steps; a width
// too small to move it at all leaves it at `limit` (down) or just above (up).
double StepDownTo(double position, double width, double limit);
double StepUpAbove(double position, double width, double limit);

// Automatic seams: the first position moved left by whole widths to at most 0, by the offset
// and by 0.001, then right until it exceeds 0.5; seams at every width up to the figure's right
// edge. Fills `hits` and the x of every seam, returns the number of seams.
int LayAutomaticSeams(const plan::ContourSet &work, double figureWidth, double first,
                      double usableWidth, int page, double offset, std::vector<SeamHit> &hits,
                      std::vector<double> &seamX);

// The crossings grouped by seam (below seamCount) and sorted by y; of crossings within 0.1 cm
// of the next only the last is kept; in a seam left with an odd count a crossing followed by one
// of the same seam and point is dropped. `scratch` is working space.
void OrderSeamHits(std::vector<SeamHit> &hits, int seamCount, std::vector<SeamHit> &scratch);

// The crossings of each seam below seamCount, in list order, sorted once so that no seam scans
// them all; asked in ascending order, each answer costs only its own crossings.
class HitsBySeam {
public:
    HitsBySeam(const std::vector<SeamHit> &hits, int seamCount);
    std::span<const std::size_t> Of(int seam) const; // indices into the hits, in list order

private:
    std::vector<std::size_t> m_keys;  // ascending
    std::vector<std::size_t> m_order; // the hit of each key
    mutable std::size_t m_cursor = 0; // where the last answer began
};

// The crossings of each side of the working contours (its first vertex), in list order; as
// above.
class HitsBySide {
public:
    HitsBySide(const plan::ContourSet &work, const std::vector<SeamHit> &hits);
    std::span<const std::size_t> Of(std::size_t contour, std::size_t point) const
    {
        const std::size_t key = m_first[contour] + point;
        // most sides, asked in order, have no crossing: the next crossing lies beyond them
        if (m_keys.empty() || (m_cursor < m_keys.size() && m_keys[m_cursor] > key &&
                               (m_cursor == 0 || m_keys[m_cursor - 1] < key)))
            return {};
        return OfKey(key);
    }

private:
    std::span<const std::size_t> OfKey(std::size_t key) const;

    std::vector<std::size_t> m_first; // the first side of every contour
    std::vector<std::size_t> m_keys;
    std::vector<std::size_t> m_order;
    mutable std::size_t m_cursor = 0;
};

// y ascending for a sort; a y that is not a number goes last, so the order stays strict.
bool LowerY(double a, double b);

// A stable sort that takes no buffer for the few elements a side or a seam usually has.
template <class Iterator, class Less>
void StableSort(Iterator begin, Iterator end, Less less)
{
    constexpr std::ptrdiff_t FewElements = 16;
    if (end - begin > FewElements) {
        std::stable_sort(begin, end, less);
        return;
    }
    for (Iterator next = begin; next != end; ++next)
        for (Iterator k = next; k != begin && less(*k, *(k - 1)); --k)
            std::iter_swap(k, k - 1);
}

} // namespace cutting
