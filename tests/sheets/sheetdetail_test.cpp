#include "sheets/sheetdetail.h"

#include <gtest/gtest.h>

namespace {

using sheets::FigureDetail;
using sheets::PlanDetails;

constexpr int NameHeight = 40;
const QSize Caption(4 * NameHeight, NameHeight); // "Detail 1"
const QRect Room(0, 0, 4000, 2000);

// A long wall with a beam box 20 x 25 pixels in it, far below a name's height.
std::vector<QPoint> WallWithABox(int at)
{
    return {{0, 0}, {at - 10, 0}, {at - 10, 25}, {at + 10, 25}, {at + 10, 0}, {1000, 0},
            {1000, 600}, {0, 600}};
}

TEST(SheetDetail, AStretchCloserThanANameIsDrawnLargerInFreeRoomOnly)
{
    struct Case {
        const char *what;
        std::vector<std::vector<QPoint>> contours;
        std::vector<QRect> taken;
        std::size_t details;
        bool allShown = true; // the sheets make room where it is false
    };
    const std::vector<Case> cases{
        {"a room whose corners stand apart", {{{0, 0}, {1000, 0}, {1000, 600}, {0, 600}}}, {}, 0},
        {"one box in a wall", {WallWithABox(500)}, {}, 1},
        {"two boxes far apart: a detail each", {{{0, 0}, {190, 0}, {190, 25}, {210, 25},
                                                 {210, 0}, {790, 0}, {790, 25}, {810, 25},
                                                 {810, 0}, {1000, 0}, {1000, 600}, {0, 600}}},
         {}, 2},
        // points at one place share a row of names at any scale; a round cut-out's run is named
        // once by its ends
        {"corners at one place", {{{0, 0}, {500, 0}, {501, 1}, {1000, 0}, {500, 600}}}, {}, 0},
        {"a run of close points", {{{0, 0}, {500, 0}, {510, 5}, {520, 10}, {530, 15},
                                    {540, 20}, {1000, 0}, {500, 600}}},
         {}, 0},
        {"no room left on the page", {WallWithABox(500)}, {Room}, 0, false},
    };
    for (const Case &row : cases) {
        std::vector<QRect> taken = row.taken;
        bool allShown = !row.allShown;
        const std::vector<FigureDetail> details = PlanDetails(
            row.contours, Caption, NameHeight, 2 * NameHeight, Room, taken, 1, &allShown);
        ASSERT_EQ(details.size(), row.details) << row.what;
        EXPECT_EQ(allShown, row.allShown) << row.what;
        for (std::size_t k = 0; k < details.size(); ++k) {
            const FigureDetail &detail = details[k];
            EXPECT_EQ(detail.number, static_cast<int>(k) + 1) << row.what;
            EXPECT_TRUE(Room.contains(detail.frame)) << row.what;
            EXPECT_GE(detail.zoom, 2.0) << row.what;
            // the box's corners shown, a name's height apart at the larger scale
            const QPoint a = detail.At({detail.window.center().x() - 10, 0});
            const QPoint b = detail.At({detail.window.center().x() - 10, 25});
            EXPECT_GE(b.y() - a.y(), NameHeight) << row.what;
            EXPECT_TRUE(detail.frame.contains(a)) << row.what;
            for (std::size_t other = 0; other < k; ++other)
                EXPECT_FALSE(details[other].frame.intersects(detail.frame)) << row.what;
        }
    }
}

// Where only touching outlines get a detail (the mounting sheet): a crowded stretch of one
// outline is named on the figure, a square cut-out on the box's corner gets its detail.
TEST(SheetDetail, OnlyWhereTwoOutlinesCrowdEachOther)
{
    const std::vector<QPoint> square{{455, 35}, {455, 60}, {480, 60}, {480, 35}};
    const std::vector<QPoint> apart{{300, 300}, {300, 325}, {325, 325}, {325, 300}};
    struct Case {
        const char *what;
        std::vector<std::vector<QPoint>> contours;
        std::size_t details;
    };
    const std::vector<Case> cases{
        {"a box in one wall", {WallWithABox(500)}, 0},
        {"a small cut-out far from the walls", {WallWithABox(500), apart}, 0},
        {"a cut-out on the box's corner", {WallWithABox(500), square}, 1}};
    for (const Case &row : cases) {
        std::vector<QRect> taken;
        const std::vector<FigureDetail> details = PlanDetails(
            row.contours, Caption, NameHeight, 2 * NameHeight, Room, taken, 1, nullptr, {}, true);
        ASSERT_EQ(details.size(), row.details) << row.what;
        for (const FigureDetail &detail : details) // the box's corners with the cut-out's
            EXPECT_TRUE(detail.Shows({490, 25}) && detail.Shows({480, 35})) << row.what;
    }
}

TEST(SheetDetail, APointIsNamedByTheFirstDetailThatShowsIt)
{
    std::vector<QRect> taken;
    const std::vector<FigureDetail> details =
        PlanDetails({WallWithABox(500)}, Caption, NameHeight, 2 * NameHeight, Room, taken, 3);
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].number, 3);
    EXPECT_EQ(sheets::DetailOf(details, {490, 25}), 0);
    EXPECT_EQ(sheets::DetailOf(details, {1000, 600}), -1);
    // the frame and its caption row taken for the next figure's details
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_TRUE(taken[0].contains(details[0].frame));
}

