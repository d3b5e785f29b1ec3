#include "platform/dataset.h"

#include "platform/errors.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

QSqlQuery Run(QSqlDatabase db, const QString &sql, const QVariantList &params,
              const char *what)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatabaseError(QStringLiteral("%1 \"%2\": %3")
                                .arg(QLatin1String(what), sql, query.lastError().text())
                                .toStdString());
    for (const QVariant &param : params)
        query.addBindValue(param);
    if (!query.exec())
        throw DatabaseError(QStringLiteral("%1 \"%2\": %3")
                                .arg(QLatin1String(what), sql, query.lastError().text())
                                .toStdString());
    return query;
}

// The statement that counts the rows of a query. A closing ORDER BY goes: the order does not
// change the number, and without it SQLite counts from an index rather than building each row.
QString CountStatement(const QString &sql)
{
    QString query = sql.trimmed();
    while (query.endsWith(QLatin1Char(';')))
        query = query.chopped(1).trimmed();
    int depth = 0;
    QChar quote;
    qsizetype orderBy = -1;
    static const QRegularExpression clause(QStringLiteral("^order\\s+by\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression limit(QStringLiteral("\\blimit\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < query.size(); ++i) {
        const QChar c = query[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && (i == 0 || query[i - 1].isSpace())
                   && clause.match(QStringView(query).mid(i)).hasMatch()) {
            orderBy = i;
        }
    }
    // a LIMIT after it counts, and so does a value bound inside it
    if (orderBy >= 0 && !limit.match(QStringView(query).mid(orderBy)).hasMatch()
        && !QStringView(query).mid(orderBy).contains(QLatin1Char('?')))
        query.truncate(orderBy);
    return QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(query);
}

bool SameKey(const QVariant &field, const QVariant &value, LocateOptions options)
{
    if (field.isNull() || value.isNull())
        return field.isNull() && value.isNull();
    const bool numeric = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                         || value.typeId() == QMetaType::Double
                         || value.typeId() == QMetaType::UInt;
    if (numeric) {
        bool ok = false;
        const double f = field.toDouble(&ok);
        return ok && f == value.toDouble(); // keys are whole numbers copied from rows
    }
    const QString text = field.toString();
    const QString key = value.toString();
    const Qt::CaseSensitivity cs =
        (options & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (options & LocatePartialKey)
        return text.startsWith(key, cs);
    return text.compare(key, cs) == 0;
}

} // namespace

DataSet::DataSet(QSqlDatabase db, QObject *parent) : QObject(parent), m_db(db) {}

DataSet::~DataSet() = default;

void DataSet::SetSQL(const QString &sql, const QVariantList &params)
{
    Close();
    m_sql = sql;
    m_params = params;
    m_table.clear();
    m_keyField.clear();
}

void DataSet::SetTable(const QString &table, const QString &keyField)
{
    SetSQL(QStringLiteral("SELECT * FROM %1").arg(table));
    m_table = table;
    m_keyField = keyField;
}

void DataSet::SetTableRow(const QString &table, const QString &keyField, const QVariant &key)
{
    SetSQL(QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(table, keyField), {key});
    m_table = table;
    m_keyField = keyField;
}

void DataSet::SetFetchOnDemand(int batch)
{
    Close();
    m_batch = std::max(batch, 0);
}

void DataSet::Open()
{
    if (m_active)
        return;
    auto query = std::make_unique<QSqlQuery>(Run(m_db, m_sql, m_params, "Opening the query"));
    m_record = query->record();
    m_rows.clear();
    m_count = -1;
    m_cursor = std::move(query);
    ++m_generation;
    ReadRows(m_batch > 0 ? m_batch : std::numeric_limits<int>::max());
    m_active = true;
    m_editing = false;
    m_row = 0;
    m_bof = true;
    m_eof = m_rows.empty();
    Changed();
}

void DataSet::ReadRows(int count)
{
    const int fields = m_record.count();
    bool rerun = false;
    for (int read = 0; read < count && m_cursor; ++read) {
        if (!m_cursor->next()) {
            const QSqlError error = m_cursor->lastError();
            m_cursor.reset(); // the statement is finished: nothing of it stays open
            if (error.type() == QSqlError::NoError)
                break;
            if (rerun || m_rows.empty())
                throw DatabaseError(QStringLiteral("Reading the rows of \"%1\": %2")
                                        .arg(m_sql, error.text())
                                        .toStdString());
            // a rollback on the connection may abort a statement left open: run it again
            // and go on after the rows already read
            rerun = true;
            m_cursor = std::make_unique<QSqlQuery>(Run(m_db, m_sql, m_params, "Reading on"));
            for (std::size_t skipped = 0; skipped < m_rows.size(); ++skipped)
                if (!m_cursor->next()) {
                    m_cursor.reset();
                    break;
                }
            --read;
            continue;
        }
        std::vector<QVariant> row(static_cast<std::size_t>(fields));
        for (int i = 0; i < fields; ++i)
            row[static_cast<std::size_t>(i)] = m_cursor->value(i);
        m_rows.push_back(std::move(row));
    }
}

void DataSet::FetchMore(int count)
{
    const std::size_t before = m_rows.size();
    if (m_active && count > 0)
        ReadRows(count);
    if (m_rows.size() != before)
        emit RowsFetched();
}

bool DataSet::FetchUpTo(int rows)
{
    if (rows > FetchedCount() && m_active && m_cursor)
        FetchMore(std::max(rows - FetchedCount(), m_batch));
    return rows <= FetchedCount();
}

int DataSet::RecordCount() const
{
    if (!m_cursor)
        return FetchedCount();
    if (m_count < 0)
        m_count = QueryValue(m_db, CountStatement(m_sql), m_params).toInt();
    return std::max(m_count, FetchedCount()); // rows added since the count was taken
}

QVariant DataSet::Value(int row, const QString &name) const
{
    const int index = FieldIndex(name);
    if (index < 0 || row < 0 || row >= FetchedCount())
        throw DatabaseError(("Field \"" + name + "\" of row " + QString::number(row) + " in \""
                             + m_sql + "\"")
                                .toStdString());
    return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(index)];
}

