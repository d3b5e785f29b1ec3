#include "sheets/sheetsource.h"

#include "pictures/picturefile.h"
#include "platform/errors.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace sheets {

QString OrderTitle(const QString &nik, const QString &numzak, const QString &dvers)
{
    QString title = nik + QLatin1Char('-') + numzak;
    if (!dvers.isEmpty())
        title += QLatin1Char('-') + dvers;
    return title;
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

std::map<int, QImage> ReadPictures(const QSqlDatabase &db,
                                   const std::vector<PicturePlacement> &placements)
{
    std::map<int, QImage> pictures;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select data from nvqimage where id_image=?"));
    for (const PicturePlacement &placement : placements) {
        if (pictures.count(placement.imageId))
            continue;
        query.addBindValue(placement.imageId);
        if (!query.exec())
            throw platform::DatabaseError(("Reading a picture of the order: " +
                                           query.lastError().text()).toStdString());
        if (!query.next())
            continue;
        const pictures::PictureResult picture = pictures::DecodeAny(query.value(0).toByteArray());
        if (picture)
            pictures.emplace(placement.imageId, *picture.image);
    }
    return pictures;
}

} // namespace sheets
