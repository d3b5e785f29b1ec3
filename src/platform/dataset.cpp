#include "platform/dataset.h"

#include "platform/errors.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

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

void DataSet::Open()
{
    if (m_active)
        return;
    QSqlQuery query = Run(m_db, m_sql, m_params, "Opening the query");
    m_record = query.record();
    m_rows.clear();
    const int count = m_record.count();
    while (query.next()) {
        std::vector<QVariant> row(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            row[static_cast<std::size_t>(i)] = query.value(i);
        m_rows.push_back(std::move(row));
    }
    m_active = true;
    m_editing = false;
    m_row = 0;
    m_bof = true;
    m_eof = m_rows.empty();
    Changed();
}

void DataSet::Close()
{
    m_active = false;
    m_editing = false;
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
    MoveTo(RecordCount() - 1);
    m_eof = m_rows.empty();
}

void DataSet::Next()
{
    if (m_editing)
        Post();
    if (m_row + 1 < RecordCount()) {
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
    if (m_rows.empty()) {
        m_row = 0;
        m_eof = m_bof = true;
        return;
    }
    m_row = std::clamp(row, 0, RecordCount() - 1);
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
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (SameKey(m_rows[row][static_cast<std::size_t>(index)], value, options)) {
            MoveTo(static_cast<int>(row));
            return true;
        }
    }
    return false;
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
