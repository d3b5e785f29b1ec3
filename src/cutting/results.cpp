#include "cutting/results.h"

#include "plan/cutoutbounds.h"
#include "platform/storedvalue.h"
#include "session/numformat.h"

#include <algorithm>
#include <cmath>

namespace cutting {

namespace {

constexpr double SquareMetre = 10000; // cm²
// Sums of shrunk hundredths land a few bits below whole numbers (97199.99999999999 for 9.72 m²);
// cutting those off would lose a whole unit of the last kept place.
constexpr double RepresentationSlack = 1e-10; // relative

// Values are written with four decimals. Recomputed from the stored corners, or by an older
// program's arithmetic, they differ by a unit or two of the last: loading such an order rewrote it.
constexpr double StoredSlack = 2.5e-4;

struct ContourSums {
    double area = 0;   // trapezoid sum
    double length = 0;
};

ContourSums SumsOf(const std::vector<plan::PlanPoint> &points, double fx, double fy)
{
    ContourSums sums;
    const std::size_t count = points.size();
    for (std::size_t k = 0; k < count; ++k) {
        const plan::PlanPoint &a = points[k];
        const plan::PlanPoint &b = points[k + 1 == count ? 0 : k + 1];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        sums.area += dx * (fx * fy) * a.y + dx * (fx * fy * 0.5) * dy;
        sums.length += std::sqrt(dx * dx * fx * fx + dy * dy * fy * fy);
    }
    return sums;
}

QString Fixed(double value, int digits)
{
    return session::FloatToFixedQ(value, digits);
}

} // namespace

OutlineSums OutlineSumsOf(const plan::ContourSet &plan, const plan::ContourSet &work,
                          double filmPerRoomX, double filmPerRoomY)
{
    OutlineSums sums;
    for (std::size_t c = 0; c < work.size(); ++c) {
        const ContourSums shrunk = SumsOf(work[c], filmPerRoomX, filmPerRoomY);
        const ContourSums room = c < plan.size() ? SumsOf(plan[c], 1, 1) : ContourSums{};
        if (c == 0) {
            sums.shrunkArea = std::abs(shrunk.area);
            sums.shrunkPerimeter = shrunk.length;
            sums.roomArea = std::abs(room.area);
            sums.roomPerimeter = room.length;
        } else if (!work[c].empty()) {
            // a cut-out cut at a wall: where its side runs along the wall no film edge is left,
            // neither the cut-out's nor the outline's
            const double alongRoom =
                c < plan.size() ? plan::LengthAlongOutline(plan[c], plan[0]) : 0;
            const double alongShrunk =
                plan::LengthAlongOutline(work[c], work[0], filmPerRoomX, filmPerRoomY);
            sums.shrunkPerimeter += shrunk.length - 2 * alongShrunk;
            sums.cutOutShrunkPerimeter += shrunk.length - alongShrunk;
            sums.roomPerimeter += room.length - 2 * alongRoom;
            sums.roomArea -= std::abs(room.area);
            sums.shrunkArea -= std::abs(shrunk.area);
        }
    }
    return sums;
}

double PaidOffcutArea(double cutFilmArea, double shrunkArea, const OffcutSettings &settings)
{
    const double offcut = std::abs(cutFilmArea) - std::abs(shrunkArea);
    const double free = SquareMetre * settings.freeOffcutArea;
    if (offcut < free)
        return std::abs(offcut) * settings.paidOffcutShare;
    return free;
}

double Truncated(double value)
{
    const double slack =
        std::copysign(RepresentationSlack * std::max(1.0, std::abs(value)), value);
    return std::trunc(value + slack) * 0.0001;
}

std::vector<ColumnWrite> ResultColumns(const ResultValues &values)
{
    const OutlineSums &sums = values.sums;
    const double sForm = Truncated(std::abs(sums.roomArea));
    const double sOpl = values.payWithShrink
                            ? Truncated(std::abs(sums.shrunkArea) + values.paidOffcutArea)
                            : Truncated(std::abs(sums.roomArea + values.paidOffcutArea));
    const double pForm = Truncated(100 * sums.roomPerimeter);
    const double sUsad = Truncated(std::abs(sums.shrunkArea));
    const double pUsad = Truncated(100 * sums.shrunkPerimeter);
    const double pDug = Truncated(100 * std::abs(values.curveLength));
    const double pCut = Truncated(100 * sums.cutOutShrunkPerimeter);
    std::vector<ColumnWrite> writes;
    if (values.multiTexture) {
        writes = {{"SForm", sForm}, {"PForm", pForm}, {"PUsad", pUsad}, {"PDug", pDug},
                  {"PCut", pCut}};
    } else {
        writes = {{"SForm", sForm},
                  {"SOpl", sOpl},
                  {"PForm", pForm},
                  {"SUsad", sUsad},
                  {"PUsad", pUsad},
                  {"PDug", pDug},
                  {"PCut", pCut},
                  {"splen", Truncated(values.film.cutFilmArea)},
                  {"splenm", Truncated(values.film.fullWidthFilmArea)}};
    }
    writes.push_back({"Nang", values.withoutHarpoon ? 0 : values.outlineVertexCount});
    // the work order follows every layout: values kept from before would describe another outline
    writes.push_back({"DAng", values.withoutHarpoon ? 0 : values.cornerCount});
    writes.push_back({"DScut", pDug});
    writes.push_back({"DCut", pCut});
    return writes;
}

std::vector<ColumnWrite> ChangedColumns(const std::vector<ColumnWrite> &writes,
                                        const std::function<QVariant(const QString &)> &current,
                                        const std::vector<ColumnWrite> &previous)
{
    std::vector<ColumnWrite> changed;
    for (const ColumnWrite &write : writes) {
        const QVariant stored = current(write.column);
        // a side moved by 0.005 cm changed the area by a unit of the last place: the row kept
        // the old one
        const auto before = std::ranges::find(previous, write.column, &ColumnWrite::column);
        const bool edited = before != previous.end() && before->value != write.value;
        if (!stored.isNull() && !edited) {
            // a count stored as 2.6 by another program is rewritten, not rounded into agreement
            const bool same =
                write.value.typeId() == QMetaType::Int
                    ? platform::StoredWholeNumber(stored) == write.value.toLongLong()
                    : std::abs(stored.toDouble() - write.value.toDouble()) <= StoredSlack;
            if (same)
                continue;
        }
        changed.push_back(write);
    }
    return changed;
}

SeamPageLabels SeamPageLabelsOf(const ResultValues &values, int decimalDigits,
                                const QString &filmArea, const QString &squareMetres)
{
    const OutlineSums &sums = values.sums;
    const StripFilm &film = values.film;
    const auto metres = [decimalDigits](double area) {
        return Fixed(area / SquareMetre, decimalDigits);
    };
    SeamPageLabels labels;
    labels.label37 = metres(values.payWithShrink
                                ? std::abs(sums.shrunkArea + values.paidOffcutArea)
                                : std::abs(sums.roomArea + values.paidOffcutArea));
    labels.label36 = metres(std::abs(values.paidOffcutArea));
    labels.label26 = metres(std::abs(std::abs(film.cutFilmArea) - std::abs(sums.shrunkArea) -
                                     std::abs(film.seamAllowanceArea)));
    labels.label30 = metres(std::abs(film.cutFilmArea));
    labels.label32 =
        metres(std::abs(std::abs(film.fullWidthFilmArea) - std::abs(film.cutFilmArea)));
    labels.label35 = metres(std::abs(film.fullWidthFilmArea));
    labels.label166 = filmArea + QStringLiteral("   ") + metres(std::abs(film.cutFilmArea)) +
                      " (" + metres(std::abs(film.fullWidthFilmArea)) +
                      QStringLiteral(")          ") + squareMetres;
    return labels;
}

} // namespace cutting
