// The plan, its measurements and its preview drawn as before and as now, compared pixel for
// pixel on a large room with cut-outs, at several picture sizes and scales.
#include "plaindrawing.h"

#include "plan/plandrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using plan::PlanPoint;

// A wavy room of n corners (clockwise) with round cut-outs of 19 points 120 cm in from every
// fifth corner, measured on every side and from each corner to the one after next, every
// seventh measurement 3 % off.
plan::PlanDrawingInput WavyRoomWithCutOuts(int n, int cutOuts)
{
    plan::PlanDrawingInput input;
    std::vector<PlanPoint> room;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * k / n;
        const double r = 1 + 0.08 * std::sin(7 * a);
        room.push_back({480 + 480 * r * std::sin(a), 330 + 330 * r * std::cos(a)});
    }
    input.contours.push_back(room);
    for (int c = 0; c < cutOuts; ++c) {
        const double a = 2 * std::numbers::pi * c / cutOuts;
        const PlanPoint centre{480 + 330 * std::sin(a), 330 + 200 * std::cos(a)};
        std::vector<PlanPoint> circle;
        for (int k = 0; k < 19; ++k) {
            const double b = 2 * std::numbers::pi * k / 19;
            circle.push_back({centre.x + 25 * std::sin(b), centre.y + 25 * std::cos(b)});
        }
        input.contours.push_back(circle);
    }
    input.levelContours = {{{100, 100}, {300, 150}, {500, 100}}};
    input.corners = room;
    input.distMatrix.assign(n + 1, std::vector<double>(n + 1, 0.0));
    int count = 0;
    for (int i = 0; i < n; ++i)
        for (int step = 1; step <= 2; ++step) {
            const int j = (i + step) % n;
            const double off = ++count % 7 == 0 ? 1.03 : 1.0;
            input.distMatrix[i][j] = input.distMatrix[j][i] = plan::Distance(room[i], room[j]) * off;
        }
    input.figureHeight = 660;
    input.editStep = "";
    return input;
}

struct PictureCase {
    const char *name;
    int width, height;
    double scaleFactor; // of the scale that fits the figure into the picture
    bool grid;
    bool combineAnd;
    int corners;
    QImage::Format format = QImage::Format_RGB32;
};

class PlanDrawingPlainTest : public testing::TestWithParam<PictureCase> {};

// The first pixel that differs, for the failure message; none when the pictures are equal.
std::string FirstDifference(const QImage &fast, const QImage &plain)
{
    if (fast.size() != plain.size() || fast.format() != plain.format())
        return "size or format";
    for (int y = 0; y < fast.height(); ++y)
        for (int x = 0; x < fast.width(); ++x)
            if (fast.pixel(x, y) != plain.pixel(x, y))
                return "pixel " + std::to_string(x) + ", " + std::to_string(y);
    return {};
}

TEST_P(PlanDrawingPlainTest, EveryPixelAsBefore)
{
    const PictureCase &c = GetParam();
    plan::PlanDrawingInput input = WavyRoomWithCutOuts(c.corners, c.corners >= 20 ? 20 : 0);
    input.drawScale = plan::PlanDrawScale(960, 660, c.width, c.height) * c.scaleFactor;
    input.gridOnPlan = c.grid;
    input.labelsCombineAnd = c.combineAnd;
    QImage fast(c.width, c.height, c.format);
    QImage plain(c.width, c.height, c.format);
    // a picture drawn over an earlier one, as a rebuild does
    fast.fill(Qt::yellow);
    plain.fill(Qt::yellow);
    const plan::PlanLabels labels = plan::PlacePlanLabels(fast, input);
    const std::optional<plan::PlanGrid> fastGrid = plan::DrawPlanOutline(fast, input);
    const std::optional<plan::PlanGrid> plainGrid =
        plan::plain::DrawPlanOutline(plain, input, labels);
    EXPECT_EQ(fastGrid.has_value(), plainGrid.has_value());
    EXPECT_EQ(FirstDifference(fast, plain), "") << "outline";
    plan::DrawPlanMeasurements(fast, input);
    plan::plain::DrawPlanMeasurements(plain, input, labels);
    EXPECT_EQ(FirstDifference(fast, plain), "") << "measurements";
    // drawn again from the label tiles and text widths the first drawing kept
    QImage again(c.width, c.height, c.format);
    again.fill(Qt::yellow);
    plan::DrawPlanOutline(again, input);
    plan::DrawPlanMeasurements(again, input);
    EXPECT_EQ(FirstDifference(again, plain), "") << "drawn again";

    QImage fastPreview(c.width / 3, c.height / 3, QImage::Format_RGB32);
    QImage plainPreview(c.width / 3, c.height / 3, QImage::Format_RGB32);
    plan::DrawPlanPreview(fastPreview, input.contours, 960 * c.scaleFactor, 660);
    plan::plain::DrawPlanPreview(plainPreview, input.contours, 960 * c.scaleFactor, 660);
    EXPECT_EQ(FirstDifference(fastPreview, plainPreview), "") << "preview";
}

