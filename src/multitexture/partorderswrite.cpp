/*
 * Stores a split in the database as one order row per live part, and works out the layout figures
 * of those rows. WritePartOrders updates the orders that still exist, inserts the others, closes
 * those no live part uses and finally saves the split text with the new keys, all within one
 * transaction. LivePartOrders yields, row by row, the existing orders it can reuse. Each row is
 * written before its layout, because the layout reads most of its input back from that row;
 * LayOutPartOrder runs the same step for an order already stored.
 */
#include "multitexture/partorderswrite.h"

#include "platform/dataset.h"
#include "platform/transaction.h"
#include "outline/script.h"
#include "session/numformat.h"

#include <QSqlQuery>

#include <algorithm>

namespace multitexture {

namespace {

constexpr int NoHarpoon = 3;  // garpun row of an order without a harpoon
constexpr int NewOrderState = 1;
constexpr int PartOrderSteps = 31; // header, corners, measurements and outline done

QVariant ClientValue(const QVariant &value)
{
    // an empty client field stays empty in the part order rather than an empty text
    return value.isNull() || value.toString().isEmpty() ? QVariant() : value;
}

double Fixed4(double value)
{
    // Rounds by way of the text form, so the number stored is the one its four decimals read as:
    // 1.23456 becomes 1.2346.
    return session::ReadNumber(session::FloatToFixed(value, 4));
}

// The figures a layout writes that stand for the ceiling's part in its parent's totals.
const QString ResultColumnNames[] = {"SForm", "SOpl", "PForm", "SUsad", "PUsad",
                                     "PDug",  "PCut", "splen", "splenm"};

void WriteLayoutResults(QSqlDatabase db, int idZakaz, const std::string &script,
                        const cutting::LayoutSettings &layout)
{
    // Only the script is passed in; shrink, seam shift, steps and roll width come from the stored
    // row. The caller must therefore have written the row first.
    QSqlQuery row = platform::RunStatement(
        db,
        "select z.steps,z.id_garpun,z.kusad,z.kusady,z.shovshift,"
        "(select f.sfakt from faktura f where f.id_server=z.id_faktura order by f.status limit 1) "
        "from zakaz z where z.id_zakaz=?",
        {idZakaz}, "Reading a part order to lay it out");
    if (!row.next())
        return;
    cutting::StoredOrder stored;
    stored.script = script;
    stored.steps = row.value(0).toInt();
    stored.withoutHarpoon = row.value(1).toInt() == NoHarpoon;
    stored.shrinkX = row.value(2).toDouble();
    stored.shrinkY = row.value(3).toDouble();
    stored.seamShift = row.value(4).toDouble();
    stored.rollWidth = row.value(5).toDouble();
    const std::optional<std::vector<cutting::ColumnWrite>> results =
        cutting::StoredOrderResults(stored, layout);
    QString assignments;
    QVariantList values;
    if (results) {
        for (const cutting::ColumnWrite &write : *results) {
            assignments += (assignments.isEmpty() ? "" : ",") + write.column + "=?";
            values << write.value;
        }
    } else { // figures of an earlier outline would be summed as this one's
        // Clearing needs no bound values, so the key added below is then the only one.
        for (const QString &column : ResultColumnNames)
            assignments += (assignments.isEmpty() ? "" : ",") + column + "=null";
    }
    // The key belongs to the last placeholder, in the where clause, so it has to follow all the
    // column values.
    values << idZakaz;
    platform::ExecStatement(db, "update zakaz set " + assignments + " where id_zakaz=?", values);
}

} // namespace

const std::vector<QString> &ClientColumns()
{
    // These names serve both as columns of the insert statement and as keys looked up in the
    // client's data, so a change here affects both.
    static const std::vector<QString> columns{
        "cod", "nik", "name", "company", "ulica", "dom", "gorod",
        "postind", "strana", "email", "tel", "telmob", "faks", "primcl"};
    return columns;
}

cutting::LayoutSettings PartLayoutSettings(const session::Settings &settings,
                                           std::span<const QString> msgText)
{
    cutting::LayoutSettings layout;
    layout.decimalDigits = settings.DecimalDigits;
    layout.noSelfCrossing = settings.NoSelfCrossing;
    layout.offcut = {settings.FreeOffcutArea, settings.PaidOffcutShare, settings.PayWithShrink};
    layout.curves = {settings.AutoCurves, static_cast<int>(settings.ArcSideCount),
                     settings.ArcMaxSide, settings.ArcMaxAngle};
    layout.msgText = msgText;
    return layout;
}

void LayOutPartOrder(QSqlDatabase db, int idZakaz, const cutting::LayoutSettings &layout)
{
    const QVariant script = platform::QueryValue(
        db, "select bform from zakaz where id_zakaz=? and status=0", {idZakaz});
    // Null covers an order that is gone, one whose status is not 0 and one without a script; in
    // each case the stored figures are left as they are.
    if (script.isNull())
        return;
    WriteLayoutResults(db, idZakaz, outline::DecodeFormText(script.toString().toStdString()),
                       layout);
}

std::vector<int> LivePartOrders(QSqlDatabase db, const MultiPlan &plan)
{
    // One entry per row of the split, 0 where no live order was found. WritePartOrders reads 0 as
    // an order to be inserted.
    std::vector<int> live(plan.Parts.size(), 0);
    for (std::size_t i = 0; i < plan.Parts.size(); ++i) {
        const PlanPart &part = plan.Parts[i];
        if (part.number <= -1 || part.idZakaz <= 0)
            continue;
        // An order with a server id is looked up by that id, and its local key is taken from the
        // row found, which may differ from the one kept in the split.
        const QVariant found =
            part.idServer > 0
                ? platform::QueryValue(
                      db, "select id_zakaz from zakaz where (id_server=?) and (status=0)",
                      {part.idServer})
                : platform::QueryValue(
                      db, "select id_zakaz from zakaz where (id_zakaz=?) and (status=0)",
                      {part.idZakaz});
        if (!found.isNull())
            live[i] = found.toInt();
    }
    return live;
}

std::string WritePartOrders(QSqlDatabase db, const SplitOrder &order, MultiPlan plan,
                            const std::vector<PartOrderText> &texts,
                            const std::vector<int> &liveOrders, const QString &partLabel,
                            const cutting::LayoutSettings &layout,
                            const std::vector<int> &formerOrders)
{
    platform::Transaction transaction(db, "Writing the part orders");
    // The split is this function's own copy. New keys are put into its parts during the loop, and
    // the closing of old orders and the rebuilt text below both depend on them.
    for (std::size_t i = 0; i < plan.Parts.size() && i < texts.size(); ++i) {
        PlanPart &part = plan.Parts[i];
        if (part.number <= -1 || texts[i].script.empty())
            continue; // a part that cannot be built made an order with an empty script
        const QString script = QString::fromStdString(texts[i].script);
        const QString note = QString::fromStdString(texts[i].soldering);
        const QString label = partLabel + QString::number(i + 1);
        // A list shorter than the split counts as having no order for the remaining rows.
        const int live = i < liveOrders.size() ? liveOrders[i] : 0;
        if (live > 0) {
            // Only what follows from the split is rewritten, along with the steps and the cleared
            // dkoord; client, number and date stay as they are in the existing order.
            platform::ExecStatement(
                db,
                "update zakaz set bform=?,id_faktura=?,id_color=?,kusady=?,kusad=?,steps=?,"
                "canupdate=1,dkoord=null,dvers=?,prim=? where id_zakaz=?",
                {script, part.idFaktura, part.idColor, Fixed4(part.kusady), Fixed4(part.kusad),
                 PartOrderSteps, label, note, live});
            part.idZakaz = live;
            WriteLayoutResults(db, live, texts[i].script, layout);
            continue;
        }
        // These values must stand in the same order as the column names below; nothing else pairs
        // them.
        QVariantList values{order.idClient, NoHarpoon, order.numzak, order.zakDate,
                            order.idMan, order.idGroup, script, part.idFaktura, part.idColor,
                            Fixed4(part.kusady), label, NewOrderState, PartOrderSteps,
                            Fixed4(part.kusad), note};
        QString columns = "id_client,id_garpun,numzak,zakdate,id_man,id_group,bform,id_faktura,"
                          "id_color,kusady,dvers,nsatzak,steps,kusad,prim";
        for (const QString &column : ClientColumns()) {
            columns += ',' + column;
            // Stays null when the ceiling's client data has no entry for the column, so the column
            // is still bound and the counts agree.
            QVariant value;
            for (const auto &[name, read] : order.client)
                if (name == column)
                    value = ClientValue(read);
            values << value;
        }
        columns += ",shovshift";
        values << 0;
        QString marks;
        // One mark per value: the 15 above, 14 client columns and shovshift make 30.
        for (qsizetype k = 0; k < values.size(); ++k)
            marks += k == 0 ? "?" : ",?";
        QSqlQuery insert = platform::RunStatement(
            db, "insert into zakaz(" + columns + ") values(" + marks + ")", values,
            "Adding a part order");
        // The new key is needed at once for the layout, and later so that the saved split points
        // to this order.
        part.idZakaz = insert.lastInsertId().toInt();
        part.idServer = 0; // the old order's server id belongs to a row that is gone
        WriteLayoutResults(db, part.idZakaz, texts[i].script, layout);
    }
    // a deleted part's order stayed live under the label its successor now carries
    for (const int former : formerOrders) {
        // Checked after the loop, when the parts carry their final keys. The ceiling's own order
        // is never closed, even if it is listed among the former ones.
        const bool kept = former == order.idZakaz ||
                          std::ranges::any_of(plan.Parts, [former](const PlanPart &part) {
                              return part.number > -1 && part.idZakaz == former;
                          });
        // Closing sets the status and keeps the row; lookups that ask for status 0 then pass over
        // it. An order already closed is not touched again.
        if (!kept)
            platform::ExecStatement(
                db, "update zakaz set status=1,canupdate=1 where id_zakaz=? and status=0",
                {former});
    }
    const std::string text = RebuildText(plan);
    platform::ExecStatement(
        db, "update zakaz set fpoint=?,fpartxy=? where id_zakaz=?",
        {QString::fromStdString(text),
         order.drawnOn.empty() ? QVariant() : QVariant(QString::fromStdString(order.drawnOn)),
         order.idZakaz});
    // Comes after the split text is saved, so the part orders and the keys that refer to them take
    // effect together. The text returned holds those keys, which the caller's own split does not.
    transaction.Commit();
    return text;
}

} // namespace multitexture
