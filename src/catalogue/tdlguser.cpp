/*
 * Builds the login dialog and hands its result over through public members: after exec() returns
 * Accepted, the caller reads the typed text from LogUser and EditPass. The buttons only end the
 * dialog, and nothing here compares the password with a stored one.
 */
#include "catalogue/tdlguser.h"

#include "catalogue/users.h"
#include "session/keyfilter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {

TDlgUser::TDlgUser(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgUser"));
    setWindowTitle(QString::fromUtf8("Авторизация"));
    LogUser = new QLineEdit(QStringLiteral("Admin"), this);
    EditPass = new QLineEdit(this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QString::fromUtf8("Отмена"), this);
    const std::pair<QWidget *, const char *> names[] = {
        {LogUser, "LogUser"}, {EditPass, "EditPass"}, {OKBtn, "OKBtn"}, {CancelBtn, "CancelBtn"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    EditPass->setEchoMode(QLineEdit::Password);
    // setMaxLength cuts pasted text as well as typed text, so no password longer than
    // UserPasswordLength leaves the box.
    EditPass->setMaxLength(UserPasswordLength);

    auto *form = new QFormLayout;
    form->addRow(QString::fromUtf8("Логин"), LogUser);
    form->addRow(QString::fromUtf8("Пароль"), EditPass);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The filter acts on keys, so an apostrophe that is pasted can still reach either box; code
    // that reads them has to allow for that.
    auto *apostrophes = new KeyFilter(QStringLiteral("'"), this); // LogUserKeyPress
    for (QWidget *box : {LogUser, EditPass})
        apostrophes->Watch(box);
    resize(280, 120);
}

} // namespace catalogue
