#include "outline/storedscript.h"

#include "platform/dataset.h"
#include "platform/sqlitedb.h"

namespace outline {

std::optional<ScriptExcess> StoredScriptBeyondBounds(QSqlDatabase db, const QString &table,
                                                     qint64 idZakaz)
{
    const QVariant row = platform::QueryValue(
        db, QStringLiteral("select rowid from %1 where id_zakaz = ?").arg(table), {idZakaz});
    if (row.isNull())
        return std::nullopt;
    platform::StoredValues scripts(db, table, QStringLiteral("BForm"));
    const std::optional<qint64> bytes = scripts.Bytes(row.toLongLong());
    if (!bytes || *bytes <= MaxScriptBytes)
        return std::nullopt;
    return ScriptExcess{ScriptExcess::Bound::Bytes, *bytes, MaxScriptBytes};
}

} // namespace outline
