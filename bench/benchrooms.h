#pragma once
// Measured rooms as an order row stores them: the construction script and the stored corners.

#include "outline/sidecolumns.h"
#include "plan/planpoint.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bench {

// Every side and each corner to the `reach` corners after it measured.
inline QString MeasurementsScript(const std::vector<plan::PlanPoint> &corners, int reach)
{
    const int n = static_cast<int>(corners.size());
    QString script = QStringLiteral("Last=%1;").arg(n);
    for (int i = 0; i < n; ++i)
        for (int step = 1; step <= reach; ++step) {
            const int j = (i + step) % n;
            const double length = std::hypot(corners[j].x - corners[i].x,
                                              corners[j].y - corners[i].y);
            script += QStringLiteral("%1_%2=%3;")
                          .arg(std::min(i, j))
                          .arg(std::max(i, j))
                          .arg(length, 0, 'f', 4);
        }
    return script;
}

// Measured to the three after each corner, then `cutouts` round cut-outs: 120 cm in from
// corners spread evenly, the first 17 of 19 points and the rest of 20. Measured to the one
// after next only, a corner has two places that meet both its lengths, and the room is built
// folded.
inline QString MeasuredRoomScript(const std::vector<plan::PlanPoint> &corners, int cutouts)
{
    const int n = static_cast<int>(corners.size());
    QString script = MeasurementsScript(corners, 3);
    for (int k = 0; k < cutouts; ++k)
        script += QStringLiteral("Form%1(6,2,0,%2,5,120,0,25,2,%3);")
                      .arg(k + 1)
                      .arg(k * n / cutouts)
                      .arg(k < 17 ? 19 : 20);
    return script;
}

// The corners as the order row stores them once placed.
inline QString StoredCorners(const std::vector<plan::PlanPoint> &corners)
{
    std::vector<outline::CornerPoint> points;
    for (const plan::PlanPoint &corner : corners)
        points.push_back({corner.x, corner.y});
    return QString::fromStdString(outline::WriteCornerCoordinates(points));
}

} // namespace bench
