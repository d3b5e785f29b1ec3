#include "app/orderslistmodel.h"

OrdersListModel::OrdersListModel(platform::DataSet *orders, QObject *parent)
    : QAbstractTableModel(parent), m_orders(orders)
{
}

int OrdersListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
}

int OrdersListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant OrdersListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_titles.size())
        return {};
    return m_titles[index.row()];
}

QVariant OrdersListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0)
        return m_title;
    return {};
}

void OrdersListModel::SetTitle(const QString &title)
{
    m_title = title;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

QString OrdersListModel::OrderTitle(const QString &nik, int numzak, const QString &dvers)
{
    QString title = nik + QLatin1Char('-') + QString::number(numzak);
    if (!dvers.trimmed().isEmpty())
        title += QLatin1Char('-') + dvers.trimmed();
    return title;
}

void OrdersListModel::Reload()
{
    beginResetModel();
    m_titles.clear();
    if (m_orders && m_orders->Active()) {
        const int current = m_orders->RecNo();
        m_orders->SetNotify(false);
        for (m_orders->First(); !m_orders->Eof(); m_orders->Next())
            m_titles << OrderTitle(m_orders->AsString(QStringLiteral("nik")),
                                   m_orders->AsInteger(QStringLiteral("Numzak")),
                                   m_orders->AsString(QStringLiteral("dvers")));
        if (current >= 0)
            m_orders->MoveTo(current);
        m_orders->SetNotify(true);
    }
    endResetModel();
}
