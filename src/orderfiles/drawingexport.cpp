/*
 * Turns contours into the bytes of an SVG or DXF file, and decides from the user's choice which
 * format and path to write. Both builders shift the contours with NormaliseContours, format
 * coordinates with ExportNumber and append text through Line. They only return bytes; WriteWhole
 * puts bytes on disk. The functions share no changing state, and the builders skip contours
 * without points instead of calling Exportable.
 */
#include "orderfiles/drawingexport.h"

#include <QSaveFile>
#include <QStringList>

#include <algorithm>

namespace orderfiles {

namespace {

const QByteArray LineEnd = "\r\n";

// Group codes and values of the header, pairs separated by ";"; "(empty)" is an empty value.
const char *const HeaderPairs =
    "0 SECTION;2 HEADER;9 $ACADVER;1 AC1002;9 $INSBASE;10 0.0;20 0.0;9 $EXTMIN;10 -40.25644;"
    "20 -0.45564;9 $EXTMAX;10 -11.18331;20 22.55346;9 $LIMMIN;10 0.0;20 0.0;9 $LIMMAX;10 0.0;"
    "20 0.0;9 $VIEWCTR;10 6.591288;20 4.579184;9 $VIEWSIZE;40 9.158369;9 $SNAPMODE;70 0;"
    "9 $SNAPUNIT;10 1.0;20 1.0;9 $SNAPBASE;10 0.0;20 0.0;9 $SNAPANG;50 0.0;9 $SNAPSTYLE;70 0;"
    "9 $SNAPISOPAIR;70 0;9 $GRIDMODE;70 0;9 $GRIDUNIT;10 0.0;20 0.0;9 $ORTHOMODE;70 0;"
    "9 $REGENMODE;70 1;9 $FILLMODE;70 1;9 $QTEXTMODE;70 0;9 $DRAGMODE;70 2;9 $LTSCALE;40 1.0;"
    "9 $OSMODE;70 0;9 $ATTMODE;70 1;9 $TEXTSIZE;40 0.2;9 $TRACEWID;40 0.05;9 $TEXTSTYLE;"
    "7 STANDARD;9 $CLAYER;8 0;9 $CELTYPE;6 CONTINUOUS;9 $CECOLOR;62 256;9 $DIMSCALE;40 1.0;"
    "9 $DIMASZ;40 0.18;9 $DIMEXO;40 0.0625;9 $DIMDLI;40 0.38;9 $DIMRND;40 0.0;9 $DIMDLE;40 0.0;"
    "9 $DIMEXE;40 0.18;9 $DIMTP;40 0.0;9 $DIMTM;40 0.0;9 $DIMTXT;40 0.18;9 $DIMCEN;40 0.09;"
    "9 $DIMTSZ;40 0.0;9 $DIMTOL;70 0;9 $DIMLIM;70 0;9 $DIMTIH;70 1;9 $DIMTOH;70 1;9 $DIMSE1;70 0;"
    "9 $DIMSE2;70 0;9 $DIMTAD;70 0;9 $DIMZIN;70 0;9 $DIMBLK;1 (empty);9 $LUNITS;70 2;"
    "9 $LUPREC;70 4;9 $AXISMODE;70 0;9 $AXISUNIT;10 0.0;20 0.0;9 $SKETCHINC;40 0.1;"
    "9 $FILLETRAD;40 0.0;9 $AUNITS;70 0;9 $AUPREC;70 0;9 $MENU;1 acad;9 $ELEVATION;40 0.0;"
    "9 $THICKNESS;40 0.0;9 $VIEWDIR;10 0.0;20 0.0;30 1.0;9 $LIMCHECK;70 0;9 $BLIPMODE;70 1;"
    "9 $CHAMFERA;40 0.0;9 $CHAMFERB;40 0.0;9 $FASTZOOM;70 1;9 $SKPOLY;70 0;"
    "9 $TDCREATE;40 0.000000000;9 $TDUPDATE;40 0.000000000;9 $TDINDWG;40 0.0000000000;"
    "9 $TDUSRTIMER;40 0.0000000000;9 $USRTIMER;70 1;9 $ANGBASE;50 0.0;9 $ANGDIR;70 0;"
    "9 $PDMODE;70 0;9 $PDSIZE;40 0.0;9 $PLINEWID;40 0.0;9 $COORDS;70 0;9 $USERI1;70 0;"
    "9 $USERI2;70 0;9 $USERI3;70 0;9 $USERI4;70 0;9 $USERI5;70 0;9 $USERR1;40 0.0;"
    "9 $USERR2;40 0.0;9 $USERR3;40 0.0;9 $USERR4;40 0.0;9 $USERR5;40 0.0;0 ENDSEC;0 SECTION;"
    "2 TABLES;0 TABLE;2 LTYPE;70 1;0 LTYPE;2 CONTINUOUS;70 64;3 Solid line;72 65;73 0;40 0.0;"
    "0 ENDTAB;0 TABLE;2 LAYER;70 2;0 LAYER;2 0;70 0;62 7;6 CONTINUOUS;0 LAYER;2 Слой_1;70 0;"
    "62 7;6 CONTINUOUS;0 ENDTAB;0 TABLE;2 STYLE;70 1;0 STYLE;2 STANDARD;70 0;40 0.0;41 1.0;"
    "50 0.0;71 0;42 0.0;3 txt;4 (empty);0 ENDTAB;0 TABLE;2 VIEW;70 0;0 ENDTAB;0 ENDSEC;"
    "0 SECTION;2 BLOCKS;0 ENDSEC;0 SECTION;2 ENTITIES";

// Tells which group codes have their value right-justified to six characters in the header: "70 1"
// becomes "     1" under the code " 70", while a text or real value stays unpadded.
bool WideValue(int code)
{
    return code == 62 || (code >= 70 && code <= 73);
}

// SvgFile finds the two null entries by their indexes 3 and 4, so a line added or removed above
// them must change those indexes too.
const char *const SvgHead[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
    "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">",
    "<!-- Creator: CorelDRAW -->",
    nullptr, // the svg element: its size follows the drawing
    nullptr,
    " <defs>",
    "  <style type=\"text/css\">",
    "   <![CDATA[                ",
    "    .str0 {stroke:#1F1A17;stroke-width:0.1}",
    "    .fil0 {fill:none}                         ",
    "    .fnt0 {font-weight:normal;font-size:8.4667;font-family:'Arial'}",
    "   ]]>",
    "  </style>",
    " </defs>     ",
    " <g id=\"Layer_x0020_1\">",
    "  <metadata id=\"SD-Layer\"/>"};

void Line(QByteArray &file, const QString &line)
{
    file += line.toUtf8() + LineEnd;
}

} // namespace

ExportContours NormaliseContours(const plan::ContourSet &contours)
{
    // The bounds start at 0, not at the first point, so the box always includes the origin.
    // Contours from x = 5 to 10 are not moved and give a width of 10; from -3 to 4 they move by 3
    // and give 7. An empty set gives a box of 0 by 0.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const auto &contour : contours)
        for (const plan::PlanPoint &p : contour) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    ExportContours shifted{contours, maxX - minX, maxY - minY};
    for (auto &contour : shifted.contours)
        for (plan::PlanPoint &p : contour) {
            // minX and minY are never above 0, so this moves points right and up or leaves them.
            p.x -= minX;
            p.y -= minY;
        }
    return shifted;
}

QString ExportNumber(double value)
{
    // Negative zero compares equal to 0 and is caught here as well.
    if (value == 0)
        return QStringLiteral("0"); // never "-0"
    // Fifteen digits hide binary rounding: 0.1 + 0.2 is written as 0.3. Very small values come out
    // with an exponent, such as 1e-05.
    return QString::number(value, 'g', 15);
}

bool Exportable(const plan::ContourSet &contours)
{
    // One empty contour is enough to refuse the whole set, but a set with no contours at all
    // passes.
    return std::ranges::none_of(contours, [](const auto &contour) { return contour.empty(); });
}

QByteArray SvgFile(const plan::ContourSet &contours)
{
    const ExportContours shifted = NormaliseContours(contours);
    // the page is the drawing at its real size, 1 unit a cm: a plotter cuts it as measured
    const QString width = ExportNumber(std::max(shifted.width, 1.0));
    // A side is at least 1, so a flat or empty drawing does not get a page of zero size. The
    // mirroring of y below uses the unclamped height.
    const QString height = ExportNumber(std::max(shifted.height, 1.0));
    QByteArray file;
    for (std::size_t line = 0; line < std::size(SvgHead); ++line) {
        // This line leaves the svg tag open and the next one closes it with the viewBox. Page and
        // viewBox have the same numbers, which makes one unit one cm.
        if (line == 3)
            Line(file, QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                      "xml:space=\"preserve\" width=\"%1cm\" height=\"%2cm\" "
                                      "style=\"shape-rendering:geometricPrecision; "
                                      "text-rendering:geometricPrecision; "
                                      "image-rendering:optimizeQuality; fill-rule:evenodd; "
                                      "clip-rule:evenodd\"")
                           .arg(width, height));
        else if (line == 4)
            Line(file, QStringLiteral("viewBox=\"0 0 %1 %2\">").arg(width, height));
        else
            Line(file, QString::fromUtf8(SvgHead[line]));
    }
    for (const auto &contour : shifted.contours) {
        if (contour.empty())
            continue;
        QStringList numbers;
        // The index runs one past the last point and wraps to the first, so four corners are
        // written as five points.
        for (std::size_t j = 0; j <= contour.size(); ++j) {
            const plan::PlanPoint &p = contour[j % contour.size()];
            // In SVG y grows downwards, so y is mirrored within the height: at height 10, y = 0
            // becomes 10 and y = 10 becomes 0.
            numbers << ExportNumber(p.x) << ExportNumber(shifted.height - p.y);
        }
        Line(file, QStringLiteral("<polygon class=\"fil0 str0\" points=\"") +
                       numbers.join(QLatin1Char(',')) + QStringLiteral("\"/>"));
    }
    Line(file, QStringLiteral("</g>"));
    Line(file, QStringLiteral("</svg>"));
    return file;
}

