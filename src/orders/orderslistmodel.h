#pragma once

#include "platform/dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

// The orders grid's one column: the order title, the client's short name, "-" and the order
// number, with the version label after a "-" when there is one. It has a row for every order
// of the list from the start and shows each row as the orders dataset reads it on demand.
class OrdersListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    OrdersListModel(platform::DataSet *orders, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    void SetTitle(const QString &title);
    // Follows the dataset: a reopened or closed one starts the rows again, rows it found since
    // it was counted are added or taken away.
    void Reload();

    static constexpr int FetchBatch = 200; // rows read at a time: a few screens

private:
    QPointer<platform::DataSet> m_orders;
    int m_rows = 0;        // rows the view has been told of
    int m_generation = -1; // the dataset's open they belong to
    QString m_title;
};
