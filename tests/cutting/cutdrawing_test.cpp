#include "cutting/cutdrawing.h"
#include "outline/cornername.h"

#include "shapes.h"
#include "../crowdedlabels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <tuple>

namespace {

using cuttingtest::Circle;
using cuttingtest::Rectangle;
using cuttingtest::SideTableOf;

// The names a drawing writes, in the order written.
QStringList NamesOf(const cutting::CutDrawing &drawing)
{
    QStringList names;
    for (const plan::DrawnLabel &label : drawing.record.labels)
        if (label.name)
            names << label.text;
    return names;
}

cutting::CutResult Layout(const plan::ContourSet &contours, double rollWidth)
{
    cutting::CutInput input;
    input.contours = contours;
    input.sideTable = SideTableOf(contours);
    input.figureReady = true;
    input.outlineBuilt = true;
    input.rollWidth = rollWidth;
    return cutting::ComputeCutLayout(input).value_or(cutting::CutResult{});
}

int CountPixels(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

TEST(CutDrawing, ScaleFitsTheFigureIntoThePicture)
{
    EXPECT_DOUBLE_EQ(cutting::CutDrawScale(500, 300, 600, 400), 0.6);
    EXPECT_DOUBLE_EQ(cutting::CutDrawScale(0, 0, 600, 400), 1.0);
}

TEST(CutDrawing, RoomWithTwoSeams)
{
    const cutting::CutResult result = Layout({Rectangle(500, 300)}, 200);
    ASSERT_EQ(result.seamCount, 2);
    QImage image(600, 400, QImage::Format_RGB32);
    const cutting::CutDrawing drawing = cutting::DrawCutLayout(image, result, {});
    EXPECT_DOUBLE_EQ(drawing.drawScale, 0.6);
    EXPECT_FALSE(drawing.grid.has_value());
    EXPECT_EQ(image.pixel(595, 5), plan::ButtonFace.rgb());
    EXPECT_EQ(image.pixel(230, 260), QColor(Qt::white).rgb()); // inside the room
    // the outline: x 0 to 500 is pixels 50 to 350, y 0 to 300 is 350 up to 170
    EXPECT_EQ(image.pixel(200, 350), QColor(Qt::blue).rgb());
    EXPECT_EQ(image.pixel(350, 300), QColor(Qt::blue).rgb());
    // the first seam at x 199.999 is the dotted column 169
    int seamPixels = 0;
    for (int y = 180; y < 240; ++y)
        seamPixels += image.pixel(169, y) == QColor(Qt::blue).rgb();
    EXPECT_GT(seamPixels, 5);
    EXPECT_LT(seamPixels, 60);

    QImage bare(600, 400, QImage::Format_RGB32);
    cutting::CutView noDimensions;
    noDimensions.showDimensions = false;
    cutting::DrawCutLayout(bare, result, noDimensions);
    EXPECT_GT(CountPixels(bare, QColor(Qt::white).rgb()),
              CountPixels(image, QColor(Qt::white).rgb()));
}

TEST(CutDrawing, SeamCrossingTheOutlineFourTimesIsTwoLines)
{
    // a room with a notch from the right: the seam at x 150 crosses y 300, 200, 100 and 0
    const cutting::CutResult result = Layout(
        {{{0, 0}, {0, 300}, {300, 300}, {300, 200}, {100, 200}, {100, 100}, {300, 100}, {300, 0}}},
        150);
    ASSERT_GE(result.seamCount, 1);
    ASSERT_NEAR(result.seamX[0], 149.999, 1e-9);
    QImage image(600, 400, QImage::Format_RGB32);
    cutting::DrawCutLayout(image, result, {}); // 1 pixel a cm: the seam is column 199
    const auto bluePixels = [&image](int from, int to) {
        int count = 0;
        for (int y = from; y < to; ++y)
            count += image.pixel(199, y) == QColor(Qt::blue).rgb();
        return count;
    };
    EXPECT_GT(bluePixels(110, 140), 3); // y 210 to 290: the upper arm
    EXPECT_EQ(bluePixels(210, 240), 0); // y 110 to 190: the notch
    EXPECT_GT(bluePixels(310, 340), 3); // y 10 to 90: the lower arm
}

TEST(CutDrawing, GridTakesTheTypedOrTheAutomaticStep)
{
    const cutting::CutResult result = Layout({Rectangle(400, 520)}, 320);
    QImage image(600, 700, QImage::Format_RGB32);
    cutting::CutView view;
    view.gridOn = true;
    cutting::CutDrawing drawing = cutting::DrawCutLayout(image, result, view);
    ASSERT_TRUE(drawing.grid.has_value());
    EXPECT_EQ(drawing.grid->step, 30);
    EXPECT_EQ(drawing.grid->editStep, "30");
    view.gridStepText = "50";
    drawing = cutting::DrawCutLayout(image, result, view);
    EXPECT_EQ(drawing.grid->step, 50);
    EXPECT_FALSE(drawing.grid->editStep.has_value());
}

// Point names keep off one another, lengths keep off the names and off other lengths, and
// every side of every strip keeps its length on the picture, however narrow the strip.
TEST(CutDrawing, LabelsStandClearOfEachOther)
{
    struct Case {
        const char *name;
        plan::ContourSet contours;
        double rollWidth;
        QSize picture;
    };
    const std::vector<Case> cases = {
        {"narrow last strip", {Rectangle(418.4, 300)}, 200, {700, 500}},
        {"narrow last strip, small picture", {Rectangle(418.4, 300)}, 200, {300, 250}},
        {"narrow strip of one arm",
         {{{0, 0}, {0, 300}, {218.4, 300}, {218.4, 150}, {418.4, 150}, {418.4, 0}}},
         200,
         {700, 500}},
        {"two wide strips and a narrow one below a cut-out",
         {Rectangle(418.4, 300), Rectangle(405, 100, 412, 200)},
         200,
         {600, 450}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const cutting::CutResult result = Layout(c.contours, c.rollWidth);
        ASSERT_GE(result.seamCount, 1);
        QImage image(c.picture, QImage::Format_RGB32);
        const cutting::CutDrawing drawing = cutting::DrawCutLayout(image, result, {});
        const std::vector<plan::DrawnLabel> &labels = drawing.record.labels;
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
                const plan::DrawnLabel &a = labels[i];
                const plan::DrawnLabel &b = labels[j];
                if (!a.name && !b.name && a.text == b.text && a.box == b.box)
                    continue; // a seam's length and its strips' sides along it: one label
                EXPECT_FALSE(a.box.intersects(b.box))
                    << a.text.toStdString() << " and " << b.text.toStdString();
            }
        if (drawing.record.waiting > 0)
            continue; // a length with no place at this zoom is not written
        for (const std::vector<plan::PlanPoint> &strip : result.room.strips)
            for (std::size_t k = 0; k < strip.size() && strip.size() > 1; ++k) {
                const plan::PlanPoint &a = strip[k];
                const plan::PlanPoint &b = strip[(k + 1) % strip.size()];
                const QString text = QString::number(plan::Distance(a, b), 'f', 1);
                EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                        [&](const plan::DrawnLabel &label) {
                                            return !label.name && label.text == text &&
                                                   image.rect().contains(label.box);
                                        }))
                    << text.toStdString();
            }
    }
}

