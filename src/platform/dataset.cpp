#include "platform/dataset.h"

#include "platform/errors.h"
#include "platform/sqlitedb.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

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

bool IsNumber(const QVariant &value)
{
    return !value.isNull()
           && (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
               || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::UInt);
}

bool SameKey(const QVariant &field, const QVariant &value, LocateOptions options)
{
    if (field.isNull() || value.isNull())
        return field.isNull() && value.isNull();
    if (IsNumber(value)) {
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
    m_unread.clear();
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

void DataSet::SetTableRow(const QString &table, const QString &keyField, const QVariant &key,
                          const QStringList &unread, const QStringList &replaced)
{
    if (unread.isEmpty() && replaced.isEmpty()) {
        SetTableRow(table, keyField, key);
        return;
    }
    // the table's own order of columns, so that the row reads as SELECT * reads it
    QSqlQuery columns = Run(m_db, QStringLiteral("PRAGMA table_info(%1)").arg(table), {},
                            "Reading the columns");
    QStringList selected;
    while (columns.next()) {
        const QString column = columns.value(1).toString();
        const bool skipped = unread.contains(column, Qt::CaseInsensitive) ||
                             replaced.contains(column, Qt::CaseInsensitive);
        selected << (skipped ? QStringLiteral("NULL AS \"%1\"") : QStringLiteral("\"%1\""))
                        .arg(column);
    }
    SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
               .arg(selected.join(QLatin1Char(',')), table, keyField),
           {key});
    m_table = table;
    m_keyField = keyField;
    m_unread = unread;
}

void DataSet::RefuseUnread(const std::vector<bool> &changed) const
{
    for (std::size_t i = 0; i < changed.size(); ++i) {
        const QString name = m_record.fieldName(static_cast<int>(i));
        if (changed[i] && m_unread.contains(name, Qt::CaseInsensitive))
            throw DatabaseError(("Saving the row of \"" + m_table + "\": its column \"" + name +
                                 "\" was left unread as stored")
                                    .toStdString());
    }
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
    m_fetched = 0;
    m_shape = std::make_unique<QueryShape>(ShapeOf(m_sql));
    ++m_generation;
    if (OnDemand()) {
        m_record = QSqlRecord();
        m_fieldIndexes.clear();
        // counted only when the first batch does not hold every row: a search that finds few
        // rows walks the table once
        m_countPending = ReadRows(0, m_batch) == m_batch;
        if (m_countPending && !m_countLater)
            CountRows();
    } else {
        QSqlQuery query = Run(m_db, m_sql, m_params, "Opening the query");
        m_record = query.record();
        m_fieldIndexes.clear();
        AppendRows(query);
    }
    m_active = true;
    m_editing = false;
    m_row = 0;
    m_bof = true;
    m_eof = m_rows.empty();
    // The statement that counts years of orders reads their whole index: the first rows, and
    // what they set off, go first. It is asked for once they are done: asked before, it ran
    // inside their work wherever that let events in (a build's progress window), 25 ms at
    // 100,000 orders before the order loaded at start was built. The rows known are told after
    // it is asked for, so that the views' first look after the work finds them counted.
    const auto told = qScopeGuard([this, generation = m_generation] {
        if (generation != m_generation || !m_active)
            return; // closed meanwhile, or opened again, which told its own
        if (m_countPending)
            QTimer::singleShot(0, this, [this, generation] {
                if (generation != m_generation || !m_active)
                    return;
                try {
                    CountNow();
                } catch (const std::exception &error) {
                    // the next move that needs the count tries again and says what failed
                    qWarning("Counting the rows of \"%s\": %s", qPrintable(m_sql),
                             error.what());
                }
            });
        emit RowsCounted();
    });
    Changed();
}

void DataSet::CountRows()
{
    CountedAs(QueryValue(m_db, CountStatement(*m_shape), m_params).toInt());
}

void DataSet::CountedAs(int count)
{
    m_countPending = false;
    // rows read since may have found more than the count: those stay
    if (count > RecordCount())
        m_rows.resize(static_cast<std::size_t>(count));
}

void DataSet::CountNow()
{
    if (!m_active || !m_countPending)
        return;
    CountRows();
    emit RowsCounted();
}

bool DataSet::OnDemand() const
{
    return m_batch > 0 && m_shape && !m_shape->limited;
}

void DataSet::AppendRows(QSqlQuery &query)
{
    const int fields = m_record.count();
    while (query.next()) {
        std::vector<QVariant> row(static_cast<std::size_t>(fields));
        for (int i = 0; i < fields; ++i)
            row[static_cast<std::size_t>(i)] = query.value(i);
        m_rows.push_back(std::move(row));
        ++m_fetched;
    }
    if (query.lastError().type() != QSqlError::NoError) // not the end of the rows
        ThrowStatementError(m_db, query.lastError(),
                            QStringLiteral("Reading the rows of \"%1\"").arg(m_sql));
}

int DataSet::ReadRows(int first, int count)
{
    // each batch a statement of its own: nothing stays open between them to lock the file
    // against other programs' writes
    QVariantList params = m_params;
    params << count << first;
    QSqlQuery query = Run(m_db, m_shape->body + QStringLiteral(" LIMIT ? OFFSET ?"), params,
                          "Reading the rows");
    if (m_record.isEmpty()) {
        m_record = query.record();
        m_fieldIndexes.clear();
    }
    const std::size_t before = m_rows.size();
    const int fields = m_record.count();
    int row = first;
    while (query.next()) {
        if (row >= RecordCount())
            m_rows.resize(static_cast<std::size_t>(row) + 1); // added since the count
        std::vector<QVariant> &values = m_rows[static_cast<std::size_t>(row)];
        if (values.empty())
            ++m_fetched;
        values.resize(static_cast<std::size_t>(fields));
        for (int i = 0; i < fields; ++i)
            values[static_cast<std::size_t>(i)] = query.value(i);
        ++row;
    }
    if (query.lastError().type() != QSqlError::NoError) // not the end of the rows
        ThrowStatementError(m_db, query.lastError(),
                            QStringLiteral("Reading the rows of \"%1\"").arg(m_sql));
    if (row < first + count && row < RecordCount()) {
        // the statement ends before its counted end: rows went since
        m_rows.resize(static_cast<std::size_t>(row));
        m_fetched = static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(),
                                                   [](const auto &r) { return !r.empty(); }));
        m_row = std::clamp(m_row, 0, std::max(RecordCount() - 1, 0));
        m_eof = m_eof || m_rows.empty();
    }
    if (m_active && m_rows.size() != before)
        emit RowsCounted();
    return row - first;
}

