#include "labels/cellindex.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

using labels::CellIndex;

std::set<int> Visited(const CellIndex &index, const QRect &box)
{
    std::set<int> ids;
    index.Any(box, [&](int id) {
        ids.insert(id);
        return false;
    });
    return ids;
}

std::set<int> VisitedAlong(const CellIndex &index, const QLineF &segment, int margin)
{
    std::set<int> ids;
    index.AnyAlong(segment, margin, [&](int id) {
        ids.insert(id);
        return false;
    });
    return ids;
}

// A segment meets the box's area where it has a point in it or crosses one of
// its edges; the area reaches the box's right and bottom edges, as the placers
// judge it.
bool SegmentMeets(const QLineF &segment, const QRect &box)
{
    const QRectF area(box);
    if (area.contains(segment.p1()) || area.contains(segment.p2()))
        return true;
    const QPointF c[] = {area.topLeft(), area.topRight(), area.bottomRight(), area.bottomLeft()};
    for (int k = 0; k < 4; ++k)
        if (segment.intersects(QLineF(c[k], c[(k + 1) % 4])) == QLineF::BoundedIntersection)
            return true;
    return false;
}

// Boxes, and segments of every slope, about cell edges and on both sides of 0:
// every one that meets a query is handed to it (more may be: the caller judges
// them).
TEST(CellIndex, HandsEveryBoxAndSegmentThatMeetsTheQuery)
{
    std::mt19937 random(7);
    const auto coordinate = [&] { return std::uniform_int_distribution(-300, 300)(random); };
    const auto extent = [&] { return std::uniform_int_distribution(0, 90)(random); };
    for (const int cell : {3, 16, 64}) {
        CellIndex boxes(cell);
        CellIndex segments(cell);
        std::vector<QRect> kept;
        std::vector<QLineF> lines;
        for (int id = 0; id < 300; ++id) {
            kept.emplace_back(coordinate(), coordinate(), extent(), extent());
            boxes.Add(id, kept.back());
            lines.emplace_back(coordinate(), coordinate(), coordinate(), coordinate());
            if (id % 5 == 0) // level and upright ones
                lines.back().setP2({lines.back().x2(), lines.back().y1()});
            if (id % 7 == 0)
                lines.back().setP2({lines.back().x1(), lines.back().y2()});
            segments.AddSegment(id, lines.back(), 1);
        }
        for (int q = 0; q < 300; ++q) {
            const QRect box(coordinate(), coordinate(), extent(), extent());
            const QLineF along(coordinate(), coordinate(), coordinate(), coordinate());
            const std::set<int> near = Visited(boxes, box);
            const std::set<int> nearSegments = Visited(segments, box.adjusted(0, 0, 1, 1));
            const std::set<int> alongBoxes = VisitedAlong(boxes, along, 1);
            const std::set<int> alongSegments = VisitedAlong(segments, along, 1);
            for (int id = 0; id < 300; ++id) {
                const std::size_t k = static_cast<std::size_t>(id);
                // one message for the four: the cell, the id and the query
                const auto where = [&] {
                    return ::testing::Message() << cell << " " << id << " " << q;
                };
                EXPECT_TRUE(!kept[k].intersects(box) || near.count(id)) << where();
                EXPECT_TRUE(!SegmentMeets(lines[k], box) || nearSegments.count(id)) << where();
                EXPECT_TRUE(!SegmentMeets(along, kept[k].normalized()) ||
                            alongBoxes.count(id))
                    << where();
                EXPECT_TRUE(lines[k].intersects(along) != QLineF::BoundedIntersection ||
                            alongSegments.count(id))
                    << where();
            }
        }
    }
}

TEST(CellIndex, StopsAtTheFirstIdItsVisitorTakesAndKeepsBoxesOfNoWidth)
{
    CellIndex index(10);
    index.Add(1, QRect(0, 0, 30, 30));
    index.Add(2, QRect(5, 5, 5, 5));
    index.Add(3, QRect(100, 100, 0, 5)); // of no width: it meets boxes across x = 99.5
    int calls = 0;
    EXPECT_TRUE(index.Any(QRect(0, 0, 30, 30), [&](int) { return ++calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(QRect(100, 100, 0, 5).intersects(QRect(95, 95, 6, 20)));
    EXPECT_EQ(Visited(index, QRect(95, 95, 6, 20)), (std::set<int>{3}));
    // each once, ascending, though kept in several cells and added twice
    index.Add(1, QRect(0, 0, 40, 10));
    EXPECT_EQ(index.Near(QRect(0, 0, 40, 40)), (std::vector<int>{1, 2}));
}

// Boxes and lines from far off the picture (a coordinate out of an int's reach
// truncated) and ones spanning more cells than are worth keeping: found all the
// same, at no cost of cells.
TEST(CellIndex, FarAndWideThingsAreStillFound)
{
    constexpr int Far = 2'000'000'000;
    CellIndex index(8);
    index.Add(1, QRect(QPoint(-Far, -Far), QPoint(Far, Far)));
    index.AddSegment(2, QLineF(-Far, 5, Far, 5), 1);
    index.AddSegment(3, QLineF(Far - 10, Far - 10, Far, Far), 1);
    index.Add(4, QRect(0, 0, 3, 3));
    EXPECT_EQ(Visited(index, QRect(0, 0, 2, 2)), (std::set<int>{1, 2, 4}));
    EXPECT_EQ(Visited(index, QRect(Far - 5, Far - 5, 2, 2)), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(VisitedAlong(index, QLineF(-Far, -Far, Far, Far), 1), (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(VisitedAlong(index, QLineF(qQNaN(), 0, 4, 4), 1).count(1), 1U);
}

} // namespace
