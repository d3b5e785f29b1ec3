/*
 * Presents the rows of an orders dataset to a view as one column of titles, reading a row's fields
 * only when the view asks for them. Reload copies the dataset's row count and generation into the
 * model and tells the view what changed; data answers only while that generation still matches.
 * The constructor does not load anything, so the model has no rows until Reload first runs,
 * directly or through the queued RowsCounted signal.
 */
#include "orders/orderslistmodel.h"

#include "orders/ordertitle.h"

#include <QtDebug>

#include <exception>

OrdersListModel::OrdersListModel(platform::DataSet *orders, QObject *parent)
    : QAbstractTableModel(parent), m_orders(orders)
{
    // a count found while a row is read for painting changes the rows after the paint
    if (m_orders)
        connect(m_orders, &platform::DataSet::RowsCounted, this, &OrdersListModel::Reload,
                Qt::QueuedConnection);
}

int OrdersListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells in a table have no children.
    return parent.isValid() ? 0 : m_rows;
}

int OrdersListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant OrdersListModel::data(const QModelIndex &index, int role) const
{
    // the whole title as a hint, where a narrow list leaves out its middle
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() || index.row() >= m_rows || !m_orders
        || !m_orders->Active() || m_orders->Generation() != m_generation
        || index.row() >= m_orders->RecordCount())
        return {};
    const int row = index.row();
    try {
        return orders::OrderTitle(m_orders->Value(row, QStringLiteral("nik")).toString(),
                          m_orders->Value(row, QStringLiteral("Numzak")),
                          m_orders->Value(row, QStringLiteral("dvers")).toString());
    } catch (const std::exception &error) {
        // asked while painting: no message box there, the row stays blank
        qWarning() << "Showing row" << row << "of the orders list:" << error.what();
        return {};
    }
}

QVariant OrdersListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0)
        return m_title;
    return {};
}

bool OrdersListModel::setHeaderData(int section, Qt::Orientation orientation,
                                    const QVariant &value, int role)
{
    if (section != 0 || orientation != Qt::Horizontal
        || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    SetTitle(value.toString()); // the title follows the interface language
    return true;
}

void OrdersListModel::SetTitle(const QString &title)
{
    m_title = title;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void OrdersListModel::Reload()
{
    // The QPointer turns null once the dataset is destroyed, which counts as closed: no rows,
    // generation -1.
    const bool open = m_orders && m_orders->Active();
    const int count = open ? m_orders->RecordCount() : 0;
    const int generation = open ? m_orders->Generation() : -1;
    // A different generation means the old rows are unrelated to the new ones, so the view drops
    // its selection and current row; a mere count change keeps them.
    if (generation != m_generation) {
        beginResetModel();
        m_rows = count;
        m_generation = generation;
        endResetModel();
    } else if (count > m_rows) {
        // Both bounds are inclusive: growing from 200 to 203 rows announces 200 to 202.
        beginInsertRows({}, m_rows, count - 1);
        m_rows = count;
        endInsertRows();
    } else if (count < m_rows) {
        beginRemoveRows({}, count, m_rows - 1);
        m_rows = count;
        endRemoveRows();
    }
}
