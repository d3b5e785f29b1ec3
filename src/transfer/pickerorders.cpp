/*
 * Shows the dataset's orders as a two-column table without copying them. The model stores just the
 * row count, the generation of the dataset it was counted for and the column titles; cell values
 * are read when a view asks. Reload compares count and generation with the dataset and announces
 * the difference to the views. Until it has run after a reopening, cells stay blank.
 */
#include "transfer/pickerorders.h"

#include "orders/ordertitle.h"
#include "platform/sqlitedb.h"

#include <QtDebug>

#include <exception>

namespace {

constexpr int VerszakLength = 20; // the calculated field holds no more
constexpr int ColumnCount = 2;

} // namespace

PickerOrdersModel::PickerOrdersModel(platform::DataSet *orders, QObject *parent)
    : QAbstractTableModel(parent), m_orders(orders)
{
    // Queued, so the rows change from the event loop and not in the middle of the dataset's own
    // work. Without a dataset the model simply stays empty.
    if (m_orders)
        connect(m_orders, &platform::DataSet::RowsCounted, this, &PickerOrdersModel::Reload,
                Qt::QueuedConnection);
}

int PickerOrdersModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : m_rows;
}

int PickerOrdersModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PickerOrdersModel::data(const QModelIndex &index, int role) const
{
    // After a reopening a view may still ask for rows of the earlier list. The generation tells
    // the two apart, and the count guards against a list that has shrunk before Reload ran.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows || !m_orders
        || !m_orders->Active() || m_orders->Generation() != m_generation
        || index.row() >= m_orders->RecordCount())
        return {};
    const int row = index.row();
    try {
        if (index.column() == 1)
            return platform::DateTimeFromDayNumber(
                       m_orders->Value(row, QStringLiteral("ZakDate")).toDouble())
                .date()
                .toString(QStringLiteral("dd.MM.yyyy"));
        return Verszak(m_orders->Value(row, QStringLiteral("Nik")).toString(),
                       m_orders->Value(row, QStringLiteral("Numzak")).toInt(),
                       m_orders->Value(row, QStringLiteral("dvers")).toString());
    } catch (const std::exception &error) {
        // asked while painting: no message box there, the row stays blank
        qWarning() << "Showing row" << row << "of the pickers' order list:" << error.what();
        return {};
    }
}

QVariant PickerOrdersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0
        && section < ColumnCount)
        return m_titles[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Accepts the display role as well as the edit role, since both set the same stored title. Titles
// are empty until they are set here.
bool PickerOrdersModel::setHeaderData(int section, Qt::Orientation orientation,
                                      const QVariant &value, int role)
{
    if (section < 0 || section >= ColumnCount || orientation != Qt::Horizontal
        || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_titles[section] = value.toString();
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

void PickerOrdersModel::Reload()
{
    const bool open = m_orders && m_orders->Active();
    const int count = open ? m_orders->RecordCount() : 0;
    // -1 stands for "not open" and is also the initial value, so a reload before the first opening
    // changes nothing.
    const int generation = open ? m_orders->Generation() : -1;
    // Another generation means other orders, so the views have to drop their selection and
    // everything else they know of the rows.
    if (generation != m_generation) {
        beginResetModel();
        m_rows = count;
        m_generation = generation;
        endResetModel();
    } else if (count > m_rows) {
        // The range is inclusive: growing from 200 to 450 rows inserts 200 to 449. Rows already
        // shown, and the selection, are kept.
        beginInsertRows({}, m_rows, count - 1);
        m_rows = count;
        endInsertRows();
    } else if (count < m_rows) {
        // The rows go from the end: shrinking from 450 to 430 removes 430 to 449.
        beginRemoveRows({}, count, m_rows - 1);
        m_rows = count;
        endRemoveRows();
    }
}

QString PickerOrdersModel::Verszak(const QString &nik, int numzak, const QString &dvers)
{
    return orders::OrderTitle(nik, numzak, dvers).left(VerszakLength);
}
