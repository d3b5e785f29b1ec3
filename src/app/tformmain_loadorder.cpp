// Loading the current order of the orders list into the editor.
#include "app/tformmain.h"

#include "app/orderslistmodel.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableView>

void TFormMain::SourceZakazDataChange()
{
    if (DBGrid1Model->rowCount() != Zakaz->RecordCount() || Zakaz->RecNo() <= 0)
        DBGrid1Model->Reload();
    {
        const QSignalBlocker blocker(DBGrid1->selectionModel());
        if (Zakaz->RecNo() >= 0)
            DBGrid1->selectionModel()->setCurrentIndex(
                DBGrid1Model->index(Zakaz->RecNo(), 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    StatusPanels[1]->setText(MsgText[0] + QString::number(Zakaz->RecordCount()));
    if (!FollowOrderList)
        return;
    OrderLocated = false;
    if (Zakaz->RecordCount() > 0) {
        TableZakaz->Refresh();
        OrderLocated = TableZakaz->Locate(QStringLiteral("id_zakaz"),
                                          Zakaz->AsInteger(QStringLiteral("id_zakaz")),
                                          LocateOpts);
    }
    LoadOrder();
}

void TFormMain::LoadOrder()
{
    // The editor shows the located order; the drawing pages come with their own parts.
    FigureReady = false;
    CornerCount = 0;
    if (!OrderLocated)
        return;
    RebuildPlan();
    DrawMultiPlan();
    RebuildCutLayout();
    DrawAdditions();
}
