// The orders list and the order operations of the orders page.
#include "app/tformmain.h"

#include "app/autowindows.h"
#include "app/keyfilter.h"
#include "app/orderoperations.h"
#include "app/orderqueries.h"
#include "app/orderslistmodel.h"
#include "app/tformzakarch.h"
#include "app/upgrades.h"
#include "platform/tforminfo.h"
#include "texts/textapply.h"
#include "texts/texttable.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

#include <exception>

namespace {

// The wait cursor while a statement runs.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

QString WithoutApostrophes(QString text)
{
    return text.remove(QLatin1Char('\''));
}

} // namespace

void TFormMain::ConnectOrdersGrid()
{
    DBGrid1Model = new OrdersListModel(Zakaz, this);
    DBGrid1->setModel(DBGrid1Model);
    const QVariant title = DBGrid1->property("ColumnTitle0");
    DBGrid1Model->SetTitle(title.isValid() ? title.toString() : QString::fromUtf8("Заказы"));
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                platform::Guarded(m_dialogs, [this, current] {
                    if (current.isValid() && current.row() != Zakaz->RecNo())
                        Zakaz->MoveTo(current.row());
                });
            });
    ConnectOrdersControls();
}

void TFormMain::ConnectOrdersControls()
{
    auto guarded = [this](void (TFormMain::*handler)()) {
        return [this, handler] { platform::Guarded(m_dialogs, [this, handler] { (this->*handler)(); }); };
    };
    const std::pair<const char *, void (TFormMain::*)()> actions[] = {
        {"InsertZakazButton", &TFormMain::InsertZakazButtonClick},
        {"ToolButton45", &TFormMain::ToolButton45Click},
        {"DeleteZakazButton", &TFormMain::DeleteZakazButtonClick}};
    for (const auto &[name, handler] : actions)
        if (auto *action = findChild<QAction *>(QLatin1String(name)))
            connect(action, &QAction::triggered, this, guarded(handler));
    connect(N16, &QAction::triggered, this, guarded(&TFormMain::N16Click));
    connect(N17, &QAction::triggered, this, guarded(&TFormMain::N17Click));
    connect(SpeedButton1, &QToolButton::clicked, this, guarded(&TFormMain::SpeedButton1Click));
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("BitBtn1")))
        connect(ok, &QPushButton::clicked, this, guarded(&TFormMain::BitBtn1Click));
    if (auto *group = findChild<QCheckBox *>(QStringLiteral("CheckBoxGr")))
        connect(group, &QCheckBox::clicked, this, guarded(&TFormMain::CheckBoxGrClick));
    if (auto *clients = findChild<QCheckBox *>(QStringLiteral("CheckBoxCl")))
        connect(clients, &QCheckBox::clicked, this, guarded(&TFormMain::CheckBoxClClick));

    // EditSearchKeyPress and DBEdit2KeyPress: quotes and wildcards cannot be typed
    auto *keys = new KeyFilter(QStringLiteral("'%"), this);
    for (const char *name : {"EditSearch", "DBEdit35", "DBEdit2", "DBEdit5", "DBEdit6", "DBEdit10",
                             "DBEdit13", "DBMemoPrim"})
        keys->Watch(findChild<QWidget *>(QLatin1String(name)));
}

void TFormMain::ShowOrderInList(int idZakaz)
{
    WaitCursor wait;
    Zakaz->SetSQL(app::OrdersQueryText(OrderFilter));
    RelocateOrdersList(idZakaz);
}

void TFormMain::SpeedButton1Click()
{
    const auto *edit = findChild<QLineEdit *>(QStringLiteral("EditSearch"));
    const QString typed = edit ? edit->text() : QString();
    const auto mode = static_cast<app::OrderSearchMode>(
        std::clamp(ComboSearch->currentIndex(), -1, 4));
    const app::Statement statement = app::OrdersSearchStatement(OrderFilter, mode, typed);
    std::optional<WaitCursor> wait;
    if (!typed.isEmpty())
        wait.emplace();
    FollowOrderList = false;
    Zakaz->Close();
    Zakaz->SetSQL(statement.sql, statement.params);
    FollowOrderList = true;
    Zakaz->Open();
}

