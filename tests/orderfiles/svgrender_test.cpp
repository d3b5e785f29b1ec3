// The imported outlines compared with the same files rendered by librsvg: the area and the
// bounding box of what the reader takes from a file match what a real SVG renderer draws.
#include "orderfiles/svgreader.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int Side = 256; // both pictures, square

// The file's square view box (from 0) drawn on the picture.
struct View {
    double units = 16;
    double Zoom() const { return Side / units; }
};

struct Coverage {
    double area = 0; // square file units, antialiased edges counted by their share
    QRect box;       // pixels more than half covered
};

Coverage Measure(const QImage &picture, const View &view)
{
    Coverage coverage;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const int alpha = qAlpha(argb.pixel(x, y));
            coverage.area += alpha / 255.0;
            if (alpha > 127)
                coverage.box |= QRect(x, y, 1, 1);
        }
    coverage.area /= view.Zoom() * view.Zoom();
    return coverage;
}

// What librsvg draws of the file, at the zoom.
std::optional<QImage> Rendered(const QString &svgPath, const QTemporaryDir &dir)
{
    const QString png = dir.filePath("rendered.png");
    QProcess rsvg;
    rsvg.start("rsvg-convert", {"-w", QString::number(Side), "-h", QString::number(Side), "-o",
                                png, svgPath});
    if (!rsvg.waitForFinished(30000) || rsvg.exitCode() != 0)
        return std::nullopt;
    QImage image(png);
    if (image.isNull())
        return std::nullopt;
    return image;
}

// What the reader takes from the file, filled with the file's fill rule.
QImage Imported(const std::string &text, const View &view)
{
    QPainterPath path;
    path.setFillRule(text.find("evenodd") != std::string::npos ? Qt::OddEvenFill
                                                               : Qt::WindingFill);
    for (const orderfiles::SvgContour &contour : orderfiles::ReadSvgContours(text)) {
        QPolygonF polygon;
        for (const orderfiles::SvgPoint &point : contour)
            polygon << QPointF(point.x * view.Zoom(), point.y * view.Zoom());
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    QImage image(Side, Side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::black);
    return image;
}

void Compare(const QString &svgPath, const View &view, double areaTolerance)
{
    QFile file(svgPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << svgPath.toStdString();
    const std::string text = file.readAll().toStdString();
    QTemporaryDir dir;
    const std::optional<QImage> rendered = Rendered(svgPath, dir);
    ASSERT_TRUE(rendered) << "rsvg-convert could not render " << svgPath.toStdString();
    const Coverage expected = Measure(*rendered, view);
    const Coverage actual = Measure(Imported(text, view), view);
    ASSERT_GT(expected.area, 1) << svgPath.toStdString();
    EXPECT_NEAR(actual.area, expected.area, areaTolerance * expected.area)
        << svgPath.toStdString();
    constexpr int slack = 4; // pixels: the curves' points lie on them, their chords inside
    const auto near = [](int a, int b) { return std::abs(a - b) <= slack; };
    EXPECT_TRUE(near(actual.box.left(), expected.box.left()) &&
                near(actual.box.right(), expected.box.right()) &&
                near(actual.box.top(), expected.box.top()) &&
                near(actual.box.bottom(), expected.box.bottom()))
        << svgPath.toStdString() << ": imported " << actual.box.x() << "," << actual.box.y()
        << " " << actual.box.width() << "x" << actual.box.height() << ", rendered "
        << expected.box.x() << "," << expected.box.y() << " " << expected.box.width() << "x"
        << expected.box.height();
}

struct MadeCase {
    const char *name;
    const char *elements; // inside an 800 x 800 view box: a room in centimetres
};

class MadeFiles : public testing::TestWithParam<MadeCase> {};

// Files in the forms that drawing programs write.
TEST_P(MadeFiles, ImportMatchesRendering)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("made.svg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"800\" "
               "viewBox=\"0 0 800 800\">\n");
    file.write(GetParam().elements);
    file.write("\n</svg>\n");
    file.close();
    Compare(path, View{800}, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Svg, MadeFiles,
    testing::Values(
        MadeCase{"polygonPairs", "<polygon points=\"50,50 750,50 750,450 400,750 50,450\"/>"},
        MadeCase{"pathCommasImplicitLines",
                 "<path d=\"M50,50 750,50 750,450 400,750 50,450z\"/>"},
        MadeCase{"pathRelative", "<path d=\"m50 50 700 0 0 400 -350 300 -350-300z\"/>"},
        MadeCase{"pathHorizontalVertical", "<path d=\"M100 100H700V300h-300v400H100Z\"/>"},
        MadeCase{"pathIdBeforeD",
                 "<path id=\"wall\" fill=\"#000\" d=\"M100 100H700V700H100Z\"/>"},
        MadeCase{"pathCurves",
                 "<path d=\"M100 400C100 50 700 50 700 400c0 200-600 200-600 0z\"/>"},
        MadeCase{"rectAttributesAnyOrder",
                 "<rect height='500' fill='black' width='600' y='150' x='100'/>"},
        MadeCase{"circle", "<circle cy=\"400\" r=\"350\" cx=\"400\"/>"},
        MadeCase{"ellipse", "<ellipse rx=\"350\" ry=\"200\" cx=\"400\" cy=\"400\"/>"},
        MadeCase{"squareWithHole",
                 "<path fill-rule=\"evenodd\" d=\"M50 50h700v700H50zM250 250v300h300V250z\"/>"}),
    [](const auto &row) { return std::string(row.param.name); });

// Icons of the Adwaita theme that draw with the commands the reader knows (no arcs, no
// transforms, nothing unfilled). At 16 units a curve gets only three points, so its area is
// matched within a few hundredths.
TEST(RealFiles, AdwaitaIconsImportAsRendered)
{
    const QString theme = "/usr/share/icons/Adwaita/scalable/";
    for (const char *icon :
         {"actions/go-home-symbolic.svg", "actions/format-text-bold-symbolic.svg",
          "actions/list-add-symbolic.svg", "devices/computer-symbolic.svg",
          "emblems/emblem-favorite-symbolic.svg", "actions/zoom-in-symbolic.svg"})
        Compare(theme + icon, View{16}, 0.06);
}

} // namespace
