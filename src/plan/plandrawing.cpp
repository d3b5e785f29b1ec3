#include "plan/plandrawing.h"

#include "labels/labelgeometry.h"

#include "outline/cornername.h"
#include "plan/corners.h"
#include "session/numformat.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <list>
#include <map>
#include <mutex>
#include <numbers>

namespace plan {

namespace {

constexpr int TileWidth = 25; // the label stamp
constexpr int TileHeight = 15;
// The scratch image of a marker holds the circle with its pen and a margin round it, its centre
// in the middle, and no more: every pixel of it is blended onto the picture.
constexpr int MarkerMargin = 2;
constexpr int MarkerMostCentre = 16;
constexpr int PreviewMargin = 150;
constexpr int PreviewMaxSteps = 20;
const QColor GridLine{200, 200, 200};

// Whether a line meets a box of pixels (its last column and row included).
bool Crosses(const QLine &line, const QRect &box)
{
    return Clipped(QLineF(line), QRectF(QPointF(box.left(), box.top()),
                                        QPointF(box.right(), box.bottom())))
        .has_value();
}const QColor GridText{128, 128, 128};
const QColor Silver{192, 192, 192};
const QColor PreviewPen{100, 100, 250};

QPoint Pixel(const PlanPoint &point, double scale, int height)
{
    return {Trunc(point.x * scale) + PlanMargin, height - PlanMargin - Trunc(point.y * scale)};
}

QPolygon Polygon(const std::vector<PlanPoint> &points, double scale, int height)
{
    QPolygon polygon;
    for (const PlanPoint &point : points)
        polygon << Pixel(point, scale, height);
    return polygon;
}

// Widths and label tiles of texts already laid out, shared by every drawing (the sheets may
// draw on other threads). Kept in two generations: when the newer is full it becomes the older
// and the oldest is dropped, so a drawing of more names than one generation holds (500 round
// cut-outs name 10,000 points) still finds its names from its last drawing, where emptying the
// whole store when full made every name a miss.
class LaidOutTexts {
public:
    static LaidOutTexts &Shared()
    {
        static LaidOutTexts texts;
        return texts;
    }
    std::optional<int> Width(const QString &key)
    {
        const std::lock_guard lock(m_mutex);
        if (const int *width = m_widths.Find(key))
            return *width;
        return std::nullopt;
    }
    void KeepWidth(const QString &key, int width)
    {
        const std::lock_guard lock(m_mutex);
        m_widths.Keep(key, width);
    }
    QImage Tile(const QString &key)
    {
        const std::lock_guard lock(m_mutex);
        const QImage *tile = m_tiles.Find(key);
        return tile ? *tile : QImage();
    }
    void KeepTile(const QString &key, const QImage &tile)
    {
        const std::lock_guard lock(m_mutex);
        m_tiles.Keep(key, tile);
    }

private:
    template <typename Value> struct Generations {
        QHash<QString, Value> newer, older;
        // found in the older generation, a value moves to the newer: what is drawn again stays
        const Value *Find(const QString &key)
        {
            if (const auto found = newer.constFind(key); found != newer.cend())
                return &*found;
            const auto old = older.find(key);
            if (old == older.end())
                return nullptr;
            const Value value = *old;
            older.erase(old);
            return &*Keep(key, value);
        }
        typename QHash<QString, Value>::iterator Keep(const QString &key, const Value &value)
        {
            if (newer.size() >= MostKept) {
                older = std::move(newer);
                newer = {};
            }
            return newer.insert(key, value);
        }
    };
    static constexpr qsizetype MostKept = 16000; // a generation; a tile holds 1.5 kB
    std::mutex m_mutex;
    Generations<int> m_widths;
    Generations<QImage> m_tiles;
};

// The glyphs of lines written on pictures, laid out once per font and resolution: laying out a
// length took twice as long as drawing its glyphs. A glyph run's font is bound to the thread
// that made it, so each thread keeps its own.
class LaidOutLines {
public:
    static LaidOutLines &OfThread()
    {
        thread_local LaidOutLines lines;
        return lines;
    }
    // The line's glyphs with their positions from the start of its baseline, as drawText places
    // them; none where drawText is left to draw it: another device than a picture, a turned
    // or scaled painter, or a text of more than one run.
    std::optional<QGlyphRun> Glyphs(const QPainter &painter, const QString &text)
    {
        const QPaintDevice *device = painter.device();
        if (text.isEmpty() || !device || device->devType() != QInternal::Image ||
            !painter.transform().isIdentity() ||
            painter.layoutDirection() == Qt::RightToLeft)
            return std::nullopt;
        for (const QChar c : text)
            if (!c.isPrint() || c.isSpace() || c.unicode() > 0x7e)
                return std::nullopt; // digits and Latin letters only
        const QFont &font = painter.font();
        const int dpi = device->logicalDpiY();
        Face *face = m_last;
        if (!face || face->dpi != dpi || face->font != font) {
            const QString key = font.key();
            auto found = std::find_if(m_faces.begin(), m_faces.end(), [&](const Face &kept) {
                return kept.dpi == dpi && kept.key == key;
            });
            if (found == m_faces.end()) {
                if (m_faces.size() == MostFaces) // another face: each drawing uses two or three
                    m_faces.pop_front();
                m_faces.push_back({font, key, dpi, {}});
                found = std::prev(m_faces.end());
            }
            found->font = font;
            face = m_last = &*found;
        }
        QHash<QString, std::optional<QGlyphRun>> &lines = face->lines;
        if (const auto found = lines.constFind(text); found != lines.cend())
            return *found;
        if (lines.size() >= MostLines)
            lines.clear();
        return *lines.insert(text, LayOut(font, device, text));
    }

private:
    static constexpr std::size_t MostFaces = 8;
    static constexpr qsizetype MostLines = 20000;

    static std::optional<QGlyphRun> LayOut(const QFont &font, const QPaintDevice *device,
                                           const QString &text)
    {
        QTextLayout layout(text, font, device);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setNumColumns(static_cast<int>(text.size())); // no blank to break at
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.size() != 1 || runs.front().overline() || runs.front().underline() ||
            runs.front().strikeOut())
            return std::nullopt;
        QGlyphRun run = runs.front();
        QList<QPointF> positions = run.positions();
        for (QPointF &position : positions)
            position.ry() -= line.ascent(); // from the baseline
        run.setPositions(positions);
        return run;
    }