// A round cut-out too small at the picture's scale for a name at each point, or whose names
// would lie on one another, is named once by its first and last names, as on the plan page; the
// room's corners keep a name each, and a cut-out with room for its names a name at each point.
TEST(CutDrawing, ACutOutTooSmallForItsNamesIsNamedOnce)
{
    const auto ring = [](int count, double x, double y, double radius) {
        std::vector<plan::PlanPoint> points;
        for (int k = 0; k < count; ++k) {
            const double angle = -2 * std::numbers::pi * k / count; // clockwise
            points.push_back({x + radius * std::cos(angle), y + radius * std::sin(angle)});
        }
        return points;
    };
    const struct {
        double radius; // cm of the second ring; the picture shows 0.7 pixels a cm
        bool once;     // its points named "C1–V1"
    } cases[] = {{10, true}, {80, true}, {150, false}};
    for (const auto &c : cases) {
        // a first ring of 24 points close together names E to B1 and gives the second
        // two-letter names
        const plan::ContourSet contours{Rectangle(500, 400), ring(24, 60, 60, 10),
                                        ring(20, 300, 220, c.radius)};
        const cutting::CutResult result = Layout(contours, 320);
        QImage image(QSize(600, 450), QImage::Format_RGB32);
        const cutting::CutDrawing drawing = cutting::DrawCutLayout(image, result, {});
        QStringList names = NamesOf(drawing);
        // the walls' seam crossings are named first, after every point
        for (std::size_t j = 0; j < result.room.seamHits.size(); ++j)
            names.removeAll(QString::fromStdString(outline::CornerName(48 + static_cast<int>(j))));
        EXPECT_EQ(names.mid(0, 5),
                  (QStringList{"A", "B", "C", "D", QStringLiteral("E\u2013B1")}))
            << c.radius;
        EXPECT_EQ(names.contains(QStringLiteral("C1\u2013V1")), c.once) << c.radius;
        for (char point = 'C'; point <= 'V'; ++point)
            EXPECT_NE(names.contains(QString(QChar(point)) + "1"), c.once) << point << c.radius;
    }
}

