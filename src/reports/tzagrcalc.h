#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// Asks which template the calculation workbook of an order is made from, and whether an
// existing one is loaded again or made anew.
class TZagrCalc : public QDialog {
    Q_OBJECT
public:
    explicit TZagrCalc(QWidget *parent = nullptr);

    static constexpr int ResultLoad = 1;   // Button1
    static constexpr int ResultCancel = 2; // Button3
    static constexpr int ResultNew = 7;    // Button2

    QLabel *Label1;       // the question, set before each showing
    QLabel *Label2;       // the template list's caption
    QComboBox *ComboBox;  // offered templates
    QPushButton *Button1; // load the existing workbook, or confirm the template
    QPushButton *Button2; // make the workbook anew; only when it exists
    QPushButton *Button3; // cancel
};
