#include "reports/settlementpage.h"

#include "platform/design.h"

#include <QGridLayout>

using design::Label;

SettlementPage::SettlementPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSchet"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(Label(this, "Label55"), 0, 0);
    grid->addWidget(Label(this, "Label54"), 1, 0);
    grid->addWidget(Label(this, "Label53"), 2, 0);
    grid->addWidget(design::Button(this, "Button1"), 3, 0);
    grid->addWidget(design::Grid(this, "DBGrid2", 2), 0, 1, 4, 2); // nick, company
    grid->addWidget(Label(this, "Label157"), 4, 1);
    grid->addWidget(design::Combo(this, "ComboBoxSearchR", 2), 4, 2);
    grid->addWidget(Label(this, "Label158"), 5, 1);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(2, 1);
}
