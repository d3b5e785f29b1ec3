#include "sheets/sheetcanvas.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sheets {

QString SheetFontFamily(const QString &name)
{
    const QString key = name.trimmed().toLower();
    // no name (no print parameters stored) took the system's default font, so the layout
    // moved with the fonts a machine happened to have
    if (key.isEmpty() || key == QLatin1String("arial"))
        return QStringLiteral("Liberation Sans");
    if (key == QLatin1String("times new roman"))
        return QStringLiteral("Liberation Serif");
    if (key == QLatin1String("courier new"))
        return QStringLiteral("Liberation Mono");
    return name;
}

namespace {

int PixelsOf(double cm, const SheetMapping &mapping, int floor)
{
    return std::max(floor, static_cast<int>(std::lround(cm * mapping.PxPerCmY)));
}

} // namespace

int MinPenPixels(const SheetMapping &mapping)
{
    return PixelsOf(0.025, mapping, 1);
}

int MarkRadius(const SheetMapping &mapping)
{
    return PixelsOf(0.05, mapping, 2);
}

int MarkGap(const SheetMapping &mapping)
{
    return PixelsOf(0.08, mapping, 3);
}

QImage BlankOfResolution(const SheetMapping &mapping)
{
    QImage blank(1, 1, QImage::Format_RGB32);
    blank.setDotsPerMeterX(qRound(mapping.PxPerCmX * 100));
    blank.setDotsPerMeterY(qRound(mapping.PxPerCmY * 100));
    return blank;
}

SheetCanvas::SheetCanvas(QPainter &painter, const SheetMapping &mapping, Metrics metrics)
    : m_scratch(metrics == Metrics::Mapping ? std::make_unique<QImage>(BlankOfResolution(mapping)) : nullptr),
      m_painter(&painter), m_mapping(mapping), m_metrics(metrics)
{
    Start();
}

SheetCanvas::SheetCanvas(const SheetMapping &mapping)
    : m_scratch(std::make_unique<QImage>(BlankOfResolution(mapping))), m_scratchPainter(std::make_unique<QPainter>()),
      m_painter(m_scratchPainter.get()), m_mapping(mapping), m_metrics(Metrics::Mapping)
{
    m_scratchPainter->begin(m_scratch.get());
    Start();
}

SheetCanvas::~SheetCanvas()
{
    if (m_scratchPainter)
        m_scratchPainter->end();
}

void SheetCanvas::Start()
{
    m_font.setFamily(SheetFontFamily(QStringLiteral("Times New Roman")));
    m_font.setPointSize(10);
    m_font.setKerning(false); // widths as the layout measures them, letter by letter
    m_pen = QPen(Qt::black, MinPenPixels(m_mapping), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    m_painter->setPen(m_pen);
    m_painter->setBrush(Qt::white);
    ApplyFont();
}

void SheetCanvas::ApplyFont()
{
    m_painter->setFont(m_font);
}

void SheetCanvas::SetFontName(const QString &name)
{
    m_font.setFamily(SheetFontFamily(name));
    ApplyFont();
}

void SheetCanvas::SetFontSize(int points)
{
    m_font.setPointSize(std::max(points, 1));
    ApplyFont();
}

void SheetCanvas::SetBold(bool bold)
{
    m_font.setBold(bold);
    ApplyFont();
}

void SheetCanvas::SetItalic(bool italic)
{
    m_font.setItalic(italic);
    ApplyFont();
}

void SheetCanvas::SetFont(const QString &name, int points, bool bold, bool italic)
{
    m_font.setFamily(SheetFontFamily(name));
    m_font.setPointSize(std::max(points, 1));
    m_font.setBold(bold);
    m_font.setItalic(italic);
    ApplyFont();
}

QPaintDevice *SheetCanvas::MeasuringDevice() const
{
    return m_metrics == Metrics::Mapping ? m_scratch.get() : m_painter->device();
}

double SheetCanvas::LineHeight() const
{
    return m_mapping.PxPerCmY > 0 ? TextHeight(QStringLiteral("Ар")) / m_mapping.PxPerCmY : 0;
}

// At the mapping's resolution the fractional metrics round up, so that a text never overruns
// the room measured for it.
int SheetCanvas::TextWidth(const QString &text) const
{
    if (m_metrics == Metrics::Mapping)
        return static_cast<int>(
            std::ceil(QFontMetricsF(m_font, MeasuringDevice()).horizontalAdvance(text)));
    return QFontMetrics(m_font, MeasuringDevice()).horizontalAdvance(text);
}

QString SheetCanvas::Fitted(const QString &text, double widthCm, bool keepEnd) const
{
    const int room = static_cast<int>(widthCm * m_mapping.SheetScale * m_mapping.PxPerCmX);
    if (TextWidth(text) <= room)
        return text;
    const QString ellipsis(QChar(0x2026));
    const auto shortened = [&](qsizetype kept) {
        if (!keepEnd)
            return text.left(kept) + ellipsis;
        const qsizetype tail = std::min<qsizetype>(kept / 2, kept);
        return text.left(kept - tail) + ellipsis + text.right(tail);
    };
    qsizetype low = 0; // the most characters kept that fit
    qsizetype high = text.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (TextWidth(shortened(middle)) <= room)
            low = middle;
        else
            high = middle - 1;
    }
    return low == 0 && TextWidth(ellipsis) > room ? QString() : shortened(low);
}