// A field of small cut-outs along the walls, each named once: the names that found room outside
// the walls took the places of the seams' crossings with the walls, whose names were written
// over them. The room's crossings are named first; no name lies on another.
TEST(CutDrawing, TheWallsCrossingsKeepTheirNamesBesideAFieldOfCutOutsNamedOnce)
{
    plan::ContourSet contours{Rectangle(2100, 900)};
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 21; ++column)
            contours.push_back(Circle(50 + 100 * column, 50 + 100 * row, 20, 20));
    const cutting::CutResult result = Layout(contours, 320);
    ASSERT_FALSE(result.room.seamHits.empty());
    QImage image(QSize(900, 500), QImage::Format_RGB32);
    const cutting::CutDrawing drawing = cutting::DrawCutLayout(image, result, {});
    std::vector<QRect> boxes;
    for (const plan::DrawnLabel &label : drawing.record.labels)
        if (label.name) {
            for (const QRect &other : boxes)
                EXPECT_FALSE(other.intersects(label.box)) << label.text.toStdString();
            boxes.push_back(label.box);
        }
    const QStringList names = NamesOf(drawing);
    int points = 0;
    for (const std::vector<plan::PlanPoint> &contour : contours)
        points += static_cast<int>(contour.size());
    int crossings = 0;
    for (std::size_t j = 0; j < result.room.seamHits.size(); ++j)
        if (result.room.seamHits[j].contour == 0) {
            ++crossings;
            EXPECT_TRUE(names.contains(QString::fromStdString(
                outline::CornerName(points + static_cast<int>(j)))))
                << j;
        }
    EXPECT_GE(crossings, 10);
}

// A seam through a cut-out's corner leaves a side of nothing between the corner and its
// crossing: no "0.0" is written beside it, and every other side keeps its length.
TEST(CutDrawing, ASideOfNothingGetsNoLength)
{
    const double seam = Layout({Rectangle(500, 300)}, 200).room.seamHits.at(0).x;
    const cutting::CutResult result =
        Layout({Rectangle(500, 300),
                {{seam - 40, 150}, {seam, 190}, {seam + 40, 150}, {seam, 110}}},
               200);
    ASSERT_EQ(result.room.strips.size(), 2u);
    const std::vector<plan::PlanPoint> &diamond = result.room.strips[1];
    int nothing = 0;
    for (std::size_t k = 0; k < diamond.size(); ++k)
        nothing += plan::Distance(diamond[k], diamond[(k + 1) % diamond.size()]) < 0.05;
    ASSERT_GT(nothing, 0); // the fixture holds such a side
    QImage image(QSize(600, 450), QImage::Format_RGB32);
    const cutting::CutDrawing drawing = cutting::DrawCutLayout(image, result, {});
    for (const plan::DrawnLabel &label : drawing.record.labels)
        EXPECT_NE(label.text, QStringLiteral("0.0"));
    EXPECT_TRUE(std::any_of(drawing.record.labels.begin(), drawing.record.labels.end(),
                            [](const plan::DrawnLabel &label) {
                                return !label.name && label.text == QStringLiteral("56.6");
                            }));
}

