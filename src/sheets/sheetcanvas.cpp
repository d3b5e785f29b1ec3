#include "sheets/sheetcanvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace sheets {

QString SheetFontFamily(const QString &name)
{
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("times new roman"))
        return QStringLiteral("Liberation Serif");
    if (key == QLatin1String("arial"))
        return QStringLiteral("Liberation Sans");
    if (key == QLatin1String("courier new"))
        return QStringLiteral("Liberation Mono");
    return name;
}

SheetCanvas::SheetCanvas(QPainter &painter, const SheetMapping &mapping)
    : m_painter(painter), m_mapping(mapping)
{
    m_font.setFamily(SheetFontFamily(QStringLiteral("Times New Roman")));
    m_font.setPointSize(10);
    m_font.setKerning(false); // widths as the layout measures them, letter by letter
    m_pen = QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    m_painter.setPen(m_pen);
    m_painter.setBrush(Qt::white);
    ApplyFont();
}

void SheetCanvas::ApplyFont()
{
    m_painter.setFont(m_font);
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

double SheetCanvas::LineHeight() const
{
    return m_mapping.PxPerCmY > 0 ? TextHeight(QStringLiteral("Ар")) / m_mapping.PxPerCmY : 0;
}

int SheetCanvas::TextWidth(const QString &text) const
{
    return QFontMetrics(m_font, m_painter.device()).horizontalAdvance(text);
}

int SheetCanvas::TextHeight(const QString &) const
{
    return QFontMetrics(m_font, m_painter.device()).height();
}

void SheetCanvas::TextOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(m_font, m_painter.device());
    m_painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), Qt::white);
    m_painter.setPen(m_fontColour);
    m_painter.drawText(QPoint(x, y + metrics.ascent()), text);
    m_painter.setPen(m_pen);
}

void SheetCanvas::SetPen(int width, const QColor &colour)
{
    m_pen.setWidth(width);
    m_pen.setColor(colour);
    m_painter.setPen(m_pen);
}

void SheetCanvas::SetPenColour(const QColor &colour)
{
    m_pen.setColor(colour);
    m_painter.setPen(m_pen);
}

void SheetCanvas::MoveTo(int x, int y)
{
    m_penX = x;
    m_penY = y;
}

void SheetCanvas::LineTo(int x, int y)
{
    m_painter.drawLine(m_penX, m_penY, x, y);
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
    m_painter.setBrush(Qt::white);
    m_painter.drawEllipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void SheetCanvas::Rectangle(int left, int top, int right, int bottom)
{
    m_painter.setBrush(Qt::white);
    m_painter.drawRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

} // namespace sheets
