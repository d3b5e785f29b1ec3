#include "orders/partkeys.h"

namespace orders {

namespace {

// Fields of a part record, from 1: number, texture, colour, shrink, local key, server id, ...
constexpr int TextureField = 2;
constexpr int ColourField = 3;
constexpr int LocalKeyField = 5;
constexpr int ServerIdField = 6;

// The plan with each field of a part record replaced by what `replace` makes of it (its number
// from 1 and its text); the free points before the first marker stay.
template <typename Replace>
QString ReplacePartFields(const QString &plan, Replace replace)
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
        result += inParts ? replace(fieldNumber, field) : field;
        result += c;
        field.clear();
    }
    result += field;
    return result;
}

} // namespace

QString PlanWithoutPartKeys(const QString &plan)
{
    return ReplacePartFields(plan, [](int number, const QString &field) {
        return number == LocalKeyField || number == ServerIdField ? QStringLiteral("0") : field;
    });
}

QString PlanWithPartTextures(const QString &plan, qint64 fromTexture, qint64 toTexture,
                             qint64 fromColour, qint64 toColour)
{
    bool ceilingTexture = false; // the record's texture is the ceiling's: so is its colour
    return ReplacePartFields(plan, [&](int number, const QString &field) {
        bool whole = false;
        const qint64 id = field.toLongLong(&whole);
        if (number == TextureField) {
            ceilingTexture = whole && id == fromTexture;
            return ceilingTexture ? QString::number(toTexture) : field;
        }
        if (number == ColourField && ceilingTexture && whole && id == fromColour)
            return QString::number(toColour);
        return field;
    });
}

} // namespace orders