void TFormMain::CheckBoxClClick()
{
    const auto *group = findChild<QCheckBox *>(QStringLiteral("CheckBoxGr"));
    const auto *clients = findChild<QCheckBox *>(QStringLiteral("CheckBoxCl"));
    ShowGroupOrders = group && group->isChecked();
    ShowClientOrders = clients && clients->isChecked();
    OrderFilter = app::RightsFilter(ShowGroupOrders, ShowClientOrders, CurrentGroupId,
                                    CurrentManagerId)
                  + app::DateWindow(LimitOrderDays, QDate::currentDate(), OrderDays);
    FollowOrderList = false;
    Zakaz->SetSQL(app::OrdersQueryText(OrderFilter));
    FollowOrderList = true;
    Zakaz->Open();
}

void TFormMain::CheckBoxGrClick()
{
    const auto *group = findChild<QCheckBox *>(QStringLiteral("CheckBoxGr"));
    const auto *clients = findChild<QCheckBox *>(QStringLiteral("CheckBoxCl"));
    ShowGroupOrders = group && group->isChecked();
    ShowClientOrders = clients && clients->isChecked();
    // the group box only records the states: the plain filter of live orders stays
    OrderFilter = app::OrdersFilter(LimitOrderDays, QDate::currentDate(), OrderDays);
    FollowOrderList = false;
    Zakaz->SetSQL(app::OrdersQueryText(OrderFilter));
    FollowOrderList = true;
    Zakaz->Open();
}

void TFormMain::InsertZakazButtonClick()
{
    PageControl1->setCurrentIndex(0);
    const std::vector<std::pair<int, QString>> groups = InsertZakazDlg->ReadGroups();
    InsertZakazDlg->SetGroups(groups);
    InsertClientDlg->SetGroups(groups);
    InsertZakazDlg->ShowClients(QStringLiteral("select * from client where (status=0)and"
                                               "(id_server>0) order by company"));
    if (InsertZakazDlg->exec() != QDialog::Accepted)
        return; // the editor is not reloaded
    const app::OrderOwner owner{CurrentManagerId, CurrentGroupId};
    const QDateTime now = QDateTime::currentDateTime();
    if (InsertZakazDlg->CheckBox->isChecked()) {
        const std::optional<int> client = InsertZakazDlg->ChosenClient();
        if (!client) {
            m_dialogs.Message(MsgText[54]); // no client in the grid to take
        } else {
            WaitCursor wait;
            ShowOrderInList(app::CreateOrderForClient(ADOConnection, *client, owner, now));
        }
        LoadOrder();
        return;
    }
    if (InsertZakazDlg->EditNik->text().isEmpty()) {
        m_dialogs.Message(MsgText[54]);
        LoadOrder();
        return;
    }
    const QString nik = WithoutApostrophes(InsertZakazDlg->EditNik->text()).trimmed();
    if (const std::optional<int> client = app::FindLiveClient(ADOConnection, nik)) {
        ShowOrderInList(app::CreateOrderForClient(ADOConnection, *client, owner, now));
        LoadOrder();
        return;
    }
    InsertClientDlg->EditNik->setText(nik);
    InsertClientDlg->EditName->clear();
    if (InsertClientDlg->exec() != QDialog::Accepted) {
        LoadOrder();
        return;
    }
    const QString newNik = WithoutApostrophes(InsertClientDlg->EditNik->text()).trimmed();
    const QString company = WithoutApostrophes(InsertClientDlg->EditName->text()).trimmed();
    if (newNik.isEmpty() || company.isEmpty()) {
        m_dialogs.Message(MsgText[121]);
        return; // the editor is not reloaded
    }
    const app::ClientAndOrder made = app::CreateClientWithOrder(
        ADOConnection, newNik, company, InsertClientDlg->ChosenGroup(), owner, now);
    for (platform::DataSet *clients : {QueryClient, QueryC}) {
        clients->Close();
        clients->Open();
    }
    ShowOrderInList(made.idZakaz);
    if (FormInfo) {
        FormInfo->Finish();
        FormInfo->setWindowTitle(MsgText[135]);
    }
    if (FormUpLoad)
        FormUpLoad->close();
    LoadOrder();
}