int SheetCanvas::TextHeight(const QString &) const
{
    if (m_metrics == Metrics::Mapping)
        return static_cast<int>(std::ceil(QFontMetricsF(m_font, MeasuringDevice()).height()));
    return QFontMetrics(m_font, MeasuringDevice()).height();
}

double SheetCanvas::Ascent() const
{
    if (m_metrics == Metrics::Mapping)
        return QFontMetricsF(m_font, MeasuringDevice()).ascent();
    return QFontMetrics(m_font, MeasuringDevice()).ascent();
}

void SheetCanvas::TextOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    if (m_textBackground)
        m_painter->fillRect(QRect(x, y, TextWidth(text), TextHeight(text)), Qt::white);
    m_painter->setPen(m_fontColour);
    m_painter->drawText(QPointF(x, y + Ascent()), text);
    m_painter->setPen(m_pen);
}

QFont SheetCanvas::UpwardFont(const QString &name, int points) const
{
    QFont font(SheetFontFamily(name));
    font.setPointSize(std::max(points, 1));
    font.setWeight(QFont::Thin);
    font.setKerning(false);
    return font;
}

int SheetCanvas::TextWidthIn(const QFont &font, const QString &text) const
{
    return QFontMetrics(font, m_painter->device()).horizontalAdvance(text);
}

void SheetCanvas::UpwardText(int x, int y, const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(font, m_painter->device());
    m_painter->save();
    m_painter->translate(x, y);
    m_painter->rotate(-90);
    m_painter->setFont(font);
    m_painter->fillRect(QRect(0, 0, metrics.horizontalAdvance(text), metrics.height()), Qt::white);
    m_painter->setPen(m_fontColour);
    m_painter->drawText(QPoint(0, metrics.ascent()), text);
    m_painter->restore();
}

void SheetCanvas::SetPenStyle(Qt::PenStyle style)
{
    m_pen.setStyle(style);
    m_painter->setPen(m_pen);
}

void SheetCanvas::SetPen(int width, const QColor &colour)
{
    SetExactPen(std::max(width, MinPenPixels(m_mapping)), colour);
}

void SheetCanvas::SetExactPen(int width, const QColor &colour)
{
    m_pen.setWidth(width);
    m_pen.setColor(colour);
    m_painter->setPen(m_pen);
}

void SheetCanvas::SetPenColour(const QColor &colour)
{
    m_pen.setColor(colour);
    m_painter->setPen(m_pen);
}

void SheetCanvas::MoveTo(int x, int y)
{
    m_penX = x;
    m_penY = y;
}

void SheetCanvas::LineTo(int x, int y)
{
    m_painter->drawLine(m_penX, m_penY, x, y);
    m_penX = x;
    m_penY = y;
}

void SheetCanvas::Line(double x1Cm, double y1Cm, double x2Cm, double y2Cm)
{
    MoveTo(X(x1Cm), Y(y1Cm));
    LineTo(X(x2Cm), Y(y2Cm));
}

void SheetCanvas::Ellipse(int left, int top, int right, int bottom)
{
    m_painter->setBrush(m_brush);
    m_painter->drawEllipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void SheetCanvas::Mark(int x, int y)
{
    const int r = MarkRadius(m_mapping);
    Ellipse(x - r, y - r, x + r, y + r);
}

void SheetCanvas::Rectangle(int left, int top, int right, int bottom)
{
    m_painter->setBrush(m_brush);
    m_painter->drawRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void SheetCanvas::StretchDraw(int left, int top, int right, int bottom, const QImage &picture)
{
    if (picture.isNull())
        return;
    m_painter->drawImage(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), picture);
}

namespace {

// The glyphs' body: a line's box keeps room for ascent and descent that no glyph fills.
QRect Body(const QRect &box)
{
    const int margin = box.height() / 10;
    return box.adjusted(0, margin, 0, -margin);
}

} // namespace

bool PointNames::Free(const QRect &box, const QRect *except) const
{
    if (m_bounds.isValid() && !m_bounds.contains(box))
        return false;
    return std::none_of(m_places.begin(), m_places.end(), [&](const QRect &place) {
        return &place != except && Body(place).intersects(Body(box));
    });
}

void PointNames::Draw(SheetCanvas &canvas, QPoint at, const QString &name)
{
    const QRect box(at, QSize(canvas.TextWidth(name), canvas.TextHeight(name)));
    for (QRect &place : m_places)
        if (place.intersects(box)) {
            const QString text = QStringLiteral(", ") + name;
            const QRect after(QPoint(place.right() + 1, place.top()),
                              QSize(canvas.TextWidth(text), place.height()));
            if (Free(after, &place)) {
                canvas.TextOut(after.left(), after.top(), text);
                place.setRight(after.right());
            }
            return; // a crowded figure: the name is left out rather than printed over another
        }
    if (!Free(box, nullptr))
        return;
    canvas.TextOut(at.x(), at.y(), name);
    m_places.push_back(box);
}

std::optional<QPoint> PointNames::Place(const std::vector<QPoint> &candidates, QSize size)
{
    for (const QPoint &at : candidates) {
        const QRect box(at, size);
        if (Free(box, nullptr)) {
            m_places.push_back(box);
            return at;
        }
    }
    return std::nullopt;
}

} // namespace sheets
