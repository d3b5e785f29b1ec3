#include "plan/labelplaces.h"

#include "session/settings.h"
#include "texts/texttable.h"

#include <QLineF>
#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace plan {

namespace {

// A line from a named point leaves it inside the point's mark: the part there is the mark's.
constexpr double TrimAtAnchor = 5; // pixels of a line or leader left out about the anchor
constexpr double Beside = 1.5;     // a leader nearer a line than this reads as part of it

labels::Placer::Options PlacerOptions()
{
    labels::Placer::Options options;
    options.cell = 32;
    options.pens = labels::Placer::Pens::Wide;
    options.ownMarkCovers = true;
    options.trimAtAnchor = TrimAtAnchor;
    options.beside = Beside;
    options.spokes = {CornerNamePlaces::FirstReach, 13, 18, 24, CornerNamePlaces::LeaderReach - 1};
    options.ways = CornerNamePlaces::RingDirections;
    return options;
}

} // namespace

CornerNamePlaces::CornerNamePlaces(QRect bounds)
    : m_placer(PlacerOptions(), bounds)
{
    // at 400 % the bound of a page at 100 % left names waiting beside room for them
    const double pixels = bounds.isValid() ? double(bounds.width()) * bounds.height() : 0;
    if (pixels > TriesBoundPixels)
        m_triesBound = static_cast<long>(RingTriesBound * (pixels / TriesBoundPixels));
}

void CornerNamePlaces::AddLine(QLine line, int width)
{
    m_placer.AddLine(line, width);
    m_record.lines.push_back(line);
}

void CornerNamePlaces::AddMark(QPoint centre, int radius)
{
    const QRect box(centre - QPoint(radius, radius), centre + QPoint(radius, radius));
    m_placer.AddMark(centre, radius, box);
    m_record.marks.push_back(box);
}

void CornerNamePlaces::AddRing(QPoint centre, int radius, int width)
{
    m_placer.AddRing(centre, radius, width);
    m_record.rings.push_back({centre, radius, width});
}

void CornerNamePlaces::Block(const QRect &box)
{
    m_placer.AddLabel({box, box, {}, false});
    m_record.blocked.push_back(box);
}

bool CornerNamePlaces::Free(const QRect &box, QPoint anchor, const std::optional<QLine> &own,
                            const std::vector<QRect> &also) const
{
    if (box.isEmpty())
        return false;
    const QRect spaced = box.adjusted(-Gap, -1, Gap, 1);
    return m_placer.Free({box, box, spaced, spaced, anchor, std::nullopt, own, -1, &also});
}

bool CornerNamePlaces::ClearLeader(const QLine &leader, QPoint anchor,
                                   const std::optional<QLine> &own,
                                   const std::vector<QRect> &also) const
{
    return m_placer.LeaderClear({leader, anchor, 0, false, own, &also, LeaderReach});
}

std::optional<LabelPlace> CornerNamePlaces::Find(const LabelWish &wish,
                                                 const std::vector<QRect> &also) const
{
    if (wish.size.isEmpty())
        return std::nullopt;
    if (wish.markRadius > 0) {
        const QRect mark(wish.anchor - QPoint(wish.markRadius, wish.markRadius),
                         wish.anchor + QPoint(wish.markRadius, wish.markRadius));
        if (!m_placer.Clear(mark, &also))
            return std::nullopt;
    }
    for (const QPoint &candidate : wish.candidates) {
        const QRect box(candidate, wish.size);
        if (Free(box, wish.anchor, wish.own, also))
            return LabelPlace{box, std::nullopt};
    }
    if (!wish.leader)
        return std::nullopt;
    // a leader blocked on its way out blocks every longer one that way: a crowded anchor, most
    // of whose ways out cross a line at once, is given up after a look down each way it could
    // have a free box
    std::array<bool, RingDirections> open{};
    std::optional<LabelPlace> found;
    using Verdict = labels::Placer::Verdict;
    m_placer.Search(
        {wish.anchor, wish.size, 0, 0, LeaderReach, m_triesBound},
        [&](const QRect &box) { return Free(box, wish.anchor, wish.own, also); },
        [&](const QRect &box, const QLine &leader, int way) {
            bool &wayOpen = open[static_cast<std::size_t>(way)];
            if (!wayOpen) {
                const double angle = 2 * std::numbers::pi * way / RingDirections;
                const QPoint reach(static_cast<int>(std::lround(FirstReach * std::sin(angle))),
                                   static_cast<int>(std::lround(-FirstReach * std::cos(angle))));
                if (!ClearLeader(QLine(wish.anchor, wish.anchor + reach), wish.anchor, wish.own,
                                 also))
                    return Verdict::Block;
                wayOpen = true;
            }
            if (!ClearLeader(leader, wish.anchor, wish.own, also))
                return Verdict::Block;
            found = LabelPlace{box, leader};
            return Verdict::Take;
        });
    return found;
}

std::optional<LabelPlace> CornerNamePlaces::Take(const LabelWish &wish)
{
    std::optional<LabelPlace> place = Find(wish);
    if (place)
        Put(wish, *place);
    else
        ++m_record.waiting;
    return place;
}

void CornerNamePlaces::Put(const LabelWish &wish, const LabelPlace &place)
{
    m_placer.AddLabel({place.box, place.box, {}, false});
    if (wish.markRadius > 0)
        AddMark(wish.anchor, wish.markRadius);
    if (place.leader)
        m_placer.AddLeader(*place.leader);
    m_record.labels.push_back(
        {wish.text, place.box, wish.anchor, place.leader, wish.own, wish.name, wish.group});
}

std::vector<QPoint> CornerNamePlaces::Around(QPoint point, QSize size, int gap)
{
    return labels::Around(point, size, gap);
}

std::vector<QPoint> CornerNamePlaces::Corners(QPoint anchor, QSize size)
{
    const int w = size.width() - 2, h = size.height() - 2;
    return {anchor - QPoint(w, h), QPoint(anchor.x() - 1, anchor.y() - h), anchor - QPoint(1, 1),
            QPoint(anchor.x() - w, anchor.y() - 1)};
}

QString WaitingLabelsText(int waiting, int lang, double zoom)
{
    if (waiting <= 0)
        return {};
    // no larger zoom to wait for: the user was told to zoom in where none is offered
    const bool largest = zoom >= session::MaxZoomFactor;
    return texts::StateText(largest ? QStringLiteral("States.LabelsOverLargestZoom")
                                    : QStringLiteral("States.LabelsWaitForZoom"),
                            lang)
        .arg(waiting);
}

} // namespace plan
