#pragma once

#include <QPoint>
#include <QString>

#include <vector>

namespace orders {

// The outline preview of an archived order: its stored corners (x ";" y ";" per corner),
// turned so that the first side points up, shifted to the origin, scaled to fit a picture of
// the given size with a 5-pixel margin, as pixels (y downward). Empty for fewer than two
// corners; an x without its y is left out.
std::vector<QPoint> PreviewOutline(const QString &dkoord, int width, int height);

} // namespace orders