    struct Face {
        QFont font; // the last font of this key drawn, to tell it from another cheaply
        QString key;
        int dpi = 0;
        QHash<QString, std::optional<QGlyphRun>> lines;
    };
    std::list<Face> m_faces;
    Face *m_last = nullptr; // of the last line
};

// Length labels (a framed box, the marker at its corner, the length in it) kept as the pixels
// they leave: a rebuild of a large plan writes the same 600 lengths again, and the glyphs cost
// the most. The box and the marker are opaque and the text lies on them, so the pixels under
// the label do not show through; a label whose glyphs would reach past them is drawn as it
// comes. Each thread keeps its own, as the glyphs.
class LengthTiles {
public:
    static LengthTiles &OfThread()
    {
        thread_local LengthTiles tiles;
        return tiles;
    }
    bool Stamp(QPainter &painter, const QPoint &m, int w, int h, const QString &text)
    {
        QPaintDevice *device = painter.device();
        if (!device || device->devType() != QInternal::Image)
            return false;
        auto &image = static_cast<QImage &>(*device);
        const QPen &pen = painter.pen();
        const QBrush &brush = painter.brush();
        // whole opaque pixels of 32 bits, as the tiles keep them
        if (image.depth() != 32 || image.devicePixelRatio() != 1 ||
            painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
            painter.testRenderHint(QPainter::Antialiasing) || !painter.transform().isIdentity() ||
            painter.hasClipping() || pen.style() != Qt::SolidLine || pen.widthF() != 1 ||
            pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255 ||
            brush.style() != Qt::SolidPattern || brush.color().alpha() != 255)
            return false;
        const QSize size(w + 4 + Reach + 1 + 2 * Margin, h + 4 + Reach + 1 + 2 * Margin);
        const QPoint corner(Margin + w + 4, Margin + h + 4); // of m in the tile
        const QPoint origin = m - corner;
        if (origin.x() < 0 || origin.y() < 0 || origin.x() + size.width() > image.width() ||
            origin.y() + size.height() > image.height())
            return false;
        const QFont &font = painter.font();
        const QRgb penColour = pen.color().rgba();
        const QRgb brushColour = brush.color().rgba();
        const QString key = KeyStart(font, penColour, brushColour, image) + text;
        auto found = m_tiles.find(key);
        if (found == m_tiles.end()) {
            // a length seen once is drawn: making its tile costs three drawings, and a length
            // that changes with every edit would pay them each time
            if (m_tiles.size() >= MostKept)
                m_tiles.clear();
            m_tiles.insert(key, Tile());
            return false;
        }
        if (!found->made)
            *found = Make(image, painter, size, corner, w, h, text);
        if (!found->usable)
            return false;
        const Tile &tile = *found;
        const QRgb *pixels = tile.pixels.data();
        for (const Span &span : tile.spans) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(origin.y() + span.y));
            std::copy(pixels, pixels + span.length, line + origin.x() + span.x);
            pixels += span.length;
        }
        return true;
    }

private:
    static constexpr qsizetype MostKept = 4096; // a tile holds about 3 kB
    static constexpr int Reach = 6;  // of the marker's stamp beyond its centre
    static constexpr int Margin = 8; // round the label, where stray glyph pixels would show

    struct Span {
        int y, x, length;
    };
    struct Tile {
        bool made = false;   // seen once only, when not
        bool usable = false;
        std::vector<Span> spans;    // the label's pixels, row by row
        std::vector<QRgb> pixels;
    };

    // The label drawn as it is drawn on the picture, on a scratch picture of the same format
    // and resolution; its box and marker drawn alone on a clear one give its pixels, and its
    // text alone shows whether the glyphs stay on them.
    static Tile Make(const QImage &image, const QPainter &painter, const QSize &size,
                     const QPoint &m, int w, int h, const QString &text)
    {
        const auto scratch = [&](QImage::Format format) {
            QImage picture(size, format);
            picture.setDotsPerMeterX(image.dotsPerMeterX());
            picture.setDotsPerMeterY(image.dotsPerMeterY());
            picture.fill(Qt::transparent);
            return picture;
        };
        const auto draw = [&](QImage &picture, bool box, bool label) {
            QPainter drawing(&picture);
            drawing.setFont(painter.font());
            drawing.setPen(painter.pen());
            drawing.setBrush(painter.brush());
            if (box) {
                DrawBox(drawing, QRect(QPoint(m.x() - w - 4, m.y() - h - 4), m));
                PointStamps(drawing).Marker(m, 3);
            }
            if (label)
                WriteText(drawing, {m.x() - w - 2, m.y() - h - 2}, text);
        };
        QImage drawn = scratch(image.format());
        draw(drawn, true, true);
        QImage covered = scratch(QImage::Format_ARGB32_Premultiplied);
        draw(covered, true, false);
        QImage glyphs = scratch(QImage::Format_ARGB32_Premultiplied);
        draw(glyphs, false, true);
        Tile tile;
        tile.made = true;
        for (int y = 0; y < size.height(); ++y) {
            const auto *mask = reinterpret_cast<const QRgb *>(covered.constScanLine(y));
            const auto *ink = reinterpret_cast<const QRgb *>(glyphs.constScanLine(y));
            const auto *line = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                if (qAlpha(mask[x]) != 255) {
                    if (qAlpha(mask[x]) != 0 || qAlpha(ink[x]) != 0) {
                        Tile unusable; // a glyph off the label's pixels
                        unusable.made = true;
                        return unusable;
                    }
                    continue;
                }
                if (tile.spans.empty() || tile.spans.back().y != y ||
                    tile.spans.back().x + tile.spans.back().length != x)
                    tile.spans.push_back({y, x, 0});
                ++tile.spans.back().length;
                tile.pixels.push_back(line[x]);
            }
        }
        tile.usable = true;
        return tile;
    }

    // The start of a tile's key: the font's own key is slow to make, and the labels of one
    // drawing take turns between a few fonts and colours.
    struct KeyStartOf {
        QFont font;
        QRgb pen = 0;
        QRgb brush = 0;
        int dpmX = 0;
        int dpmY = 0;
        QImage::Format format = QImage::Format_Invalid;
        QString start;
    };
    static constexpr std::size_t KeyStartsKept = 8;

    const QString &KeyStart(const QFont &font, QRgb pen, QRgb brush, const QImage &image)
    {
        const int dpmX = image.dotsPerMeterX();
        const int dpmY = image.dotsPerMeterY();
        const QImage::Format format = image.format();
        for (const KeyStartOf &kept : m_keyStarts)
            if (kept.pen == pen && kept.brush == brush && kept.dpmX == dpmX &&
                kept.dpmY == dpmY && kept.format == format && kept.font == font)
                return kept.start;
        if (m_keyStarts.size() >= KeyStartsKept)
            m_keyStarts.erase(m_keyStarts.begin());
        m_keyStarts.push_back({font, pen, brush, dpmX, dpmY, format,
                               font.key() + QStringLiteral("|%1|%2|%3|%4|%5|")
                                                .arg(dpmX)
                                                .arg(dpmY)
                                                .arg(static_cast<int>(format))
                                                .arg(pen, 0, 16)
                                                .arg(brush, 0, 16)});
        return m_keyStarts.back().start;
    }

    QHash<QString, Tile> m_tiles;
    std::vector<KeyStartOf> m_keyStarts; // the oldest first
};

