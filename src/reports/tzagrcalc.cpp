/*
 * Builds a dialog with a question, a template list and three buttons, where each button ends it by
 * passing its own result code to done(). The constructor leaves the list empty and the question
 * unfinished, so both are for the caller to set through the public fields before showing it.
 */
#include "reports/tzagrcalc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TZagrCalc::TZagrCalc(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZagrCalc"));
    setWindowTitle(QString::fromUtf8("Информация"));
    Label1 = new QLabel(QString::fromUtf8("Для"), this);
    Label1->setWordWrap(true);
    Label2 = new QLabel(QString::fromUtf8("Шаблон калькуляции"), this);
    ComboBox = new QComboBox(this);
    ComboBox->setEditable(false);
    Button1 = new QPushButton(QString::fromUtf8("Загрузить"), this);
    Button2 = new QPushButton(QString::fromUtf8("Новая"), this);
    Button3 = new QPushButton(QString::fromUtf8("Отмена"), this);
    const std::pair<QWidget *, const char *> names[] = {
        {Label1, "Label1"},     {Label2, "Label2"},   {ComboBox, "ComboBox"},
        {Button1, "Button1"}, {Button2, "Button2"}, {Button3, "Button3"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(ComboBox, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    resize(364, 126);
    // Enter presses this button unless the focus is on another one.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { done(ResultLoad); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(ResultNew); });
    // Escape and the window's close box do not come here: they go through reject(), which ends
    // with 0 and not with ResultCancel.
    connect(Button3, &QPushButton::clicked, this, [this] { done(ResultCancel); });
}
