/*
 * Breaks the note greedily into bold lines measured on the canvas itself, writes them 0.45 cm
 * apart and leaves the font colour black.
 */
#include "sheets/tienote.h"

#include "sheets/sheetcanvas.h"

#include <QColor>
#include <QStringList>

namespace sheets {

double DrawTieNote(SheetCanvas &canvas, const QString &note, double leftCm, double topCm,
                   double rightCm)
{
    if (note.isEmpty())
        return topCm;
    constexpr int Points = 10;
    canvas.SetFont(QStringLiteral("Arial"), Points, true);
    canvas.SetFontColour(QColor(0xC0, 0, 0));
    const int width = canvas.X(rightCm) - canvas.X(leftCm);
    const double lineCm = 0.45;
    QStringList lines;
    QString line;
    for (const QString &word : note.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // A single word wider than the column still gets its own line, uncut, because an empty
        // line takes any word.
        if (!line.isEmpty() && canvas.TextWidth(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines << line;
    double y = topCm;
    for (const QString &text : lines) {
        canvas.Text(leftCm, y, text);
        y += lineCm;
    }
    canvas.SetFontColour(Qt::black);
    // Two lines from 10.0 return 10.9; a note of spaces alone returns topCm.
    return y;
}

} // namespace sheets
