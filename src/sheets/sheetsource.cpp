/*
 * Builds the order titles and reads from the database the names and pictures that sheets show.
 * Both titles share one format, as the shortened one is made by cutting the parts and passing them
 * to the full one. A name lookup throws when its query fails and returns an empty string when no
 * row matches, whereas a picture row that cannot be read is skipped and the rest are still loaded.
 */
#include "sheets/sheetsource.h"

#include "pictures/picturefile.h"
#include "pictures/picturerow.h"
#include "platform/errors.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <set>

namespace sheets {

QString OrderTitle(const QString &nik, const QString &numzak, const QString &dvers)
{
    QString title = nik + QLatin1Char('-') + numzak;
    // With client AB, order 125 and version 2 the title is AB-125-2; without a version it is
    // AB-125, with no trailing dash.
    if (!dvers.isEmpty())
        title += QLatin1Char('-') + dvers;
    return title;
}

QString SheetTitle(const QString &nik, const QString &numzak, const QString &dvers)
{
    const auto shortened = [](const QString &part) {
        // A part of 30 characters stays whole; one of 31 becomes its first 29 and the ellipsis, so
        // 30 again.
        return part.size() <= SheetTitlePartLength
                   ? part
                   : part.left(SheetTitlePartLength - 1) + QChar(0x2026);
    };
    // The version is trimmed first, so one made only of spaces adds no dash.
    return OrderTitle(shortened(nik), numzak, shortened(dvers.trimmed()));
}

QString PatternName(const QSqlDatabase &db, int idArt)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select name from mart where id_server=?"));
    query.addBindValue(idArt);
    if (!query.exec())
        throw platform::DatabaseError(("Reading the order's pattern: " +
                                       query.lastError().text()).toStdString());
    return query.next() ? query.value(0).toString() : QString();
}

QString ManagerName(const QSqlDatabase &db, int idMan)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select name from tilusers where id_man=?"));
    query.addBindValue(idMan);
    if (!query.exec())
        throw platform::DatabaseError(("Reading the order's manager: " +
                                       query.lastError().text()).toStdString());
    return query.next() ? query.value(0).toString() : QString();
}

std::map<int, QImage> ReadPictures(const QSqlDatabase &db,
                                   const std::vector<PicturePlacement> &placements,
                                   std::vector<int> *unreadable)
{
    std::map<int, QImage> images;
    // Holds the ids already tried, not those loaded, so a picture that failed is neither read
    // again nor reported twice when several placements name it.
    std::set<int> read;
    for (const PicturePlacement &placement : placements) {
        if (!read.insert(placement.imageId).second)
            continue;
        const std::optional<QVariant> data = pictures::ReadPictureRow(db, placement.imageId);
        if (!data) { // one damaged row stopped the whole sheet; the rest is drawn
            if (unreadable)
                unreadable->push_back(placement.imageId);
            continue;
        }
        // An empty column means there is no picture, not a failed read, so the id is not reported;
        // nor is one whose data does not decode.
        if (data->isNull())
            continue;
        const pictures::PictureResult picture = pictures::DecodeAny(
            data->toByteArray(), pictures::MaxStoredSide); // as the sheets print it at most
        if (picture)
            images.emplace(placement.imageId, *picture.image);
    }
    return images;
}

} // namespace sheets
