#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

// The settlement page (TabSchet), hidden in this edition: the clients grid with its search, the
// client's orders to tick and the document's number and date.
class SettlementPage : public QWidget {
public:
    explicit SettlementPage(QWidget *parent);

    QTableView *DBGrid2;         // nik, company
    QComboBox *ComboBoxSearchR;  // by nik, by company; none chosen at start
    QLineEdit *EditsearchR;
    QDateEdit *DateZak;          // the first order date listed
    QListWidget *ListBoxSchet;   // the client's orders, ticked for the document
    QLineEdit *EditNumSchet;
    QDateEdit *DateSchet;
    QPushButton *Button1;        // writes the document
    QLabel *Label53, *Label54, *Label55, *Label157, *Label158;

protected:
    void showEvent(QShowEvent *event) override;

public:
    std::function<void()> Shown; // TabSchetShow, set by the page's owner
};
