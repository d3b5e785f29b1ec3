#include "platform/sqlitedb.h"

#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringDecoder>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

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

// Plain ASCII text: the UTF-8 round trip through QString keeps it byte for byte, and case
// folding changes only A to Z. A search calls these on every row of the orders list.
bool IsAscii(const unsigned char *text, int bytes)
{
    return text && std::all_of(text, text + bytes, [](unsigned char c) { return c < 0x80; });
}

void SqlCStr(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const unsigned char *ascii = sqlite3_value_text(argv[0]);
    const int bytes = sqlite3_value_bytes(argv[0]);
    if (IsAscii(ascii, bytes)) {
        sqlite3_result_text(context, reinterpret_cast<const char *>(ascii), bytes,
                            SQLITE_TRANSIENT);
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
    const unsigned char *ascii = sqlite3_value_text(argv[0]);
    const int bytes = sqlite3_value_bytes(argv[0]);
    if (IsAscii(ascii, bytes)) {
        std::string folded(reinterpret_cast<const char *>(ascii), static_cast<std::size_t>(bytes));
        for (char &c : folded)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        sqlite3_result_text(context, folded.data(), bytes, SQLITE_TRANSIENT);
        return;
    }
    const QByteArray folded = ArgText(argv[0]).toCaseFolded().toUtf8();
    sqlite3_result_text(context, folded.constData(), static_cast<int>(folded.size()),
                        SQLITE_TRANSIENT);
}

sqlite3 *HandleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    return handle.isValid() ? *static_cast<sqlite3 *const *>(handle.data()) : nullptr;
}