void DataSet::Close()
{
    m_active = false;
    m_editing = false;
    m_cursor.reset();
    m_count = -1;
    m_rows.clear();
    m_row = 0;
    m_eof = m_bof = true;
}

void DataSet::ExecSQL()
{
    Close();
    Run(m_db, m_sql, m_params, "Running the statement");
}

void DataSet::First()
{
    MoveTo(0);
}

void DataSet::Last()
{
    FetchUpTo(std::numeric_limits<int>::max());
    MoveTo(FetchedCount() - 1);
    m_eof = m_rows.empty();
}

void DataSet::Next()
{
    if (m_editing)
        Post();
    if (FetchUpTo(m_row + 2)) {
        ++m_row;
        m_bof = false;
        Changed();
    } else {
        m_eof = true;
    }
}

void DataSet::Prior()
{
    if (m_editing)
        Post();
    if (m_row > 0) {
        --m_row;
        m_eof = false;
        Changed();
    } else {
        m_bof = true;
    }
}

void DataSet::MoveTo(int row)
{
    if (m_editing)
        Post();
    FetchUpTo(row + 1);
    if (m_rows.empty()) {
        m_row = 0;
        m_eof = m_bof = true;
        return;
    }
    m_row = std::clamp(row, 0, FetchedCount() - 1);
    m_bof = m_row == 0;
    m_eof = false;
    Changed();
}

int DataSet::FieldIndex(const QString &name) const
{
    int index = m_record.indexOf(name);
    if (index < 0) {
        // "Zakaz.id_zakaz" reads the column "id_zakaz"
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            index = m_record.indexOf(name.mid(dot + 1));
    }
    return index;
}

bool DataSet::HasField(const QString &name) const
{
    return FieldIndex(name) >= 0;
}

QStringList DataSet::FieldNames() const
{
    QStringList names;
    for (int i = 0; i < m_record.count(); ++i)
        names << m_record.fieldName(i);
    return names;
}

QVariant DataSet::Field(const QString &name) const
{
    const int index = FieldIndex(name);
    if (index < 0)
        throw DatabaseError(("Field \"" + name + "\" not found in \"" + m_sql + "\"").toStdString());
    if (m_editing)
        return m_buffer[static_cast<std::size_t>(index)];
    if (m_rows.empty())
        throw DatabaseError(("Reading field \"" + name + "\" of an empty dataset").toStdString());
    return m_rows[static_cast<std::size_t>(m_row)][static_cast<std::size_t>(index)];
}

