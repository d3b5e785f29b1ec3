#include "orders/partkeys.h"

namespace orders {

namespace {

// Fields of a part record, from 1: number, texture, colour, shrink, local key, server id, ...
constexpr int LocalKeyField = 5;
constexpr int ServerIdField = 6;

} // namespace

QString PlanWithoutPartKeys(const QString &plan)
{
    QString result;
    result.reserve(plan.size());
    QString field;
    bool inParts = false; // the free points come before the first marker
    int fieldNumber = 0;
    for (const QChar c : plan) {
        if (c == u'a' || c == u'b') { // a marker opens the next part record
            result += field;
            result += c;
            field.clear();
            inParts = true;
            fieldNumber = 0;
            continue;
        }
        if (c != u';') {
            field += c;
            continue;
        }
        ++fieldNumber;
        const bool key = fieldNumber == LocalKeyField || fieldNumber == ServerIdField;
        result += inParts && key ? QStringLiteral("0") : field;
        result += c;
        field.clear();
    }
    result += field;
    return result;
}

} // namespace orders
