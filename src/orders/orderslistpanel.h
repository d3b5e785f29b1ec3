#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableView;
class QToolButton;
class OrdersListModel;

// The orders list beside the pages (Panel18): the grid of the list's orders above, the search
// (Panel30) below it.
class OrdersListPanel : public QWidget {
public:
    explicit OrdersListPanel(QWidget *parent);

    QTableView *DBGrid1 = nullptr;
    OrdersListModel *DBGrid1Model = nullptr; // once the connection is open
    QWidget *Panel30 = nullptr;
    // search kinds by position: nick and number, number, extended number, company, street
    QComboBox *ComboSearch = nullptr;
    QLineEdit *EditSearch = nullptr;
    QToolButton *SpeedButton1 = nullptr;
};
