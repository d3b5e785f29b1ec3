/*
 * Lets the user name the client of a new order in one of two ways: a short name typed in EditNik,
 * or a row of a grid filled from the client table. CheckBox says which way counts, for the enabled
 * controls and for OK alike. Each grid statement passes through ShowClients, which opens Query and
 * has FillGrid copy it record by record, so a row number of the grid is also a position in Query;
 * ChosenClient relies on that. The groups take two steps: ReadGroups returns them and SetGroups
 * puts them in the combo, where ChosenGroup finds the restriction for a search.
 */
#include "orders/tinsertzakazdlg.h"

#include "orders/orderqueries.h"
#include "platform/dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

TInsertZakazDlg::TInsertZakazDlg(QSqlDatabase db, platform::Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("InsertZakazDlg"));
    setWindowTitle(QString::fromUtf8("Добавить заказ"));
    CheckBox = new QCheckBox(QString::fromUtf8("Выбрать клиента из базы"), this);
    Label1 = new QLabel(QString::fromUtf8("Клиент"), this);
    EditNik = new QLineEdit(this);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("?"));
    SpeedButton1->setToolTip(QString::fromUtf8("Поиск"));
    Label2 = new QLabel(QString::fromUtf8("Поиск по нику клиента"), this);
    EditSearch = new QLineEdit(this);
    Label3 = new QLabel(QString::fromUtf8("Группа клиента"), this);
    ComboGrClient = new QComboBox(this);
    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setHorizontalHeaderLabels({QString::fromUtf8("Клиент"), QString::fromUtf8("Компания")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QString::fromUtf8("Отмена"), this);
    // The object names equal the member names, so findChild can reach a control by the name used
    // in the code.
    const std::pair<QWidget *, const char *> names[] = {
        {CheckBox, "CheckBox"},       {Label1, "Label1"},     {EditNik, "EditNik"},
        {SpeedButton1, "SpeedButton1"}, {Label2, "Label2"},   {EditSearch, "EditSearch"},
        {Label3, "Label3"},           {ComboGrClient, "ComboGrClient"},
        {DBGrid1, "DBGrid1"},         {OKBtn, "OKBtn"},       {CancelBtn, "CancelBtn"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    auto *nik = new QHBoxLayout;
    nik->addWidget(EditNik, 1);
    nik->addWidget(SpeedButton1);
    grid->addLayout(nik, 0, 1);
    grid->addWidget(CheckBox, 1, 0, 1, 2);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(EditSearch, 2, 1);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(ComboGrClient, 3, 1);
    grid->addWidget(DBGrid1, 4, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 5, 0, 1, 2);
    // Hidden controls still take part: the current item of ComboGrClient restricts SearchClients
    // even while the combo is not shown.
    for (QWidget *hidden : std::initializer_list<QWidget *>{Label2, EditSearch, Label3,
                                                            ComboGrClient})
        hidden->setVisible(false);
    // CheckBox starts unchecked, and the grid controls have to agree with it.
    EnableGrid(false);
    OKBtn->setDefault(true);
    resize(380, 360);

    // ShowClients puts its own statement in place of the one set here before it opens Query.
    Query = new platform::DataSet(db, this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->SetSQL(QStringLiteral("select * from client order by nik"));
    ClGroup = new platform::DataSet(db, this);
    ClGroup->setObjectName(QStringLiteral("ClGroup"));
    ClGroup->SetSQL(QStringLiteral("select * from clgroup where status=0 order by name"));

    // The lambda takes none of the signal's arguments, so handlers without parameters can serve
    // clicked, textEdited and activated alike.
    auto on = [this](auto *sender, auto signal, void (TInsertZakazDlg::*handler)()) {
        platform::ConnectGuarded(m_dialogs, sender, signal, this, [this, handler] { (this->*handler)(); });
    };
    on(OKBtn, &QPushButton::clicked, &TInsertZakazDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // clicked comes from the user only; setChecked does not emit it, which is why
    // SpeedButton1Click calls CheckBoxClick itself.
    on(CheckBox, &QCheckBox::clicked, &TInsertZakazDlg::CheckBoxClick);
    on(SpeedButton1, &QToolButton::clicked, &TInsertZakazDlg::SpeedButton1Click);
    on(EditSearch, &QLineEdit::textEdited, &TInsertZakazDlg::EditSearchChange);
    // activated is emitted for a user's choice and not for setCurrentIndex, so filling the combo
    // in SetGroups runs no query.
    on(ComboGrClient, &QComboBox::activated, &TInsertZakazDlg::ComboGrClientChange);
}

std::vector<std::pair<int, QString>> TInsertZakazDlg::ReadGroups()
{
    // Closing first makes a repeated call start from a fresh read instead of an already open set.
    ClGroup->Close();
    ClGroup->Open();
    std::vector<std::pair<int, QString>> groups;
    for (ClGroup->First(); !ClGroup->Eof(); ClGroup->Next())
        groups.emplace_back(ClGroup->AsInteger(QStringLiteral("id_clgroup")),
                            ClGroup->AsString(QStringLiteral("name")));
    return groups;
}

void TInsertZakazDlg::SetGroups(const std::vector<std::pair<int, QString>> &groups)
{
    // Both lists are emptied and refilled together, because ChosenGroup uses the combo's index as
    // the index into ClientGroupIds.
    ComboGrClient->clear();
    ClientGroupIds.clear();
    for (const auto &[id, name] : groups) {
        ClientGroupIds.push_back(id);
        ComboGrClient->addItem(name);
    }
    // With no groups the index is -1, which ChosenGroup reports as none.
    ComboGrClient->setCurrentIndex(groups.empty() ? -1 : 0);
}

std::optional<int> TInsertZakazDlg::ChosenGroup() const
{
    const int item = ComboGrClient->currentIndex();
    if (item < 0 || item >= static_cast<int>(ClientGroupIds.size()))
        return std::nullopt;
    return ClientGroupIds[static_cast<std::size_t>(item)];
}

// Replaces whatever the grid showed. The values in params are bound to the question marks of sql
// by position.
void TInsertZakazDlg::ShowClients(const QString &sql, const QVariantList &params)
{
    Query->SetSQL(sql, params);
    Query->Open();
    FillGrid();
}

void TInsertZakazDlg::FillGrid()
{
    // Dropping all rows first also leaves the grid empty when Query is closed; CheckBoxClick uses
    // this to clear it.
    DBGrid1->setRowCount(0);
    if (!Query->Active())
        return;
    // Notifications stay off while the loop walks the records, and come back once Query stands on
    // the first record again, the one selected below.
    Query->SetNotify(false);
    int row = 0;
    DBGrid1->setRowCount(Query->RecordCount());
    for (Query->First(); !Query->Eof(); Query->Next(), ++row) {
        DBGrid1->setItem(row, 0, new QTableWidgetItem(Query->AsString(QStringLiteral("nik"))));
        DBGrid1->setItem(row, 1,
                         new QTableWidgetItem(Query->AsString(QStringLiteral("company"))));
    }
    Query->First();
    Query->SetNotify(true);
    // Selecting row 0 also makes it the current row, so OK without a click in the grid takes the
    // first client.
    if (row > 0)
        DBGrid1->selectRow(0);
}

// The key is read from Query and not from the grid, whose cells hold only the two texts. Although
// const, the call moves Query to the chosen record.
std::optional<int> TInsertZakazDlg::ChosenClient() const
{
    if (!Query->Active() || Query->RecordCount() == 0)
        return std::nullopt;
    // currentRow is -1 when no cell is current; that becomes 0, the first client.
    const int row = std::max(0, DBGrid1->currentRow());
    if (row >= Query->RecordCount())
        return std::nullopt;
    Query->MoveTo(row);
    return Query->AsInteger(QStringLiteral("id_client"));
}

// EditNik and SpeedButton1 are left out, so a name can be typed and looked up in either state.
void TInsertZakazDlg::EnableGrid(bool on)
{
    for (QWidget *control : std::initializer_list<QWidget *>{DBGrid1, Label2, Label3, EditSearch,
                                                             ComboGrClient})
        control->setEnabled(on);
}

void TInsertZakazDlg::CheckBoxClick()
{
    if (CheckBox->isChecked()) {
        // all live clients, also those the server does not know yet
        ShowClients(QStringLiteral("select * from client where  (status = 0) order by company"));
        EnableGrid(true);
    } else {
        // Query has to be closed before FillGrid runs, otherwise the old clients would be copied
        // into the grid again. A closed Query also makes ChosenClient return none.
        Query->Close();
        FillGrid();
        EnableGrid(false);
    }
}

// Builds the condition and its parameters side by side, in the same order. With group 7 chosen the
// statement has two question marks, bound to 7 and then to the pattern; without a group only the
// pattern is bound.
void TInsertZakazDlg::SearchClients(const QString &typed)
{
    QString sql = QStringLiteral("select * from client where ");
    QVariantList params;
    if (const std::optional<int> group = ChosenGroup()) {
        sql += QStringLiteral("(id_clgroup=?) and ");
        params << *group;
    } // without client groups the search runs over all clients
    // UFold is applied to both sides so that name and pattern are compared in the same form. The
    // doubled backslash of the literal is a single one in the SQL.
    sql += QStringLiteral("(UFold(nik) like UFold(?) escape '\\') and (status = 0) order by nik");
    params << orders::PrefixPattern(typed);
    ShowClients(sql, params);
}

void TInsertZakazDlg::SpeedButton1Click()
{
    if (EditNik->text().isEmpty())
        return;
    CheckBox->setChecked(true);
    // This enables the grid and reads all live clients; the search that follows then replaces that
    // list with the matches, so it has to come second.
    CheckBoxClick();
    SearchClients(EditNik->text());
}

void TInsertZakazDlg::EditSearchChange()
{
    SearchClients(EditSearch->text());
}

void TInsertZakazDlg::ComboGrClientChange()
{
    // Without a chosen group the grid keeps its present rows. The list comes ordered by company,
    // while a search orders by nik.
    if (const std::optional<int> group = ChosenGroup())
        ShowClients(QStringLiteral("select * from client where (id_clgroup=?) and (status = 0) "
                                   "order by company"),
                    {*group});
}

void TInsertZakazDlg::OKBtnClick()
{
    // A name of spaces alone counts as missing, since it is trimmed before the test. In grid mode
    // the text of EditNik is not looked at.
    const bool named = CheckBox->isChecked() ? ChosenClient().has_value()
                                             : !EditNik->text().trimmed().isEmpty();
    if (!named) {
        // After the message the focus goes to the control that has to be filled in. The cast gives
        // both branches of the choice a common pointer type.
        m_dialogs.Message(NikMissingText);
        (CheckBox->isChecked() ? static_cast<QWidget *>(DBGrid1) : EditNik)->setFocus();
        return;
    }
    accept();
}
