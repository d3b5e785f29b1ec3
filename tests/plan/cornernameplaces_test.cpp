#include "plan/plandrawing.h"

#include "../crowdedlabels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Crowd {
    const char *name;
    int labels;
    int lines;
    int spread; // pixels about the middle of the picture the anchors and lines fall in
};

class CornerNamePlacesTest : public testing::TestWithParam<Crowd> {};

// Walls, marks, names and lengths thrown onto a picture, from a few far apart to a heap where
// most find no place: whatever is written keeps the rules, as a plain look at everything judges
// them; what waits had none of its places beside its anchor free.
TEST_P(CornerNamePlacesTest, WrittenLabelsKeepTheRulesAndOnlyThoseWithNoPlaceWait)
{
    const Crowd crowd = GetParam();
    std::mt19937 random(7);
    const auto near = [&] {
        return QPoint(300 + std::uniform_int_distribution(-crowd.spread, crowd.spread)(random),
                      200 + std::uniform_int_distribution(-crowd.spread, crowd.spread)(random));
    };
    const QRect bounds(0, 0, 600, 400);
    plan::CornerNamePlaces places(bounds);
    std::vector<QPoint> points;
    for (int k = 0; k < crowd.lines; ++k) {
        const QPoint from = near();
        const QPoint to = from + QPoint(std::uniform_int_distribution(-80, 80)(random),
                                        std::uniform_int_distribution(-80, 80)(random));
        places.AddLine(QLine(from, to), k % 2 + 1);
        places.AddMark(from, 3);
        points.push_back(from);
    }
    int written = 0, waited = 0;
    for (int k = 0; k < crowd.labels; ++k) {
        plan::LabelWish wish;
        if (k % 2 == 0 && !points.empty()) { // a point's name
            const QPoint pixel = points[static_cast<std::size_t>(k / 2) % points.size()];
            wish = plan::NameWish({pixel, pixel + QPoint(4, 4),
                                   QSize(std::uniform_int_distribution(8, 24)(random), 16)},
                                  QStringLiteral("N%1").arg(k));
        } else { // a length
            const QPoint m = near();
            const QSize size(std::uniform_int_distribution(24, 44)(random), 20);
            wish = {QStringLiteral("L%1").arg(k), size, m, plan::CornerNamePlaces::Corners(m, size),
                    std::nullopt, false, true, 3, false};
        }
        const plan::LabelRecord before = places.Record();
        if (places.Take(wish)) {
            ++written;
            continue;
        }
        ++waited;
        // every place beside its anchor was over something written or drawn before
        for (const QPoint &candidate : wish.candidates) {
            plan::LabelRecord judged = before;
            judged.labels.push_back({wish.text, QRect(candidate, wish.size), wish.anchor,
                                     std::nullopt, wish.own, wish.name, false});
            const QRect box(candidate, wish.size);
            const QRect dot(wish.anchor - QPoint(wish.markRadius, wish.markRadius),
                            wish.anchor + QPoint(wish.markRadius, wish.markRadius));
            const auto meetsLabel = [&](const QRect &area) {
                return std::any_of(before.labels.begin(), before.labels.end(),
                                   [&](const plan::DrawnLabel &label) {
                                       return label.box.adjusted(-2, -1, 2, 1).intersects(area);
                                   });
            };
            const auto meetsMark = [&](const QRect &area, bool own) {
                return std::any_of(before.marks.begin(), before.marks.end(), [&](const QRect &mark) {
                    return (own || !mark.contains(wish.anchor)) && mark.intersects(area);
                });
            };
            const bool spoilt =
                !crowded::Faults(judged, bounds).empty() || meetsLabel(box) ||
                meetsMark(box, false) ||
                (wish.markRadius > 0 && (meetsLabel(dot) || meetsMark(dot, true))) ||
                std::any_of(before.lines.begin(), before.lines.end(), [&](const QLine &line) {
                    return crowded::Meets(QLineF(line), box.adjusted(-1, -1, 1, 1));
                });
            EXPECT_TRUE(spoilt) << wish.text.toStdString();
        }
    }
    const std::vector<std::string> faults = crowded::Faults(places.Record(), bounds);
    EXPECT_TRUE(faults.empty()) << crowded::Joined(faults);
    EXPECT_EQ(places.Record().waiting, waited);
    EXPECT_EQ(static_cast<int>(places.Record().labels.size()), written);
    if (crowd.spread < 100) {
        EXPECT_GT(waited, 10); // a heap leaves many waiting
        EXPECT_TRUE(std::any_of(places.Record().labels.begin(), places.Record().labels.end(),
                                [](const plan::DrawnLabel &label) { return label.leader; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Plan, CornerNamePlacesTest,
                         testing::Values(Crowd{"few", 40, 10, 280}, Crowd{"crowded", 300, 60, 150},
                                         Crowd{"heap", 300, 40, 60}),
                         [](const testing::TestParamInfo<Crowd> &crowd) {
                             return std::string(crowd.param.name);
                         });

// A length lies on the line it measures, and on the wall under it, but on no other; a name
// touches its own point's mark and the walls meeting there, but no other point's.
TEST(CornerNamePlaces, ALabelMayLieOnlyOnWhatItLabels)
{
    plan::CornerNamePlaces places(QRect(0, 0, 400, 300));
    places.AddLine(QLine(100, 100, 300, 100), 2); // a wall, and its measurement along it
    places.AddLine(QLine(100, 100, 300, 100));
    places.AddLine(QLine(100, 100, 100, 250), 2);
    places.AddMark({100, 100}, 3);
    places.AddMark({300, 100}, 3);
    const QSize size(30, 20);
    const QPoint m(200, 100);
    const std::optional<plan::LabelPlace> length = places.Take(
        {QStringLiteral("200.0"), size, m, plan::CornerNamePlaces::Corners(m, size),
         QLine(100, 100, 300, 100), false, true, 3, false});
    ASSERT_TRUE(length);
    EXPECT_EQ(length->box.bottomRight(), m + QPoint(1, 1)); // where a length always stood
    EXPECT_FALSE(length->leader);
    // a tall box for something else below: over the wall up there, so below its dot
    const QPoint other(200, 130);
    const QSize tall(30, 40);
    const std::optional<plan::LabelPlace> beside = places.Take(
        {QStringLiteral("9.0"), tall, other, plan::CornerNamePlaces::Corners(other, tall),
         std::nullopt, false, true, 3, false});
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside->box.top(), 129);
    EXPECT_FALSE(beside->leader);
    // a dot on another's waits: the two would read as one
    const QPoint onDot(201, 101);
    EXPECT_FALSE(places.Take({QStringLiteral("7.0"), size, onDot,
                              plan::CornerNamePlaces::Corners(onDot, size), std::nullopt, false,
                              true, 3, false}));
    // a name at the corner where the two walls meet, up and left of it
    const std::optional<plan::LabelPlace> name = places.Take(
        plan::NameWish({{100, 100}, {100 - 14, 100 - 16}, QSize(14, 16)}, QStringLiteral("A")));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->box.topLeft(), QPoint(86, 84));
    EXPECT_EQ(places.Record().waiting, 1);
}

} // namespace

// Below the largest zoom the page asks to zoom in; at it, where no larger one is offered, it
// says the labels do not fit and where they are printed, in every language.
TEST(CornerNamePlaces, TheWaitingTextAsksToZoomInOnlyBelowTheLargestZoom)
{
    EXPECT_TRUE(plan::WaitingLabelsText(0, 1, 4.0).isEmpty());
    EXPECT_EQ(plan::WaitingLabelsText(7, 1, 1.0),
              QStringLiteral("Labels that do not fit at this zoom: 7. Zoom in to see them."));
    EXPECT_EQ(plan::WaitingLabelsText(7, 1, 4.0),
              QStringLiteral("Labels that do not fit even at the largest zoom: 7. The sheets "
                             "print them in their details."));
    const QStringList zoomIn{"Увеличьте", "Zoom in", "Ingrandire", "Agrandissez", "Amplíe"};
    for (int lang = 0; lang < 5; ++lang) {
        SCOPED_TRACE(lang);
        const QString below = plan::WaitingLabelsText(7, lang, 2.0);
        const QString largest = plan::WaitingLabelsText(7, lang, 4.0);
        EXPECT_TRUE(below.contains(zoomIn[lang]));
        EXPECT_FALSE(largest.contains(zoomIn[lang]));
        EXPECT_TRUE(largest.contains(QStringLiteral("7")));
        EXPECT_NE(largest, below);
    }
}
