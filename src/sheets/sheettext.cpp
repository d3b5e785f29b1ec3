/*
 * Measures and draws text, lines and pictures at paper positions given in centimetres. The
 * measuring class sets a one-pixel image to the mapping's resolution, so that Qt's font metrics
 * come out in the pixels of that device. The canvas converts positions through the same mapping
 * and paints them; its font must be set through its own setter, because text is placed by the
 * metrics of the font kept there.
 */
#include "sheets/sheettext.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sheets {

namespace {

const QString LineSample = QStringLiteral("Ар"); // Latin and Cyrillic: the full line height

// Qt takes the resolution per metre: 37.8 pixels per cm give 3780. The result is at least 1 even
// for an empty mapping.
int DotsPerMeter(double pxPerCm)
{
    return std::max(1, static_cast<int>(std::lround(pxPerCm * 100)));
}

} // namespace

QStringList MakerLines()
{
    return {QStringLiteral("Quilm Design LTD"), QStringLiteral("www.quilmdesign.com"),
            QStringLiteral("Tel. +44 20 7946 0321"), QStringLiteral("Fax +44 20 7946 0322")};
}

QFont SheetFont(const QString &family, int points, bool bold, bool italic)
{
    QFont font(family);
    // Qt ignores a point size of zero or less, which would leave the default size in place.
    font.setPointSize(std::max(points, 1));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

SheetMeasure::SheetMeasure(const SheetMapping &mapping)
    : m_mapping(mapping), m_device(1, 1, QImage::Format_RGB32)
{
    m_device.setDotsPerMeterX(DotsPerMeter(mapping.PxPerCmX));
    m_device.setDotsPerMeterY(DotsPerMeter(mapping.PxPerCmY));
}

double SheetMeasure::LineHeight(const QFont &font) const
{
    // Written as a negation so that NaN is caught as well as zero and negative values, before the
    // division.
    if (!(m_mapping.PxPerCmY > 0))
        return 0;
    return Height(font, LineSample) / m_mapping.PxPerCmY;
}

double SheetMeasure::Ascent(const QFont &font) const
{
    return QFontMetricsF(font, &m_device).ascent();
}

int SheetMeasure::Width(const QFont &font, const QString &text) const
{
    // Rounded up so that a box of this width holds the text: 40.2 pixels count as 41.
    return static_cast<int>(std::ceil(QFontMetricsF(font, &m_device).horizontalAdvance(text)));
}

// The text does not matter: the height is the font's own, the same for every string.
int SheetMeasure::Height(const QFont &font, const QString &) const
{
    return static_cast<int>(std::ceil(QFontMetricsF(font, &m_device).height()));
}

InstallerCanvas::InstallerCanvas(QPainter &painter_, const SheetMapping &mapping_)
    : painter(painter_), mapping(mapping_), measure(mapping_)
{
}

void InstallerCanvas::SetFont(const QFont &font)
{
    m_font = font;
    painter.setFont(font);
}

void InstallerCanvas::Write(double x, double y, const QString &text)
{
    WritePx(DeviceX(mapping, x), DeviceY(mapping, y), text);
}

void InstallerCanvas::WritePx(int x, int y, const QString &text)
{
    // The caller gives the top of the line, while Qt draws from the baseline, hence the added
    // ascent.
    painter.drawText(QPointF(x, y + measure.Ascent(m_font)), text);
}

QPen InstallerCanvas::PaperPen(double cm, int floor, const QColor &colour) const
{
    const int width = static_cast<int>(std::trunc(cm * mapping.PxPerCmY));
    QPen pen(colour);
    // At 40 pixels per cm, 0.07 cm is 2.8 and gives 2 pixels; 0.02 cm is 0.8, cut to 0, so the
    // floor is used.
    pen.setWidth(width < 1 ? floor : width);
    return pen;
}

void InstallerCanvas::Line(double x1, double y1, double x2, double y2)
{
    painter.drawLine(DevicePoint(mapping, x1, y1), DevicePoint(mapping, x2, y2));
}

void InstallerCanvas::Picture(const QImage &picture, double left, double top, double right,
                          double bottom)
{
    if (picture.isNull())
        return;
    const QPoint topLeft = DevicePoint(mapping, left, top);
    const QPoint bottomRight = DevicePoint(mapping, right, bottom);
    // A QRect built from two points includes both, so one pixel is taken off: edges at 10 and 20
    // give a picture 10 pixels wide.
    painter.drawImage(QRect(topLeft, bottomRight - QPoint(1, 1)), picture);
}

} // namespace sheets
