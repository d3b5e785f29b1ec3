/*
 * Turns the text of stored corners into pixels in one pass of steps: read the pairs, turn them
 * about the first corner, measure their bounding box, then scale and flip them into the picture.
 */
#include "orders/archivepreview.h"

#include "session/numformat.h"

#include <QStringList>

#include <cmath>

namespace orders {

std::vector<QPoint> PreviewOutline(const QString &dkoord, int width, int height)
{
    QStringList pieces = dkoord.split(QLatin1Char(';'));
    if (!pieces.isEmpty() && pieces.constLast().trimmed().isEmpty())
        pieces.removeLast(); // the text ends with ";"
    std::vector<double> x, y;
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        x.push_back(session::ReadNumber(pieces[i]));
        y.push_back(session::ReadNumber(pieces[i + 1]));
    }
    if (x.size() < 2)
        return {};
    if (x[0] != x[1] || y[0] != y[1]) {
        // The negated angle between the first side and the y axis. Corners (0,0) and (10,0) give
        // -90 degrees, and the second one turns to (0,10).
        const double a = -std::atan2(x[1] - x[0], y[1] - y[0]);
        if (a != 0) {
            // Copied out because the loop overwrites corner 0 first.
            const double x0 = x[0], y0 = y[0];
            for (std::size_t i = 0; i < x.size(); ++i) {
                const double px = x[i] - x0, py = y[i] - y0;
                x[i] = px * std::cos(a) + py * std::sin(a);
                y[i] = py * std::cos(a) - px * std::sin(a);
            }
        }
    }
    double minX = 100000, maxX = -100000, minY = 100000, maxY = -100000;
    for (std::size_t i = 0; i < x.size(); ++i) {
        minX = std::min(minX, x[i]);
        maxX = std::max(maxX, x[i]);
        minY = std::min(minY, y[i]);
        maxY = std::max(maxY, y[i]);
    }
    const double w = maxX - minX, h = maxY - minY;
    const double m = std::min(width, height) - 10;
    // Stays 1 when all corners coincide, which avoids a division by zero.
    double s = 1.0;
    if (w > h && w > 0)
        s = m / w;
    else if (w <= h && h > 0)
        s = m / h;
    std::vector<QPoint> points;
    // Subtracting from the height turns y downward.
    for (std::size_t i = 0; i < x.size(); ++i)
        points.emplace_back(static_cast<int>((x[i] - minX) * s) + 5,
                            height - static_cast<int>((y[i] - minY) * s) - 5);
    return points;
}

} // namespace orders
