#include "sheets/sheetdetail.h"

#include "sheets/sheetcanvas.h"
#include "sheets/sheetmapping.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using sheets::CrowdedFigure;
using sheets::DetailRoom;
using sheets::FigureDetail;

const sheets::SheetMapping Mapping = sheets::PrinterMapping(600, 600, 0, 0);
constexpr int NameHeight = 40;

// A figure whose crowded points' labels find a place only in a detail of at least `needed`
// zoom: the truth the layout must find.
struct Crowd {
    std::vector<QPoint> crowded;
    double needed = 3;
    CrowdedFigure Figure(const std::vector<QRect> &wholes = {},
                         const std::vector<QRect> &regions = {}) const
    {
        CrowdedFigure figure;
        figure.points = crowded;
        figure.wholes = wholes;
        figure.regions = regions;
        figure.figure = [this](sheets::SheetCanvas &, const std::vector<FigureDetail> &details) {
            std::vector<QPoint> waiting;
            for (const QPoint &p : crowded)
                if (sheets::DetailOf(details, p) < 0)
                    waiting.push_back(p);
            return waiting;
        };
        figure.detail = [this](sheets::SheetCanvas &, const std::vector<FigureDetail> &details,
                               std::size_t d) {
            std::vector<QPoint> waiting; // in the detail's frame, as a sheet's detail says
            for (std::size_t k = 0; k < crowded.size(); ++k)
                if (sheets::DetailOf(details, crowded[k]) == static_cast<int>(d) &&
                    details[d].zoom < Needed(k))
                    waiting.push_back(details[d].At(crowded[k]));
            return waiting;
        };
        return figure;
    }
    // the first `tiny` points (a tooth on a tooth) need `tinyNeeds`
    std::size_t tiny = 0;
    double tinyNeeds = 0;
    double Needed(std::size_t k) const { return k < tiny ? tinyNeeds : needed; }
};

DetailRoom Room(QRect first = QRect(0, 3000, 4400, 2000))
{
    DetailRoom room;
    room.first = first;
    room.taken = {QRect(0, 0, 4400, 2900)}; // the figure
    room.further = QRect(0, 400, 4400, 6000);
    room.nameHeight = NameHeight;
    room.captionWidth = 4 * NameHeight;
    return room;
}

// Points `apart` pixels apart along a wall from `from`.
std::vector<QPoint> Row(QPoint from, int count, int apart)
{
    std::vector<QPoint> row;
    for (int k = 0; k < count; ++k)
        row.push_back(from + QPoint(k * apart, 0));
    return row;
}

TEST(DetailLayout, EveryWaitingLabelInADetailAtTheLeastZoomItNeeds)
{
    for (const double needed : {1.0, 2.5, 6.0}) {
        const Crowd crowd{Row({500, 1000}, 12, NameHeight), needed};
        const sheets::DetailLayout layout = sheets::LayOutDetails(Mapping, crowd.Figure(), Room());
        EXPECT_TRUE(layout.waiting.empty()) << needed;
        ASSERT_FALSE(layout.details.empty()) << needed;
        for (const QPoint &p : crowd.crowded)
            EXPECT_GE(sheets::DetailOf(layout.details, p), 0) << needed;
        for (std::size_t d = 0; d < layout.details.size(); ++d) {
            const FigureDetail &detail = layout.details[d];
            EXPECT_GE(detail.zoom, needed);
            EXPECT_LT(detail.zoom, std::max(needed, 1.5) * 1.3 + 1e-9) << "no larger than needed";
            EXPECT_EQ(detail.number, static_cast<int>(d) + 1);
            EXPECT_EQ(detail.frame.size(),
                      QSize(static_cast<int>(std::ceil(detail.window.width() * detail.zoom)),
                            static_cast<int>(std::ceil(detail.window.height() * detail.zoom))));
        }
    }
}

// A row of small pillars wider than a page at its zoom: cut into pieces the page holds, each
// pillar whole in one; those the figure's page has no room for on pages of details.
TEST(DetailLayout, ALongStretchIsCutBetweenWholeFeaturesOntoPagesOfDetails)
{
    std::vector<QPoint> crowded;
    std::vector<QRect> pillars;
    for (int k = 0; k < 30; ++k) {
        const QRect pillar(200 + 130 * k, 1000, 12, 12);
        pillars.push_back(pillar);
        for (const QPoint &corner : {pillar.topLeft(), pillar.topRight(), pillar.bottomLeft(),
                                     pillar.bottomRight()})
            crowded.push_back(corner);
    }
    const Crowd crowd{crowded, 8};
    const sheets::DetailLayout layout =
        sheets::LayOutDetails(Mapping, crowd.Figure(pillars), Room(QRect(0, 3000, 4400, 600)));
    EXPECT_TRUE(layout.waiting.empty());
    ASSERT_GT(layout.details.size(), 1u);
    EXPECT_GT(layout.pages, 1);
    for (const FigureDetail &detail : layout.details) {
        EXPECT_LE(detail.frame.width(), 4400);
        EXPECT_GE(detail.page, 1);
        EXPECT_LE(detail.page, layout.pages);
        for (const QRect &pillar : pillars)
            if (detail.window.intersects(pillar)) {
                EXPECT_TRUE(detail.window.contains(pillar)) << "a pillar cut in half";
            }
    }
    // frames of one page keep apart
    for (std::size_t a = 0; a < layout.details.size(); ++a)
        for (std::size_t b = a + 1; b < layout.details.size(); ++b)
            if (layout.details[a].page == layout.details[b].page) {
                EXPECT_FALSE(layout.details[a].frame.intersects(layout.details[b].frame));
            }
}

