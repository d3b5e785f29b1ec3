#pragma once

#include "platform/dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

// The pickers' order list: the order's title (`Verszak`) and its date, one row for every order
// of the list from the start, each read from the dataset when it is shown.
class PickerOrdersModel : public QAbstractTableModel {
    Q_OBJECT
public:
    PickerOrdersModel(platform::DataSet *orders, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    // Follows the dataset: a reopened one starts the rows again.
    void Reload();
    // "K1-17" or "K1-17-2", at most 20 characters.
    static QString Verszak(const QString &nik, int numzak, const QString &dvers);

private:
    QPointer<platform::DataSet> m_orders;
    int m_rows = 0;
    int m_generation = -1;
    QString m_titles[2];
};
