// The orders list and the current order.
#include "app/tformmain.h"

#include "app/orderslistmodel.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableView>

void TFormMain::ConnectOrdersGrid()
{
    DBGrid1Model = new OrdersListModel(Zakaz, this);
    DBGrid1->setModel(DBGrid1Model);
    const QVariant title = DBGrid1->property("ColumnTitle0");
    DBGrid1Model->SetTitle(title.isValid() ? title.toString() : QString::fromUtf8("Заказы"));
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                platform::Guarded(m_dialogs, [this, current] {
                    if (current.isValid() && current.row() != Zakaz->RecNo())
                        Zakaz->MoveTo(current.row());
                });
            });
}
