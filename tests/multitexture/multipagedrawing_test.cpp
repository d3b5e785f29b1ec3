// The multi-texture page's picture of ceilings split into bands with islands: the parts'
// captions, the corner names and the free points' names keep the rules of the placement, and
// what finds no place is counted as waiting for a larger zoom.
#include "multitexture/multipagedrawing.h"

#include "../crowdedlabels.h"

#include <QImage>

#include <gtest/gtest.h>

#include <random>

namespace {

using multitexture::PlanPoint;

struct Ceiling {
    plan::ContourSet contours;
    multitexture::MultiPageState state;
    int wanted = 0; // every point's name and every live part's caption
};

// A crowded room cut into bands from its bottom wall to its top at free points, with square
// islands of their own texture inside the bands, `most` cm across at most.
Ceiling Split(const crowded::Order &order, unsigned seed, double most = 40)
{
    std::mt19937 random(seed);
    Ceiling ceiling;
    ceiling.contours = order.contours;
    multitexture::MultiPlan &plan = ceiling.state.plan;
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    for (const PlanPoint &point : order.contours.front()) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        bottom = std::min(bottom, point.y);
        top = std::max(top, point.y);
    }
    for (const auto &contour : order.contours)
        for (const PlanPoint &point : contour)
            plan.AllPoints.push_back(point);
    const int bands = 2 + static_cast<int>(seed % 4);
    const double width = (right - left) / bands;
    const auto part = [&](std::vector<PlanPoint> points) {
        plan.Parts.push_back({static_cast<int>(plan.Parts.size()), 1, 0, 0, 0, 0, 0, {}});
        plan.PartPoints.push_back(std::move(points));
    };
    for (int b = 0; b < bands; ++b) {
        const double x0 = left + b * width, x1 = x0 + width;
        part({{x0, bottom}, {x0, top}, {x1, top}, {x1, bottom}});
        for (const double x : {x0, x1})
            if (b > 0 && x == x0)
                for (const double y : {bottom, top})
                    plan.FreePoints.push_back({x, y});
        const double side = std::uniform_real_distribution<double>(most / 2, most)(random);
        const double cx = x0 + width / 2, cy = bottom + (top - bottom) / 3;
        const std::vector<PlanPoint> island{
            {cx, cy}, {cx, cy + side}, {cx + side, cy + side}, {cx + side, cy}};
        part(island);
        plan.FreePoints.insert(plan.FreePoints.end(), island.begin(), island.end());
    }
    plan.AllPoints.insert(plan.AllPoints.end(), plan.FreePoints.begin(), plan.FreePoints.end());
    ceiling.state.seams.resize(plan.Parts.size());
    ceiling.wanted = static_cast<int>(plan.AllPoints.size() + plan.Parts.size());
    return ceiling;
}

TEST(MultiPageDrawing, CaptionsAndNamesKeepTheRulesOrWait)
{
    int waiting = 0;
    unsigned seed = 0;
    for (const crowded::Order &order : crowded::Orders(8)) {
        SCOPED_TRACE(order.name);
        const Ceiling ceiling = Split(order, ++seed);
        QImage image(600, 400, QImage::Format_RGB32);
        const double scale = multitexture::MultiPageScale(ceiling.contours, 600, 400);
        const plan::LabelRecord record = multitexture::DrawMultiPage(
            image, ceiling.contours, ceiling.state, scale, std::nullopt, QStringLiteral("Parte "));
        const std::vector<std::string> faults = crowded::Faults(record, image.rect());
        EXPECT_TRUE(faults.empty()) << crowded::Joined(faults);
        EXPECT_EQ(crowded::Written(record) + record.waiting, ceiling.wanted);
        waiting += record.waiting;
    }
    EXPECT_GT(waiting, 0);
}

// A plain room split in bands with islands large enough for their captions: every caption and
// name finds its place, the captions inside their parts.
TEST(MultiPageDrawing, AnOrdinarySplitWritesEveryLabel)
{
    const crowded::Order room{"room", {{{0, 0}, {0, 300}, {400, 300}, {400, 0}}}};
    const Ceiling ceiling = Split(room, 2, 90);
    QImage image(600, 400, QImage::Format_RGB32);
    const double scale = multitexture::MultiPageScale(ceiling.contours, 600, 400);
    const plan::LabelRecord record = multitexture::DrawMultiPage(
        image, ceiling.contours, ceiling.state, scale, std::nullopt, QStringLiteral("Parte "));
    EXPECT_EQ(record.waiting, 0);
    EXPECT_EQ(static_cast<int>(record.labels.size()), ceiling.wanted);

    EXPECT_TRUE(crowded::Faults(record, image.rect()).empty());
}

} // namespace