void TFormMain::ToolButton45Click()
{
    if (Zakaz->RecordCount() == 0)
        return;
    FormNewVers->EditVers->clear();
    QApplication::restoreOverrideCursor();
    if (FormNewVers->exec() != QDialog::Accepted)
        return;
    const int copy = app::CopyOrder(ADOConnection, Zakaz->AsInteger(QStringLiteral("id_zakaz")),
                                    FormNewVers->EditVers->text());
    ShowOrderInList(copy);
}

void TFormMain::BitBtn1Click()
{
    if (!OrderLocated)
        return; // no current order to head
    TableZakaz->Edit();
    TableZakaz->Post();
    auto shows = [this](const char *name) {
        const auto *lookup = findChild<QComboBox *>(QLatin1String(name));
        return lookup && !lookup->currentText().isEmpty();
    };
    const auto *multi = findChild<QCheckBox *>(QStringLiteral("DBCheckBox1"));
    const app::HeaderState state{shows("DBLookupComboBox4"), multi && multi->isChecked(),
                                 shows("DBLookupComboBox2"), shows("DBLookupComboBox3")};
    if (const std::optional<QString> message =
            app::HeaderMessage(state, MsgText[122], MsgText[124], MsgText[123])) {
        m_dialogs.Message(*message);
        return;
    }
    const int idZakaz = Zakaz->AsInteger(QStringLiteral("id_zakaz"));
    app::AcceptHeader(ADOConnection, idZakaz, TableZakaz->AsInteger(QStringLiteral("steps")),
                      QDateTime::currentDateTime());
    TabBaseForm->setEnabled(true);
    RelocateOrdersList(idZakaz);
    ButtonBF->setEnabled(true);
}

void TFormMain::DeleteZakazButtonClick()
{
    if (!m_dialogs.AskYesNo(MsgText[53], MsgText[52]))
        return;
    const int idZakaz = Zakaz->RecordCount() > 0 ? Zakaz->AsInteger(QStringLiteral("id_zakaz"))
                                                 : 0;
    app::DeleteOrder(ADOConnection, idZakaz);
    FollowOrderList = false;
    TableZakaz->Close();
    Zakaz->Close();
    TableZakaz->Open();
    FollowOrderList = true;
    Zakaz->Open();
}

void TFormMain::N16Click()
{
    DlgDateArch->DateBeg->setDate(QDate::currentDate().addDays(-60));
    DlgDateArch->DateEnd->setDate(QDate::currentDate().addDays(-40));
    if (DlgDateArch->exec() != QDialog::Accepted)
        return;
    if (!(DlgDateArch->DateBeg->date() < DlgDateArch->DateEnd->date())) {
        m_dialogs.Message(MsgText[19]);
        return;
    }
    FollowOrderList = false;
    Zakaz->Close();
    TableZakaz->Close();
    // the list comes back also when the move fails: the move itself rolled back
    std::exception_ptr failure;
    try {
        app::MoveToArchive(ADOConnection, DlgDateArch->DateBeg->date(),
                           DlgDateArch->DateEnd->date());
    } catch (...) {
        failure = std::current_exception();
    }
    TableZakaz->Open();
    FollowOrderList = true;
    Zakaz->Open();
    if (failure)
        std::rethrow_exception(failure);
}

void TFormMain::N17Click()
{
    {
        TFormZakArch window(this);
        if (LangIndex >= 1 && LangIndex <= 4)
            texts::ApplyWindowTexts(&window, texts::EmbeddedTable(QStringLiteral("orderdialogs")),
                                    LangIndex, [this](int slot) {
                                        return MsgText[static_cast<std::size_t>(slot)];
                                    });
        window.exec();
    }
    FollowOrderList = false;
    Zakaz->Close();
    TableZakaz->Close();
    TableZakaz->Open();
    FollowOrderList = true;
    Zakaz->Open();
}
