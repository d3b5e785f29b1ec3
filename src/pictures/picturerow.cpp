#include "pictures/picturerow.h"

#include "platform/sqlitedb.h"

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
    const QSqlError error = query.lastError();
    if (!error.isValid())
        return QVariant(); // no such row
    // only damage is the picture's own: a busy file or a lost connection is met as anywhere else
    if (!platform::IsDamageError(error))
        platform::ThrowStatementError(db, error, QStringLiteral("Reading a picture"));
    qWarning("The picture %d of the images table cannot be read: %s", idImage,
             qUtf8Printable(error.text()));
    return std::nullopt;
}

} // namespace pictures