// A caption laid out in a box from its top left: its glyphs may come from another face.
void DrawText(QPainter &painter, const QPoint &topLeft, const QString &text)
{
    painter.drawText(QRect(topLeft, QSize(10000, 10000)), Qt::AlignLeft | Qt::AlignTop, text);
}

} // namespace

double AutomaticGridStep(double figureHeight)
{
    // at the stored precision: the build's noise (400.00003 for 400) took the step from 20 to 25
    figureHeight = std::round(figureHeight * 1e4) / 1e4;
    const double power = std::pow(10.0, std::floor(std::log10(figureHeight)));
    return power * std::ceil(figureHeight / power) * 0.05;
}

void LayGridLines(PlanGrid &grid, int imageWidth, int imageHeight, double scale)
{
    scale = std::isfinite(scale) ? std::max(scale, MinDrawScale) : MinDrawScale;
    // lines closer than a pixel are drawn one pixel apart: a tiny scale drew millions of them
    grid.lineStep = grid.step * scale < 1 ? std::ceil(1 / scale) : grid.step;
    grid.countX = std::max(0, Trunc((imageWidth - PlanMargin) / scale / grid.lineStep));
    grid.countY = std::max(0, Trunc((imageHeight - PlanMargin) / scale / grid.lineStep));
}

QFont Arial(int size)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(size);
    return font;
}

int Trunc(double value)
{
    if (!(std::abs(value) < 1e9))
        return value < 0 ? -1000000000 : 1000000000; // far off the picture either way
    return static_cast<int>(value);
}

void WriteText(QPainter &painter, const QPoint &topLeft, const QString &text)
{
    // on the baseline of the font's ascent, where a box layout puts a line of one face
    const QPointF baseline(topLeft.x(), topLeft.y() + QFontMetricsF(painter.font()).ascent());
    if (const std::optional<QGlyphRun> glyphs = LaidOutLines::OfThread().Glyphs(painter, text)) {
        painter.drawGlyphRun(baseline, *glyphs);
        return;
    }
    painter.drawText(baseline, text);
}

void DrawBox(QPainter &painter, const QRect &box)
{
    const QPen &pen = painter.pen();
    const QBrush &brush = painter.brush();
    const QPaintDevice *device = painter.device();
    // an opaque one-pixel frame round an opaque fill, wholly on a picture, covers its pixels as
    // two filled rectangles do, at a fraction of the stroke's cost; at an edge the stroke is
    // clipped differently
    const bool filled =
        device && device->devType() == QInternal::Image && box.left() >= 0 && box.top() >= 0 &&
        box.right() + 1 < device->width() && box.bottom() + 1 < device->height() &&
        painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
        !painter.testRenderHint(QPainter::Antialiasing) && painter.transform().isIdentity() &&
        !painter.hasClipping() && pen.style() == Qt::SolidLine && pen.widthF() == 1 &&
        pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255 &&
        brush.style() == Qt::SolidPattern && brush.color().alpha() == 255 &&
        box.width() > 0 && box.height() > 0;
    if (!filled) {
        painter.drawRect(box);
        return;
    }
    painter.fillRect(QRect(box.left(), box.top(), box.width() + 1, box.height() + 1),
                     pen.color());
    if (box.width() > 1 && box.height() > 1)
        painter.fillRect(QRect(box.left() + 1, box.top() + 1, box.width() - 1, box.height() - 1),
                         brush.color());
}

void LengthLabel(QPainter &painter, const QPoint &m, int w, int h, const QString &text,
                 PointStamps &stamps)
{
    if (LengthTiles::OfThread().Stamp(painter, m, w, h, text))
        return;
    DrawBox(painter, QRect(QPoint(m.x() - w - 4, m.y() - h - 4), m));
    stamps.Marker(m, 3);
    WriteText(painter, {m.x() - w - 2, m.y() - h - 2}, text);
}

TextWidths::TextWidths(const QFont &font, const QPaintDevice *device)
    : m_font(font), m_device(device),
      m_key(font.key() + QLatin1Char('|') +
            (device ? QStringLiteral("%1x%2|")
                          .arg(device->logicalDpiX())
                          .arg(device->logicalDpiY())
                    : QStringLiteral("-|")))
{
}

int TextWidths::operator()(const QString &text) const
{
    const QString key = m_key + text;
    if (const std::optional<int> width = LaidOutTexts::Shared().Width(key))
        return *width;
    const int width = (m_device ? QFontMetrics(m_font, m_device) : QFontMetrics(m_font))
                          .horizontalAdvance(text);
    LaidOutTexts::Shared().KeepWidth(key, width);
    return width;
}

PointStamps::PointStamps(QPainter &painter)
    : m_painter(painter), m_tile(TileWidth, TileHeight, QImage::Format_RGB32), m_tilePainter(&m_tile)
{
}

PointStamps::~PointStamps() = default;

void PointStamps::Marker(const QPoint &centre, int radius)
{
    const QRect box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const QPen &pen = m_painter.pen();
    const QBrush &brush = m_painter.brush();
    // an opaque circle without antialiasing covers the same pixels wherever it stands, so one
    // drawn into the scratch image is stamped; anything else is drawn as it comes
    const bool stamped = m_painter.device() && m_painter.device()->devType() == QInternal::Image &&
                         m_painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                         !m_painter.testRenderHint(QPainter::Antialiasing) &&
                         m_painter.transform().isIdentity() && !m_painter.hasClipping() &&
                         pen.color().alpha() == 255 && radius > 0 &&
                         radius + pen.width() + MarkerMargin < MarkerMostCentre &&
                         (brush.style() == Qt::NoBrush ||
                          (brush.style() == Qt::SolidPattern && brush.color().alpha() == 255));
    if (!stamped) {
        m_painter.drawEllipse(box);
        return;
    }
    auto stamp = std::find_if(m_markers.begin(), m_markers.end(), [&](const MarkerStamp &kept) {
        return kept.radius == radius && kept.pen == pen && kept.brush == brush;
    });
    if (stamp == m_markers.end()) {
        constexpr std::size_t KeptMarkers = 8; // a drawing uses two or three
        if (m_markers.size() == KeptMarkers)
            m_markers.erase(m_markers.begin());
        MarkerStamp drawn;
        drawn.centre = radius + pen.width() + MarkerMargin;
        drawn.image = QImage(2 * drawn.centre + 1, 2 * drawn.centre + 1,
                             QImage::Format_ARGB32_Premultiplied);
        drawn.image.fill(Qt::transparent);
        QPainter marker(&drawn.image);
        marker.setPen(pen);
        marker.setBrush(brush);
        marker.drawEllipse(box.translated(QPoint(drawn.centre, drawn.centre) - centre));
        marker.end();
        drawn.pen = pen;
        drawn.brush = brush;
        drawn.radius = radius;
        m_markers.push_back(std::move(drawn));
        stamp = m_markers.end() - 1;
    }
    m_painter.drawImage(centre - QPoint(stamp->centre, stamp->centre), stamp->image);
}

