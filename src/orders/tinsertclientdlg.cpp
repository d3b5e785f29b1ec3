/*
 * Asks for a new client's nik, company and group and hands them back as typed. AskNewClient runs
 * the whole exchange: it creates the dialog, applies the texts, fills the groups and packs the
 * answer. The combo box holds only names, so ClientGroupIds keeps the matching ids in the same
 * order.
 */
#include "orders/tinsertclientdlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>


TInsertClientDlg::TInsertClientDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InsertClientDlg"));
    setWindowTitle(QString::fromUtf8("Добавить клиента"));
    auto *grid = new QGridLayout(this);
    Label1 = new QLabel(QString::fromUtf8("Ник"), this);
    EditNik = new QLineEdit(this);
    Label3 = new QLabel(QString::fromUtf8("Компания"), this);
    EditName = new QLineEdit(this);
    Label2 = new QLabel(QString::fromUtf8("Группа"), this);
    ComboGr = new QComboBox(this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QString::fromUtf8("Отмена"), this);
    const std::pair<QWidget *, const char *> names[] = {
        {Label1, "Label1"}, {EditNik, "EditNik"}, {Label3, "Label3"},    {EditName, "EditName"},
        {Label2, "Label2"}, {ComboGr, "ComboGr"}, {OKBtn, "OKBtn"}, {CancelBtn, "CancelBtn"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(EditNik, 0, 1);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(EditName, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(ComboGr, 2, 1);
    // The group row starts hidden, yet ChosenGroup still reports the item that SetGroups
    // preselected.
    Label2->setVisible(false);
    ComboGr->setVisible(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 3, 0, 1, 2);
    OKBtn->setDefault(true);
    // With RefuseEmpty set, a box holding only blanks and apostrophes counts as empty, for example
    // "' '". The test works on a copy of the text, so the box itself is unchanged. The nik is
    // checked first, and the first box that fails gets the focus.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        for (QLineEdit *box : {EditNik, EditName})
            if (RefuseEmpty && box->text().remove(QLatin1Char('\'')).trimmed().isEmpty()) {
                RefuseEmpty();
                box->setFocus();
                return; // what was typed stays for the user to complete
            }
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    resize(320, 130);
}

void TInsertClientDlg::SetGroups(const std::vector<std::pair<int, QString>> &groups)
{
    ComboGr->clear();
    ClientGroupIds.clear();
    for (const auto &[id, name] : groups) {
        ClientGroupIds.push_back(id);
        ComboGr->addItem(name);
    }
    // The first group is preselected; -1 means no choice when the list is empty.
    ComboGr->setCurrentIndex(groups.empty() ? -1 : 0);
}

// Turns the combo position into a group id: with ids 7 and 9, position 1 gives 9. The range check
// covers -1, so an empty list gives no group.
std::optional<int> TInsertClientDlg::ChosenGroup() const
{
    const int item = ComboGr->currentIndex();
    if (item < 0 || item >= static_cast<int>(ClientGroupIds.size()))
        return std::nullopt;
    return ClientGroupIds[static_cast<std::size_t>(item)];
}

std::optional<orders::TypedClient>
AskNewClient(QWidget *parent, const std::vector<std::pair<int, QString>> &groups,
             const std::function<void(QDialog &)> &applyTexts)
{
    TInsertClientDlg dialog(parent);
    // This runs before the edits are cleared, so any text it puts into them is removed and both
    // start empty.
    if (applyTexts)
        applyTexts(dialog);
    dialog.EditNik->clear();
    dialog.EditName->clear();
    dialog.SetGroups(groups);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return orders::TypedClient{dialog.EditNik->text(), dialog.EditName->text(),
                               dialog.ChosenGroup()};
}