void DataSet::ReadAround(int row)
{
    const int start = row / m_batch * m_batch;
    const int end = std::min(start + m_batch, RecordCount());
    int first = row;
    int last = row + 1;
    while (first > start && !Read(first - 1))
        --first;
    while (last < end && !Read(last))
        ++last;
    ReadRows(first, last - first);
}

bool DataSet::ReadPastEnd()
{
    if (!OnDemand())
        return false;
    const int before = RecordCount();
    CountNow();
    while (ReadRows(RecordCount(), m_batch) == m_batch) {
    }
    return RecordCount() > before;
}

QVariant DataSet::Value(int row, const QString &name)
{
    const int index = FieldIndex(name);
    if (row >= RecordCount())
        CountNow();
    if (index >= 0 && row >= 0 && row < RecordCount() && !Read(row))
        ReadAround(row);
    if (index < 0 || row < 0 || row >= RecordCount() || !Read(row))
        throw DatabaseError(("Field \"" + name + "\" of row " + QString::number(row) + " in \""
                             + m_sql + "\"")
                                .toStdString());
    return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(index)];
}

void DataSet::Close()
{
    const bool wasActive = m_active;
    m_active = false;
    m_countPending = false;
    m_editing = false;
    m_rows.clear();
    m_fetched = 0;
    m_row = 0;
    m_eof = m_bof = true;
    if (wasActive)
        emit RowsCounted();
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
    ReadPastEnd(); // another program may have added rows since the count
    MoveTo(RecordCount() - 1);
    m_eof = m_rows.empty();
}