void PointStamps::Label(const QPoint &topLeft, const QString &text, const QFont &font,
                        const QColor &colour, bool combineAnd)
{
    if (m_keyStart.isNull() || font != m_tileFont || colour.rgba() != m_keyColour) {
        m_tileFont = font;
        m_keyColour = colour.rgba();
        m_keyStart = font.key() + QLatin1Char('|') + QString::number(m_keyColour, 16) +
                     QLatin1Char('|');
    }
    const QString key = m_keyStart + text;
    QImage tile = LaidOutTexts::Shared().Tile(key);
    if (tile.isNull()) {
        m_tilePainter.setFont(font);
        const int width = m_tilePainter.fontMetrics().horizontalAdvance(text);
        if (width <= TileWidth) {
            m_tilePainter.fillRect(m_tile.rect(), Qt::white);
            m_tilePainter.setPen(colour);
            WriteText(m_tilePainter, {0, 0}, text);
            tile = m_tile.copy();
        } else {
            // a name cut at the stamp's edge would read as another point's ("V38" of "V384")
            tile = QImage(width, TileHeight, QImage::Format_RGB32);
            tile.fill(Qt::white);
            QPainter wide(&tile);
            wide.setFont(font);
            wide.setPen(colour);
            WriteText(wide, {0, 0}, text);
        }
        LaidOutTexts::Shared().KeepTile(key, tile);
    }
    // on a plain picture the opaque tile's pixels are copied or ANDed as drawImage would, without
    // its blending machinery, which cost more than the 375 pixels
    QPaintDevice *device = m_painter.device();
    if (device && device->devType() == QInternal::Image && m_painter.transform().isIdentity() &&
        !m_painter.hasClipping() && m_painter.opacity() == 1 &&
        tile.format() == QImage::Format_RGB32) {
        auto &image = static_cast<QImage &>(*device);
        if (image.format() == QImage::Format_RGB32 && image.devicePixelRatio() == 1) {
            const QRect area = QRect(topLeft, tile.size()) & image.rect();
            uchar *bits = area.isEmpty() ? nullptr : image.bits();
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const QRgb *from = reinterpret_cast<const QRgb *>(
                                       tile.constScanLine(y - topLeft.y())) +
                                   (area.left() - topLeft.x());
                QRgb *to = reinterpret_cast<QRgb *>(bits + y * image.bytesPerLine()) + area.left();
                if (combineAnd)
                    for (int x = 0; x < area.width(); ++x)
                        to[x] = (from[x] & to[x]) | 0xff000000;
                else
                    std::copy(from, from + area.width(), to);
            }
            return;
        }
    }
    const QPainter::CompositionMode mode = m_painter.compositionMode();
    m_painter.setCompositionMode(combineAnd ? QPainter::RasterOp_SourceAndDestination
                                            : QPainter::CompositionMode_SourceOver);
    m_painter.drawImage(topLeft, tile);
    m_painter.setCompositionMode(mode);
}

std::optional<QString> GroupName(const std::vector<QPoint> &pixels, int firstName, int nameHeight)
{
    const std::size_t count = pixels.size();
    if (count < 3)
        return std::nullopt;
    for (std::size_t k = 0; k < count; ++k) {
        const QPoint apart = pixels[k + 1 == count ? 0 : k + 1] - pixels[k];
        if (std::hypot(apart.x(), apart.y()) >= nameHeight)
            return std::nullopt;
    }
    return RangeName(firstName, static_cast<int>(count));
}

QString RangeName(int firstName, int count)
{
    return QString::fromStdString(outline::CornerName(firstName)) + QChar(0x2013) +
           QString::fromStdString(outline::CornerName(firstName + count - 1));
}

LabelWish NameWish(const WantedName &name, const QString &text)
{
    std::vector<QPoint> candidates{name.preferred};
    const std::vector<QPoint> around = CornerNamePlaces::Around(name.pixel, name.size, 4);
    candidates.insert(candidates.end(), around.begin(), around.end());
    return {text, name.size, name.pixel, std::move(candidates), std::nullopt, true, true, 0, false};
}

void TurnNamesOutward(std::vector<WantedName> &names)
{
    if (names.empty())
        return;
    constexpr int Clear = 4; // of its point, as Around keeps a name
    double middleX = 0, middleY = 0;
    for (const WantedName &name : names) {
        middleX += name.pixel.x();
        middleY += name.pixel.y();
    }
    middleX /= static_cast<double>(names.size());
    middleY /= static_cast<double>(names.size());
    for (WantedName &name : names) {
        const QPoint pixel = name.pixel;
        const int width = name.size.width(), height = name.size.height();
        const int left = pixel.x() > middleX + 0.5   ? pixel.x() + Clear
                         : pixel.x() < middleX - 0.5 ? pixel.x() - Clear - width
                                                     : pixel.x() - width / 2;
        const int top = pixel.y() > middleY + 0.5   ? pixel.y() + Clear
                        : pixel.y() < middleY - 0.5 ? pixel.y() - Clear - height
                                                    : pixel.y() - height / 2;
        name.preferred = {left, top};
    }
}

QSize NameCover(QSize text, bool combineAnd)
{
    // an ANDed tile leaves what lies under it showing: only its glyphs cover
    return combineAnd ? text
                      : QSize(std::max(TileWidth, text.width()), std::max(TileHeight, text.height()));
}

bool NamesFit(const CornerNamePlaces &places, const std::vector<WantedName> &names,
              bool combineAnd)
{
    std::vector<QRect> own;
    own.reserve(names.size());
    for (const WantedName &name : names) {
        WantedName covered = name;
        covered.size = NameCover(name.size, combineAnd);
        LabelWish wish = NameWish(covered, QString());
        wish.leader = false; // names a leader away would stand among the cut-out's
        const std::optional<LabelPlace> at = places.Find(wish, own);
        if (!at)
            return false;
        own.push_back(at->box);
    }
    return true;
}

