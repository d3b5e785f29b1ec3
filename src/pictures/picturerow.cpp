#include "pictures/picturerow.h"

#include <QSqlError>
#include <QSqlQuery>

namespace pictures {

std::optional<QVariant> ReadPictureRow(const QSqlDatabase &db, int idImage)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select data from nvqimage where id_image=?"));
    query.addBindValue(idImage);
    if (query.exec() && query.next())
        return query.value(0);
    if (!query.lastError().isValid())
        return QVariant(); // no such row
    qWarning("The picture %d of the images table cannot be read: %s", idImage,
             qUtf8Printable(query.lastError().text()));
    return std::nullopt;
}

} // namespace pictures
