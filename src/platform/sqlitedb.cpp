#include "platform/sqlitedb.h"

#include "platform/errors.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

#include <cmath>

namespace platform {

namespace {

const QDate DayZero(1899, 12, 30);

QString ArgText(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(value)) : QString();
}

void SqlDateValue(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const std::optional<double> day = DayNumberFromText(ArgText(argv[0]));
    if (!day) {
        sqlite3_result_error(context, "DateValue: not a date in the form dd/mm/yyyy", -1);
        return;
    }
    sqlite3_result_double(context, *day);
}

void SqlCStr(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray text = ArgText(argv[0]).toUtf8();
    sqlite3_result_text(context, text.constData(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT);
}

void SqlUFold(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray folded = ArgText(argv[0]).toCaseFolded().toUtf8();
    sqlite3_result_text(context, folded.constData(), static_cast<int>(folded.size()),
                        SQLITE_TRANSIENT);
}

QSqlDatabase Connect(const QString &path, const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    if (!db.open())
        throw DatabaseError(
            ("Opening the database " + path + ": " + db.lastError().text()).toStdString());
    RegisterFunctions(db);
    return db;
}

} // namespace

double DayNumber(const QDate &date)
{
    return static_cast<double>(DayZero.daysTo(date));
}

double DayNumber(const QDateTime &dateTime)
{
    const QTime time = dateTime.time();
    return DayNumber(dateTime.date()) + time.msecsSinceStartOfDay() / 86400000.0;
}

QDateTime DateTimeFromDayNumber(double dayNumber)
{
    const double days = std::floor(dayNumber);
    const auto msecs = static_cast<int>(std::llround((dayNumber - days) * 86400000.0));
    QDateTime result(DayZero.addDays(static_cast<qint64>(days)), QTime(0, 0));
    return result.addMSecs(msecs);
}

std::optional<double> DayNumberFromText(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(),
                     match.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return DayNumber(date);
}

QString DateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

void RegisterFunctions(QSqlDatabase db)
{
    const QVariant handle = db.driver()->handle();
    auto *sqlite = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.data()) : nullptr;
    if (!sqlite)
        throw DatabaseError("Registering the SQL functions: no SQLite handle");
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_function(sqlite, "DateValue", 1, flags, nullptr, SqlDateValue, nullptr,
                                nullptr) != SQLITE_OK
        || sqlite3_create_function(sqlite, "CStr", 1, flags, nullptr, SqlCStr, nullptr, nullptr)
               != SQLITE_OK
        || sqlite3_create_function(sqlite, "UFold", 1, flags, nullptr, SqlUFold, nullptr,
                                   nullptr) != SQLITE_OK)
        throw DatabaseError(std::string("Registering the SQL functions: ")
                            + sqlite3_errmsg(sqlite));
}

QSqlDatabase OpenDatabaseFile(const QString &path, const QString &connectionName)
{
    if (!QFileInfo(path).isFile())
        throw DatabaseError(("The database file " + path + " does not exist").toStdString());
    return Connect(path, connectionName);
}

QSqlDatabase CreateDatabaseFile(const QString &path, const QString &connectionName)
{
    return Connect(path, connectionName);
}

} // namespace platform
