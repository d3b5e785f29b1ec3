// The plan page's drawing of crowded orders: every name and length it writes keeps the rules of
// the placement, and what finds no place is counted as waiting for a larger zoom.
#include "plan/plandrawing.h"

#include "../crowdedlabels.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Drawn {
    plan::PlanDrawingInput input;
    int wanted = 0; // every point's name and every measurement's length
};

// The outline measured on every side and from every other corner to the one after next.
Drawn PlanOf(const crowded::Order &order, QSize picture)
{
    Drawn drawn;
    plan::PlanDrawingInput &input = drawn.input;
    input.contours = order.contours;
    input.corners = order.contours.front();
    const int n = static_cast<int>(input.corners.size());
    input.distMatrix = plan::DistanceMatrix(static_cast<std::size_t>(n + 1),
                                            std::vector<double>(static_cast<std::size_t>(n + 1)));
    const auto measure = [&](int i, int j) {
        const double length = plan::Distance(input.corners[static_cast<std::size_t>(i)],
                                             input.corners[static_cast<std::size_t>(j)]);
        input.distMatrix[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = length;
        input.distMatrix[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = length;
        ++drawn.wanted;
    };
    for (int i = 0; i + 1 < n; ++i)
        measure(i, i + 1);
    measure(0, n - 1);
    for (int i = 0; i + 2 < n; i += 2)
        measure(i, i + 2);
    double width = 0, height = 0;
    for (const crowded::Contour &contour : order.contours)
        for (const plan::PlanPoint &point : contour) {
            width = std::max(width, point.x);
            height = std::max(height, point.y);
        }
    for (const crowded::Contour &contour : order.contours)
        drawn.wanted += static_cast<int>(contour.size());
    input.drawScale = plan::PlanDrawScale(width, height, picture.width(), picture.height());
    input.figureHeight = height;
    input.labelsCombineAnd = true;
    return drawn;
}

// At the plan page's 100 % and at three times that: nothing over anything, and every label
// written or counted as waiting; zoomed in, most of those waiting find their place.
TEST(CrowdedPlan, EveryLabelKeepsTheRulesOrWaitsForALargerZoom)
{
    int waitingAt100 = 0, waitingAt300 = 0;
    for (const crowded::Order &order : crowded::Orders(20)) {
        for (const QSize picture : {QSize(700, 500), QSize(2100, 1500)}) {
            SCOPED_TRACE(order.name + " at " + std::to_string(picture.width()));
            const Drawn drawn = PlanOf(order, picture);
            QImage image(picture, QImage::Format_RGB32);
            const plan::PlanLabels labels = plan::PlacePlanLabels(image, drawn.input);
            const std::vector<std::string> faults =
                crowded::Faults(labels.record, image.rect());
            EXPECT_TRUE(faults.empty()) << crowded::Joined(faults);
            EXPECT_EQ(crowded::Written(labels.record) + labels.record.waiting, drawn.wanted);
            (picture.width() == 700 ? waitingAt100 : waitingAt300) += labels.record.waiting;
            if (picture.width() == 700) { // the page draws what the places hold
                plan::DrawPlanOutline(image, drawn.input, labels);
                plan::DrawPlanMeasurements(image, drawn.input, labels);
            }
        }
    }
    EXPECT_GT(waitingAt100, 0); // the orders are crowded at 100 %
    EXPECT_LT(waitingAt300, waitingAt100 * 2 / 3);
}

// Fields of 4 to 5 cm cut-outs a hand apart, each named once at 100 %: at the largest zoom
// (400 %) there is room for a name at each point, and nearly every one is written there.
TEST(CrowdedPlan, AtTheLargestZoomAFieldOfSmallCutOutsNamesItsPoints)
{
    for (const unsigned seed : {70020U, 80016U}) {
        const crowded::Order order = crowded::Field(seed);
        SCOPED_TRACE(order.name);
        int points = 0;
        for (const crowded::Contour &contour : order.contours)
            points += static_cast<int>(contour.size());
        const auto written = [&](QSize picture) {
            const Drawn drawn = PlanOf(order, picture);
            QImage image(picture, QImage::Format_RGB32);
            const plan::PlanLabels labels = plan::PlacePlanLabels(image, drawn.input);
            EXPECT_TRUE(crowded::Faults(labels.record, image.rect()).empty());
            return static_cast<int>(std::count_if(
                labels.record.labels.begin(), labels.record.labels.end(),
                [](const plan::DrawnLabel &label) { return label.name && !label.group; }));
        };
        EXPECT_LT(written({700, 500}), points / 10);
        EXPECT_GT(written({2800, 2000}), points * 9 / 10);
    }
}

// An ordinary room keeps its names and lengths where they always stood: beside each corner as
// its turn puts it, each length in the box up and left of its side's middle.
TEST(CrowdedPlan, AnOrdinaryRoomLooksAsBefore)
{
    const crowded::Order room{"room", {{{0, 0}, {0, 300}, {400, 300}, {400, 0}}}};
    const Drawn drawn = PlanOf(room, {700, 500});
    QImage image(700, 500, QImage::Format_RGB32);
    const plan::PlanLabels labels = plan::PlacePlanLabels(image, drawn.input);
    EXPECT_EQ(labels.record.waiting, 0);
    ASSERT_EQ(labels.names.size(), 4U);
    ASSERT_EQ(labels.lengths.size(), 5U);
    const double s = drawn.input.drawScale;
    for (std::size_t k = 0; k < 4; ++k) {
        const QPoint pixel = plan::PlanPixel(room.contours[0][k], s, 500);
        const QRect box = labels.names[k].box;
        EXPECT_LE(std::abs(box.center().x() - pixel.x()), 20) << k;
        EXPECT_LE(std::abs(box.center().y() - pixel.y()), 20) << k;
        EXPECT_FALSE(labels.names[k].leader);
    }
    for (const plan::PlanLabels::Length &length : labels.lengths) {
        EXPECT_FALSE(length.leader) << length.text.toStdString();
        EXPECT_EQ(length.box.bottomRight(), length.anchor + QPoint(1, 1))
            << length.text.toStdString();
    }
}

} // namespace

// Orders whose labels waited at the largest zoom (400 %) beside room for them, once the page's
// search a leader away had used the tries of a page at 100 %: with a larger picture's tries,
// at most this many wait.
TEST(CrowdedPlan, AtTheLargestZoomTheSearchHasTheTriesOfTheLargerPicture)
{
    struct Found {
        crowded::Order order;
        int mostWaiting; // 348 and 147 waited before
    };
    const Found found[] = {{crowded::Teeth(16, true), 300}, {crowded::Teeth(14, false), 115}};
    for (const Found &row : found) {
        SCOPED_TRACE(row.order.name);
        const Drawn drawn = PlanOf(row.order, {2800, 2000});
        QImage image(2800, 2000, QImage::Format_RGB32);
        const plan::PlanLabels labels = plan::PlacePlanLabels(image, drawn.input);
        EXPECT_TRUE(crowded::Faults(labels.record, image.rect()).empty());
        EXPECT_LE(labels.record.waiting, row.mostWaiting);
    }
}
