#include "orders/orderslistpanel.h"

#include "platform/design.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

using design::Named;

OrdersListPanel::OrdersListPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel18"));
    setMinimumWidth(100);
    auto *ordersLayout = new QVBoxLayout(this);
    ordersLayout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = Named(new QTableView(this), "DBGrid1");
    ordersLayout->addWidget(DBGrid1);
    QFont bold = DBGrid1->font();
    bold.setBold(true);
    DBGrid1->setFont(bold);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    Panel30 = Named(new QWidget(this), "Panel30");
    Panel30->setFixedHeight(62);
    ordersLayout->addWidget(Panel30);
    // the search mode above, the search text and its button below
    auto *searchLayout = new QVBoxLayout(Panel30);
    searchLayout->setContentsMargins(2, 2, 2, 2);
    ComboSearch = design::Combo(Panel30, "ComboSearch", 5);
    ComboSearch->setCurrentIndex(-1);
    searchLayout->addWidget(ComboSearch);
    auto *searchRow = new QHBoxLayout;
    searchLayout->addLayout(searchRow);
    EditSearch = Named(new QLineEdit(Panel30), "EditSearch");
    searchRow->addWidget(EditSearch, 1);
    SpeedButton1 = Named(new QToolButton(Panel30), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("?"));
    searchRow->addWidget(SpeedButton1);
}
