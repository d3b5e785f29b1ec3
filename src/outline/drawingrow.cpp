/*
 * Reads the script out of an order row and turns an edit into column values, decoding BForm on the
 * way in and encoding it on the way out.
 */
#include "outline/drawingrow.h"

#include "outline/script.h"

namespace outline {

namespace {

const QString FormField = QStringLiteral("BForm");

// These columns get an invalid QVariant; others, such as QAng, get one that holds a string.
bool NullWhenEmptied(const std::string &column)
{
    return column == "DAng" || column == "DCut" || column == "DScut";
}

} // namespace

std::string CurrentScript(const platform::DataSet &row)
{
    return DecodeFormText(row.AsString(FormField).toStdString());
}

platform::RowChanges DrawingChanges(const DrawingEdit &edit)
{
    platform::RowChanges changes;
    for (const std::string &column : edit.emptied)
        changes.Set(QString::fromStdString(column),
                    NullWhenEmptied(column) ? QVariant() : QVariant(QString()));
    changes.Set(FormField, QString::fromStdString(EncodeFormText(edit.script)));
    changes.Set(QStringLiteral("steps"), edit.steps);
    return changes;
}

} // namespace outline
