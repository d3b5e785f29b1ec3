#include "plan/plandrawing.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using plan::PlanPoint;

namespace {

TEST(PlanDrawScale, FitsTheLongerSideIntoThePictureLessMargins)
{
    EXPECT_NEAR(plan::PlanDrawScale(300, 200, 800, 600), 500.0 / 300, 1e-12);
    EXPECT_NEAR(plan::PlanDrawScale(200, 200, 800, 600), 500.0 / 200, 1e-12); // height branch
    EXPECT_NEAR(plan::PlanDrawScale(100, 400, 600, 600), 500.0 / 400, 1e-12);
    EXPECT_EQ(plan::PlanDrawScale(0, 0, 800, 600), 1.0);
    // a picture smaller than its margins
    EXPECT_EQ(plan::PlanDrawScale(300, 200, 80, 60), plan::MinDrawScale);
    EXPECT_EQ(plan::PlanDrawScale(300, 200, 100, 100), plan::MinDrawScale);
}

TEST(PlanPixel, YUpwardWithFiftyPixelMargins)
{
    EXPECT_EQ(plan::PlanPixel({0, 0}, 2, 600), QPoint(50, 550));
    EXPECT_EQ(plan::PlanPixel({10.9, 20.9}, 2, 600), QPoint(71, 509));
}

struct OffsetCase {
    const char *name;
    double dxi, dxo, dyi, dyo;
    QPoint offset; // for a label of 10 x 15 pixels
};

class CornerNameOffsetTest : public testing::TestWithParam<OffsetCase> {};

TEST_P(CornerNameOffsetTest, SixteenCases)
{
    const OffsetCase &c = GetParam();
    EXPECT_EQ(plan::CornerNameOffset(c.dxi, c.dxo, c.dyi, c.dyo, 10, 15), c.offset);
}

INSTANTIATE_TEST_SUITE_P(
    Plan, CornerNameOffsetTest,
    testing::Values(OffsetCase{"pppp", 0, 1, 1, 1, {-10, -15}},
                    OffsetCase{"mppp", -1, 1, 1, 1, {-12, -7}},
                    OffsetCase{"pmpp", 1, -1, 1, 1, {0, 0}},
                    OffsetCase{"ppmp", 1, 1, -1, 0, {-5, 0}},
                    OffsetCase{"pppm", 1, 1, 1, -1, {-10, -15}},
                    OffsetCase{"mmpp", -1, -1, 1, 1, {-10, 0}},
                    OffsetCase{"mpmp", -1, 1, -1, 1, {-12, -7}},
                    OffsetCase{"mppm", -1, 1, 1, -1, {-12, -18}},
                    OffsetCase{"pmmp", 1, -1, -1, 1, {0, 0}},
                    OffsetCase{"pmpm", 1, -1, 1, -1, {0, -15}},
                    OffsetCase{"ppmm", 1, 1, -1, -1, {0, -15}},
                    OffsetCase{"pmmm", 1, -1, -1, -1, {0, 0}},
                    OffsetCase{"mpmm", -1, 1, -1, -1, {-13, -7}},
                    OffsetCase{"mmpm", -1, -1, 1, -1, {-5, -15}},
                    OffsetCase{"mmmp", -1, -1, -1, 1, {0, 0}},
                    OffsetCase{"mmmm", -1, -1, -1, -1, {0, 0}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(PlanGridLayout, TypedStepOrAutomaticFromTheHeight)
{
    plan::PlanGrid grid = plan::PlanGridLayout("", 347, 800, 600, 1.0);
    EXPECT_EQ(grid.step, 20);
    EXPECT_EQ(grid.editStep, "20");
    EXPECT_EQ(grid.countX, 37); // (800 - 50) / 20
    EXPECT_EQ(grid.countY, 27);
    grid = plan::PlanGridLayout("50cm", 347, 800, 600, 2.0);
    EXPECT_EQ(grid.step, 50);
    EXPECT_FALSE(grid.editStep.has_value());
    grid = plan::PlanGridLayout("0", 0, 800, 600, 1.0);
    EXPECT_EQ(grid.step, 1);
    grid = plan::PlanGridLayout("", 5, 800, 600, 1.0); // 0.25 shown, 1 used
    EXPECT_EQ(grid.step, 1);
    EXPECT_EQ(grid.editStep, "0.25");
    // a height of 400 built as 400.00003 keeps the step of 400
    EXPECT_EQ(plan::PlanGridLayout("", 400.00003, 800, 600, 1.0).step, 20);
}

TEST(DrawPlan, OutlineWhiteInsideOnTheBackgroundAndMeasurementOffInRed)
{
    QImage image(800, 600, QImage::Format_RGB32);
    plan::PlanDrawingInput input;
    input.contours = {{{0, 0}, {0, 200}, {300, 200}, {300, 0}}};
    input.corners = input.contours[0];
    input.distMatrix = plan::DistanceMatrix(5, std::vector<double>(5, 0.0));
    const auto set = [&](int i, int j, double v) {
        input.distMatrix[i][j] = input.distMatrix[j][i] = v;
    };
    set(0, 1, 250); // built 200: 25 % off
    set(1, 2, 300);
    set(2, 3, 200);
    set(0, 3, 300);
    input.drawScale = plan::PlanDrawScale(300, 200, 800, 600); // 5/3: x = 300 lands on 550
    input.figureHeight = 200;
    EXPECT_FALSE(plan::DrawPlanOutline(image, input).has_value()); // no grid asked for
    EXPECT_EQ(image.pixelColor(400, 300), QColor(Qt::white));     // inside
    EXPECT_EQ(image.pixelColor(700, 100), plan::ButtonFace);      // outside
    EXPECT_EQ(image.pixelColor(550, 300), QColor(Qt::blue));      // the right side
    plan::DrawPlanMeasurements(image, input);
    EXPECT_EQ(image.pixelColor(50, 400), QColor(Qt::red));        // side A-B over the outline
    plan::DrawBuildErrorText(image, "Construction Error:25.0 %", true);

    input.gridOnPlan = true;
    const std::optional<plan::PlanGrid> grid = plan::DrawPlanOutline(image, input);
    ASSERT_TRUE(grid.has_value());
    EXPECT_EQ(grid->step, 10); // automatic from the height of 200
    EXPECT_EQ(grid->editStep, "10");

    QImage preview(300, 300, QImage::Format_RGB32);
    plan::DrawPlanPreview(preview, input.contours, 300, 200);
    EXPECT_EQ(preview.pixelColor(100, 200), QColor(Qt::white));
}

// The order page's preview names a cut-out too small for a name at each point once, to its
// right: its 20 names lay in a heap over it. A large cut-out keeps a name at each point.
TEST(PlanPreview, ASmallCutOutIsNamedOnceBesideIt)
{
    const auto ring = [](double cx, double cy, double radius) {
        std::vector<plan::PlanPoint> points;
        for (int k = 0; k < 20; ++k) {
            const double a = -2 * std::numbers::pi * k / 20;
            points.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
        }
        return points;
    };
    const plan::ContourSet contours{{{0, 0}, {0, 400}, {500, 400}, {500, 0}},
                                    ring(150, 200, 15), ring(350, 200, 120)};
    QImage preview(400, 400, QImage::Format_RGB32);
    plan::DrawPlanPreview(preview, contours, 500, 400);
    const double s = 0.5; // pixels a cm: the preview leaves 150 pixels of margins
    const QPoint centre = plan::PlanPixel({150, 200}, s, 400);
    const int r = plan::Trunc(15 * s);
    const auto ink = [&](const QRect &box) {
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                count += qGray(preview.pixel(x, y)) < 100;
        return count;
    };
    EXPECT_EQ(ink(QRect(centre - QPoint(r - 2, r - 2), centre + QPoint(r - 2, r - 2))), 0);
    EXPECT_GT(ink(QRect(centre + QPoint(r + 4, -8), QSize(60, 16))), 10); // "E–X"
    // the large ring: a name beside each point
    const QPoint right = plan::PlanPixel({470, 200}, s, 400);
    EXPECT_GT(ink(QRect(right + QPoint(4, 4), QSize(14, 10))), 2); // "Y"
}

std::vector<QPoint> Circle(int points, double radius)
{
    std::vector<QPoint> pixels;
    for (int k = 0; k < points; ++k) {
        const double a = 2 * std::numbers::pi * k / points;
        pixels.emplace_back(400 + plan::Trunc(radius * std::sin(a)),
                            300 + plan::Trunc(radius * std::cos(a)));
    }
    return pixels;
}

// A cut-out named once where its points lie closer than a name's height, by its first and last
// names; point by point where any two neighbours stand a name's height apart.
TEST(GroupName, OnlyWhereEveryPointIsNearerItsNextThanANameIsHigh)
{
    const auto circle = Circle;
    const struct {
        std::vector<QPoint> pixels;
        std::optional<QString> name;
    } cases[] = {
        {circle(20, 20), QStringLiteral("A1\u2013T1")}, // 6 pixels apart
        {circle(20, 46), QStringLiteral("A1\u2013T1")}, // 14
        {circle(20, 52), std::nullopt}, // 15 to 17 apart: named one by one
        {circle(20, 60), std::nullopt},
        {{{10, 10}, {12, 10}}, std::nullopt}, // no outline of its own
        {{{10, 10}, {12, 10}, {12, 12}, {30, 12}}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plan::GroupName(c.pixels, 26, 16), c.name) << c.pixels.size();
}

// A cut-out's names fit where each finds a place of its own, clear of the names taken and of
// one another: a circle whose points stand a little more than a name's height apart does not,
// so the page names it once; a wide one does, and a name taken before can spoil a place.
TEST(NamesFit, EachNameFindsAPlaceOfItsOwn)
{
    const auto wanted = [](const std::vector<QPoint> &pixels) {
        std::vector<plan::WantedName> names;
        for (const QPoint &pixel : pixels) // outward, as the corner rule puts them
            names.push_back({pixel, pixel + QPoint(pixel.x() < 400 ? -22 : 4, pixel.y() < 300 ? -20 : 4),
                             QSize(18, 16)});
        return names;
    };
    const plan::CornerNamePlaces none;
    EXPECT_FALSE(plan::NamesFit(none, wanted(Circle(20, 52)), false)); // 15 to 17 apart
    EXPECT_TRUE(plan::NamesFit(none, wanted(Circle(20, 200)), false));
    EXPECT_TRUE(plan::NamesFit(none, wanted(Circle(3, 200)), false));
    plan::CornerNamePlaces crowded; // every place of one point taken by another drawing
    const std::vector<QPoint> wide = Circle(20, 200);
    crowded.Block(QRect(wide[5] - QPoint(40, 40), QSize(80, 80)));
    EXPECT_FALSE(plan::NamesFit(crowded, wanted(wide), false));
}

// A group's name keeps off the boxes it is given (lengths drawn later) and the walls it is
// given: beside its rightmost point first, else beside its leftmost; none where every place is
// taken.
TEST(DrawGroupName, KeepsOffTheBoxesGiven)
{
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    const std::vector<QPoint> ring = Circle(20, 20);
    const QString name = QStringLiteral("A1\u2013T1");
    plan::CornerNamePlaces places;
    places.Block(plan::MarkedBox(ring));
    const std::optional<QRect> free =
        plan::DrawGroupName(painter, places, ring, name, plan::Arial(10), false);
    ASSERT_TRUE(free);
    EXPECT_GT(free->left(), 420); // right of the ring

    plan::CornerNamePlaces again;
    again.Block(plan::MarkedBox(ring));
    const std::vector<QRect> length{QRect(410, 270, 80, 60)}; // over every place on the right
    const std::optional<QRect> left =
        plan::DrawGroupName(painter, again, ring, name, plan::Arial(10), false, length);
    ASSERT_TRUE(left);
    EXPECT_LT(left->right(), 380);
    EXPECT_FALSE(left->intersects(length.front()));

    // a wall just right of the ring, and one slanting past its left: the name stands between
    for (const std::vector<QLine> &walls :
         {std::vector<QLine>{QLine(440, 0, 440, 600)},
          std::vector<QLine>{QLine(440, 0, 440, 600), QLine(300, 250, 400, 350)}}) {
        plan::CornerNamePlaces walled;
        walled.Block(plan::MarkedBox(ring));
        const std::optional<QRect> inside = plan::DrawGroupName(
            painter, walled, ring, name, plan::Arial(10), false, {}, walls);
        ASSERT_TRUE(inside);
        EXPECT_LT(inside->right(), 440);
        if (walls.size() == 1)
            EXPECT_LT(inside->right(), 380); // left of the ring
        else
            EXPECT_TRUE(inside->bottom() < 280 || inside->top() > 320); // above or below it
    }

    plan::CornerNamePlaces full;
    full.Block(QRect(0, 0, 800, 600));
    EXPECT_FALSE(plan::DrawGroupName(painter, full, ring, name, plan::Arial(10), false));
}

// A name wider than the label stamp is stamped whole, as text written straight onto the
// picture: cut at the stamp's edge, "W384" read "W38", another point's name.
TEST(PointStamps, ANameWiderThanTheStampIsWhole)
{
    for (const QString &text : {QStringLiteral("W384"), QStringLiteral("A1")}) {
        QImage stamped(200, 40, QImage::Format_RGB32);
        QImage written(200, 40, QImage::Format_RGB32);
        stamped.fill(Qt::white);
        written.fill(Qt::white);
        {
            QPainter painter(&stamped);
            plan::PointStamps stamps(painter);
            stamps.Label({10, 10}, text, plan::Arial(10), Qt::black, false);
        }
        {
            QPainter painter(&written);
            painter.setFont(plan::Arial(10));
            painter.setPen(Qt::black);
            plan::WriteText(painter, {10, 10}, text);
        }
        for (int y = 10; y < 25; ++y)
            for (int x = 0; x < 200; ++x)
                ASSERT_EQ(stamped.pixel(x, y), written.pixel(x, y))
                    << text.toStdString() << " at " << x << ", " << y;
    }
}

// The kept glyphs of a line against drawText, in the fonts and colours the drawings use, at
// every offset of a pixel's 64ths the baselines take, drawn twice so that the second comes from
// the kept glyphs; texts of blanks or other letters are left to drawText.
TEST(WriteText, EveryPixelAsDrawText)
{
    const QString texts[] = {"0.5", "1234.5678", "A", "AB12", "-7,25", "W", "12 34", "Ж1", ""};
    for (const int size : {7, 8, 10, 13}) {
        QImage kept(700, 260, QImage::Format_RGB32);
        QImage drawn(700, 260, QImage::Format_RGB32);
        for (QImage *image : {&kept, &drawn}) {
            image->fill(Qt::white);
            QPainter painter(image);
            painter.fillRect(0, 100, 700, 60, QColor(192, 192, 192));
        }
        QPainter keptPainter(&kept);
        QPainter drawnPainter(&drawn);
        for (QPainter *painter : {&keptPainter, &drawnPainter})
            painter->setFont(plan::Arial(size));
        int x = -20;
        for (int pass = 0; pass < 2; ++pass)
            for (const QString &text : texts)
                for (const QColor colour : {QColor(Qt::black), QColor(128, 128, 128)}) {
                    const QPoint topLeft(x, (x * 7) % 240);
                    x += 11;
                    keptPainter.setPen(QPen(colour, 1));
                    drawnPainter.setPen(QPen(colour, 1));
                    plan::WriteText(keptPainter, topLeft, text);
                    drawnPainter.drawText(
                        QPointF(topLeft.x(),
                                topLeft.y() + QFontMetricsF(drawnPainter.font()).ascent()),
                        text);
                }
        keptPainter.end();
        drawnPainter.end();
        EXPECT_EQ(kept, drawn) << size << " pt";
    }
}

// Boxes filled as drawRect draws them, also against the picture's edges and in pens and brushes
// that are not opaque.
TEST(DrawBox, EveryPixelAsDrawRect)
{
    struct Style {
        QPen pen;
        QBrush brush;
    };
    const Style styles[] = {{QPen(Qt::black, 1), QBrush(Qt::white)},
                            {QPen(QColor(128, 128, 128), 1), QBrush(Qt::white)},
                            {QPen(QColor(0, 0, 255, 100), 1), QBrush(Qt::white)},
                            {QPen(Qt::red, 2), QBrush(Qt::yellow)},
                            {QPen(Qt::black, 1, Qt::DotLine), QBrush(QColor(0, 255, 0, 60))},
                            {QPen(Qt::black, 1), Qt::NoBrush}};
    QImage boxed(300, 200, QImage::Format_RGB32);
    QImage drawn(300, 200, QImage::Format_RGB32);
    boxed.fill(Qt::yellow);
    drawn.fill(Qt::yellow);
    QPainter boxedPainter(&boxed);
    QPainter drawnPainter(&drawn);
    for (int k = 0; k < 600; ++k) {
        const Style &style = styles[k % 6];
        const QPoint corner(k * 37 % 320 - 12, k * 53 % 220 - 12);
        const QRect box(corner, corner + QPoint(k * 7 % 40, k * 11 % 20));
        for (QPainter *painter : {&boxedPainter, &drawnPainter}) {
            painter->setPen(style.pen);
            painter->setBrush(style.brush);
        }
        plan::DrawBox(boxedPainter, box);
        drawnPainter.drawRect(box);
    }
    boxedPainter.end();
    drawnPainter.end();
    EXPECT_EQ(boxed, drawn);
}

} // namespace
