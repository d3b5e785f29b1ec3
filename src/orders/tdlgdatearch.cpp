/*
 * Builds a modal form that asks for two days and ends with accept on OK or reject on Cancel. It
 * does no archiving itself: the caller runs it and then reads DateBeg and DateEnd, which are
 * public for that purpose. The constructor sets neither date, so both show the QDateEdit default
 * until the caller sets them.
 */
#include "orders/tdlgdatearch.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>


TDlgDateArch::TDlgDateArch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgDateArch"));
    setWindowTitle(QString::fromUtf8("Добавить заказы в архив "));
    Label1 = new QLabel(QString::fromUtf8("Переместить все заказы в архив"), this);
    Label3 = new QLabel(QString::fromUtf8("от"), this);
    DateBeg = new QDateEdit(this);
    Label2 = new QLabel(QString::fromUtf8("по "), this);
    DateEnd = new QDateEdit(this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QString::fromUtf8("Отмена"), this);
    const std::pair<QWidget *, const char *> names[] = {
        {Label1, "Label1"}, {Label2, "Label2"}, {Label3, "Label3"},     {DateBeg, "DateBeg"},
        {DateEnd, "DateEnd"}, {OKBtn, "OKBtn"}, {CancelBtn, "CancelBtn"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    for (QDateEdit *date : {DateBeg, DateEnd}) {
        date->setCalendarPopup(true);
        // The fixed pattern keeps the day first whatever the system locale: 5 March 2024 shows as
        // 05.03.2024.
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 4);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(DateBeg, 1, 1);
    grid->addWidget(Label2, 1, 2);
    grid->addWidget(DateEnd, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    // The grid has four columns, so the button row spans all four.
    grid->addLayout(buttons, 2, 0, 1, 4);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}
