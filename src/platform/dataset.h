#pragma once

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace platform {

struct QueryShape;

enum LocateOption : unsigned {
    LocateCaseInsensitive = 1, // text keys compare with Unicode case folding
    LocatePartialKey = 2,      // a text key matches a field that starts with it
};
using LocateOptions = unsigned;

// A dataset as the windows use it: a query (or a whole table) read into a static cursor, fields
// read by name, the current row edited and posted back by its key, located by a field value.
// Opening and every move of the cursor raise DataChange, as a data source does.
// Column values to write into one row together; a later value of a column replaces the earlier.
class RowChanges {
public:
    void Set(const QString &field, const QVariant &value);
    // The pending value of the field, else none.
    const QVariant *Find(const QString &field) const;
    bool Empty() const { return m_values.empty(); }
    const std::vector<std::pair<QString, QVariant>> &Values() const { return m_values; }

private:
    std::vector<std::pair<QString, QVariant>> m_values;
};

class DataSet : public QObject {
    Q_OBJECT
public:
    explicit DataSet(QSqlDatabase db, QObject *parent = nullptr);
    ~DataSet() override;

    // Setting the text closes the dataset. Values typed by a user go in as bound parameters
    // ("?" in the text), never pasted into it.
    void SetSQL(const QString &sql, const QVariantList &params = {});
    const QString &SQL() const { return m_sql; }
    // The columns SetTableRow left unread.
    const QStringList &Unread() const { return m_unread; }
    // The dataset shows the whole table; Post writes the edited row back by its key field.
    void SetTable(const QString &table, const QString &keyField);
    // The same, showing only the row whose key field holds the value (none when no row does).
    void SetTableRow(const QString &table, const QString &keyField, const QVariant &key);
    // The same with the columns named read as null, their stored values left unread: a post
    // that would write one throws, so that what was never read is never replaced. The columns
    // `replaced` read as null too, but a post may write them: what the program computes whole
    // and never reads in part.
    void SetTableRow(const QString &table, const QString &keyField, const QVariant &key,
                     const QStringList &unread, const QStringList &replaced = {});
    // Rows are read as they are needed, `batch` at a time, rather than all at Open: for long
    // lists shown in a view. Open counts the rows with a query of its own unless the first
    // batch holds them all. A query that limits its rows itself is read whole.
    void SetFetchOnDemand(int batch);
    // With rows read on demand, Open leaves the count to the event loop's next turn: the first
    // batch is the rows known until then, and RowsCounted brings the rest. Whatever needs the
    // end of the rows (Last, Locate, a move past the rows known) counts at once.
    void SetCountLater(bool later) { m_countLater = later; }
    // Whether the rows are counted; false only while a count left for later is waiting.
    bool Counted() const { return !m_countPending; }
    // Counts the rows now when the count was left for later; RowsCounted follows.
    void CountNow();

    void Open();
    void Close();
    bool Active() const { return m_active; }
    // Runs the text as a statement (insert, update, delete, alter); the dataset stays closed.
    void ExecSQL();

    int RecordCount() const { return static_cast<int>(m_rows.size()); }
    // The rows read so far; all of them unless rows are read on demand.
    int FetchedCount() const { return m_fetched; }
    // A field of any row, read with its batch when it was not yet, without moving the cursor.
    QVariant Value(int row, const QString &name);
    int RecNo() const { return m_rows.empty() ? -1 : m_row; } // 0-based
    // Counts the opens: a view tells a reopened dataset from one whose count changed.
    int Generation() const { return m_generation; }
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    void First();
    void Next();
    void Prior();
    void Last();
    void MoveTo(int row);

    bool HasField(const QString &name) const;
    QStringList FieldNames() const;
    // The current row (the edit buffer while editing). An unknown field or an empty dataset
    // throws: the caller asked for something the query does not hold.
    QVariant Field(const QString &name) const;
    QString AsString(const QString &name) const { return Field(name).toString(); }
    int AsInteger(const QString &name) const { return Field(name).toInt(); }
    double AsFloat(const QString &name) const { return Field(name).toDouble(); }
    bool IsNull(const QString &name) const { return Field(name).isNull(); }

    void Edit();
    void SetField(const QString &name, const QVariant &value);
    // Writes the changed fields of the row back to the table and raises DataChange.
    void Post();
    void Cancel();
    // Writes the values that differ from the current row in one post; nothing when none
    // differs. A failed post throws and leaves the row as it was.
    void PostChanges(const RowChanges &changes);
    // Whether PostChanges would write to the table now: a value differs from the current row
    // and the row's posts are not held.
    bool WritesNow(const RowChanges &changes) const;
    bool Editing() const { return m_editing; }
    // While held, posts change the current row here only and gather the fields they changed;
    // WriteHeld writes them in one post. A failed write throws and puts the row back as it was
    // when held; DropHeld puts it back without writing.
    void HoldPosts();
    void WriteHeld();
    void DropHeld();

    // Moves to the first row whose field equals the value; false and no move when none does.
    bool Locate(const QString &field, const QVariant &value, LocateOptions options = 0);
    // Reopens and returns to the row with the same key value where there is one.
    void Refresh();

    // While muted, moves and posts raise no DataChange (for filling controls).
    void SetNotify(bool on) { m_notify = on; }

signals:
    void DataChange();
    // The number of rows changed: opened, closed, counted after the open, or rows read on
    // demand found the statement longer or shorter than counted.
    void RowsCounted();

private:
    int FieldIndex(const QString &name) const;
    // Throws when a column to write was left unread.
    void RefuseUnread(const std::vector<bool> &changed) const;
    void Changed();
    bool OnDemand() const;
    // Whether the row is read: every row is, unless rows are read on demand.
    bool Read(int row) const
    {
        return !OnDemand() || !m_rows[static_cast<std::size_t>(row)].empty();
    }
    // Reads rows from `first` on, at most `count`, into their places; rows found beyond the
    // end grow the dataset, an end found before it shortens it. Returns the rows read.
    int ReadRows(int first, int count);
    // Counts the rows of the statement; the rows known stay when it finds fewer.
    void CountRows();
    void CountedAs(int count);
    // Reads the unread rows around `row` within its batch.
    void ReadAround(int row);
    // The first row whose key column matches, found by reading that column alone past the
    // rows already read; none when no row matches or the rows read whole disagree.
    std::optional<int> FindUnread(int index, const QVariant &value, LocateOptions options);
    // Reads rows past the counted end until the statement has no more; true when some came.
    bool ReadPastEnd();
    void AppendRows(QSqlQuery &query);

    QSqlDatabase m_db;
    QString m_sql;
    QVariantList m_params;
    QString m_table;
    QString m_keyField;
    QStringList m_unread; // columns of the table row read as null, never written
    QSqlRecord m_record; // the field names
    // the column of each name asked, while the record stays: the record's own look-up copies
    // every field it passes, and an edit asks a few hundred names
    mutable QHash<QString, int> m_fieldIndexes;
    // Every row of the statement; read on demand, an unread row is empty.
    std::vector<std::vector<QVariant>> m_rows;
    std::vector<QVariant> m_buffer;
    std::vector<bool> m_changed;
    int m_row = 0;
    int m_batch = 0;   // 0: every row at Open
    int m_fetched = 0; // rows read
    std::unique_ptr<QueryShape> m_shape;
    int m_generation = 0;
    bool m_countLater = false;
    bool m_countPending = false; // left for later at this open, not yet counted
    bool m_active = false;
    bool m_eof = true;
    bool m_bof = true;
    bool m_editing = false;
    bool m_notify = true;
    bool m_holding = false;
    int m_heldRow = 0;
    std::vector<QVariant> m_heldRowValues; // the row as it was when held
    std::vector<bool> m_heldChanged;
};

// Posts of the dataset held while this lives: Write writes them in one post, and posts not
// written are dropped, the row put back as it was.
class HeldPosts {
public:
    explicit HeldPosts(DataSet &data) : m_data(data) { m_data.HoldPosts(); }
    ~HeldPosts() { m_data.DropHeld(); }
    HeldPosts(const HeldPosts &) = delete;
    HeldPosts &operator=(const HeldPosts &) = delete;
    void Write() { m_data.WriteHeld(); }
    void Drop() { m_data.DropHeld(); }

private:
    DataSet &m_data;
};

// Runs a statement on the connection with bound parameters and hands its rows over, forward
// only; throws DatabaseError naming `what`, a held or damaged database in the user's words.
QSqlQuery RunStatement(QSqlDatabase db, const QString &sql, const QVariantList &params,
                       const char *what);
// Runs one statement on the connection with bound parameters; throws DatabaseError.
void ExecStatement(QSqlDatabase db, const QString &sql, const QVariantList &params = {});
// The first field of the first row of a query, or a null value when there is no row.
QVariant QueryValue(QSqlDatabase db, const QString &sql, const QVariantList &params = {});

} // namespace platform
