#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;

// Asks for the period of orders to move into the archive: a first and a last day.
class TDlgDateArch : public QDialog {
    Q_OBJECT
public:
    explicit TDlgDateArch(QWidget *parent = nullptr);

    QLabel *Label1, *Label2, *Label3;
    QDateEdit *DateBeg, *DateEnd;
    QPushButton *OKBtn, *CancelBtn;
};

