#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The order number clash of an import: the client already has a live order of that number.
// Its buttons end it with the results the import acts on.
class TZagrZakaz : public QDialog {
    Q_OBJECT
public:
    static constexpr int ResultCancel = 2;
    static constexpr int ResultContinue = 4;
    static constexpr int ResultNewNumber = 1;
    static constexpr int ResultNewVersion = 5;

    explicit TZagrZakaz(QWidget *parent = nullptr);

    QLabel *Label1;
    QPushButton *Button1; // "Отмена"
    QPushButton *Button2; // "Продолжить", the default
    QPushButton *Button3; // "Изменить номер"
    QPushButton *Button4; // "Изменить версию"
};
