#pragma once

#include "sheets/picturelayer.h"

#include <QImage>
#include <QSqlDatabase>
#include <QString>

#include <map>
#include <vector>

namespace sheets {

// The order's display number: client short name, "-", order number, and "-" with the copy
// version when there is one.
QString OrderTitle(const QString &nik, const QString &numzak, const QString &dvers);

// The name of the order's pattern (article); empty when it has none.
QString PatternName(const QSqlDatabase &db, int idArt);

// The pictures of the images table that the statements name, by id_image; a picture that is
// missing or does not decode is left out, so that only its statement draws nothing.
std::map<int, QImage> ReadPictures(const QSqlDatabase &db,
                                   const std::vector<PicturePlacement> &placements);

} // namespace sheets