void DataSet::Next()
{
    if (m_editing)
        Post();
    const int next = m_row + 1;
    if (!m_rows.empty() && next == RecordCount())
        ReadPastEnd();
    if (next < RecordCount() && !Read(next))
        ReadAround(next); // may find fewer rows than counted
    if (next < RecordCount()) {
        m_row = next;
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
    if (m_row == 0) {
        m_bof = true;
    } else if (!Read(m_row - 1)) {
        MoveTo(m_row - 1);
    } else {
        --m_row;
        m_eof = false;
        Changed();
    }
}

void DataSet::MoveTo(int row)
{
    if (m_editing)
        Post();
    if (row >= RecordCount())
        CountNow();
    // each read either brings the row or finds the statement ending before it
    while (!m_rows.empty()) {
        row = std::clamp(row, 0, RecordCount() - 1);
        if (Read(row))
            break;
        ReadAround(row);
    }
    if (m_rows.empty()) {
        m_row = 0;
        m_eof = m_bof = true;
        return;
    }
    m_row = row;
    m_bof = m_row == 0;
    m_eof = false;
    Changed();
}

int DataSet::FieldIndex(const QString &name) const
{
    if (const auto kept = m_fieldIndexes.constFind(name); kept != m_fieldIndexes.constEnd())
        return *kept;
    int index = m_record.indexOf(name);
    if (index < 0) {
        // "Zakaz.id_zakaz" reads the column "id_zakaz"
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            index = m_record.indexOf(name.mid(dot + 1));
    }
    m_fieldIndexes.insert(name, index);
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
    if (m_rows.empty() || !Read(m_row))
        throw DatabaseError(("Reading field \"" + name + "\" of an empty dataset").toStdString());
    return m_rows[static_cast<std::size_t>(m_row)][static_cast<std::size_t>(index)];
}

void DataSet::Edit()
{
    if (m_editing)
        return;
    if (m_rows.empty() || !Read(m_row))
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
    RefuseUnread(m_changed);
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

namespace {

bool Differs(const DataSet &row, const RowChanges &changes)
{
    return std::ranges::any_of(changes.Values(), [&row](const auto &change) {
        const QVariant stored = row.Field(change.first);
        return stored != change.second || stored.isNull() != change.second.isNull();
    });
}

} // namespace

bool DataSet::WritesNow(const RowChanges &changes) const
{
    return !(m_holding && m_row == m_heldRow) && Differs(*this, changes);
}

void DataSet::PostChanges(const RowChanges &changes)
{
    if (!Differs(*this, changes))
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
    if (const std::optional<int> found = FindUnread(index, value, options)) {
        MoveTo(*found);
        return true;
    }
    CountNow(); // a row not yet known is looked for too
    int chunk = m_batch;
    for (int row = 0; row < RecordCount(); ++row) {
        if (!Read(row)) {
            // the unread rows ahead in one statement, twice as many each time: a row far down
            // costs no more than reading to it
            const int limit = row + std::min(chunk, RecordCount() - row);
            int end = row + 1;
            while (end < limit && !Read(end))
                ++end;
            ReadRows(row, end - row);
            chunk = std::min(chunk, std::numeric_limits<int>::max() / 2) * 2;
            if (row >= RecordCount())
                break; // the statement ended before its counted end
        }
        if (SameKey(m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(index)], value,
                    options)) {
            MoveTo(row);
            return true;
        }
    }
    return false;
}

std::optional<int> DataSet::FindUnread(int index, const QVariant &value, LocateOptions options)
{
    if (!OnDemand())
        return std::nullopt;
    int first = 0;
    for (; first < RecordCount() && Read(first); ++first)
        if (SameKey(m_rows[static_cast<std::size_t>(first)][static_cast<std::size_t>(index)],
                    value, options)) {
            CountNow();
            return first;
        }
    if (first >= RecordCount() && !m_countPending)
        return std::nullopt;
    // the key column alone from the first unread row on: reading every row whole to reach one
    // far down the list took most of the time. A list not yet counted is counted by the walk
    // when it reaches the end: finding the oldest of years of orders walks them once, not twice.
    QString column = m_record.fieldName(index);
    column.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    QVariantList params = m_params;
    params << first;
    const QString sql =
        QStringLiteral("SELECT \"%1\" FROM (%2) LIMIT -1 OFFSET ?").arg(column, m_shape->body);
    const bool counting = m_countPending;
    std::optional<int> found;
    int end = first;    // past the rows walked
    bool atEnd = false; // the walk of a list to count reached its last row
    const auto walk = [&](const auto &next, const auto &matches) {
        for (; !found && next(); ++end)
            if (matches())
                found = end;
        atEnd = counting && (!found || !next());
    };
    // stepped past the driver's copy of each row, half of the walk's time through a long list
    if (const std::unique_ptr<RowWalk> keys =
            RowWalk::Start(m_db, sql, params, QStringLiteral("Locating a row"))) {
        const bool numeric = IsNumber(value);
        const double number = numeric ? value.toDouble() : 0.0;
        walk([&] { return keys->Next(); },
             [&] {
                 return (numeric && keys->IsInteger(0))
                     ? static_cast<double>(keys->Integer(0)) == number
                     : SameKey(keys->Value(0), value, options);
             });
    } else {
        QSqlQuery rows = Run(m_db, sql, params, "Locating a row");
        walk([&] { return rows.next(); }, [&] { return SameKey(rows.value(0), value, options); });
        if (rows.lastError().type() != QSqlError::NoError) // not the end of the rows
            ThrowStatementError(m_db, rows.lastError(),
                                QStringLiteral("Locating a row \"%1\"").arg(sql));
    }
    if (counting) {
        // the last row found, or none, ends the count; else the count statement is quicker than
        // the rest of the walk
        if (atEnd)
            CountedAs(end);
        else
            CountRows();
        emit RowsCounted();
    }
    if (!found || *found >= RecordCount())
        return std::nullopt; // added since the count: the rows before it are read in turn
    const int row = *found;
    if (!Read(row))
        ReadAround(row);
    // the row read whole says the same, unless another program changed the list meanwhile
    if (row < RecordCount() && Read(row)
        && SameKey(m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(index)], value,
                   options))
        return row;
    return std::nullopt;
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

QSqlQuery RunStatement(QSqlDatabase db, const QString &sql, const QVariantList &params,
                       const char *what)
{
    return Run(db, sql, params, what);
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
