/*
 * Shows the rows of a dataset as a one-column table that grows as the view scrolls. The view asks
 * through canFetchMore and fetchMore, the dataset reads a batch and signals RowsFetched, and
 * Reload then announces the new rows. m_rows is the number of rows the view has been told of and
 * m_generation the opening of the dataset they belong to; both change only in Reload.
 */
#include "app/orderslistmodel.h"

OrdersListModel::OrdersListModel(platform::DataSet *orders, QObject *parent)
    : QAbstractTableModel(parent), m_orders(orders)
{
    if (m_orders)
        connect(m_orders, &platform::DataSet::RowsFetched, this, &OrdersListModel::Reload);
}

int OrdersListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : m_rows;
}

int OrdersListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant OrdersListModel::data(const QModelIndex &index, int role) const
{
    // The dataset may hold fewer rows than the view was told of until Reload has run, so the row
    // is checked against both counts.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows || !m_orders
        || index.row() >= m_orders->FetchedCount())
        return {};
    const int row = index.row();
    return OrderTitle(m_orders->Value(row, QStringLiteral("nik")).toString(),
                      m_orders->Value(row, QStringLiteral("Numzak")).toInt(),
                      m_orders->Value(row, QStringLiteral("dvers")).toString());
}

QVariant OrdersListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0)
        return m_title;
    return {};
}

bool OrdersListModel::canFetchMore(const QModelIndex &parent) const
{
    // After a reopening the generations differ, and nothing more is fetched until Reload has reset
    // the model.
    return !parent.isValid() && m_orders && m_orders->Active()
           && m_orders->Generation() == m_generation
           && (m_rows < m_orders->FetchedCount() || m_orders->CanFetchMore());
}

void OrdersListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Rows the dataset already holds are announced first, without another read.
    if (m_rows < m_orders->FetchedCount())
        Reload();
    else
        m_orders->FetchMore(FetchBatch); // its RowsFetched adds them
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

QString OrdersListModel::OrderTitle(const QString &nik, int numzak, const QString &dvers)
{
    QString title = nik + QLatin1Char('-') + QString::number(numzak);
    // A version label of blanks alone counts as none, so the title gets no trailing "-".
    if (!dvers.trimmed().isEmpty())
        title += QLatin1Char('-') + dvers.trimmed();
    return title;
}

// A closed or absent dataset counts as 0 rows of generation -1, which empties the view.
void OrdersListModel::Reload()
{
    const bool open = m_orders && m_orders->Active();
    const int fetched = open ? m_orders->FetchedCount() : 0;
    const int generation = open ? m_orders->Generation() : -1;
    // Another generation means other rows, even when the count is the same, so the view must drop
    // all it knows. Fewer rows than announced also call for a reset.
    if (generation != m_generation || fetched < m_rows) {
        beginResetModel();
        m_rows = fetched;
        m_generation = generation;
        endResetModel();
    } else if (fetched > m_rows) {
        // With 50 rows announced and 80 fetched, rows 50 to 79 are inserted. The count has to
        // change between the begin and end calls, as Qt's models require.
        beginInsertRows({}, m_rows, fetched - 1);
        m_rows = fetched;
        endInsertRows();
    }
}
