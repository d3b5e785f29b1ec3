/*
 * Builds a dialog with a list of groups and one box that ticks or clears all its rows. The
 * constructor leaves the list empty, so rows have to be added from outside. OK and Cancel just
 * close the dialog as accepted or rejected, and the ticks stay in the list to be read.
 */
#include "catalogue/tdlggruser.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {

TDlgGrUser::TDlgGrUser(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgGrUser"));
    setWindowTitle(QString::fromUtf8("Выбор группы пользователя"));
    CheckBox = new QCheckBox(QString::fromUtf8("Все группы"), this);
    CheckList = new QListWidget(this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QString::fromUtf8("Отмена"), this);
    const std::pair<QWidget *, const char *> names[] = {
        {CheckBox, "CheckBox"}, {CheckList, "CheckList"}, {OKBtn, "OKBtn"},
        {CancelBtn, "CancelBtn"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CheckBox);
    layout->addWidget(CheckList);
    layout->addLayout(buttons);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // toggled also fires when code changes the box, so the rows follow in that case too.
    connect(CheckBox, &QCheckBox::toggled, this, &TDlgGrUser::CheckBoxClick);
    resize(300, 320);
}

// Works one way: unticking a single row leaves the box as it is. Rows added later keep their own
// state until the next toggle.
void TDlgGrUser::CheckBoxClick()
{
    const Qt::CheckState state = CheckBox->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int row = 0; row < CheckList->count(); ++row)
        CheckList->item(row)->setCheckState(state);
}

} // namespace catalogue
