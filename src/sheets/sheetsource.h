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
// The same as every sheet prints it: the order number whole, a client name or version longer
// than SheetTitlePartLength cut to its first characters and "…". One rule for every sheet, so
// that the sheets of one order name it alike; each sheet has room for the longest.
QString SheetTitle(const QString &nik, const QString &numzak, const QString &dvers);
constexpr qsizetype SheetTitlePartLength = 30;

// The name of the order's pattern (article); empty when it has none.
QString PatternName(const QSqlDatabase &db, int idArt);

// The name of the order's manager (the user of that id_man); empty when there is none.
QString ManagerName(const QSqlDatabase &db, int idMan);

// The pictures of the images table that the statements name, by id_image; a picture that is
// missing, cannot be read or does not decode is left out, so that only its statement draws
// nothing. The ids of rows that could not be read are added to unreadable.
std::map<int, QImage> ReadPictures(const QSqlDatabase &db,
                                   const std::vector<PicturePlacement> &placements,
                                   std::vector<int> *unreadable = nullptr);

} // namespace sheets
