/*
 * Writes plan contours as DXF and SVG and pictures as JPEG, then has independent readers confirm
 * the results: ezdxf, Qt's XML reader, rsvg-convert and djpeg. The rooms in Cases go two ways,
 * through NormaliseContours for the expected values and through DxfFile or SvgFile for the bytes,
 * and both meet in ExpectSameContours. Without ezdxf or djpeg the test concerned is skipped, while
 * without rsvg-convert the SVG test drops only its rendering half. Other tests pin exact bytes,
 * the empty drawing, failed writes and the choice of file name and format.
 */
#include "orderfiles/drawingexport.h"
#include "pictures/jpegencoder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Compared in centimetres after the conversion back from the file's units, so a DXF coordinate,
// which is multiplied by 10, may be off by 0.001 as written.
constexpr double Tolerance = 0.01; // cm

plan::ContourSet Rectangle()
{
    return {{{0, 0}, {0, 300}, {400, 300}, {400, 0}}};
}

// The corners start at (cx + r, cy) and the first is not repeated at the end, as the writers close
// the contour themselves. With 4 corners, k = 1 gives the angle -90 degrees and so the point (cx,
// cy - r).
std::vector<plan::PlanPoint> Circle(double cx, double cy, double r, int corners)
{
    std::vector<plan::PlanPoint> circle;
    for (int k = 0; k < corners; ++k) {
        const double a = -2 * std::numbers::pi * k / corners; // clockwise
        circle.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return circle;
}

// An L-shaped room, 5 x 4 m less a 2 x 2 m corner, with a round cut-out of 40 cm.
plan::ContourSet LShapedRoom()
{
    // The cut-out reaches from 80.5 to 160.5 in x and from 90.25 to 170.25 in y. The pixel checks
    // of the SVG test rely on these places and on the missing corner at the upper right.
    return {{{0, 0}, {0, 400}, {300, 400}, {300, 200}, {500, 200}, {500, 0}},
            Circle(120.5, 130.25, 40, 36)};
}

// A round room of 200 corners, partly at negative coordinates as the working contours can be.
plan::ContourSet ManyCorners()
{
    // x runs from -280 to 220 and y from -200 to 300, so both axes have to be moved before
    // writing.
    return {Circle(-30, 50, 250, 200)};
}

struct ExportCase {
    const char *name;
    plan::ContourSet (*contours)();
};
// The names end up in file names and failure messages, and the SVG test compares with
// "lShapedWithCircle" to choose its extra pixel checks: renaming that row alone would leave them
// out without a failure.
const ExportCase Cases[] = {
    {"rectangle", Rectangle}, {"lShapedWithCircle", LShapedRoom}, {"twoHundredCorners", ManyCorners}};

// The contours as the files must hold them: none below 0.
plan::ContourSet Expected(const plan::ContourSet &contours)
{
    // This holds the writers to what NormaliseContours returns. The amount of the move is pinned
    // separately, by the literal bytes in CoordinatesMoveOnlyInTheFilesAndAreWrittenPlainly.
    return orderfiles::NormaliseContours(contours).contours;
}

// A file kept in $EXPORTS_DIR when that is set, to be looked at.
void Keep(const QString &path, const QString &name)
{
    const QString keep = qEnvironmentVariable("EXPORTS_DIR");
    if (keep.isEmpty())
        return;
    // QFile::copy does not overwrite, so the copy of an earlier run has to go first.
    QFile::remove(QDir(keep).filePath(name));
    QFile::copy(path, QDir(keep).filePath(name));
}

// The first interpreter that has ezdxf: the system's, or the one on the path.
QString PythonWithEzdxf()
{
    for (const QString &python : {QStringLiteral("/usr/bin/python3"),
                                  QStandardPaths::findExecutable("python3")}) {
        if (python.isEmpty() || !QFile::exists(python))
            continue;
        QProcess probe;
        probe.start(python, {"-c", "import ezdxf"});
        // waitForFinished is also false when the interpreter could not be started. A missing
        // module makes Python end with a non-zero code, and the next candidate is tried.
        if (probe.waitForFinished(30000) && probe.exitCode() == 0)
            return python;
    }
    return {};
}

// Prints one JSON object for the test to parse. "others" exists only if the model space holds
// something besides a POLYLINE, which is why the test asks whether the key is there at all.
const char *const ReadDxf = R"(
import json, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
out = {"errors": len(auditor.errors), "polylines": []}
for e in doc.modelspace():
    if e.dxftype() == "POLYLINE":
        out["polylines"].append({"layer": e.dxf.layer,
                                 "points": [[v.dxf.location.x, v.dxf.location.y] for v in e.vertices]})
    else:
        out.setdefault("others", []).append(e.dxftype())
print(json.dumps(out))
)";

