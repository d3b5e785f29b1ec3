#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

class QIODevice;

namespace reports {

// A workbook that cannot be read, written or saved: the message says which and why.
class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a written cell shows beyond its value. Nothing asked keeps the template's look of the
// cell (font, borders, number format); what is asked is added to it.
struct CellLook {
    bool bold = false;
    bool border = false; // a thin line on each of the four edges
    bool date = false;   // a day number shown as a date where the cell has no format of its own
    int decimals = -1;   // 0 or more: a number shown with that many decimals where the cell has
                         // no format of its own
};

// An .xlsx workbook read from a template: cells are set on the chosen sheet, and the saved file
// keeps every other part of the template (styles, sheets, names, pictures) as it was.
// Texts go to the template's shared strings when it has them, else inline into the cell.
class Workbook {
public:
    // A template is a few sheets of headings: one beyond these is refused, not unpacked.
    static constexpr qint64 MaxFileBytes = 32 << 20;
    static constexpr qint64 MaxUnpackedBytes = 128 << 20; // all parts together
    static constexpr qint64 MaxParts = 4096;
    static Workbook Open(const QString &path);
    static Workbook FromBytes(const QByteArray &bytes, const QString &name);
    Workbook(Workbook &&) noexcept;
    Workbook &operator=(Workbook &&) noexcept;
    ~Workbook();

    int SheetCount() const;
    // Later cells go to that sheet, counted from 1 in the workbook's order; false when it has
    // no such sheet (the chosen one stays).
    bool SelectSheet(int number);
    int SelectedSheet() const;

    // Rows and columns from 1. Each replaces the cell's value.
    void SetText(int row, int column, const QString &text, const CellLook &look = {});
    void SetNumber(int row, int column, double value, const CellLook &look = {});
    // A formula in A1 notation without its "=": "SUM(E8:E10)". Readers work out its value.
    void SetFormula(int row, int column, const QString &formula, const CellLook &look = {});
    void SetEmpty(int row, int column, const CellLook &look = {});
    // The text a cell of the chosen sheet holds (shared, inline or a formula's text result);
    // empty for a number, an empty cell or one that is missing.
    QString Text(int row, int column) const;

    // Called as the rows are written, with the rows done and in all; false stops the writing.
    using WriteProgress = std::function<bool(qint64 done, qint64 total)>;

    QByteArray ToBytes() const;
    // Written under a temporary name beside the file, then renamed over it: a failure leaves
    // the file as it was and nothing half-written. False when the progress stopped it, the
    // file then untouched.
    bool Save(const QString &path, const WriteProgress &progress = {}) const;

    // "A", "Z", "AA" ... for columns from 1.
    static QString ColumnName(int column);

private:
    bool Write(QIODevice &device, const WriteProgress &progress) const;
    struct Data;
    explicit Workbook(std::unique_ptr<Data> data);
    std::unique_ptr<Data> m_data;
};

} // namespace reports
