/*
 * Builds the widgets of the settlement page and tells its owner when the page is shown. The page
 * reads no data itself: the owner fills the grid and the list, connects the signals and sets
 * Shown.
 */
#include "reports/settlementpage.h"

#include "platform/design.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QListWidget>
#include <QSplitter>

using design::Label;

// Two panes share a splitter, the clients with their search on the left, the orders and document
// fields on the right. Qt parents own the widgets, so the public pointers are valid only as long
// as the page.
SettlementPage::SettlementPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSchet"));
    auto *layout = new QHBoxLayout(this);
    auto *splitter = new QSplitter(this);
    layout->addWidget(splitter);
    auto *clients = new QWidget(splitter);
    auto *left = new QGridLayout(clients);
    DBGrid2 = design::Grid(clients, "DBGrid2", 2); // nick, company
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    Label157 = Label(clients, "Label157");
    ComboBoxSearchR = design::Combo(clients, "ComboBoxSearchR", 2);
    // A combo box with items could otherwise start on the first; -1 means no search until the user
    // picks a criterion.
    ComboBoxSearchR->setCurrentIndex(-1);
    Label158 = Label(clients, "Label158");
    EditsearchR = design::Named(new QLineEdit(clients), "EditsearchR");
    left->addWidget(DBGrid2, 0, 0, 1, 2);
    left->addWidget(Label157, 1, 0);
    left->addWidget(ComboBoxSearchR, 1, 1);
    left->addWidget(Label158, 2, 0);
    left->addWidget(EditsearchR, 2, 1);
    clients->setMinimumWidth(297);

    auto *orders = new QWidget(splitter);
    auto *right = new QGridLayout(orders);
    Label55 = Label(orders, "Label55");
    QFont bold = Label55->font();
    bold.setBold(true);
    Label55->setFont(bold);
    DateZak = design::Named(new QDateEdit(orders), "DateZak");
    ListBoxSchet = design::Named(new QListWidget(orders), "ListBoxSchet");
    Label53 = Label(orders, "Label53");
    EditNumSchet = design::Named(new QLineEdit(orders), "EditNumSchet");
    Label54 = Label(orders, "Label54");
    DateSchet = design::Named(new QDateEdit(orders), "DateSchet");
    for (QDateEdit *date : {DateZak, DateSchet}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    Button1 = design::Button(orders, "Button1");
    Button1->setDefault(true);
    right->addWidget(Label55, 0, 0);
    right->addWidget(DateZak, 0, 1);
    right->addWidget(ListBoxSchet, 1, 0, 1, 3);
    right->addWidget(Label53, 2, 0);
    right->addWidget(EditNumSchet, 2, 1);
    right->addWidget(Label54, 3, 0);
    right->addWidget(DateSchet, 3, 1);
    right->addWidget(Button1, 4, 1);
    // The spare width goes to the empty third column, which only the list spans, so the fields
    // stay beside their labels.
    right->setColumnStretch(2, 1);
}

// Shown may be unset, so it is tested first; the base class handles the event before the owner
// refills the page.
void SettlementPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (Shown)
        Shown();
}