// The value of a pragma that returns one number; none when it cannot be read.
std::optional<int> PragmaRead(sqlite3 *db, const char *pragma)
{
    sqlite3_stmt *statement = nullptr;
    if (!db || sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<int> value;
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// ... -1 when it cannot be read.
int PragmaValue(sqlite3 *db, const char *pragma)
{
    return PragmaRead(db, pragma).value_or(-1);
}

// The text of a pragma that returns one text; empty when it cannot be read.
QString PragmaText(sqlite3 *db, const char *pragma)
{
    sqlite3_stmt *statement = nullptr;
    if (!db || sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr) != SQLITE_OK)
        return {};
    QString value;
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return value;
}

// The system's file layer, except that a rollback journal already on disk is opened as it is.
// Opened to be created, a journal makes its first sync of every transaction sync the folder too:
// a fifth of a commit's syncs, for a name the folder has held since the journal was first made
// (the journal is kept between commits) and synced then.
sqlite3_vfs *SystemFiles = nullptr;
sqlite3_vfs KeptJournalFiles;

int OpenKeptJournal(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags,
                    int *outFlags)
{
    constexpr int Created = SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_CREATE;
    int exists = 0;
    if (name && (flags & Created) == Created && !(flags & SQLITE_OPEN_DELETEONCLOSE) &&
        SystemFiles->xAccess(SystemFiles, name, SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK &&
        exists &&
        SystemFiles->xOpen(SystemFiles, name, file, flags & ~SQLITE_OPEN_CREATE, outFlags) ==
            SQLITE_OK)
        return SQLITE_OK;
    // made anew, or gone since it was looked for
    return SystemFiles->xOpen(SystemFiles, name, file, flags, outFlags);
}

// Made the default before the first connection opens.
void UseKeptJournals()
{
    static const bool used = [] {
        SystemFiles = sqlite3_vfs_find(nullptr);
        if (!SystemFiles)
            return false;
        KeptJournalFiles = *SystemFiles;
        KeptJournalFiles.pNext = nullptr;
        KeptJournalFiles.zName = "kept-journal";
        KeptJournalFiles.xOpen = OpenKeptJournal;
        return sqlite3_vfs_register(&KeptJournalFiles, 1) == SQLITE_OK;
    }();
    (void)used;
}

QSqlDatabase Connect(const QString &path, const QString &connectionName)
{
    UseKeptJournals();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    // the driver's own wait is five seconds of a frozen window before the user hears anything
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!db.open())
        throw DatabaseError(
            ("Opening the database " + path + ": " + db.lastError().text()).toStdString());
    RegisterFunctions(db);
    // damage in the pages a statement reads is found as they are read, at little cost
    sqlite3_exec(HandleOf(db), "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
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

sqlite3 *SqliteHandle(const QSqlDatabase &db)
{
    return HandleOf(db);
}

void RegisterFunctions(QSqlDatabase db)
{
    sqlite3 *sqlite = HandleOf(db);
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
    const QFileInfo file(path);
    if (file.isDir())
        throw DatabaseError(("The database file " + path + " is a folder").toStdString());
    if (!file.isFile())
        throw DatabaseError(("The database file " + path + " does not exist").toStdString());
    QSqlDatabase db = Connect(path, connectionName);
    // Every edit commits at once. Making and deleting the journal file on each commit took a
    // fifth of an edit's time; overwriting its header is as safe. A large import's journal is
    // cut back after its commit.
    sqlite3_exec(HandleOf(db), "PRAGMA journal_mode=PERSIST", nullptr, nullptr, nullptr);
    sqlite3_exec(HandleOf(db), "PRAGMA journal_size_limit=1048576", nullptr, nullptr, nullptr);
    return db;
}

std::optional<QString> StoredTextStart(QSqlDatabase db, const QString &table,
                                       const QString &column, qint64 rowid, int count)
{
    sqlite3 *handle = HandleOf(db);
    if (!handle || count < 0)
        return std::nullopt;
    sqlite3_blob *blob = nullptr;
    // opening reads the row's header only: the text's size without its characters
    if (sqlite3_blob_open(handle, "main", table.toUtf8().constData(),
                          column.toUtf8().constData(), rowid, 0, &blob) != SQLITE_OK) {
        sqlite3_blob_close(blob);
        return std::nullopt; // a number or a null, or no such row
    }
    const QString encoding = PragmaText(handle, "PRAGMA encoding");
    // a character takes four bytes at most in either encoding
    const int bytes = std::min(sqlite3_blob_bytes(blob), 4 * count);
    QByteArray data(bytes, Qt::Uninitialized);
    const int read = sqlite3_blob_read(blob, data.data(), bytes, 0);
    sqlite3_blob_close(blob);
    if (read != SQLITE_OK)
        throw DatabaseError(QStringLiteral("Reading the start of %1.%2, row %3: %4")
                                .arg(table, column, QString::number(rowid),
                                     QString::fromUtf8(sqlite3_errstr(read)))
                                .toStdString());
    QString text;
    if (encoding.startsWith(QLatin1String("UTF-16"))) { // a file another program made
        QStringDecoder decode(encoding == QLatin1String("UTF-16be")
                                  ? QStringConverter::Utf16BE
                                  : QStringConverter::Utf16LE);
        text = decode(data);
    } else {
        text = QString::fromUtf8(data);
    }
    // the first `count` code points, as substr() counts them
    qsizetype end = 0;
    for (int k = 0; k < count && end < text.size(); ++k)
        end += text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return text.left(end);
}

namespace {

bool Continues(unsigned char c)
{
    return (c & 0xc0) == 0x80;
}

// The characters of UTF-8 bytes as SQLite's length() counts them: a byte 10xxxxxx is part of a
// character when the last other byte before it is a lead byte (11xxxxxx), else one of its own.
// `followsLead` carries that last byte's kind from one chunk to the next.
qint64 CountCharacters(const unsigned char *begin, const unsigned char *end, bool &followsLead)
{
    if (begin == end)
        return 0;
    // Sound UTF-8, nearly always: the bytes that start characters, counted eight at a time (a
    // byte at a time took a tenth of a second over the texts of a start); a byte 10xxxxxx
    // right after one below 0x80 would be a character of its own. Bit 7 of each byte marks.
    constexpr quint64 Marks = 0x8080808080808080ull;
    constexpr int WordsPerSum = 255; // a byte's lane counts no further
    quint64 stray = 0;
    quint64 plainBefore = followsLead ? 0 : 0x80; // the byte before the word, in byte 0's place
    qint64 continuations = 0;
    const unsigned char *c = begin;
    while (end - c >= 8) {
        const unsigned char *sumEnd = c + 8 * std::min<qint64>((end - c) / 8, WordsPerSum);
        quint64 lanes = 0;
        for (; c != sumEnd; c += 8) {
            const quint64 word = qFromLittleEndian<quint64>(c);
            const quint64 continuing = word & ~(word << 1) & Marks;
            const quint64 plain = ~word & Marks;
            stray |= continuing & ((plain << 8) | plainBefore);
            plainBefore = plain >> 56;
            lanes += continuing >> 7;
        }
        lanes = (lanes & 0x00ff00ff00ff00ffull) + ((lanes >> 8) & 0x00ff00ff00ff00ffull);
        continuations += static_cast<qint64>((lanes * 0x0001000100010001ull) >> 48);
    }
    for (bool afterPlain = plainBefore != 0; c != end; ++c) {
        if (Continues(*c)) {
            ++continuations;
            stray |= afterPlain;
        }
        afterPlain = *c < 0x80;
    }
    if (!stray) {
        const auto last = std::find_if(std::make_reverse_iterator(end),
                                       std::make_reverse_iterator(begin),
                                       [](unsigned char b) { return !Continues(b); });
        if (last != std::make_reverse_iterator(begin))
            followsLead = *last >= 0xc0;
        return (end - begin) - continuations;
    }
    qint64 characters = 0;
    for (c = begin; c != end; ++c) {
        if (!Continues(*c))
            followsLead = *c >= 0xc0;
        else if (followsLead)
            continue;
        ++characters;
    }
    return characters;
}

} // namespace

StoredValues::StoredValues(QSqlDatabase db, const QString &table, const QString &column)
    : m_db(db), m_table(table.toUtf8()), m_column(column.toUtf8()),
      m_utf8(PragmaText(HandleOf(db), "PRAGMA encoding") == QLatin1String("UTF-8"))
{
}

StoredValues::~StoredValues()
{
    sqlite3_blob_close(m_blob);
}

std::optional<qint64> StoredValues::Bytes(qint64 rowid)
{
    // moving a handle reads the row's header only; opening one compiles a statement
    int result = SQLITE_ERROR;
    if (m_blob) {
        result = sqlite3_blob_reopen(m_blob, rowid);
    } else if (sqlite3 *handle = HandleOf(m_db)) {
        result = sqlite3_blob_open(handle, "main", m_table.constData(), m_column.constData(),
                                   rowid, 0, &m_blob);
    }
    if (result != SQLITE_OK) {
        sqlite3_blob_close(m_blob); // a handle that failed to move serves no other row
        m_blob = nullptr;
        return std::nullopt;
    }
    m_row = rowid;
    return sqlite3_blob_bytes(m_blob);
}

std::optional<qint64> StoredValues::Characters()
{
    if (!m_blob || !m_utf8)
        return std::nullopt;
    const int bytes = sqlite3_blob_bytes(m_blob);
    QByteArray chunk(std::min(bytes, 1 << 20), Qt::Uninitialized);
    qint64 characters = 0;
    bool followsLead = false;
    for (int offset = 0; offset < bytes;) {
        const int size = std::min<int>(bytes - offset, static_cast<int>(chunk.size()));
        const int read = sqlite3_blob_read(m_blob, chunk.data(), size, offset);
        if (read != SQLITE_OK)
            throw DatabaseError(QStringLiteral("Reading %1.%2, row %3: %4")
                                    .arg(QString::fromUtf8(m_table), QString::fromUtf8(m_column),
                                         QString::number(m_row),
                                         QString::fromUtf8(sqlite3_errstr(read)))
                                    .toStdString());
        const auto *data = reinterpret_cast<const unsigned char *>(chunk.constData());
        const auto *end = std::find(data, data + size, 0);
        characters += CountCharacters(data, end, followsLead);
        if (end != data + size)
            break;
        offset += size;
    }
    return characters;
}

int SecureDelete(QSqlDatabase db)
{
    return PragmaValue(HandleOf(db), "PRAGMA secure_delete");
}

void SetSecureDelete(QSqlDatabase db, int mode)
{
    // SQLite reads a number here as on or off: fast has only its name
    const QByteArray pragma =
        "PRAGMA secure_delete=" + (mode == 2 ? QByteArray("FAST") : QByteArray::number(mode));
    sqlite3_exec(HandleOf(db), pragma.constData(), nullptr, nullptr, nullptr);
}

bool CompactWhenMostlyFree(QSqlDatabase db, qint64 leastFreeBytes)
{
    sqlite3 *handle = HandleOf(db);
    const qint64 free = PragmaValue(handle, "PRAGMA freelist_count");
    const qint64 pages = PragmaValue(handle, "PRAGMA page_count");
    const qint64 pageSize = PragmaValue(handle, "PRAGMA page_size");
    if (free <= 0 || pages <= 0 || pageSize <= 0 || 2 * free <= pages ||
        free * pageSize < leastFreeBytes)
        return false;
    if (sqlite3_exec(handle, "VACUUM", nullptr, nullptr, nullptr) != SQLITE_OK) {
        qWarning("The free pages of %s stay in the file: %s", qPrintable(db.databaseName()),
                 sqlite3_errmsg(handle));
        return false;
    }
    return true;
}

MappedReading::MappedReading(QSqlDatabase db, qint64 bytes)
    : m_db(db), m_was(PragmaValue(HandleOf(db), "PRAGMA mmap_size"))
{
    const QByteArray pragma = "PRAGMA mmap_size=" + QByteArray::number(bytes);
    sqlite3_exec(HandleOf(db), pragma.constData(), nullptr, nullptr, nullptr);
}

MappedReading::~MappedReading()
{
    const QByteArray pragma = "PRAGMA mmap_size=" + QByteArray::number(std::max(m_was, 0));
    sqlite3_exec(HandleOf(m_db), pragma.constData(), nullptr, nullptr, nullptr);
}

PageCacheLimit::PageCacheLimit(QSqlDatabase db, int kibibytes)
    : m_db(db), m_was(PragmaRead(HandleOf(db), "PRAGMA cache_size")),
      m_spill(PragmaRead(HandleOf(db), "PRAGMA cache_spill"))
{
    const QByteArray pragma = "PRAGMA cache_size=" + QByteArray::number(-kibibytes);
    sqlite3_exec(HandleOf(db), pragma.constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(HandleOf(db), "PRAGMA cache_spill=OFF", nullptr, nullptr, nullptr);
}

PageCacheLimit::~PageCacheLimit()
{
    // only what was read is put back: a failed read is no size of 1 KiB
    if (m_was) {
        const QByteArray pragma = "PRAGMA cache_size=" + QByteArray::number(*m_was);
        sqlite3_exec(HandleOf(m_db), pragma.constData(), nullptr, nullptr, nullptr);
    }
    if (m_spill && *m_spill != 0) // its threshold as before
        sqlite3_exec(HandleOf(m_db), "PRAGMA cache_spill=ON", nullptr, nullptr, nullptr);
}

void StopWriting(QSqlDatabase db)
{
    sqlite3_exec(HandleOf(db), "PRAGMA query_only=ON", nullptr, nullptr, nullptr);
}

bool WritingStopped(QSqlDatabase db)
{
    return PragmaValue(HandleOf(db), "PRAGMA query_only") == 1;
}

bool IsDamageError(const QSqlError &error)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff; // the primary code
    return numeric && (code == SQLITE_CORRUPT || code == SQLITE_NOTADB);
}

void ThrowStatementError(QSqlDatabase db, const QSqlError &error, const QString &what)
{
    const std::string text = (what + QStringLiteral(": ") + error.text()).toStdString();
    bool numeric = false;
    int code = error.nativeErrorCode().toInt(&numeric) & 0xff; // the primary code
    // the driver's begin and commit keep no code: a full disk at the commit was told as any
    // other failure; the connection still holds the statement's own
    if (!numeric && error.type() == QSqlError::TransactionError) {
        code = sqlite3_errcode(HandleOf(db)) & 0xff;
        numeric = code != SQLITE_OK;
    }
    if (!numeric)
        throw DatabaseError(text);
    switch (code) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        StopWriting(db);
        throw DatabaseDamaged(text, db.databaseName());
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw DatabaseBusy(text, db.databaseName());
    case SQLITE_FULL:
        throw DatabaseFull(text, db.databaseName());
    case SQLITE_READONLY:
        // a write refused because damage stopped the writing earlier
        if (WritingStopped(db))
            throw DatabaseDamaged(text, db.databaseName());
        throw DatabaseReadOnly(text, db.databaseName());
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        throw DatabaseReadOnly(text, db.databaseName());
    case SQLITE_IOERR:
        throw DatabaseDiskError(text, db.databaseName());
    default:
        throw DatabaseError(text);
    }
}

namespace {

// As the driver binds it; false for a type it binds otherwise.
bool BindLikeDriver(sqlite3_stmt *statement, int index, const QVariant &value, int &result)
{
    if (!value.isValid() || value.isNull()) {
        result = sqlite3_bind_null(statement, index);
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Bool:
        result = sqlite3_bind_int(statement, index, value.toInt());
        return true;
    case QMetaType::Double:
        if (!std::isfinite(value.toDouble()))
            return false;
        result = sqlite3_bind_double(statement, index, value.toDouble());
        return true;
    case QMetaType::UInt:
    case QMetaType::LongLong:
        result = sqlite3_bind_int64(statement, index, value.toLongLong());
        return true;
    case QMetaType::QString: {
        const QString text = value.toString();
        result = text.isNull() ? sqlite3_bind_null(statement, index)
                               : sqlite3_bind_text16(statement, index, text.utf16(),
                                                     static_cast<int>(text.size() * 2),
                                                     SQLITE_TRANSIENT);
        return true;
    }
    default:
        return false;
    }
}

QSqlError StatementError(sqlite3 *db, int code, const char *doing)
{
    return QSqlError(QLatin1String(doing), QString::fromUtf8(sqlite3_errmsg(db)),
                     QSqlError::StatementError, QString::number(code));
}

} // namespace

std::unique_ptr<RowWalk> RowWalk::Start(QSqlDatabase db, const QString &sql,
                                        const QVariantList &params, const QString &what)
{
    sqlite3 *handle = HandleOf(db);
    sqlite3_stmt *statement = nullptr;
    const QString doing = QStringLiteral("%1 \"%2\"").arg(what, sql);
    if (!handle)
        throw DatabaseError((doing + QStringLiteral(": no SQLite handle")).toStdString());
    const int prepared =
        sqlite3_prepare16_v2(handle, sql.utf16(), static_cast<int>(sql.size() * 2), &statement,
                             nullptr);
    if (prepared != SQLITE_OK) {
        sqlite3_finalize(statement);
        ThrowStatementError(db, StatementError(handle, prepared, "Unable to execute statement"),
                            doing);
    }
    std::unique_ptr<RowWalk> walk(new RowWalk(db, statement, doing));
    for (int i = 0; i < params.size(); ++i) {
        int bound = SQLITE_OK;
        if (!BindLikeDriver(statement, i + 1, params[i], bound))
            return nullptr;
        if (bound != SQLITE_OK)
            walk->Fail(bound);
    }
    return walk;
}

RowWalk::RowWalk(QSqlDatabase db, sqlite3_stmt *statement, QString what)
    : m_db(std::move(db)), m_statement(statement), m_what(std::move(what))
{
}

RowWalk::~RowWalk()
{
    sqlite3_finalize(m_statement);
}

bool RowWalk::Next()
{
    const int step = sqlite3_step(m_statement);
    if (step == SQLITE_ROW)
        return true;
    if (step == SQLITE_DONE)
        return false;
    Fail(step);
}

void RowWalk::Fail(int code) const
{
    ThrowStatementError(
        m_db, StatementError(sqlite3_db_handle(m_statement), code, "Unable to fetch row"), m_what);
}

bool RowWalk::IsInteger(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_INTEGER;
}

qint64 RowWalk::Integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QVariant RowWalk::Value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    default:
        return QString(static_cast<const QChar *>(sqlite3_column_text16(m_statement, column)),
                       sqlite3_column_bytes16(m_statement, column) / 2);
    }
}

