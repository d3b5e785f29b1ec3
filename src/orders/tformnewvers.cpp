/*
 * Builds a small form that takes one line of text and ends with accept or reject. Copying the
 * order is left to the caller, which reads EditVers after the dialog is accepted.
 */
#include "orders/tformnewvers.h"

#include "session/keyfilter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


TFormNewVers::TFormNewVers(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormNewVers"));
    setWindowTitle(QString::fromUtf8("Копирование заказа"));
    Label1 = new QLabel(QString::fromUtf8("Будет создана копия с номером версии"), this);
    EditVers = new QLineEdit(this);
    // The limit cuts pasted text as well as typed text, so a label of 12 characters keeps its
    // first 10.
    EditVers->setMaxLength(10);
    // EditVersKeyPress: the label was stored with a typed apostrophe, as no other typed text is
    (new KeyFilter(QStringLiteral("'"), this))->Watch(EditVers);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button2 = new QPushButton(QString::fromUtf8("Отмена"), this);
    const std::pair<QWidget *, const char *> names[] = {
        {Label1, "Label1"}, {EditVers, "EditVers"}, {Button1, "Button1"}, {Button2, "Button2"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(EditVers);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    // Enter in the edit presses this button, so a label can be typed and confirmed without the
    // mouse.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}
