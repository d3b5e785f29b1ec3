#pragma once

#include <QString>

namespace orders {

// The multi-texture plan text (fpoint) with the order keys of every part record set to 0: the
// local key and the server id of a part order name rows of the order it was made for. A copied
// or imported order that kept them would rewrite those rows when it makes its own part orders.
// Free points, shrinks, textures and point numbers stay as written.
QString PlanWithoutPartKeys(const QString &plan);

} // namespace orders
