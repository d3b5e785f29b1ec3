#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_blob;
struct sqlite3_stmt;

namespace platform {

// Dates are stored as day numbers: days since 30 December 1899, the time of day as the fraction.
double DayNumber(const QDate &date);
double DayNumber(const QDateTime &dateTime);
QDateTime DateTimeFromDayNumber(double dayNumber);
// "dd/mm/yyyy" (also with one-digit day or month) as a day number; none when it is no date.
std::optional<double> DayNumberFromText(const QString &text);
// The date as the statements of the program write it: "dd/mm/yyyy".
QString DateText(const QDate &date);

// Opens an existing SQLite file (a missing one is an error, never created here) and registers
// the functions the program's statements use: DateValue('dd/mm/yyyy'), CStr(x) and
// UFold(text), the Unicode case folding for case-insensitive matching.
QSqlDatabase OpenDatabaseFile(const QString &path, const QString &connectionName);

// Why a database file cannot serve the program. Nothing is written to it but the playback of a
// write a crash cut off, which SQLite makes before the file is read.
struct DatabaseFileProblem {
    enum class Cause {
        Missing,
        Unreadable,
        ReadOnly,
        NotADatabase,
        Damaged,
        Locked,
        MissingTable,
        Folder
    };
    Cause cause = Cause::Missing;
    QString table; // the missing table
    friend bool operator==(const DatabaseFileProblem &, const DatabaseFileProblem &) = default;
};
// None when the file is a readable, writable, sound SQLite database that no other program
// holds locked and that has every one of the tables.
std::optional<DatabaseFileProblem> CheckDatabaseFile(const QString &path,
                                                     const QStringList &tables);
// Creates (or opens) a file without the existence check: for making the shipped database.
QSqlDatabase CreateDatabaseFile(const QString &path, const QString &connectionName);
void RegisterFunctions(QSqlDatabase db);
// The connection's SQLite handle; null when it has none (not open, another driver).
sqlite3 *SqliteHandle(const QSqlDatabase &db);

// How long a statement waits for another program to let go of the file before it fails.
constexpr int BusyTimeoutMs = 1000;
// Throws for a failed statement: DatabaseDamaged on SQLite's corruption errors (the connection
// then writes nothing more), DatabaseBusy when another program holds the file, DatabaseFull,
// DatabaseReadOnly and DatabaseDiskError for the file's disk and rights, else DatabaseError;
// what says what was being done.
// Whether the error is the file's damage (a malformed page, not a database file).
bool IsDamageError(const QSqlError &error);
[[noreturn]] void ThrowStatementError(QSqlDatabase db, const QSqlError &error,
                                      const QString &what);
// The rows of a statement stepped on the connection's own handle, without the driver's copy of
// every row: for walks through many rows to find one. The values read as the driver reads them.
class RowWalk {
public:
    // None when a parameter is of a type the driver binds in a way of its own (a date, a time, a
    // number that is not finite): the driver then runs the statement. Throws as a failed
    // statement does; what says what is being done.
    static std::unique_ptr<RowWalk> Start(QSqlDatabase db, const QString &sql,
                                          const QVariantList &params, const QString &what);
    ~RowWalk();
    RowWalk(const RowWalk &) = delete;
    RowWalk &operator=(const RowWalk &) = delete;
    bool Next(); // false past the last row
    bool IsInteger(int column) const;
    qint64 Integer(int column) const;
    QVariant Value(int column) const;

private:
    RowWalk(QSqlDatabase db, sqlite3_stmt *statement, QString what);
    [[noreturn]] void Fail(int code) const;
    QSqlDatabase m_db;
    sqlite3_stmt *m_statement;
    QString m_what;
};

// The whole file checked on a read-only connection of its own, for a worker thread: its pages
// are copied into memory a few at a time, so that the program's writes wait for one short read
// at most, and the copy is checked. Unfinished when `stop` was set or the file stayed busy.
// When the file is damaged, each row of the probed tables is read whole, so that the rows whose
// data cannot be read (a broken page chain) are named.
struct RowProbe {
    QString table;
    QString key; // an integer column naming the row
};
struct DamagedRow {
    QString table;
    qint64 key = 0;
    friend bool operator==(const DamagedRow &, const DamagedRow &) = default;
};
struct WholeFileCheck {
    enum class Outcome { Sound, Damaged, Unfinished, Failed };
    Outcome outcome = Outcome::Sound;
    QString error;                       // what failed, for Failed
    // with Damaged: empty when the damage lies elsewhere
    std::vector<DamagedRow> damagedRows = {};
};
WholeFileCheck CheckWholeFile(const QString &path, const std::atomic<bool> &stop,
                              const std::vector<RowProbe> &probes = {});
// The first `count` characters of a stored text, as SQLite counts them, read without the rest:
// a text of millions of characters is not loaded to cut it or to name it. None where the row
// holds no text (a number, a null).
std::optional<QString> StoredTextStart(QSqlDatabase db, const QString &table,
                                       const QString &column, qint64 rowid, int count);
// The texts and blobs of one column, row after row, sized from each row's header: a text of
// tens of megabytes is read only where its characters are counted.
class StoredValues {
public:
    StoredValues(QSqlDatabase db, const QString &table, const QString &column);
    ~StoredValues();
    StoredValues(const StoredValues &) = delete;
    StoredValues &operator=(const StoredValues &) = delete;
    // The bytes of the row's text or blob; none where it holds neither (a number, a null) or
    // there is no such row.
    std::optional<qint64> Bytes(qint64 rowid);
    // The characters of the text Bytes last found, as length() counts them: code points before
    // the first NUL. None in a file whose texts are not UTF-8. Throws when the file cannot be read.
    std::optional<qint64> Characters();

private:
    QSqlDatabase m_db;
    QByteArray m_table, m_column;
    bool m_utf8 = true;
    sqlite3_blob *m_blob = nullptr; // on the row Bytes last found
    qint64 m_row = 0;
};
// Whether freed pages are overwritten (SQLite's secure_delete: 0 no, 1 yes, 2 fast), and
// setting it. Overwriting tens of megabytes of a text cut away tripled its cut.
int SecureDelete(QSqlDatabase db);
void SetSecureDelete(QSqlDatabase db, int mode);
// Gives the file's free pages back to the disk (VACUUM) when they are more than its pages in use
// and at least `leastFreeBytes`: a text of tens of megabytes cut left them, and the check of the
// whole file copied them into memory at every start after. False when nothing was to give back
// or SQLite could not (no room for the copy, a statement open), the file as it was, the reason
// logged.
bool CompactWhenMostlyFree(QSqlDatabase db, qint64 leastFreeBytes);
// While it lives, the connection reads its file through a memory map of up to `bytes`: a scan
// of texts tens of megabytes long read each page of them by a call of its own. Writing is as
// before, so a kill leaves the file as it would without it.
class MappedReading {
public:
    MappedReading(QSqlDatabase db, qint64 bytes);
    ~MappedReading();
    MappedReading(const MappedReading &) = delete;
    MappedReading &operator=(const MappedReading &) = delete;

private:
    QSqlDatabase m_db;
    int m_was = 0; // the map's size before
};
// While it lives, the connection keeps at most `kibibytes` of the pages it read in memory, and
// the pages it changed until their commit: freeing the tens of thousands of pages of a text of
// tens of megabytes through a larger cache took a page of fresh memory for each, a third of a
// second, and writing changed pages into the file before the commit synced the journal first.
class PageCacheLimit {
public:
    PageCacheLimit(QSqlDatabase db, int kibibytes);
    ~PageCacheLimit();
    PageCacheLimit(const PageCacheLimit &) = delete;
    PageCacheLimit &operator=(const PageCacheLimit &) = delete;

private:
    QSqlDatabase m_db;
    std::optional<int> m_was; // as the pragma gives it: pages, or kibibytes when below zero
    std::optional<int> m_spill; // changed pages written before the commit when the cache is full
};
// The connection stops writing: every later write fails as damaged.
void StopWriting(QSqlDatabase db);
// Whether StopWriting stopped it.
bool WritingStopped(QSqlDatabase db);

} // namespace platform
