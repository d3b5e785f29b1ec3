#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the version label of an order copy.
class TFormNewVers : public QDialog {
    Q_OBJECT
public:
    explicit TFormNewVers(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *EditVers; // at most 10 characters
    QPushButton *Button1, *Button2;
};