namespace {

// An SQLite connection of its own, closed when it goes.
class RawConnection {
public:
    RawConnection(const QString &path, int flags)
    {
        UseKeptJournals();
        m_status = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    }
    ~RawConnection() { sqlite3_close(m_db); }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;
    bool Open() const { return m_status == SQLITE_OK; }
    sqlite3 *Handle() const { return m_db; }
    // The first column of the first row, or none when the statement fails.
    std::optional<QString> Value(const char *sql) const
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return std::nullopt;
        std::optional<QString> value;
        const int step = sqlite3_step(statement);
        if (step == SQLITE_ROW)
            value = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        else if (step == SQLITE_DONE)
            value = QString();
        sqlite3_finalize(statement);
        return value;
    }
    int Exec(const char *sql) const { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3 *m_db = nullptr;
    int m_status = SQLITE_ERROR;
};

// A file cut short: its header's page count, when the header vouches for it, asks for more
// bytes than there are.
bool ShorterThanItsHeaderSays(const QByteArray &head, qint64 fileSize)
{
    if (head.size() < 100)
        return true;
    auto number = [&head](int offset, int bytes) {
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | static_cast<unsigned char>(head[offset + i]);
        return value;
    };
    const quint64 pageSize = number(16, 2) == 1 ? 65536 : number(16, 2);
    const bool countValid = number(24, 4) == number(92, 4); // changed by a version that keeps it
    return countValid && number(28, 4) * pageSize > static_cast<quint64>(fileSize);
}

// The keys of the table's rows that cannot be read whole: every column of each row is read, so
// that a broken chain of the pages of a long value shows. A table whose keys cannot be listed
// gives none: its damage is not a row's.
std::vector<qint64> UnreadableRows(sqlite3 *db, const RowProbe &probe,
                                   const std::atomic<bool> &stop)
{
    std::vector<qint64> keys;
    const QByteArray list = "SELECT \"" + probe.key.toUtf8() + "\" FROM \"" +
                            probe.table.toUtf8() + "\" ORDER BY 1";
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, list.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return {};
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        keys.push_back(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE)
        return {};
    const QByteArray read = "SELECT * FROM \"" + probe.table.toUtf8() + "\" WHERE \"" +
                            probe.key.toUtf8() + "\"=?";
    if (sqlite3_prepare_v2(db, read.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return {};
    std::vector<qint64> unreadable;
    for (const qint64 key : keys) {
        if (stop)
            break;
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, key);
        if (sqlite3_step(statement) == SQLITE_ROW)
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                sqlite3_column_blob(statement, column);
        const int code = sqlite3_errcode(db) & 0xff;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            unreadable.push_back(key);
    }
    sqlite3_finalize(statement);
    return unreadable;
}

} // namespace

std::optional<DatabaseFileProblem> CheckDatabaseFile(const QString &path,
                                                     const QStringList &tables)
{
    using Cause = DatabaseFileProblem::Cause;
    const QFileInfo file(path);
    if (file.isDir())
        return DatabaseFileProblem{Cause::Folder, {}};
    if (!file.isFile())
        return DatabaseFileProblem{Cause::Missing, {}};
    QFile bytes(path);
    if (!file.isReadable() || !bytes.open(QIODevice::ReadOnly))
        return DatabaseFileProblem{Cause::Unreadable, {}};
    // SQLite writes its journal beside the file: the folder must take it too
    if (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable())
        return DatabaseFileProblem{Cause::ReadOnly, {}};
    static const QByteArray header("SQLite format 3", 16); // with its closing zero byte
    if (!bytes.read(100).startsWith(header))
        return DatabaseFileProblem{Cause::NotADatabase, {}};
    bytes.close();
    // A write cut off by a crash left its journal (or its write-ahead log) beside the file: the
    // first read of a connection that may write plays it back, as any later connection would.
    // A read-only one cannot, and took the sound file for damaged.
    const RawConnection db(path, SQLITE_OPEN_READWRITE);
    if (!db.Open())
        return DatabaseFileProblem{Cause::ReadOnly, {}};
    sqlite3_busy_timeout(db.Handle(), 200);
    // The schema read whole; no check of every page, which would make a start with years of
    // orders as slow as reading them all.
    if (!db.Value("select count(*) from sqlite_master")) {
        switch (sqlite3_errcode(db.Handle()) & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return DatabaseFileProblem{Cause::Locked, {}};
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return DatabaseFileProblem{Cause::ReadOnly, {}}; // the journal could not be played
        default:
            return DatabaseFileProblem{Cause::Damaged, {}};
        }
    }
    // played back, the header tells the file's true length: a crash while the file grew left
    // it shorter than the header said until then
    if (!bytes.open(QIODevice::ReadOnly))
        return DatabaseFileProblem{Cause::Unreadable, {}};
    if (ShorterThanItsHeaderSays(bytes.read(100), bytes.size()))
        return DatabaseFileProblem{Cause::Damaged, {}};
    bytes.close();
    for (const QString &table : tables) {
        const QByteArray sql = "select count(*) from sqlite_master where type='table' and "
                               "lower(name)=lower('" + table.toUtf8() + "')";
        if (db.Value(sql.constData()).value_or(QString()) == QLatin1String("0"))
            return DatabaseFileProblem{Cause::MissingTable, table};
    }
    // a writer elsewhere holds the file: taking the write lock fails at once
    const int begun = db.Exec("BEGIN IMMEDIATE");
    if (begun != SQLITE_OK)
        return DatabaseFileProblem{begun == SQLITE_BUSY || begun == SQLITE_LOCKED
                                       ? Cause::Locked
                                       : Cause::ReadOnly,
                                   {}};
    db.Exec("ROLLBACK");
    return std::nullopt;
}

WholeFileCheck CheckWholeFile(const QString &path, const std::atomic<bool> &stop,
                              const std::vector<RowProbe> &probes)
{
    using Outcome = WholeFileCheck::Outcome;
    constexpr int PagesPerStep = 256;  // about a megabyte read under one shared lock
    constexpr int BusyWaitMs = 5;      // the program writes: it goes first
    constexpr int ProgressEvery = 1000; // virtual machine steps between looks at `stop`
    const RawConnection file(path, SQLITE_OPEN_READONLY);
    const RawConnection copy(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE);
    auto failed = [](sqlite3 *db, const char *doing) {
        const int code = sqlite3_errcode(db) & 0xff;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            return WholeFileCheck{Outcome::Damaged, {}};
        const QString error = QString::fromUtf8(sqlite3_errmsg(db));
        return WholeFileCheck{Outcome::Failed, QStringLiteral("Checking the database: %1: %2")
                                                   .arg(QLatin1String(doing), error)};
    };
    if (!file.Open())
        return failed(file.Handle(), "opening the file");
    if (!copy.Open())
        return failed(copy.Handle(), "opening the copy");
    const std::optional<QString> pageSize = file.Value("PRAGMA page_size");
    if (!pageSize)
        return failed(file.Handle(), "reading the page size");
    copy.Exec(("PRAGMA page_size=" + pageSize->toUtf8()).constData());
    sqlite3_backup *backup = sqlite3_backup_init(copy.Handle(), "main", file.Handle(), "main");
    if (!backup)
        return failed(copy.Handle(), "copying the pages");
    int step = SQLITE_OK;
    while (!stop) {
        step = sqlite3_backup_step(backup, PagesPerStep);
        if (step == SQLITE_BUSY || step == SQLITE_LOCKED)
            sqlite3_sleep(BusyWaitMs);
        else if (step != SQLITE_OK)
            break;
    }
    sqlite3_backup_finish(backup);
    if (stop)
        return {Outcome::Unfinished, {}};
    if (step != SQLITE_DONE) {
        const int code = step & 0xff;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            return {Outcome::Damaged, {}};
        return failed(copy.Handle(), "copying the pages");
    }
    sqlite3_progress_handler(
        copy.Handle(), ProgressEvery,
        [](void *flag) { return static_cast<const std::atomic<bool> *>(flag)->load() ? 1 : 0; },
        const_cast<std::atomic<bool> *>(&stop));
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(copy.Handle(), "PRAGMA quick_check(1)", -1, &statement, nullptr)
        != SQLITE_OK)
        return failed(copy.Handle(), "checking the copy");
    const int checked = sqlite3_step(statement);
    const bool sound = checked == SQLITE_ROW
                       && QByteArray(reinterpret_cast<const char *>(
                              sqlite3_column_text(statement, 0))) == "ok";
    const int code = sqlite3_errcode(copy.Handle()) & 0xff;
    sqlite3_finalize(statement);
    if (stop || code == SQLITE_INTERRUPT)
        return {Outcome::Unfinished, {}};
    if (checked != SQLITE_ROW && code != SQLITE_CORRUPT && code != SQLITE_NOTADB)
        return failed(copy.Handle(), "checking the copy");
    if (sound)
        return {Outcome::Sound, {}};
    WholeFileCheck damaged{Outcome::Damaged, {}};
    for (const RowProbe &probe : probes)
        for (const qint64 key : UnreadableRows(copy.Handle(), probe, stop))
            damaged.damagedRows.push_back({probe.table, key});
    if (stop)
        return {Outcome::Unfinished, {}};
    return damaged;
}

QSqlDatabase CreateDatabaseFile(const QString &path, const QString &connectionName)
{
    return Connect(path, connectionName);
}

} // namespace platform
