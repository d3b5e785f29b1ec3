#pragma once

#include <QString>

namespace orders {

// The multi-texture plan text (fpoint) with the order keys of every part record set to 0: the
// local key and the server id of a part order name rows of the order it was made for. A copied
// or imported order that kept them would rewrite those rows when it makes its own part orders.
// Free points, shrinks, textures and point numbers stay as written.
QString PlanWithoutPartKeys(const QString &plan);

// The plan text with every part of texture `fromTexture` given `toTexture`, and such a part of
// colour `fromColour` `toColour`: an order file names the ceiling's texture and colour by the ids of the
// database it came from, which this one gives other ids. Everything else stays as written.
QString PlanWithPartTextures(const QString &plan, qint64 fromTexture, qint64 toTexture,
                             qint64 fromColour, qint64 toColour);

} // namespace orders
