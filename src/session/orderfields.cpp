/*
 * Ties the columns of the order row to how their values are typed, read in queries and shown. The
 * typing rules also hold the text lengths, and the query expression takes its cut from the same
 * maxLength, so changing a limit there moves both. Display runs apart from this: a format, fixed
 * by column or chosen by the caller, is passed with the value to the formatter. Nothing here keeps
 * state between calls.
 */
#include "session/orderfields.h"

#include "session/numformat.h"
#include "session/valueranges.h"

#include <QStringList>

#include <cmath>

namespace session {

namespace {

// Whole names are compared, without regard to case, so Kusad and kusady stay apart: they accept
// different keys although they share a range.
bool OneOf(const QString &column, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

platform::FieldRules OrderFieldRules(const QString &column)
{
    platform::FieldRules rules;
    rules.refused = OrderRefusedKeys;
    if (OneOf(column, {"DCut", "DScut", "Kusad"})) {
        rules.kind = platform::FieldRules::Kind::Real;
        rules.accepted = QStringLiteral(".0123456789");
    } else if (OneOf(column, {"DeltaForm", "SForm", "PForm", "SUsad", "PUsad", "PCut", "PDug",
                              "Sopl", "splen", "splenm", "kusady", "shovshift"})) {
        rules.kind = platform::FieldRules::Kind::Real;
        rules.accepted = QStringLiteral("+-.0123456789Ee");
    } else if (OneOf(column, {"Id_zakaz", "Id_server", "Numzak", "Id_Client", "Id_Art",
                              "Id_faktura", "Id_Garpun", "Id_color", "NSatzak", "Steps",
                              "Status", "fMultFakt", "BDiag", "Nang", "id_man", "id_group",
                              "id_manproiz", "id_manizg", "DAng", "cod"})) {
        rules.kind = platform::FieldRules::Kind::Integer;
        rules.accepted = QStringLiteral("+-0123456789");
    } else if (OneOf(column, {"prim"})) {
        rules.maxLength = 150;
    } else if (OneOf(column, {"NumSchet", "Dvers", "nik", "name", "company", "ulica", "dom",
                              "gorod", "postind", "strana", "email", "tel", "telmob", "faks",
                              "primcl", "namezamer", "namesost", "nameizg"})) {
        rules.maxLength = 50;
    }
    // the quantities typed into the work order and shrink boxes, as a ceiling can have them
    const auto range = [&rules](const ValueRange &values) {
        rules.min = values.min;
        rules.max = values.max;
    };
    // Every column marked Real above gets a range here, but of the Integer ones only the three
    // counts do; the ids keep the default bounds. A new measured column therefore needs an entry
    // in both chains.
    if (OneOf(column, {"Kusad", "kusady"}))
        range(Shrinks);
    else if (OneOf(column, {"shovshift"}))
        range(Offsets);
    else if (OneOf(column, {"DAng", "Nang", "BDiag"}))
        range(Counts);
    else if (OneOf(column, {"DCut", "DScut", "DeltaForm", "SForm", "PForm", "SUsad", "PUsad",
                            "PCut", "PDug", "Sopl", "splen", "splenm"}))
        range({0, Lengths.max}); // m and m²: nothing of a room reaches the cm of 1 km
    return rules;
}

QString BoundedOrderText(const QString &column)
{
    // Only the text columns set a length, so numbers and unlisted columns come out as the bare
    // zakaz column.
    const int longest = OrderFieldRules(column).maxLength;
    const QString read = QStringLiteral("zakaz.") + column;
    return longest > 0 ? QStringLiteral("substr(%1, 1, %2)").arg(read).arg(longest) : read;
}

QString OrderFieldFormat(const QString &column)
{
    if (OneOf(column, {"Id_server", "Id_faktura", "Id_color"}))
        return QStringLiteral("0000000");
    if (OneOf(column, {"Kusad"}))
        return QStringLiteral("0.##");
    return {};
}

QString FormatValue(const QVariant &value, const QString &format)
{
    if (value.isNull())
        return {};
    bool number = false;
    const double x = value.toDouble(&number);
    if (format.isEmpty() || !number)
        return value.toString();
    // This also takes "0", the format for no decimals. Halves round away from zero, so 2.5 shows
    // as 3.
    if (!format.contains(QLatin1Char('.')) && format.count(QLatin1Char('0')) == format.size()) {
        const auto whole = static_cast<qlonglong>(std::llround(x));
        // The padding counts digits only and the sign goes in front: -42 under "0000000" gives
        // -0000042. A number longer than the format keeps all its digits.
        const QString digits = QString::number(std::llabs(whole))
                                   .rightJustified(static_cast<int>(format.size()), QLatin1Char('0'));
        return whole < 0 ? QLatin1Char('-') + digits : digits;
    }
    return FormatDisplay(x, format);
}

} // namespace session
