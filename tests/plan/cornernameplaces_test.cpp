#include "plan/plandrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

namespace {

// A length's place as a plain loop over every box taken: the first candidate inside the
// picture that meets none, else the first free place on the rings whose leader crosses no box,
// else the first free place, else the first candidate.
class PlainPlaces {
public:
    void Keep(const QRect &box) { m_boxes.push_back(box); }

    QPoint TakeBox(QPoint anchor, const std::vector<QPoint> &candidates, QSize size,
                   const QRect &bounds, bool &lead)
    {
        const auto free = [&](const QPoint &topLeft) {
            const QRect box(topLeft, size);
            return bounds.contains(box) &&
                   std::none_of(m_boxes.begin(), m_boxes.end(),
                                [&](const QRect &taken) { return taken.intersects(box); });
        };
        const auto covered = [&](const QPoint &pixel) {
            return std::any_of(m_boxes.begin(), m_boxes.end(),
                               [&](const QRect &taken) { return taken.contains(pixel); });
        };
        const auto clearLeader = [&](const QPoint &topLeft) {
            const QRect box(topLeft, size);
            const QPoint end(std::clamp(anchor.x(), box.left(), box.right()),
                             std::clamp(anchor.y(), box.top(), box.bottom()));
            const int steps =
                std::max(std::abs(end.x() - anchor.x()), std::abs(end.y() - anchor.y()));
            for (int k = 1; k < steps; ++k)
                if (covered(anchor + (end - anchor) * k / steps))
                    return false;
            return true;
        };
        lead = false;
        QPoint at = candidates.front();
        const auto found = std::find_if(candidates.begin(), candidates.end(), free);
        if (found != candidates.end()) {
            at = *found;
        } else {
            const int start = std::max(size.width(), size.height()) / 2 + size.height();
            const int step = std::max(1, size.height() / 2);
            std::optional<QPoint> crossing;
            bool placed = false;
            for (int ring = 0; ring < 40 && !placed; ++ring)
                for (int d = 0; d < 16 && !placed; ++d) {
                    const double angle = 2 * std::numbers::pi * d / 16;
                    const double radius = start + ring * step;
                    const QPoint centre = anchor + QPoint(plan::Trunc(radius * std::sin(angle)),
                                                          plan::Trunc(-radius * std::cos(angle)));
                    const QPoint topLeft = centre - QPoint(size.width() / 2, size.height() / 2);
                    if (!free(topLeft))
                        continue;
                    if (clearLeader(topLeft))
                        at = topLeft, placed = lead = true;
                    else if (!crossing)
                        crossing = topLeft;
                }
            if (!placed && crossing)
                at = *crossing, lead = true;
        }
        Keep(QRect(at, size));
        return at;
    }

private:
    std::vector<QRect> m_boxes;
};

struct Crowd {
    const char *name;
    int labels;
    int spread; // pixels about the middle of the picture the anchors fall in
    int widths = 0; // of the lengths' boxes, as few as a drawing's lengths have; 0: any
};

class CornerNamePlacesTest : public testing::TestWithParam<Crowd> {};

// Names and lengths thrown onto a picture, from a few far apart to a crowd where most anchors
// are hemmed in and most lengths find no free place: every length goes where the plain loop
// puts it, with the same leader.
TEST_P(CornerNamePlacesTest, LengthsGoWhereThePlainLoopPutsThem)
{
    const Crowd crowd = GetParam();
    std::mt19937 random(7);
    const auto near = [&] {
        return QPoint(300 + std::uniform_int_distribution(-crowd.spread, crowd.spread)(random),
                      200 + std::uniform_int_distribution(-crowd.spread, crowd.spread)(random));
    };
    const QRect bounds(0, 0, 600, 400);
    plan::CornerNamePlaces places;
    PlainPlaces plain;
    int leaders = 0;
    int rings = 0;
    for (int k = 0; k < crowd.labels; ++k) {
        const QPoint anchor = near();
        if (k % 3 == 0) { // a corner name, kept by both
            const QSize name(std::uniform_int_distribution(8, 20)(random), 16);
            plain.Keep(QRect(places.Take(anchor, anchor + QPoint(4, 4), name, false), name));
            continue;
        }
        const QSize size =
            crowd.widths > 0
                ? QSize(20 + 7 * std::uniform_int_distribution(0, crowd.widths - 1)(random), 18)
                : QSize(std::uniform_int_distribution(20, 50)(random),
                        std::uniform_int_distribution(14, 22)(random));
        const std::vector<QPoint> corners = {anchor - QPoint(size.width(), size.height()),
                                             anchor - QPoint(0, size.height()), anchor,
                                             anchor - QPoint(size.width(), 0)};
        bool lead = false, plainLead = false;
        const QPoint at = places.TakeBox(anchor, corners, size, bounds, lead);
        ASSERT_EQ(at, plain.TakeBox(anchor, corners, size, bounds, plainLead)) << k;
        ASSERT_EQ(lead, plainLead) << k;
        leaders += lead ? 1 : 0;
        rings += std::find(corners.begin(), corners.end(), at) == corners.end() || lead ? 1 : 0;
    }
    // the crowds reach the rings and their leaders
    if (crowd.spread < 300) {
        EXPECT_GT(rings, 10);
        EXPECT_GT(leaders, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Plan, CornerNamePlacesTest,
                         testing::Values(Crowd{"few", 40, 300}, Crowd{"crowded", 300, 150},
                                         Crowd{"heap", 300, 40},
                                         Crowd{"lengths", 600, 120, 3}),
                         [](const testing::TestParamInfo<Crowd> &crowd) {
                             return std::string(crowd.param.name);
                         });

} // namespace