QRect MarkedBox(const std::vector<QPoint> &pixels)
{
    constexpr int MarkerReach = 3; // of a point's marker about its pixel
    QRect box(pixels.front(), QSize(1, 1));
    for (const QPoint &pixel : pixels)
        box |= QRect(pixel, QSize(1, 1));
    return box.adjusted(-MarkerReach, -MarkerReach, MarkerReach, MarkerReach);
}

std::vector<std::optional<QString>> GroupNames(
    const std::vector<std::vector<QPoint>> &contours, int nameHeight, CornerNamePlaces &places,
    const std::function<bool(std::size_t contour)> &namesFit)
{
    // nearer than this, names beside their points no longer tell the points apart
    const double apartToName = nameHeight / 2.0;
    const auto apart = [&](const std::vector<QPoint> &pixels) {
        for (std::size_t j = 0; j < pixels.size(); ++j) {
            const QPoint d = pixels[j + 1 == pixels.size() ? 0 : j + 1] - pixels[j];
            if (std::hypot(d.x(), d.y()) < apartToName)
                return false;
        }
        return true;
    };
    std::vector<std::optional<QString>> names(contours.size());
    int running = 0;
    for (std::size_t k = 0; k < contours.size(); ++k) {
        const std::vector<QPoint> &pixels = contours[k];
        if (k > 0)
            names[k] = GroupName(pixels, running, nameHeight);
        // a 4 cm cut-out was named once even at the largest zoom, its names waiting for none
        if (names[k] && namesFit && apart(pixels) && namesFit(k))
            names[k].reset();
        running += static_cast<int>(pixels.size());
        if (names[k])
            places.Block(MarkedBox(pixels));
    }
    return names;
}

std::optional<QLineF> Clipped(const QLineF &segment, const QRectF &box)
{
    return labels::Clipped(segment, box);
}

std::vector<QLine> GroupNameWalls(const std::vector<std::vector<QPoint>> &contours,
                                  QSize picture)
{
    // just past the last pixel: a name may reach it
    const int w = picture.width(), h = picture.height();
    std::vector<QLine> walls{QLine(0, 0, w, 0), QLine(w, 0, w, h), QLine(w, h, 0, h),
                             QLine(0, h, 0, 0)};
    if (contours.empty())
        return walls;
    const std::vector<QPoint> &room = contours.front();
    for (std::size_t k = 0; k < room.size() && room.size() > 1; ++k)
        walls.emplace_back(room[k], room[(k + 1) % room.size()]);
    return walls;
}

LabelWish GroupNameWish(const std::vector<QPoint> &pixels, const QString &name, QSize size)
{
    LabelWish wish{name, size, pixels.empty() ? QPoint() : pixels.front(), {}, std::nullopt,
                   true, false, 0, true};
    if (pixels.empty())
        return wish;
    const auto [left, right] = std::minmax_element(
        pixels.begin(), pixels.end(), [](const QPoint &a, const QPoint &b) { return a.x() < b.x(); });
    const auto [top, bottom] = std::minmax_element(
        pixels.begin(), pixels.end(), [](const QPoint &a, const QPoint &b) { return a.y() < b.y(); });
    const int gap = 8 + size.height() / 4; // clear of the group's own box and blank
    // beside the rightmost point first, then beside the leftmost, above and below
    const std::pair<QPoint, QPoint> tries[] = {
        {*right, *right + QPoint(gap, -size.height() / 2)},
        {*left, *left + QPoint(-gap - size.width(), -size.height() / 2)},
        {*top, *top + QPoint(-size.width() / 2, -gap - size.height())},
        {*bottom, *bottom + QPoint(-size.width() / 2, gap)}};
    for (const auto &[pixel, preferred] : tries) {
        wish.candidates.push_back(preferred);
        const std::vector<QPoint> around = CornerNamePlaces::Around(pixel, size, 4);
        wish.candidates.insert(wish.candidates.end(), around.begin(), around.end());
    }
    wish.anchor = *right;
    return wish;
}

void WriteGroupName(QPainter &painter, const QRect &box, const QString &name, const QFont &font,
                    bool combineAnd)
{
    painter.save();
    if (!combineAnd)
        painter.fillRect(box, Qt::white);
    painter.setFont(font);
    painter.setPen(Qt::black);
    DrawText(painter, box.topLeft(), name);
    painter.restore();
}

std::optional<QRect> DrawGroupName(QPainter &painter, CornerNamePlaces &places,
                                   const std::vector<QPoint> &pixels, const QString &name,
                                   const QFont &font, bool combineAnd,
                                   const std::vector<QRect> &keepOff,
                                   const std::vector<QLine> &walls)
{
    if (pixels.empty())
        return std::nullopt;
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(name), metrics.height());
    LabelWish wish = GroupNameWish(pixels, name, size);
    std::erase_if(wish.candidates, [&](const QPoint &place) {
        const QRect spaced = QRect(place, size).adjusted(-1, 0, 1, 0);
        return std::any_of(walls.begin(), walls.end(),
                           [&](const QLine &wall) { return Crosses(wall, spaced); });
    });
    const std::optional<LabelPlace> free = places.Find(wish, keepOff);
    if (!free)
        return std::nullopt;
    places.Put(wish, *free);
    WriteGroupName(painter, free->box, name, font, combineAnd);
    return free->box;
}

QPoint PlanPixel(const PlanPoint &point, double scale, int imageHeight)
{
    return Pixel(point, scale, imageHeight);
}

double PlanDrawScale(double figureWidth, double figureHeight, int imageWidth, int imageHeight)
{
    const int room = std::min(imageWidth, imageHeight) - 2 * PlanMargin;
    double scale = 1.0;
    if (figureWidth > figureHeight) {
        if (figureWidth > 0)
            scale = room / figureWidth;
    } else if (figureHeight > 0) {
        scale = room / figureHeight;
    }
    // a picture smaller than its margins drew the figure mirrored before
    return std::max(scale, MinDrawScale);
}

QPoint CornerNameOffset(double dxi, double dxo, double dyi, double dyo, int w, int h)
{
    const bool xi = dxi >= 0;
    const bool xo = dxo >= 0;
    const bool yi = dyi >= 0;
    const bool yo = dyo >= 0;
    const int wide = static_cast<int>(-1.2 * w);
    const QPoint none(0, 0);
    if (xi && xo && yi && yo)
        return {-w, -h};
    if (!xi && xo && yi && yo)
        return {wide, -(h / 2)};
    if (xi && !xo && yi && yo)
        return none;
    if (xi && xo && !yi && yo)
        return {-(w / 2), 0};
    if (xi && xo && yi && !yo)
        return {-w, -h};
    if (!xi && !xo && yi && yo)
        return {-w, 0};
    if (!xi && xo && !yi && yo)
        return {wide, -(h / 2)};
    if (!xi && xo && yi && !yo)
        return {wide, static_cast<int>(-1.2 * h)};
    if (xi && !xo && !yi && yo)
        return none;
    if (xi && !xo && yi && !yo)
        return {0, -h};
    if (xi && xo && !yi && !yo)
        return {0, -h};
    if (xi && !xo && !yi && !yo)
        return none;
    if (!xi && xo && !yi && !yo)
        return {static_cast<int>(-1.2 * (w + 1)), -(h / 2)};
    if (!xi && !xo && yi && !yo)
        return {-((w + 1) / 2), -h};
    return none; // - - - + and - - - -
}

