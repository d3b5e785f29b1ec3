/*
 * Builds the dialog for a user group from a name box and a column of profile radio buttons. The
 * caller reads EditName and the checked button in RadioGroup after the dialog ends with accept or
 * reject; nothing is stored or tested here.
 */
#include "catalogue/teditgroupform.h"

#include "session/keyfilter.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace catalogue {

TEditGroupForm::TEditGroupForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EditGroupForm"));
    setWindowTitle(QString::fromUtf8("Группа"));
    EditName = new QLineEdit(this);
    RadioGroup = new QGroupBox(QString::fromUtf8("Профиль"), this);
    Button1 = new QPushButton(QString::fromUtf8("ОК"), this);
    Button2 = new QPushButton(QString::fromUtf8("Отмена"), this);
    const std::pair<QWidget *, const char *> names[] = {
        {EditName, "EditName"}, {RadioGroup, "RadioGroup"}, {Button1, "Button1"},
        {Button2, "Button2"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    auto *profiles = new QVBoxLayout(RadioGroup);
    // The buttons get no object name or number, so the chosen profile can be told only by position
    // or text. Changing the order here changes the meaning of a position.
    for (const char *text : {"Администратор", "Главный менеджер", "Менеджер", "Клиент"}) {
        auto *item = new QRadioButton(QString::fromUtf8(text), RadioGroup);
        // The test has to run before addWidget: the layout is empty only for the first text, so
        // that button is checked and the other three are not.
        item->setChecked(profiles->isEmpty()); // the first is chosen
        profiles->addWidget(item);
    }

    auto *form = new QFormLayout;
    form->addRow(QString::fromUtf8("Наименование"), EditName);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(RadioGroup);
    layout->addLayout(buttons);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *apostrophes = new KeyFilter(QStringLiteral("'"), this); // EditNameKeyPress
    apostrophes->Watch(EditName);
    resize(300, 230);
}

} // namespace catalogue