// A seam's end beside a crowded stretch is shown in its detail; beside a lone corner, or
// beside another seam's end, it makes none.
TEST(SheetDetail, ASeamsEndJoinsTheStretchItIsNearOnly)
{
    struct Case {
        const char *what;
        std::vector<QPoint> ends;
        std::size_t details;
        bool shown; // the first end within the detail
    };
    const std::vector<Case> cases{
        {"beside the box", {{525, 0}}, 1, true},
        {"beside a lone corner", {{1000, 30}}, 1, false},
        {"two ends side by side, far from the box", {{200, 0}, {210, 0}}, 1, false},
    };
    for (const Case &row : cases) {
        std::vector<QRect> taken;
        const std::vector<FigureDetail> details =
            PlanDetails({WallWithABox(500)}, Caption, NameHeight, 2 * NameHeight, Room, taken, 1,
                        nullptr, row.ends);
        ASSERT_EQ(details.size(), row.details) << row.what;
        EXPECT_EQ(details[0].Shows(row.ends[0]), row.shown) << row.what;
        // the box is shown whole either way
        EXPECT_TRUE(details[0].Shows({490, 25}) && details[0].Shows({510, 25})) << row.what;
    }
}

// Placed as small as lets every detail of the page fit, a detail then grows where room is left,
// up to the scale that leaves its closest corners two names apart, and no farther.
TEST(SheetDetail, ADetailGrowsIntoTheRoomLeftUpToItsCleanScale)
{
    // first placed in a narrow strip, then given the page
    const QRect strip(0, 0, 4000, 320);
    std::vector<QRect> taken{QRect(0, 400, 1000, 700)}; // the figure
    std::vector<FigureDetail> details =
        PlanDetails({WallWithABox(500)}, Caption, NameHeight, 2 * NameHeight, strip, taken, 1);
    ASSERT_EQ(details.size(), 1u);
    const double placed = details[0].zoom;
    const QPoint a0 = details[0].At({490, 0}), b0 = details[0].At({490, 25});
    EXPECT_LT(b0.y() - a0.y(), 2 * NameHeight);

    // no room past its own: it stays
    std::vector<QRect> full = taken;
    full.push_back(QRect(0, details[0].frame.bottom() + NameHeight / 2 + 1, 4000, 2000));
    FigureDetail same = details[0];
    sheets::GrowDetails({&same}, NameHeight, Caption.width(), Room, full);
    EXPECT_EQ(same.zoom, placed);
    EXPECT_EQ(same.frame, details[0].frame);

    sheets::GrowDetails({&details[0]}, NameHeight, Caption.width(), Room, taken);
    const FigureDetail &grown = details[0];
    EXPECT_GT(grown.zoom, placed);
    EXPECT_LE(grown.zoom, grown.clean);
    EXPECT_TRUE(Room.contains(grown.frame));
    EXPECT_FALSE(grown.frame.intersects(QRect(0, 400, 1000, 700)));
    const QPoint a = grown.At({490, 0}), b = grown.At({490, 25});
    EXPECT_GE(b.y() - a.y(), 2 * NameHeight * 0.9);
    // its old place is given up, its new one taken
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_TRUE(taken[1].contains(grown.frame));
}

} // namespace
