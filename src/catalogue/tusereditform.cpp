/*
 * Edits one user's name, login, password and profile. The profile has no field of its own: it is
 * the position of the checked radio button, which Profile and SetProfile both find through Items.
 * OK accepts without checking anything, so the caller reads the boxes and judges them afterwards.
 */
#include "catalogue/tusereditform.h"

#include "catalogue/users.h"
#include "session/keyfilter.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace catalogue {

namespace {

// The buttons come in the order they were created, and the profile numbers rest on that order.
// Looking at direct children alone keeps nested widgets out of the count.
QList<QRadioButton *> Items(const QGroupBox *group)
{
    return group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
}

} // namespace

TUserEditForm::TUserEditForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UserEditForm"));
    setWindowTitle(QString::fromUtf8("Пользователь"));
    EditName = new QLineEdit(this);
    EditLog = new QLineEdit(this);
    EditPass = new QLineEdit(this);
    RadioGroup1 = new QGroupBox(QString::fromUtf8("Профиль"), this);
    Button1 = new QPushButton(QString::fromUtf8("ОК"), this);
    Button2 = new QPushButton(QString::fromUtf8("Отмена"), this);
    const std::pair<QWidget *, const char *> names[] = {
        {EditName, "EditName"}, {EditLog, "EditLog"}, {EditPass, "EditPass"},
        {RadioGroup1, "RadioGroup1"}, {Button1, "Button1"}, {Button2, "Button2"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    // the columns' widths: a longer text would not fit the row
    EditName->setMaxLength(UserNameLength);
    EditLog->setMaxLength(UserLoginLength);
    EditPass->setMaxLength(UserPasswordLength);
    auto *profiles = new QHBoxLayout(RadioGroup1);
    // The position in this list is the stored number: 0, 1, 2 from left to right. It has to match
    // the cases of ProfileText in users.cpp; a new profile goes at the end.
    for (const char *text : {"Менеджер", "Замерщик", "Дилер"})
        profiles->addWidget(new QRadioButton(QString::fromUtf8(text), RadioGroup1));
    // One button is checked from the start, so Profile has a real choice to report.
    SetProfile(0);

    auto *form = new QFormLayout;
    form->addRow(QString::fromUtf8("Имя"), EditName);
    form->addRow(QString::fromUtf8("Логин"), EditLog);
    form->addRow(QString::fromUtf8("Пароль"), EditPass);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(RadioGroup1);
    layout->addLayout(buttons);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *apostrophes = new KeyFilter(QStringLiteral("'"), this); // EditNameKeyPress
    for (QWidget *box : {EditName, EditPass, EditLog})
        apostrophes->Watch(box);
    resize(330, 200);
}

int TUserEditForm::Profile() const
{
    const QList<QRadioButton *> items = Items(RadioGroup1);
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    // With no button checked the answer is 0, the first profile.
    return 0;
}

void TUserEditForm::SetProfile(int profile)
{
    const QList<QRadioButton *> items = Items(RadioGroup1);
    // A number outside the list leaves the earlier choice standing: 3 after 1 still shows 1.
    // Checking one button unchecks its siblings, as radio buttons of one parent exclude each
    // other.
    if (profile >= 0 && profile < items.size())
        items[profile]->setChecked(true);
}

} // namespace catalogue
