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
        {"no room left on the page", {WallWithABox(500)}, {Room}, 0},
    };
    for (const Case &row : cases) {
        std::vector<QRect> taken = row.taken;
        const std::vector<FigureDetail> details =
            PlanDetails(row.contours, Caption, NameHeight, 2 * NameHeight, Room, taken, 1);
        ASSERT_EQ(details.size(), row.details) << row.what;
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

} // namespace
