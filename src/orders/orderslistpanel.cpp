#include "orders/orderslistpanel.h"

#include "platform/design.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

using design::Named;

namespace {

// A combo box never narrower than its widest item: Qt keeps the minimum it first measured, over
// the empty items, when a language sets their texts.
class WholeItemsCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

OrdersListPanel::OrdersListPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel18"));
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
    // two part orders of one client differ at the end of their titles, which a narrow list cut
    DBGrid1->setTextElideMode(Qt::ElideMiddle);
    Panel30 = Named(new QWidget(this), "Panel30");
    Panel30->setFixedHeight(62);
    ordersLayout->addWidget(Panel30);
    // the search mode above, the search text and its button below
    auto *searchLayout = new QVBoxLayout(Panel30);
    searchLayout->setContentsMargins(2, 2, 2, 2);
    // the list is never narrower than the search modes' texts, which it cut in French
    ComboSearch = Named(new WholeItemsCombo(Panel30), "ComboSearch");
    ComboSearch->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int mode = 0; mode < 5; ++mode)
        ComboSearch->addItem(QString());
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