PlanGrid PlanGridLayout(const QString &editStep, double figureHeight, int imageWidth,
                        int imageHeight, double scale)
{
    PlanGrid grid;
    const std::string text = editStep.toStdString();
    grid.step = std::trunc(session::ReadNumber(text));
    if (!std::isfinite(grid.step))
        grid.step = 0;
    if (grid.step < 1) {
        if (figureHeight > 0 && std::isfinite(figureHeight)) {
            grid.step = AutomaticGridStep(figureHeight);
            grid.editStep = QString::fromStdString(session::FloatToText(grid.step));
        } else {
            grid.step = 1;
        }
    }
    if (grid.step < 1 || !std::isfinite(grid.step))
        grid.step = 1;
    LayGridLines(grid, imageWidth, imageHeight, scale);
    return grid;
}

PlanLabels PlacePlanLabels(const QImage &picture, const PlanDrawingInput &input)
{
    CornerNamePlaces places(picture.rect());
    PlanLabels labels = PlacePlanLabels(picture, input, places);
    labels.record = places.TakeRecord();
    return labels;
}

PlanLabels PlacePlanLabels(const QImage &picture, const PlanDrawingInput &input,
                           CornerNamePlaces &places)
{
    constexpr int MarkReach = 3; // of a point's marker about its pixel, with its pen
    PlanLabels labels;
    const int height = picture.height();
    const double s = std::max(input.drawScale, MinDrawScale);
    for (const std::vector<PlanPoint> &contour : input.contours) {
        std::vector<QPoint> &pixels = labels.pixels.emplace_back();
        pixels.reserve(contour.size());
        for (const PlanPoint &point : contour)
            pixels.push_back(Pixel(point, s, height));
    }
    for (const std::vector<QPoint> &pixels : labels.pixels)
        for (std::size_t j = 0; j < pixels.size() && pixels.size() > 1; ++j)
            places.AddLine(QLine(pixels[j], pixels[j + 1 == pixels.size() ? 0 : j + 1]), 2);
    for (const std::vector<PlanPoint> &level : input.levelContours)
        for (std::size_t j = 1; j < level.size(); ++j)
            places.AddLine(QLine(Pixel(level[j - 1], s, height), Pixel(level[j], s, height)));
    const int n = static_cast<int>(input.corners.size());
    std::shared_ptr<const SolverDistances> read;
    if (input.showDimensions && n > 0) {
        std::vector<QString> ignoredProblems; // the corner build reports a damaged matrix
        read = input.measured ? input.measured
                              : SharedSolverDistances(input.distMatrix, n, ignoredProblems);
    }
    const auto corner = [&](int k) { return input.corners[static_cast<std::size_t>(k)]; };
    const auto measurable = [&](const MeasuredPair &pair) {
        return pair.i >= 0 && pair.j >= 0 && pair.i < n && pair.j < n;
    };
    if (read)
        for (const MeasuredPair &pair : read->pairs)
            if (measurable(pair) && !(pair.i == 0 && pair.j == n - 1))
                places.AddLine(QLine(Pixel(corner(pair.i), s, height),
                                     Pixel(corner(pair.j), s, height)));
    for (const std::vector<QPoint> &pixels : labels.pixels)
        for (const QPoint &pixel : pixels)
            places.AddMark(pixel, MarkReach);

    // the names, contour by contour, then the lengths, sides first: a name says which corner,
    // and a diagonal's length gives way to a side's
    const QFont labelFont = Arial(10);
    const QFontMetrics nameMetrics(labelFont);
    const int nameHeight = nameMetrics.height();
    const TextWidths nameWidth(labelFont, nullptr);
    // each point's name where its turn puts it; point names run on through the cut-outs
    std::vector<std::vector<QString>> contourNames(input.contours.size());
    std::vector<std::vector<WantedName>> contourWanted(input.contours.size());
    for (std::size_t k = 0, first = 0; k < input.contours.size(); ++k) {
        const std::vector<PlanPoint> &contour = input.contours[k];
        const std::size_t count = contour.size();
        for (std::size_t j = 0; j < count; ++j) {
            const PlanPoint &point = contour[j];
            const PlanPoint &previous = contour[j == 0 ? count - 1 : j - 1];
            const PlanPoint &next = contour[j + 1 == count ? 0 : j + 1];
            const QString &name = contourNames[k].emplace_back(
                QString::fromStdString(outline::CornerName(static_cast<int>(first + j))));
            const QSize size =
                NameCover(QSize(nameWidth(name), nameHeight), input.labelsCombineAnd);
            const QPoint offset = CornerNameOffset(point.x - previous.x, next.x - point.x,
                                                   point.y - previous.y, next.y - point.y,
                                                   size.width(), size.height());
            contourWanted[k].push_back({labels.pixels[k][j], labels.pixels[k][j] + offset, size});
        }
        if (k > 0 && GroupName(labels.pixels[k], 0, nameHeight))
            TurnNamesOutward(contourWanted[k]);
        first += count;
    }
    const std::vector<std::optional<QString>> groups =
        GroupNames(labels.pixels, nameHeight, places,
                   [&](std::size_t k) { return NamesFit(places, contourWanted[k], true); });
    const auto named = [&](const LabelWish &wish, const LabelPlace &place, bool group) {
        labels.names.push_back({wish.text, place.box, place.leader, group});
    };
    int running = 0; // point names run on through the cut-outs
    for (std::size_t k = 0; k < input.contours.size(); ++k) {
        const std::vector<PlanPoint> &contour = input.contours[k];
        const std::vector<QPoint> &pixels = labels.pixels[k];
        const std::size_t count = contour.size();
        if (const std::optional<QString> &group = groups[k]) {
            const LabelWish wish = GroupNameWish(
                pixels, *group, QSize(nameMetrics.horizontalAdvance(*group), nameHeight));
            if (const std::optional<LabelPlace> place = places.Find(wish)) {
                places.Put(wish, *place);
                named(wish, *place, true);
            }
            places.Wait(static_cast<int>(count)); // each point's own name, at a larger zoom
            running += static_cast<int>(count);
            continue;
        }
        const std::vector<QString> &names = contourNames[k];
        const std::vector<WantedName> &wanted = contourWanted[k];
        // a cut-out whose names would lie on one another is named once where that finds room
        if (k > 0 && count > 2 && !NamesFit(places, wanted, true)) {
            const QString group = RangeName(running, static_cast<int>(count));
            const LabelWish wish = GroupNameWish(
                pixels, group, QSize(nameMetrics.horizontalAdvance(group), nameHeight));
            const QRect box = MarkedBox(pixels);
            if (const std::optional<LabelPlace> place = places.Find(wish, {box})) {
                places.Put(wish, *place);
                places.Block(box);
                named(wish, *place, true);
                places.Wait(static_cast<int>(count));
                running += static_cast<int>(count);
                continue;
            }
        }
        for (std::size_t j = 0; j < count; ++j) {
            const LabelWish wish = NameWish(wanted[j], names[j]);
            if (const std::optional<LabelPlace> place = places.Take(wish))
                named(wish, *place, false);
        }
        running += static_cast<int>(count);
    }
    if (read) {
        const QFont font = Arial(7);
        const TextWidths width(font, &picture);
        const int h = QFontMetrics(font).height();
        std::vector<const MeasuredPair *> order;
        for (const MeasuredPair &pair : read->pairs)
            if (measurable(pair))
                order.push_back(&pair);
        const auto side = [n](const MeasuredPair &pair) {
            return pair.j == pair.i + 1 || (pair.i == 0 && pair.j == n - 1);
        };
        std::stable_partition(order.begin(), order.end(),
                              [&](const MeasuredPair *pair) { return side(*pair); });
        for (const MeasuredPair *pair : order) {
            const PlanPoint a = corner(pair->i);
            const PlanPoint b = corner(pair->j);
            const QString text = FixedText(Distance(a, b), input.decimalDigits);
            const QPoint m = Pixel({(a.x + b.x) / 2, (a.y + b.y) / 2}, s, height);
            const QSize size(width(text) + 6, h + 6); // the frame a pixel past w + 4 by h + 4
            const LabelWish wish{text,  size, m, CornerNamePlaces::Corners(m, size),
                                 QLine(Pixel(a, s, height), Pixel(b, s, height)),
                                 false, true, 3, false};
            if (const std::optional<LabelPlace> place = places.Take(wish))
                labels.lengths.push_back({text, m, place->box, place->leader, side(*pair)});
        }
    }
    return labels;
}

