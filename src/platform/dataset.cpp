#include "platform/dataset.h"

#include "platform/errors.h"
#include "platform/sqlitedb.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

// A query's text without its closing ";", where its own closing ORDER BY starts (-1 for none)
// and whether it limits its rows itself.
struct QueryShape {
    QString body;
    qsizetype orderBy = -1;
    bool limited = false;
};

namespace {

QSqlQuery Run(QSqlDatabase db, const QString &sql, const QVariantList &params,
              const char *what)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString doing = QStringLiteral("%1 \"%2\"").arg(QLatin1String(what), sql);
    for (const QVariant &param : params)
        if (param.typeId() == QMetaType::Double && !std::isfinite(param.toDouble()))
            throw DatabaseError((doing + QStringLiteral(": a number that is not finite"))
                                    .toStdString()); // no row is to hold one
    if (!query.prepare(sql))
        ThrowStatementError(db, query.lastError(), doing);
    for (const QVariant &param : params)
        query.addBindValue(param);
    if (!query.exec())
        ThrowStatementError(db, query.lastError(), doing);
    return query;
}

QueryShape ShapeOf(const QString &sql)
{
    QueryShape shape;
    shape.body = sql.trimmed();
    while (shape.body.endsWith(QLatin1Char(';')))
        shape.body = shape.body.chopped(1).trimmed();
    static const QRegularExpression orderBy(QStringLiteral("^order\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression limit(QStringLiteral("^limit\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString &text = shape.body;
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && i > 0 && (text[i - 1].isSpace() || text[i - 1] == ')')) {
            if (orderBy.match(QStringView(text).mid(i)).hasMatch())
                shape.orderBy = i;
            else if (limit.match(QStringView(text).mid(i)).hasMatch())
                shape.limited = true;
        }
    }
    return shape;
}

// The statement that counts the rows of a query. A closing ORDER BY goes: the order does not
// change the number, and without it SQLite counts from an index rather than building each row.
QString CountStatement(const QueryShape &shape)
{
    QString query = shape.body;
    // a LIMIT after it counts, and so does a value bound inside it
    if (shape.orderBy >= 0 && !shape.limited
        && !QStringView(query).mid(shape.orderBy).contains(QLatin1Char('?')))
        query.truncate(shape.orderBy);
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
    m_rows.clear();
    m_count = -1;
    m_more = false;
    m_shape = std::make_unique<QueryShape>(ShapeOf(m_sql));
    ++m_generation;
    if (m_batch > 0 && !m_shape->limited) {
        ReadRows(m_batch);
    } else {
        QSqlQuery query = Run(m_db, m_sql, m_params, "Opening the query");
        m_record = query.record();
        AppendRows(query);
    }
    m_active = true;
    m_editing = false;
    m_row = 0;
    m_bof = true;
    m_eof = m_rows.empty();
    Changed();
}

int DataSet::AppendRows(QSqlQuery &query)
{
    const int fields = m_record.count();
    int read = 0;
    while (query.next()) {
        std::vector<QVariant> row(static_cast<std::size_t>(fields));
        for (int i = 0; i < fields; ++i)
            row[static_cast<std::size_t>(i)] = query.value(i);
        m_rows.push_back(std::move(row));
        ++read;
    }
    if (query.lastError().type() != QSqlError::NoError) // not the end of the rows
        ThrowStatementError(m_db, query.lastError(),
                            QStringLiteral("Reading the rows of \"%1\"").arg(m_sql));
    return read;
}

void DataSet::ReadRows(int count)
{
    // each batch a statement of its own: nothing stays open between them to lock the file
    // against other programs' writes
    QVariantList params = m_params;
    params << count << FetchedCount();
    QSqlQuery query = Run(m_db, m_shape->body + QStringLiteral(" LIMIT ? OFFSET ?"), params,
                          "Reading the rows");
    if (m_rows.empty())
        m_record = query.record();
    m_more = AppendRows(query) == count;
}

void DataSet::FetchMore(int count)
{
    if (!m_active || !m_more || count <= 0)
        return;
    const int before = FetchedCount();
    ReadRows(count);
    if (FetchedCount() != before)
        emit RowsFetched();
}

bool DataSet::FetchUpTo(int rows)
{
    if (rows > FetchedCount())
        FetchMore(std::max(rows - FetchedCount(), m_batch));
    return rows <= FetchedCount();
}

int DataSet::RecordCount() const
{
    if (!m_more)
        return FetchedCount();
    if (m_count < 0)
        m_count = QueryValue(m_db, CountStatement(*m_shape), m_params).toInt();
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
    m_more = false;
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
    if (m_holding && m_row == m_heldRow) {
        for (std::size_t i = 0; i < m_changed.size(); ++i)
            if (m_changed[i])
                m_heldChanged[i] = true;
        m_editing = false;
        m_rows[static_cast<std::size_t>(m_row)] = m_buffer;
        Changed();
        return;
    }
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

void DataSet::HoldPosts()
{
    if (m_holding || m_rows.empty())
        return;
    m_holding = true;
    m_heldRow = m_row;
    m_heldRowValues = m_rows[static_cast<std::size_t>(m_row)];
    m_heldChanged.assign(m_heldRowValues.size(), false);
}

void DataSet::WriteHeld()
{
    if (!m_holding)
        return;
    if (static_cast<std::size_t>(m_heldRow) >= m_rows.size()) {
        m_holding = false;
        throw DatabaseError(("Saving the row of \"" + m_table +
                             "\": it was closed before it was written").toStdString());
    }
    const std::vector<QVariant> &row = m_rows[static_cast<std::size_t>(m_heldRow)];
    QStringList sets;
    QVariantList params;
    for (std::size_t i = 0; i < m_heldChanged.size(); ++i) {
        if (!m_heldChanged[i])
            continue;
        sets << m_record.fieldName(static_cast<int>(i)) + QStringLiteral("=?");
        params << row[i];
    }
    if (!sets.isEmpty()) {
        params << m_heldRowValues[static_cast<std::size_t>(FieldIndex(m_keyField))];
        Run(m_db,
            QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                .arg(m_table, sets.join(QLatin1Char(',')), m_keyField),
            params, "Saving the row"); // throws: DropHeld puts the row back
    }
    m_holding = false;
}

void DataSet::DropHeld()
{
    if (!m_holding)
        return;
    m_holding = false;
    m_editing = false;
    if (static_cast<std::size_t>(m_heldRow) < m_rows.size()) {
        m_rows[static_cast<std::size_t>(m_heldRow)] = m_heldRowValues;
        Changed();
    }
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
        if (row == m_rows.size()) {
            // twice the rows each time: a row far down costs no more than reading to it
            FetchMore(std::max(m_batch, FetchedCount()));
            if (row == m_rows.size())
                return false;
        }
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