void ExpectSameContours(const std::vector<std::vector<plan::PlanPoint>> &read,
                        const plan::ContourSet &expected, const char *name)
{
    // The sizes are asserted before anything is indexed. A failing ASSERT leaves only this helper,
    // so the caller goes on with its next case.
    ASSERT_EQ(read.size(), expected.size()) << name;
    for (std::size_t c = 0; c < expected.size(); ++c) {
        // closed: point 0 once more at the end
        ASSERT_EQ(read[c].size(), expected[c].size() + 1) << name << " contour " << c;
        for (std::size_t k = 0; k <= expected[c].size(); ++k) {
            // The remainder brings the last step back to point 0: with 4 corners, k = 4 compares
            // with corner 0. Each expected contour therefore needs at least one point.
            const plan::PlanPoint &want = expected[c][k % expected[c].size()];
            EXPECT_NEAR(read[c][k].x, want.x, Tolerance) << name << " " << c << ":" << k;
            EXPECT_NEAR(read[c][k].y, want.y, Tolerance) << name << " " << c << ":" << k;
        }
    }
}

TEST(DrawingExport, DxfOpensInEzdxfWithThePolylinesOfTheContoursOnLayer0)
{
    const QString python = PythonWithEzdxf();
    if (python.isEmpty())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    QTemporaryDir dir;
    QFile script(dir.filePath("read.py"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(ReadDxf);
    script.close();
    for (const ExportCase &c : Cases) {
        // a client's name with the specials of XML, DXF and the shell in the file's name
        const QString path = dir.filePath(QStringLiteral("<A & B> 0;%1.dxf").arg(c.name));
        // WriteWhole returns something that tests true when it failed, so false here means the
        // file was written.
        ASSERT_FALSE(orderfiles::WriteWhole(path, orderfiles::DxfFile(c.contours())));
        Keep(path, QStringLiteral("%1.dxf").arg(c.name));
        QProcess reader;
        reader.start(python, {script.fileName(), path});
        ASSERT_TRUE(reader.waitForFinished(60000));
        ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        // Output that is no JSON gives an empty object, whose "errors" reads as 0. The count of
        // polylines in ExpectSameContours still fails then.
        const QJsonObject read = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
        EXPECT_EQ(read["errors"].toInt(), 0) << c.name;
        EXPECT_FALSE(read.contains("others")) << c.name;
        std::vector<std::vector<plan::PlanPoint>> polylines;
        for (const QJsonValue &polyline : read["polylines"].toArray()) {
            EXPECT_EQ(polyline["layer"].toString(), "0");
            std::vector<plan::PlanPoint> points;
            // The file holds a tenth of the centimetre value: 100 cm is written as 10.
            for (const QJsonValue &point : polyline["points"].toArray()) // tenths of a cm
                points.push_back({point[0].toDouble() * 10, point[1].toDouble() * 10});
            polylines.push_back(points);
        }
        ExpectSameContours(polylines, Expected(c.contours()), c.name);
    }
}

// The polygons of an SVG file as an XML reader sees them, back in the plan's frame (y up).
std::vector<std::vector<plan::PlanPoint>> SvgPolygons(const QByteArray &svg, double height)
{
    std::vector<std::vector<plan::PlanPoint>> polygons;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"polygon") {
            const QStringList numbers = xml.attributes().value("points").toString().split(',');
            std::vector<plan::PlanPoint> points;
            // Undoes the flip of the y axis: at a height of 150, a written 100 is 50 in the plan.
            // A number left without a partner is ignored.
            for (qsizetype k = 0; k + 1 < numbers.size(); k += 2)
                points.push_back({numbers[k].toDouble(), height - numbers[k + 1].toDouble()});
            polygons.push_back(points);
        }
    // atEnd is also true once the reader has met an error, so the loop's end alone does not show
    // that the XML was read through.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return polygons;
}

// The box of everything drawn in a picture, in its pixels.
QRect Ink(const QImage &picture)
{
    // Starts as a null rectangle, which a union ignores, and stays null if every pixel is
    // transparent.
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST(DrawingExport, SvgHoldsTheContoursAndRendersOverTheirArea)
{
    const QString renderer = QStandardPaths::findExecutable("rsvg-convert");
    QTemporaryDir dir;
    for (const ExportCase &c : Cases) {
        const plan::ContourSet expected = Expected(c.contours());
        const orderfiles::ExportContours box = orderfiles::NormaliseContours(c.contours());
        const QByteArray svg = orderfiles::SvgFile(c.contours());
        ExpectSameContours(SvgPolygons(svg, box.height), expected, c.name);
        if (renderer.isEmpty())
            continue;
        const QString path = dir.filePath(QStringLiteral("<A & B>%1.svg").arg(c.name));
        ASSERT_FALSE(orderfiles::WriteWhole(path, svg));
        Keep(path, QStringLiteral("%1.svg").arg(c.name));
        QProcess render; // 25.4 dots an inch: a cm of the drawing is 10 pixels
        render.start(renderer, {"-d", "25.4", "-p", "25.4", "-o", path + ".png", path});
        ASSERT_TRUE(render.waitForFinished(60000));
        ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
        const QImage picture(path + ".png");
        ASSERT_FALSE(picture.isNull());
        EXPECT_NEAR(picture.width(), box.width * 10, 1) << c.name;
        EXPECT_NEAR(picture.height(), box.height * 10, 1) << c.name;
        const QRect ink = Ink(picture);
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (const auto &contour : expected)
            for (const plan::PlanPoint &p : contour) {
                // Picture rows count downwards, so y is turned over with the box's height before
                // the extremes are taken.
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, box.height - p.y);
                maxY = std::max(maxY, box.height - p.y);
            }
        EXPECT_NEAR(ink.left(), minX * 10, 2) << c.name;
        // QRect::right is the last column inside: for a drawing 500 cm wide it is about 4999, and
        // one more compares with 5000. The same goes for bottom.
        EXPECT_NEAR(ink.right() + 1, maxX * 10, 2) << c.name;
        EXPECT_NEAR(ink.top(), minY * 10, 2) << c.name;
        EXPECT_NEAR(ink.bottom() + 1, maxY * 10, 2) << c.name;
        // Pixel (4000, 1000) is 400 cm across and 100 cm down, thus (400, 300) in the plan, inside
        // the missing corner. The other two are the centre of the cut-out and its first corner,
        // 120.5 + 40 = 160.5 cm.
        if (std::string(c.name) == "lShapedWithCircle") {
            // the cut-away corner and the inside of the round cut-out stay empty
            EXPECT_EQ(qAlpha(picture.pixel(4000, 1000)), 0);
            EXPECT_EQ(qAlpha(picture.pixel(1205, std::lround((box.height - 130.25) * 10))), 0);
            // the cut-out's edge is drawn
            EXPECT_GT(qAlpha(picture.pixel(1605, std::lround((box.height - 130.25) * 10))), 0);
        }
    }
}

TEST(DrawingExport, CoordinatesMoveOnlyInTheFilesAndAreWrittenPlainly)
{
    // x from -20 to 80 must come out as 0 to 100, written as 0 and 10 in the DXF.
    const plan::ContourSet square = {{{-20, 0}, {-20, 100}, {80, 100}, {80, 0}}};
    const plan::ContourSet before = square;
    const QByteArray dxf = orderfiles::DxfFile(square);
    EXPECT_EQ(square, before); // the working contours are the caller's
    EXPECT_TRUE(dxf.contains("VERTEX\r\n  8 \r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n  0\r\n"));
    EXPECT_TRUE(dxf.contains(" 10\r\n10\r\n 20\r\n10\r\n"));
    // Coordinates already above 0 stay: x remains 50 and 150. Only y is turned over, from the top
    // at 150, so 50 becomes 100 and 150 becomes 0, and the first point closes the polygon.
    const QByteArray svg = orderfiles::SvgFile({{{50, 50}, {50, 150}, {150, 150}, {150, 50}}});
    EXPECT_TRUE(svg.contains("points=\"50,100,50,0,150,0,150,100,50,100\""));
    QLocale::setDefault(QLocale(QLocale::German)); // a comma for the decimals
    EXPECT_EQ(orderfiles::ExportNumber(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(orderfiles::ExportNumber(-0.0), "0");
    EXPECT_EQ(orderfiles::ExportNumber(12.5), "12.5");
    EXPECT_TRUE(orderfiles::SvgFile({{{0, 0}, {0, 10.5}, {20.25, 10.5}}}).contains("20.25,0"));
    // The default locale belongs to the whole process. Only EXPECT checks stand in between, so a
    // failing one cannot leave the German locale to later tests.
    QLocale::setDefault(QLocale::c());
}

TEST(DrawingExport, NoContoursGiveTheHeadersAndTheEnds)
{
    const QStringList header = orderfiles::DxfHeader();
    // A DXF file alternates group codes and values. The odd count means the header ends on a code,
    // "  0", whose value is the first thing written after it.
    EXPECT_EQ(header.size(), 493);
    EXPECT_EQ(header.first(), "  0");
    EXPECT_EQ(header.last(), "  0");
    const QByteArray dxf = orderfiles::DxfFile({});
    EXPECT_TRUE(dxf.endsWith("ENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
    const QByteArray svg = orderfiles::SvgFile({});
    EXPECT_EQ(svg.count("\r\n"), 18);
    EXPECT_TRUE(svg.endsWith("<metadata id=\"SD-Layer\"/>\r\n</g>\r\n</svg>\r\n"));
}

TEST(DrawingExport, AFileThatCannotBeWrittenLeavesTheOldOneAndSaysWhy)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("room.svg");
    ASSERT_FALSE(orderfiles::WriteWhole(good, "old"));
    // a folder that is a file: nothing can be written under it, whoever runs the test
    EXPECT_TRUE(orderfiles::WriteWhole(good + "/room.svg", orderfiles::SvgFile(Rectangle())));
    // The missing folder is not created; the write reports an error instead.
    EXPECT_TRUE(orderfiles::WriteWhole(dir.filePath("missing/room.dxf"), "x"));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old");
}

TEST(SheetJpeg, DecodesWithDjpegToTheSheetsSize)
{
    QImage sheet(793, 1122, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is encoded.
        QPainter painter(&sheet);
        painter.drawRect(100, 100, 400, 300);
    }
    const std::optional<QByteArray> jpeg = pictures::EncodeJpeg(sheet);
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(jpeg->startsWith("\xFF\xD8"));
    EXPECT_FALSE(pictures::EncodeJpeg(QImage()));
    const QString djpeg = QStandardPaths::findExecutable("djpeg");
    if (djpeg.isEmpty())
        GTEST_SKIP() << "libjpeg-turbo-progs is not installed";
    QProcess decoder;
    decoder.start(djpeg, {"-pnm"});
    decoder.write(*jpeg);
    // Ends djpeg's standard input; without that it could go on waiting for more data.
    decoder.closeWriteChannel();
    ASSERT_TRUE(decoder.waitForFinished(30000));
    ASSERT_EQ(decoder.exitCode(), 0);
    const QImage decoded = QImage::fromData(decoder.readAllStandardOutput(), "PPM");
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), sheet.size());
    // x = 100 is the rectangle's left edge and (300, 250) lies inside it. The limits are wide
    // because JPEG does not keep exact values.
    EXPECT_LT(qGray(decoded.pixel(100, 250)), 128); // the line is there
    EXPECT_GT(qGray(decoded.pixel(300, 250)), 200);
}

TEST(DrawingExport, AContourWithoutPointsMakesNoVectorFile)
{
    // No contours at all still count as exportable, but one empty contour beside a good one is
    // enough to refuse.
    EXPECT_TRUE(orderfiles::Exportable({}));
    EXPECT_TRUE(orderfiles::Exportable({{{0, 0}, {0, 10}, {10, 0}}}));
    EXPECT_FALSE(orderfiles::Exportable({{{0, 0}, {0, 10}, {10, 0}}, {}}));
}

struct TargetCase {
    const char *name;
    bool drawingSheet;
    // Index of the chosen file filter. In the rows for a drawing sheet 0 goes with JPEG, 1 with
    // SVG and 2 with DXF, and it decides only when the typed extension does not.
    int filter;
    const char *typed;
    orderfiles::ExportFormat format;
    const char *written;
};

class ChosenTargetTest : public testing::TestWithParam<TargetCase> {};

// The name's extension wins where the sheet has its writer; elsewhere the filter's extension
// is added, so no file holds bytes of another format than its name says.
TEST_P(ChosenTargetTest, WritesWhatTheNameSaysOrAddsTheExtension)
{
    const TargetCase &c = GetParam();
    EXPECT_EQ(orderfiles::ChosenTarget(c.drawingSheet, c.filter, c.typed),
              (orderfiles::ExportTarget{c.format, c.written}));
}

using orderfiles::ExportFormat;
// Extensions are matched without regard to case and keep their typed spelling. One that does not
// count stays in the name, so "plan.txt" becomes "plan.txt.jpg", and a dot in a folder's name is
// not taken for an extension.
INSTANTIATE_TEST_SUITE_P(
    SaveToFile, ChosenTargetTest,
    testing::Values(
        TargetCase{"jpegOfAPicture", false, 0, "/d/plan.jpg", ExportFormat::Jpeg, "/d/plan.jpg"},
        TargetCase{"upperCaseJpeg", false, 0, "/d/plan.JPEG", ExportFormat::Jpeg, "/d/plan.JPEG"},
        TargetCase{"noExtension", false, 0, "/d/plan", ExportFormat::Jpeg, "/d/plan.jpg"},
        TargetCase{"svgOfAPicture", false, 0, "/d/plan.svg", ExportFormat::Jpeg,
                   "/d/plan.svg.jpg"},
        TargetCase{"dxfOfAPicture", false, 0, "/d/plan.dxf", ExportFormat::Jpeg,
                   "/d/plan.dxf.jpg"},
        TargetCase{"svgOfTheDrawing", true, 0, "/d/plan.svg", ExportFormat::Svg, "/d/plan.svg"},
        TargetCase{"dxfOfTheDrawing", true, 1, "/d/plan.Dxf", ExportFormat::Dxf, "/d/plan.Dxf"},
        TargetCase{"jpegOverTheSvgFilter", true, 1, "/d/plan.jpg", ExportFormat::Jpeg,
                   "/d/plan.jpg"},
        TargetCase{"svgFilterAddsItsExtension", true, 1, "/d/plan", ExportFormat::Svg,
                   "/d/plan.svg"},
        TargetCase{"dotInTheFolderOnly", true, 2, "/d.v/plan", ExportFormat::Dxf,
                   "/d.v/plan.dxf"},
        TargetCase{"otherExtension", true, 0, "/d/plan.txt", ExportFormat::Jpeg,
                   "/d/plan.txt.jpg"}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
