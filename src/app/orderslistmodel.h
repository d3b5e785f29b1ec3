#pragma once

#include "platform/dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

// The orders grid's one column: the order title, the client's short name, "-" and the order
// number, with the version label after a "-" when there is one.
class OrdersListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    OrdersListModel(platform::DataSet *orders, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetTitle(const QString &title);
    // The dataset was reopened: the rows are read again.
    void Reload();
    // The title of the row of the orders list, "K1-7" or "K1-7-b".
    static QString OrderTitle(const QString &nik, int numzak, const QString &dvers);

private:
    platform::DataSet *m_orders;
    QStringList m_titles;
    QString m_title;
};