// A seam across a cut-out named once marks its crossings with the cut-out unnamed, as the
// cut-out's points; its crossings with the room's walls keep their names.
TEST(CutDrawing, ACutOutNamedOnceLeavesItsSeamCrossingsUnnamed)
{
    const double seam = Layout({Rectangle(500, 300)}, 200).room.seamHits.at(0).x;
    const cutting::CutResult result =
        Layout({Rectangle(500, 300), Circle(seam + 1, 150, 10, 20)}, 200);
    const std::vector<cutting::SeamHit> &hits = result.room.seamHits;
    ASSERT_TRUE(std::any_of(hits.begin(), hits.end(),
                            [](const cutting::SeamHit &hit) { return hit.contour == 1; }));
    QImage image(QSize(600, 450), QImage::Format_RGB32);
    const cutting::CutDrawing drawing = cutting::DrawCutLayout(image, result, {});
    const QStringList names = NamesOf(drawing);
    EXPECT_TRUE(names.contains(QStringLiteral("E\u2013X")));
    for (std::size_t j = 0; j < hits.size(); ++j) {
        const QString name = QString::fromStdString(outline::CornerName(24 + static_cast<int>(j)));
        EXPECT_EQ(names.contains(name), hits[j].contour == 0) << name.toStdString();
    }
}

