// The settlement page, hidden in this edition: the clients grid with its search and the
// invoice fields.
#include "app/tformmain.h"

#include "app/tformmain_design.h"

#include <QGridLayout>

using design::Label;

void TFormMain::DesignSettlement()
{
    auto *grid = new QGridLayout(TabSchet);
    grid->addWidget(Label(TabSchet, "Label55"), 0, 0);
    grid->addWidget(Label(TabSchet, "Label54"), 1, 0);
    grid->addWidget(Label(TabSchet, "Label53"), 2, 0);
    grid->addWidget(design::Button(TabSchet, "Button1"), 3, 0);
    grid->addWidget(design::Grid(TabSchet, "DBGrid2", 2), 0, 1, 4, 2); // nick, company
    grid->addWidget(Label(TabSchet, "Label157"), 4, 1);
    grid->addWidget(design::Combo(TabSchet, "ComboBoxSearchR", 2), 4, 2);
    grid->addWidget(Label(TabSchet, "Label158"), 5, 1);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(2, 1);
}