// Splits HeaderPairs into alternating code and value lines.
QStringList DxfHeader()
{
    QStringList lines;
    for (const QString &pair : QString::fromUtf8(HeaderPairs).split(QLatin1Char(';'))) {
        // Only the first blank separates code from value, so "3 Solid line" keeps its inner blank.
        const int blank = pair.indexOf(QLatin1Char(' '));
        const int code = pair.left(blank).toInt();
        QString value = pair.mid(blank + 1);
        if (value == QStringLiteral("(empty)"))
            value.clear();
        lines << QString::number(code).rightJustified(3)
              << (WideValue(code) ? value.rightJustified(6) : value);
    }
    // Leaves a code 0 open: its value is the first line DxfFile writes next, either POLYLINE or
    // ENDSEC.
    lines << QStringLiteral("  0");
    return lines;
}

QByteArray DxfFile(const plan::ContourSet &contours)
{
    const ExportContours shifted = NormaliseContours(contours);
    QByteArray file;
    for (const QString &line : DxfHeader())
        Line(file, line);
    // every line ends with CR LF: readers take a CR at the start of a line as part of its value
    for (const auto &contour : shifted.contours) {
        if (contour.empty())
            continue;
        // The block starts with the value for the code 0 left open before it and ends by opening
        // another, so blocks must follow each other without a gap. The 66 with value 1 announces
        // that vertices follow.
        for (const char *line : {"POLYLINE", "  8", "0", " 39", "5.0", " 66", "     1", "  0"})
            Line(file, QString::fromLatin1(line));
        // The first point is written again at the end; no closed flag is set, so this repeated
        // vertex is what closes the outline.
        for (std::size_t j = 0; j <= contour.size(); ++j) {
            const plan::PlanPoint &p = contour[j % contour.size()];
            // Coordinates are scaled by 0.1, so 25 is written as 2.5. Unlike in the SVG, y is not
            // mirrored, since DXF has y upwards.
            for (const QString &line :
                 {QStringLiteral("VERTEX"), QStringLiteral("  8 "), QStringLiteral("0"),
                  QStringLiteral(" 10"), ExportNumber(p.x * 0.1), QStringLiteral(" 20"),
                  ExportNumber(p.y * 0.1), QStringLiteral("  0")})
                Line(file, line);
        }
        for (const char *line : {"SEQEND", "  8", "0", "  0"})
            Line(file, QString::fromLatin1(line));
    }
    // ENDSEC takes the open code 0, from the header itself when no contour was written.
    for (const char *line : {"ENDSEC", "  0", "EOF"})
        Line(file, QString::fromLatin1(line));
    return file;
}