std::optional<PlanGrid> DrawPlanOutline(QImage &image, const PlanDrawingInput &input)
{
    return DrawPlanOutline(image, input, PlacePlanLabels(image, input));
}

std::optional<PlanGrid> DrawPlanOutline(QImage &image, const PlanDrawingInput &input,
                                        const PlanLabels &labels)
{
    const int height = image.height();
    const double s = std::max(input.drawScale, MinDrawScale);
    image.fill(ButtonFace);
    QPainter painter(&image);
    const QFont labelFont = Arial(10);
    PointStamps stamps(painter);
    std::optional<PlanGrid> grid;
    for (std::size_t k = 0; k < input.contours.size(); ++k) {
        const std::vector<PlanPoint> &contour = input.contours[k];
        painter.setBrush(k == 0 ? QColor(Qt::white) : ButtonFace);
        painter.setPen(QPen(Qt::blue, 2));
        painter.setFont(Arial(9));
        if (!contour.empty())
            painter.drawPolygon(Polygon(contour, s, height));
        if (k == 0 && input.gridOnPlan) {
            grid = PlanGridLayout(input.editStep, input.figureHeight, image.width(), height, s);
            painter.setPen(QPen(GridLine, 1, Qt::DotLine));
            painter.setBrush(ButtonFace);
            painter.setFont(Arial(7));
            const double top = grid->countY * grid->lineStep;
            const double right = grid->countX * grid->lineStep;
            for (int i = 0; i <= grid->countX; ++i) {
                const double x = i * grid->lineStep;
                painter.setPen(QPen(GridLine, 1, Qt::DotLine));
                painter.drawLine(Pixel({x, top}, s, height), Pixel({x, 0}, s, height));
                painter.setPen(GridText);
                WriteText(painter, {Trunc(x * s) + PlanMargin, height - 25},
                         session::FloatToFixedQ(x, 0));
            }
            for (int j = 0; j <= grid->countY; ++j) {
                const double y = j * grid->lineStep;
                const QPoint left = Pixel({0, y}, s, height);
                painter.setPen(QPen(GridLine, 1, Qt::DotLine));
                painter.drawLine(left, Pixel({right, y}, s, height));
                painter.setPen(GridText);
                WriteText(painter, {10, left.y()}, session::FloatToFixedQ(y, 0));
            }
        }
    }
    painter.setBrush(ButtonFace);
    painter.setPen(QPen(Qt::blue, 2));
    for (const std::vector<QPoint> &pixels : labels.pixels)
        for (const QPoint &pixel : pixels)
            stamps.Marker(pixel);
    painter.setPen(QPen(Qt::black, 1));
    for (const PlanLabels::Name &name : labels.names) {
        if (name.leader)
            painter.drawLine(*name.leader);
        if (name.group)
            WriteGroupName(painter, name.box, name.text, labelFont, input.labelsCombineAnd);
        else
            stamps.Label(name.box.topLeft(), name.text, labelFont, Qt::black,
                         input.labelsCombineAnd);
    }
    return grid;
}

void DrawPlanMeasurements(QImage &image, const PlanDrawingInput &input)
{
    DrawPlanMeasurements(image, input, PlacePlanLabels(image, input));
}