void DataSet::Edit()
{
    if (m_editing)
        return;
    if (m_rows.empty())
        throw DatabaseError(("Editing an empty dataset \"" + m_sql + "\"").toStdString());
    m_buffer = m_rows[static_cast<std::size_t>(m_row)];
    m_changed.assign(m_buffer.size(), false);
    m_editing = true;
}

void DataSet::SetField(const QString &name, const QVariant &value)
{
    if (!m_editing)
        Edit();
    const int index = FieldIndex(name);
    if (index < 0)
        throw DatabaseError(("Field \"" + name + "\" not found in table " + m_table).toStdString());
    m_buffer[static_cast<std::size_t>(index)] = value;
    m_changed[static_cast<std::size_t>(index)] = true;
}

void DataSet::Post()
{
    if (!m_editing)
        return;
    if (m_table.isEmpty())
        throw DatabaseError(("Posting to a read-only dataset \"" + m_sql + "\"").toStdString());
    QStringList sets;
    QVariantList params;
    for (std::size_t i = 0; i < m_buffer.size(); ++i) {
        if (!m_changed[i])
            continue;
        sets << m_record.fieldName(static_cast<int>(i)) + QStringLiteral("=?");
        params << m_buffer[i];
    }
    m_editing = false;
    if (sets.isEmpty())
        return;
    const int key = FieldIndex(m_keyField);
    params << m_rows[static_cast<std::size_t>(m_row)][static_cast<std::size_t>(key)];
    Run(m_db,
        QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(m_table, sets.join(QLatin1Char(',')),
                                                          m_keyField),
        params, "Saving the row");
    m_rows[static_cast<std::size_t>(m_row)] = m_buffer;
    Changed();
}

void RowChanges::Set(const QString &field, const QVariant &value)
{
    for (auto &[name, old] : m_values)
        if (name.compare(field, Qt::CaseInsensitive) == 0) {
            old = value;
            return;
        }
    m_values.emplace_back(field, value);
}

const QVariant *RowChanges::Find(const QString &field) const
{
    for (const auto &[name, value] : m_values)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return &value;
    return nullptr;
}

void DataSet::PostChanges(const RowChanges &changes)
{
    bool differs = false;
    for (const auto &[field, value] : changes.Values())
        if (Field(field) != value || Field(field).isNull() != value.isNull())
            differs = true;
    if (!differs)
        return;
    Edit();
    for (const auto &[field, value] : changes.Values())
        SetField(field, value);
    try {
        Post();
    } catch (...) {
        Cancel();
        throw;
    }
}

void DataSet::Cancel()
{
    m_editing = false;
}

bool DataSet::Locate(const QString &field, const QVariant &value, LocateOptions options)
{
    const int index = FieldIndex(field);
    if (index < 0)
        throw DatabaseError(("Locating by unknown field \"" + field + "\"").toStdString());
    for (std::size_t row = 0;; ++row) {
        if (row == m_rows.size() && !FetchUpTo(static_cast<int>(row) + 1))
            return false;
        if (SameKey(m_rows[row][static_cast<std::size_t>(index)], value, options)) {
            MoveTo(static_cast<int>(row));
            return true;
        }
    }
}

void DataSet::Refresh()
{
    QVariant key;
    const QString keyField = m_keyField;
    if (m_active && !m_rows.empty() && !keyField.isEmpty())
        key = Field(keyField);
    const bool notify = m_notify;
    m_notify = false;
    Close();
    Open();
    if (!key.isNull())
        Locate(keyField, key);
    m_notify = notify;
    Changed();
}

void DataSet::Changed()
{
    if (m_notify)
        emit DataChange();
}

void ExecStatement(QSqlDatabase db, const QString &sql, const QVariantList &params)
{
    Run(db, sql, params, "Running the statement");
}

QVariant QueryValue(QSqlDatabase db, const QString &sql, const QVariantList &params)
{
    QSqlQuery query = Run(db, sql, params, "Reading");
    return query.next() ? query.value(0) : QVariant();
}

} // namespace platform
