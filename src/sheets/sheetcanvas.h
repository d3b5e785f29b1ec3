#pragma once

#include "sheets/sheetmapping.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>

class QPainter;

namespace sheets {

// The family that stands in for a font name of the sheets: the Liberation fonts are the metric
// twins of the Windows fonts the print parameters name, so text widths keep the layout.
QString SheetFontFamily(const QString &name);

// A sheet's drawing surface as the renderers use it: a current font, pen and font colour,
// positions in centimetres through the mapping or in device pixels, texts placed by their
// top-left corner on a white background (the sheets' brush is white and solid).
class SheetCanvas {
public:
    SheetCanvas(QPainter &painter, const SheetMapping &mapping);

    QPainter &Painter() { return m_painter; }
    const SheetMapping &Mapping() const { return m_mapping; }
    int X(double cm) const { return DeviceX(m_mapping, cm); }
    int Y(double cm) const { return DeviceY(m_mapping, cm); }

    // ---- font ----
    void SetFontName(const QString &name);
    void SetFontSize(int points); // points below 1 draw as 1
    void SetBold(bool bold);
    void SetItalic(bool italic);
    void SetFont(const QString &name, int points, bool bold, bool italic = false);
    void SetFontColour(const QColor &colour) { m_fontColour = colour; }
    // The sheets' line height in cm: the height of "Ар" in the current font.
    double LineHeight() const;
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;

    // ---- text ----
    void TextOut(int x, int y, const QString &text);
    void Text(double xCm, double yCm, const QString &text) { TextOut(X(xCm), Y(yCm), text); }

    // ---- pens and lines ----
    void SetPen(int width, const QColor &colour = Qt::black);
    void SetPenColour(const QColor &colour);
    int PenWidth() const { return m_pen.width(); }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Line(double x1Cm, double y1Cm, double x2Cm, double y2Cm);
    // A circle or rectangle on the device box, drawn with the pen and filled white.
    void Ellipse(int left, int top, int right, int bottom);
    void Rectangle(int left, int top, int right, int bottom);

private:
    void ApplyFont();

    QPainter &m_painter;
    SheetMapping m_mapping;
    QFont m_font;
    QPen m_pen;
    QColor m_fontColour = Qt::black;
    int m_penX = 0;
    int m_penY = 0;
};

} // namespace sheets