// Two figures side by side: a stretch along the first's right wall and the second's left wall
// makes a detail of each, each window within its own figure.
TEST(DetailLayout, ADetailKeepsWithinItsFigure)
{
    const QRect first(0, 500, 2000, 2000), second(2040, 500, 2000, 2000);
    std::vector<QPoint> crowded;
    for (int k = 0; k < 10; ++k) {
        crowded.emplace_back(1990, 1000 + 12 * k);
        crowded.emplace_back(2050, 1000 + 12 * k);
    }
    const Crowd crowd{crowded, 4};
    const sheets::DetailLayout layout =
        sheets::LayOutDetails(Mapping, crowd.Figure({}, {first, second}), Room());
    EXPECT_TRUE(layout.waiting.empty());
    ASSERT_GE(layout.details.size(), 2u);
    for (const FigureDetail &detail : layout.details)
        EXPECT_TRUE(first.contains(detail.window) || second.contains(detail.window));
}

// Labels along a wall need no room below it: the frame is as tall as what the detail draws, not
// the margin kept all round, and so stands on the figure's page, which had too little room for it.
TEST(DetailLayout, AFrameAsTallAsItsDrawingFindsRoomOnTheFiguresPage)
{
    const Crowd crowd{Row({500, 1000}, 12, NameHeight), 2.5};
    const sheets::DetailLayout layout =
        sheets::LayOutDetails(Mapping, crowd.Figure(), Room(QRect(0, 3000, 4400, 200)));
    ASSERT_EQ(layout.details.size(), 1u);
    const FigureDetail &detail = layout.details[0];
    EXPECT_EQ(detail.page, 1);
    EXPECT_EQ(layout.pages, 1);
    EXPECT_TRUE(QRect(0, 3000, 4400, 200).contains(detail.frame));
    for (const QPoint &p : crowd.crowded)
        EXPECT_TRUE(detail.frame.contains(detail.At(p)));
}

// A tooth of a few pixels within a crowded stretch: the stretch's detail at the zoom its labels
// need, the tooth's own detail within it larger still, named there and not in the stretch's.
TEST(DetailLayout, LabelsNoZoomOfTheirDetailPlacesGetADetailWithinIt)
{
    std::vector<QPoint> crowded{{717, 1000}, {718, 1001}, {719, 1000}}; // the tiny tooth
    for (const QPoint &p : Row({500, 1000}, 12, NameHeight))
        crowded.push_back(p);
    Crowd crowd{crowded, 2.5};
    crowd.tiny = 3;
    crowd.tinyNeeds = 60; // past the largest zoom of a detail of the figure
    CrowdedFigure figure = crowd.Figure();
    {
        const sheets::DetailLayout flat = sheets::LayOutDetails(Mapping, figure, Room());
        EXPECT_FALSE(flat.waiting.empty()) << "a figure that does not nest leaves them waiting";
    }
    figure.nests = true;
    const sheets::DetailLayout layout = sheets::LayOutDetails(Mapping, figure, Room());
    EXPECT_TRUE(layout.waiting.empty());
    for (std::size_t k = 0; k < crowd.crowded.size(); ++k) {
        const int d = sheets::DetailOf(layout.details, crowd.crowded[k]);
        ASSERT_GE(d, 0) << k;
        const FigureDetail &detail = layout.details[static_cast<std::size_t>(d)];
        EXPECT_GE(detail.zoom, crowd.Needed(k)) << k;
        EXPECT_EQ(detail.within >= 0, k < crowd.tiny) << k;
    }
    for (std::size_t d = 0; d < layout.details.size(); ++d) {
        const FigureDetail &detail = layout.details[d];
        EXPECT_EQ(detail.number, static_cast<int>(d) + 1);
        if (detail.within < 0)
            continue;
        const FigureDetail &outer = layout.details[static_cast<std::size_t>(detail.within)];
        EXPECT_LT(detail.within, static_cast<int>(d)) << "numbered after the one it lies in";
        EXPECT_TRUE(outer.window.contains(detail.window));
        EXPECT_GT(detail.zoom, outer.zoom);
    }
}

} // namespace