// An empty result means success; a returned text is the reason for the failure.
std::optional<QString> WriteWhole(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so an early
    // return leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        // The reason is taken before the writing is cancelled, so that it describes the failed
        // write.
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace orderfiles

namespace orderfiles {

ExportFormat ChosenFormat(bool drawingSheet, int filter)
{
    if (!drawingSheet)
        return ExportFormat::Jpeg;
    // Filter 0 and any unknown number fall to JPEG.
    switch (filter) {
    case 1:
        return ExportFormat::Svg;
    case 2:
        return ExportFormat::Dxf;
    default:
        return ExportFormat::Jpeg;
    }
}

ExportTarget ChosenTarget(bool drawingSheet, int filter, const QString &path)
{
    // A dot counts only after the last separator of either kind: "a.b/plan" has no extension.
    // Without any dot or separator both positions are -1 and the extension is empty.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')),
                                     path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > slash ? path.mid(dot + 1).toLower() : QString();
    // A recognised extension outranks the filter: "plan.dxf" from the drawing sheet is DXF even
    // with the SVG filter. Case is ignored in the comparison, and the path keeps its spelling.
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return {ExportFormat::Jpeg, path};
    if (drawingSheet && extension == QLatin1String("svg"))
        return {ExportFormat::Svg, path};
    if (drawingSheet && extension == QLatin1String("dxf"))
        return {ExportFormat::Dxf, path};
    // a typed "plan.svg" of a picture got JPEG bytes under that name
    const ExportFormat format = ChosenFormat(drawingSheet, filter);
    // The extension is appended, not swapped, so "order 1.5" becomes "order 1.5.jpg".
    const char *added = format == ExportFormat::Svg   ? ".svg"
                        : format == ExportFormat::Dxf ? ".dxf"
                                                      : ".jpg";
    return {format, path + QLatin1String(added)};
}

QString ExportFileName(const QString &designation)
{
    // Blanks go from the ends only, and each separator becomes an underscore: " 12/7 " gives
    // "12_7". An empty designation gives an empty name.
    QString name = designation.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
}

} // namespace orderfiles
