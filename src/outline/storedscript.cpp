/*
 * Measures an order's stored columns against the limits of the outline code, asking for sizes
 * instead of selecting the texts here. Both functions find the order's rowid by id_zakaz and query
 * StoredValues for that row. A missing row or an unavailable size is reported as no excess.
 */
#include "outline/storedscript.h"

#include "outline/sidecolumns.h"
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
    // A script of exactly MaxScriptBytes, 2,097,152 bytes, still passes.
    if (!bytes || *bytes <= MaxScriptBytes)
        return std::nullopt;
    return ScriptExcess{ScriptExcess::Bound::Bytes, *bytes, MaxScriptBytes};
}

QStringList StoredSideColumnsBeyondBounds(QSqlDatabase db, const QString &table, qint64 idZakaz)
{
    const QVariant row = platform::QueryValue(
        db, QStringLiteral("select rowid from %1 where id_zakaz = ?").arg(table), {idZakaz});
    if (row.isNull())
        return {};
    QStringList beyond;
    const std::pair<QString, qint64> columns[] = {
        {QStringLiteral("DKoord"), MaxCornerCoordinatesLength},
        {QStringLiteral("QAng"), MaxQueriedCornersLength}};
    for (const auto &[column, longest] : columns) {
        platform::StoredValues values(db, table, column);
        const std::optional<qint64> bytes = values.Bytes(row.toLongLong());
        if (!bytes || *bytes <= longest)
            continue;
        // The limits count characters, which take one to four bytes each. For QAng, 1608 bytes or
        // fewer always fit and more than 6432 never do, so characters are counted only in between.
        if (*bytes > 4 * longest) {
            beyond << column;
        } else if (const std::optional<qint64> characters = values.Characters();
                   characters && *characters > longest) {
            beyond << column;
        }
    }
    return beyond;
}

} // namespace outline
