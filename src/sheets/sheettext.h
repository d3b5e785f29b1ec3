#pragma once

// Text, pens and measures on a sheet in centimetres: what the installers' sheets share.

#include "sheets/sheetmapping.h"

#include <QFont>
#include <QImage>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace sheets {

// The maker's block at the top of the sheets: name, web address, telephone, fax.
QStringList MakerLines();

// A face of the sheets at a size in points; a size below 1 point draws at 1.
QFont SheetFont(const QString &family, int points, bool bold = false, bool italic = false);

// Measures text at the mapping's resolution, so that a layout comes out the same whether it is
// drawn on the preview, the printer or a recording device of that resolution, and page counts
// can be worked out before anything is drawn.
class SheetMeasure {
public:
    explicit SheetMeasure(const SheetMapping &mapping);
    const QPaintDevice &Device() const { return m_device; }
    QPaintDevice *Device() { return &m_device; }
    // The height of "Ар" in the font, in sheet cm.
    double LineHeight(const QFont &font) const;
    double Ascent(const QFont &font) const; // device pixels
    int Width(const QFont &font, const QString &text) const;  // device pixels
    int Height(const QFont &font, const QString &text) const; // device pixels

private:
    const SheetMapping &m_mapping;
    QImage m_device;
};

// Writes on the painter through the mapping; text is placed by its top-left corner.
class InstallerCanvas {
public:
    InstallerCanvas(QPainter &painter, const SheetMapping &mapping);
    QPainter &painter;
    const SheetMapping &mapping;
    SheetMeasure measure;

    void SetFont(const QFont &font);
    const QFont &Font() const { return m_font; }
    double LineHeight() const { return measure.LineHeight(m_font); }
    int Width(const QString &text) const { return measure.Width(m_font, text); }
    void Write(double x, double y, const QString &text); // sheet cm
    void WritePx(int x, int y, const QString &text);     // device pixels
    // A pen of `cm` of paper: trunc(cm · PxPerCmY) pixels, `floor` when that is 0.
    QPen PaperPen(double cm, int floor, const QColor &colour = Qt::black) const;
    void Line(double x1, double y1, double x2, double y2); // sheet cm
    // A picture stretched into the rectangle of sheet cm; nothing for a null picture.
    void Picture(const QImage &picture, double left, double top, double right, double bottom);

private:
    QFont m_font;
};

} // namespace sheets