INSTANTIATE_TEST_SUITE_P(
    Plan, PlanDrawingPlainTest,
    testing::Values(PictureCase{"firstDrawingCopied", 1000, 700, 1, false, false, 100},
                    PictureCase{"laterDrawingAnded", 1000, 700, 1, true, true, 100},
                    PictureCase{"zoomedPastTheEdges", 900, 600, 2.5, true, true, 100},
                    PictureCase{"zoomedCopied", 900, 600, 2.5, false, false, 100},
                    PictureCase{"smallPicture", 260, 180, 1, true, true, 100},
                    PictureCase{"twoHundredCorners", 1400, 1000, 1, false, true, 200},
                    PictureCase{"fewCorners", 640, 480, 1, true, false, 6},
                    PictureCase{"premultipliedPicture", 1000, 700, 1, false, false, 100,
                                QImage::Format_ARGB32_Premultiplied}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace

namespace {

// The face colour with a white band and a thick green line across it: stamps over every kind of
// background the plan has.
QImage BusyPicture(int width, int height, QImage::Format format, int lineEndY)
{
    QImage image(width, height, format);
    image.fill(plan::ButtonFace);
    QPainter painter(&image);
    painter.fillRect(0, 0, width, 30, Qt::white);
    painter.setPen(QPen(Qt::green, 3));
    painter.drawLine(0, 12, width, lineEndY);
    return image;
}

// Markers and labels of every pen the drawings use, stamped at every pixel of a strip across a
// large picture and beyond its edges, against an ellipse and a tile drawn at each.
TEST(PointStamps, MarkersAndLabelsAsDrawnOneByOne)
{
    struct Style {
        QPen pen;
        QBrush brush;
        int radius;
    };
    const Style styles[] = {{QPen(Qt::blue, 2), plan::ButtonFace, 2},
                            {QPen(Qt::blue, 1), QBrush(Qt::blue), 2},
                            {QPen(Qt::black, 1), QBrush(Qt::white), 3},
                            {QPen(Qt::red, 1, Qt::DotLine), Qt::NoBrush, 2}};
    const QFont font = plan::Arial(10);
    for (const bool combineAnd : {false, true}) {
        QImage fast = BusyPicture(4200, 60, QImage::Format_RGB32, 40);
        QImage plain = fast.copy();
        QPainter fastPainter(&fast);
        QPainter plainPainter(&plain);
        plan::PointStamps stamps(fastPainter);
        for (int x = -30; x < 4230; x += 7) {
            const Style &style = styles[(x + 30) / 7 % 4];
            const QPoint centre(x, 5 + (x + 30) % 50);
            for (QPainter *painter : {&fastPainter, &plainPainter}) {
                painter->setPen(style.pen);
                painter->setBrush(style.brush);
            }
            stamps.Marker(centre, style.radius);
            plainPainter.drawEllipse(QRect(centre.x() - style.radius, centre.y() - style.radius,
                                           2 * style.radius, 2 * style.radius));
            const QString name = QString::number(x);
            const QColor colour = x % 2 ? QColor(Qt::black) : QColor(0, 128, 0);
            stamps.Label(centre + QPoint(3, -8), name, font, colour, combineAnd);
            plan::plain::StampLabel(plainPainter, centre + QPoint(3, -8), name, font, colour,
                                    combineAnd);
        }
        fastPainter.end();
        plainPainter.end();
        EXPECT_EQ(FirstDifference(fast, plain), "") << (combineAnd ? "anded" : "copied");
    }
}

} // namespace

namespace {

// Length labels in the pens, brushes and fonts of the plan and the cut layout, at every few
// pixels of a strip across a busy picture and beyond its edges, drawn three times (the second
// time its pixels kept, the third time put from them), against the box, the marker and the
// text drawn one by one as before.
TEST(LengthLabel, AsItsBoxMarkerAndTextDrawnOneByOne)
{
    struct Style {
        QPen pen;
        QBrush brush;
        int pointSize;
    };
    const Style styles[] = {{QPen(Qt::black, 1), QBrush(Qt::white), 7},
                            {QPen(QColor(128, 128, 128), 1), QBrush(Qt::white), 7},
                            {QPen(Qt::blue, 1), QBrush(plan::ButtonFace), 7},
                            {QPen(Qt::blue, 1, Qt::DotLine), QBrush(plan::ButtonFace), 7},
                            {QPen(Qt::black, 1), QBrush(Qt::white), 12}};
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        QImage fast = BusyPicture(2400, 70, format, 60);
        QImage plain = fast.copy();
        QPainter fastPainter(&fast);
        QPainter plainPainter(&plain);
        plan::PointStamps stamps(fastPainter);
        plan::PointStamps plainStamps(plainPainter);
        for (int pass = 0; pass < 3; ++pass)
            for (int k = -20; k < 2440; k += 11) { // each pass 3 pixels on
                const Style &style = styles[(k + 20) / 11 % 5];
                const QPoint m(k + pass * 3, (k + 20) % 80 + pass * 3);
                const QString text = QString::number(k * 0.37, 'f', 2);
                for (QPainter *painter : {&fastPainter, &plainPainter}) {
                    painter->setPen(style.pen);
                    painter->setBrush(style.brush);
                    painter->setFont(plan::Arial(style.pointSize));
                }
                const QFontMetrics metrics(fastPainter.font());
                const int w = metrics.horizontalAdvance(text);
                const int h = metrics.height();
                plan::LengthLabel(fastPainter, m, w, h, text, stamps);
                plan::DrawBox(plainPainter, QRect(QPoint(m.x() - w - 4, m.y() - h - 4), m));
                plainStamps.Marker(m, 3);
                plan::WriteText(plainPainter, {m.x() - w - 2, m.y() - h - 2}, text);
            }
        fastPainter.end();
        plainPainter.end();
        EXPECT_EQ(FirstDifference(fast, plain), "") << format;
    }
}

} // namespace
