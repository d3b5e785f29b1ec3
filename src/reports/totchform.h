#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// Asks which orders the analytic report takes: by state, by period and by company.
class TOtchForm : public QDialog {
    Q_OBJECT
public:
    explicit TOtchForm(QWidget *parent = nullptr);

    QCheckBox *Check1, *Check2, *Check3; // new, accepted to production, produced
    QCheckBox *CheckBoxDateSol;          // over the period
    QDateEdit *DateBeg, *DateEnd;
    QComboBox *ComboBox; // item 0: every company
    QLabel *Label1, *Label2, *Label3;
    QPushButton *Button1, *Button2;
};

// The order status dialog, kept for the program's life though no command shows it.
class TFormQStatusAll : public QDialog {
    Q_OBJECT
public:
    explicit TFormQStatusAll(QWidget *parent = nullptr);

    class QGroupBox *RadioStatus; // new, in production, produced
    class QLineEdit *Editzam, *Editproiz, *Editizg; // typed apostrophes are dropped
    QLabel *Label1, *Label2, *Label3, *Label4, *Labelzam, *Labelproiz, *Labelizg;
    QDateEdit *DateT;
    QPushButton *ButtonApply, *Button1;
};