void DrawPlanMeasurements(QImage &image, const PlanDrawingInput &input, const PlanLabels &labels)
{
    const int height = image.height();
    const double s = std::max(input.drawScale, MinDrawScale);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
    for (const std::vector<PlanPoint> &level : input.levelContours)
        if (level.size() > 1)
            painter.drawPolyline(Polygon(level, s, height));
    if (!input.showDimensions)
        return;
    const int n = static_cast<int>(input.corners.size());
    std::vector<QString> ignoredProblems; // the corner build reports a damaged matrix
    const std::shared_ptr<const SolverDistances> read =
        input.measured ? input.measured
                       : SharedSolverDistances(input.distMatrix, n, ignoredProblems);
    const SolverDistances &measurements = *read;
    const auto corner = [&](int k) { return input.corners[static_cast<std::size_t>(k)]; };
    painter.setFont(Arial(7));
    // a pen made and set only where the colour changes: 600 lines at 200 corners
    const QPen offPen(QColor(Qt::red), 1);
    const QPen onPen(Silver, 1);
    std::optional<bool> penOff;
    for (const MeasuredPair &pair : measurements.pairs) {
        if (pair.i == 0 && pair.j == n - 1)
            continue; // the closing side gets its label only
        if (pair.i < 0 || pair.j < 0 || pair.i >= n || pair.j >= n)
            continue;
        const double built = Distance(corner(pair.i), corner(pair.j));
        const bool off = std::abs(pair.length - built) / pair.length > input.maxBuildError * 0.01;
        if (penOff != off) {
            painter.setPen(off ? offPen : onPen);
            penOff = off;
        }
        painter.drawLine(Pixel(corner(pair.i), s, height), Pixel(corner(pair.j), s, height));
    }
    painter.setBrush(Qt::white);
    PointStamps stamps(painter);
    for (const PlanLabels::Length &length : labels.lengths) {
        const QColor colour = length.side ? QColor(Qt::black) : GridText;
        if (painter.pen().color() != colour)
            painter.setPen(QPen(colour, 1));
        const QPoint m = length.anchor;
        const QPoint frame(length.box.width() - 2, length.box.height() - 2); // w + 4, h + 4
        if (!length.leader && length.box.topLeft() == m - frame) {
            LengthLabel(painter, m, frame.x() - 4, frame.y() - 4, length.text, stamps);
            continue;
        }
        if (length.leader)
            painter.drawLine(*length.leader);
        DrawBox(painter, QRect(length.box.topLeft(), length.box.topLeft() + frame));
        stamps.Marker(m, 3);
        WriteText(painter, length.box.topLeft() + QPoint(2, 2), length.text);
    }
}

namespace {

// A bold caption from (15, y) on the button face.
void DrawPlanCaption(QImage &image, const QString &caption, bool red, int y)
{
    QPainter painter(&image);
    QFont font = Arial(10);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QPoint topLeft(15, y);
    const QRect box(topLeft, QSize(metrics.horizontalAdvance(caption), metrics.height()));
    painter.fillRect(box, ButtonFace);
    painter.setPen(red ? QColor(Qt::red) : QColor(Qt::black));
    DrawText(painter, topLeft, caption);
}

} // namespace

void DrawBuildErrorText(QImage &image, const QString &caption, bool red)
{
    DrawPlanCaption(image, caption, red, image.height() - 15);
}

void DrawNotBuiltText(QImage &image, const QString &caption)
{
    // at the top: the picture's last lines may lie under its scroll box's edge
    DrawPlanCaption(image, caption, true, 15);
}

int DrawPlanPreview(QImage &preview, const ContourSet &contours, double figureWidth,
                    double figureHeight)
{
    const double w = std::max(figureWidth, 0.0);
    const double h = std::max(figureHeight, 0.0);
    const int width = preview.width();
    const int height = preview.height();
    const int room = std::min(width, height) - PreviewMargin;
    double s2 = 1.0;
    if (w > h && w > 0)
        s2 = room / w;
    else if (h > 0)
        s2 = room / h;
    s2 = std::max(s2, MinDrawScale);
    preview.fill(ButtonFace);
    QPainter painter(&preview);
    painter.setPen(QPen(PreviewPen, 2));
    for (std::size_t k = 0; k < contours.size(); ++k) {
        painter.setBrush(k == 0 ? QColor(Qt::white) : ButtonFace);
        if (!contours[k].empty())
            painter.drawPolygon(Polygon(contours[k], s2, height));
    }
    double step = h > 0 ? AutomaticGridStep(h) : 1.0;
    int countX = Trunc((width - PlanMargin) / s2 / step);
    if (countX > PreviewMaxSteps) {
        countX = PreviewMaxSteps;
        step = std::ceil((width - PlanMargin) / s2 / PreviewMaxSteps);
    }
    const int countY = std::max(0, Trunc((height - PlanMargin) / s2 / step));
    countX = std::max(0, countX);
    const QFont small = Arial(7);
    painter.setFont(small);
    PointStamps stamps(painter);
    for (int i = 0; i <= countX; ++i) {
        const double x = i * step;
        painter.setPen(QPen(GridLine, 1, Qt::DotLine));
        painter.drawLine(Pixel({x, countY * step}, s2, height), Pixel({x, 0}, s2, height));
        stamps.Label({Trunc(x * s2) + PlanMargin, height - 25}, session::FloatToFixedQ(x, 0), small,
                     GridText, true);
    }
    for (int j = 0; j <= countY; ++j) {
        const double y = j * step;
        const QPoint left = Pixel({0, y}, s2, height);
        painter.setPen(QPen(GridLine, 1, Qt::DotLine));
        painter.drawLine(left, Pixel({countX * step, y}, s2, height));
        stamps.Label({10, left.y()}, session::FloatToFixedQ(y, 0), small, GridText, true);
    }
    // a cut-out too small here for a name at each point is named once beside it where that
    // finds room, as on the plan page: its names lay in a heap on it
    std::vector<std::vector<QPoint>> pixels;
    CornerNamePlaces places(preview.rect());
    for (const std::vector<PlanPoint> &contour : contours) {
        pixels.emplace_back();
        for (const PlanPoint &point : contour)
            pixels.back().push_back(Pixel(point, s2, height));
        for (std::size_t j = 0; j < pixels.back().size() && pixels.back().size() > 1; ++j)
            places.AddLine(QLine(pixels.back()[j],
                                 pixels.back()[j + 1 == pixels.back().size() ? 0 : j + 1]),
                           2);
    }
    const QFontMetrics metrics(small);
    const std::vector<std::optional<QString>> groups =
        GroupNames(pixels, metrics.height(), places);
    const TextWidths nameWidth(small, nullptr);
    int running = 0;
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        if (groups[k]) {
            DrawGroupName(painter, places, pixels[k], *groups[k], small, true);
            places.Wait(static_cast<int>(pixels[k].size()));
        } else {
            for (std::size_t i = 0; i < pixels[k].size(); ++i) {
                const QString name =
                    QString::fromStdString(outline::CornerName(running + static_cast<int>(i)));
                const QSize size(nameWidth(name), metrics.height());
                const QPoint pixel = pixels[k][i];
                if (const std::optional<LabelPlace> place =
                        places.Take(NameWish({pixel, pixel + QPoint(5, 5), size}, name))) {
                    if (place->leader)
                        painter.drawLine(*place->leader);
                    stamps.Label(place->box.topLeft(), name, small, Qt::black, true);
                }
            }
        }
        running += static_cast<int>(pixels[k].size());
    }
    return places.Record().waiting;
}

} // namespace plan
