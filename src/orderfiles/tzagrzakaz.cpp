/*
 * Asks what to do about an order number that is already in use, with four buttons that each close
 * the dialog with a result code of their own. The caller tells the answers apart by what exec
 * returns, and must compare it with these codes: ResultNewNumber is 1, the same value as
 * QDialog::Accepted.
 */
#include "orderfiles/tzagrzakaz.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TZagrZakaz::TZagrZakaz(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZagrZakaz"));
    setWindowTitle(QString::fromUtf8("Загрузка заказа"));
    Label1 = new QLabel(QString::fromUtf8("В базе данных уже существует заказ клиента с таким "
                                          "номером"),
                        this);
    Label1->setWordWrap(true);
    Button1 = new QPushButton(QString::fromUtf8("Отмена"), this);
    Button2 = new QPushButton(QString::fromUtf8("Продолжить"), this);
    Button3 = new QPushButton(QString::fromUtf8("Изменить номер"), this);
    Button4 = new QPushButton(QString::fromUtf8("Изменить версию"), this);
    // The order of this table sets both the object names, Button1 to Button4, and the places from
    // left to right.
    const std::pair<QPushButton *, int> results[] = {{Button1, ResultCancel},
                                                     {Button2, ResultContinue},
                                                     {Button3, ResultNewNumber},
                                                     {Button4, ResultNewVersion}};
    auto *buttons = new QHBoxLayout;
    int number = 1;
    for (const auto &[button, result] : results) {
        button->setObjectName(QStringLiteral("Button%1").arg(number++));
        buttons->addWidget(button);
        // The result is captured by value, since the click comes long after the loop has ended.
        connect(button, &QPushButton::clicked, this, [this, result = result] { done(result); });
    }
    Label1->setObjectName(QStringLiteral("Label1"));
    Button2->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
}
