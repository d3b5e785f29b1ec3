#include "platform/storedvalue.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace platform {

namespace {

// Beyond this a real holds no fraction and its digits are no longer the ones written.
constexpr double WholeDigitsBelow = 1e15;
// qint64 holds every whole real inside this; outside, the conversion is undefined.
constexpr double Int64Range = 9.2e18;

bool IsInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool IsReal(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// A number written out: an optional sign, digits with an optional fraction, an optional exponent.
// QString::toDouble alone also takes "nan", "inf" and blanks.
std::optional<double> NumberInText(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok); // C locale: "." whatever the user's locale
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> WholeReal(double value)
{
    if (!std::isfinite(value) || std::trunc(value) != value || std::abs(value) > Int64Range)
        return std::nullopt;
    return static_cast<qint64>(value);
}

} // namespace

std::optional<qint64> StoredWholeNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (IsInteger(value))
        return value.toLongLong();
    if (IsReal(value))
        return WholeReal(value.toDouble());
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QString text = value.toString().trimmed();
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const std::optional<double> number = NumberInText(text);
    return number ? WholeReal(*number) : std::nullopt;
}

std::optional<QString> StoredNumberText(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (IsInteger(value))
        return QString::number(value.toLongLong());
    if (IsReal(value)) {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return std::nullopt;
        if (std::trunc(number) == number && std::abs(number) < WholeDigitsBelow)
            return QString::number(static_cast<qint64>(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (!NumberInText(text))
        return std::nullopt;
    return text;
}

} // namespace platform