// The chords of a cut-out named once go unmeasured, as its points go unnamed; a cut-out large
// enough for a name at each point keeps a length at each side, the seam's pieces included.
TEST(CutDrawing, OnlyACutOutNamedOnceLeavesItsSidesUnmeasured)
{
    struct Case {
        const char *name;
        double radius;
        bool measured;
    };
    const std::vector<Case> cases = {{"small round cut-out", 10, false},
                                     {"large round cut-out, a seam across", 100, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::ContourSet contours{Rectangle(500, 400), Circle(250, 200, c.radius, 20)};
        const cutting::CutResult result = Layout(contours, 320);
        ASSERT_EQ(result.room.strips.size(), 2u);
        if (c.measured) {
            EXPECT_GT(result.room.strips[1].size(), 20u); // the seam's crossings
        }
        // large enough for every length of the large ring
        QImage image(c.measured ? QSize(1500, 1200) : QSize(600, 450), QImage::Format_RGB32);
        const cutting::CutDrawing drawing = cutting::DrawCutLayout(image, result, {});
        EXPECT_EQ(drawing.record.waiting, c.measured ? 0 : 20 + 20); // its names and chords
        const auto hasLength = [&](const QString &text) {
            return std::any_of(drawing.record.labels.begin(), drawing.record.labels.end(),
                               [&](const plan::DrawnLabel &label) {
                                   return !label.name && label.text == text;
                               });
        };
        const auto lengthsOf = [](const std::vector<plan::PlanPoint> &row) {
            QStringList texts;
            for (std::size_t k = 0; k < row.size(); ++k)
                texts << QString::number(plan::Distance(row[k], row[(k + 1) % row.size()]), 'f',
                                         1);
            return texts;
        };
        for (const QString &text : lengthsOf(result.room.strips[1]))
            EXPECT_EQ(hasLength(text), c.measured) << text.toStdString();
        for (const QString &text : lengthsOf(result.room.strips[0]))
            EXPECT_TRUE(hasLength(text)) << text.toStdString();
    }
}

// A seam down a column of cut-outs named once measures its pieces from the walls to the first
// and last cut-out, not the gaps between the cut-outs, as it leaves their sides unmeasured.
TEST(CutDrawing, ASeamPieceBetweenCutOutsNamedOnceGoesUnmeasured)
{
    const double seam = Layout({Rectangle(500, 400)}, 320).room.seamHits.at(0).x;
    const cutting::CutResult result = Layout(
        {Rectangle(500, 400), Circle(seam + 1, 100, 10, 20), Circle(seam + 1, 250, 10, 20)},
        320);
    const std::vector<cutting::SeamSegment> pieces =
        cutting::SeamSegments(result.room.seamHits, result.seamCount, result.figureHeight, 1);
    ASSERT_EQ(pieces.size(), 3u);
    QImage image(QSize(600, 450), QImage::Format_RGB32);
    const cutting::CutDrawing drawing = cutting::DrawCutLayout(image, result, {});
    const auto hasLength = [&](const cutting::SeamSegment &piece) {
        const QString text = QString::number(piece.length, 'f', 1);
        return std::any_of(drawing.record.labels.begin(), drawing.record.labels.end(),
                           [&](const plan::DrawnLabel &label) {
                               return !label.name && label.text == text;
                           });
    };
    std::vector<cutting::SeamSegment> sorted = pieces;
    std::sort(sorted.begin(), sorted.end(),
              [](const auto &a, const auto &b) { return a.low < b.low; });
    EXPECT_TRUE(hasLength(sorted[0]));  // wall to the first cut-out
    EXPECT_FALSE(hasLength(sorted[1])); // the gap between them
    EXPECT_TRUE(hasLength(sorted[2]));  // the last cut-out to the wall
}

// Crowded orders laid out on a 100 cm roll at the seams page's size: every name and length keeps
// the rules (no length fanned out over another), and each label not written is counted as
// waiting for a larger zoom, the points of a cut-out named once with them.
TEST(CutDrawing, CrowdedOrdersKeepTheRulesAndCountWhatWaits)
{
    int waiting = 0;
    for (const crowded::Order &order : crowded::Orders(6)) {
        SCOPED_TRACE(order.name);
        const cutting::CutResult result = Layout(order.contours, 100);
        if (result.seamCount < 1)
            continue;
        QImage image(700, 500, QImage::Format_RGB32);
        const cutting::CutDrawing drawing = cutting::DrawCutLayout(image, result, {});
        const std::vector<std::string> faults = crowded::Faults(drawing.record, image.rect());
        EXPECT_TRUE(faults.empty()) << crowded::Joined(faults);
        // every point and seam crossing named, every seam piece and strip side measured once
        int wanted = static_cast<int>(result.room.seamHits.size());
        for (const std::vector<plan::PlanPoint> &contour : result.room.workContours)
            wanted += static_cast<int>(contour.size());
        std::set<std::tuple<long long, long long, QString>> lengths;
        const auto length = [&](double value, double x, double y) {
            if (value >= 0.05)
                lengths.insert({std::llround(x * 100), std::llround(y * 100),
                                QString::number(value, 'f', 1)});
        };
        for (const cutting::SeamSegment &piece : cutting::SeamSegments(
                 result.room.seamHits, result.seamCount, result.figureHeight, 1))
            length(piece.high - piece.low, piece.x, (piece.low + piece.high) / 2);
        for (const std::vector<plan::PlanPoint> &strip : result.room.strips)
            for (std::size_t k = 0; k < strip.size() && strip.size() > 1; ++k) {
                const plan::PlanPoint &a = strip[k];
                const plan::PlanPoint &b = strip[(k + 1) % strip.size()];
                length(plan::Distance(a, b), (a.x + b.x) / 2, (a.y + b.y) / 2);
            }
        wanted += static_cast<int>(lengths.size());
        EXPECT_EQ(crowded::Written(drawing.record) + drawing.record.waiting, wanted);
        waiting += drawing.record.waiting;
    }
    EXPECT_GT(waiting, 0);
}

// A field of 4 to 5 cm cut-outs a hand apart laid out at the seams page's largest zoom (400 %):
// each cut-out named once at 100 % has room there for a name at each point, and most take one.
TEST(CutDrawing, AtTheLargestZoomAFieldOfSmallCutOutsNamesItsPoints)
{
    const crowded::Order order = crowded::Field(70020);
    const cutting::CutResult result = Layout(order.contours, 100);
    ASSERT_GE(result.seamCount, 1);
    int points = 0;
    for (const std::vector<plan::PlanPoint> &contour : result.room.workContours)
        points += static_cast<int>(contour.size());
    QImage image(2800, 2000, QImage::Format_RGB32);
    const cutting::CutDrawing drawing = cutting::DrawCutLayout(image, result, {});
    EXPECT_TRUE(crowded::Faults(drawing.record, image.rect()).empty());
    EXPECT_GT(NamesOf(drawing).size(), points * 8 / 10);
}

} // namespace
