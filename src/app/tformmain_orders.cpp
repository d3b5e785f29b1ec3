// The orders list and the order operations of the orders page.
#include "app/tformmain.h"

#include "app/autowindows.h"
#include "app/keyfilter.h"
#include "app/orderfields.h"
#include "app/orderoperations.h"
#include "app/orderqueries.h"
#include "app/orderslistmodel.h"
#include "app/tformzakarch.h"
#include "app/upgrades.h"
#include "platform/dbcontrols.h"
#include "platform/sqlitedb.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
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

// The shrink and seam shift edits show their numbers as "%g" does.
QString ShortNumber(double value)
{
    return QString::asprintf("%g", value);
}

// The client fields copied into the order row; their key filter also swallows "%".
constexpr std::pair<const char *, const char *> ClientFields[] = {
    {"DBEdit35", "company"}, {"DBEdit2", "nik"}, {"DBEdit5", "ulica"},
    {"DBEdit6", "gorod"},    {"DBEdit10", "tel"}, {"DBEdit13", "email"}};
// The header fields, and the work-order fields of the seams page where that page has them.
constexpr std::pair<const char *, const char *> HeaderFields[] = {
    {"DBEdit28", "Dvers"},     {"DBEdit1", "Numzak"},    {"DBEdit38", "namezamer"},
    {"DBEdit39", "namesost"},  {"DBEdit40", "nameizg"},  {"DBCheckBox1", "spayk"},
    {"DBEdit32", "DAng"},      {"DBEdit29", "DAng"},     {"DBEdit31", "DScut"},
    {"DBEdit33", "DScut"},     {"DBEdit30", "DCut"},     {"DBEdit34", "DCut"}};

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
    if (auto *unlock = findChild<QPushButton *>(QStringLiteral("BitBtn2")))
        connect(unlock, &QPushButton::clicked, this, guarded(&TFormMain::BitBtn2Click));
    if (auto *group = findChild<QCheckBox *>(QStringLiteral("CheckBoxGr")))
        connect(group, &QCheckBox::clicked, this, guarded(&TFormMain::CheckBoxGrClick));
    if (auto *clients = findChild<QCheckBox *>(QStringLiteral("CheckBoxCl")))
        connect(clients, &QCheckBox::clicked, this, guarded(&TFormMain::CheckBoxClClick));

    // EditSearchKeyPress and DBEdit2KeyPress: quotes and wildcards cannot be typed
    auto *keys = new KeyFilter(QStringLiteral("'%"), this);
    keys->Watch(findChild<QWidget *>(QStringLiteral("EditSearch")));
    keys->Watch(findChild<QWidget *>(QStringLiteral("DBMemoPrim")));
    for (const auto &[name, column] : ClientFields)
        keys->Watch(findChild<QWidget *>(QLatin1String(name)));
    BindOrderHeader();
}

void TFormMain::BindOrderHeader()
{
    DesignShrinkEdits();
    QueryColor = new platform::DataSet(ADOConnection, this);
    QueryColor->setObjectName(QStringLiteral("QueryColor"));
    connect(QueryFaktura, &platform::DataSet::DataChange, this,
            [this] { platform::Guarded(m_dialogs, [this] { DataQfakturaDataChange(); }); });

    auto *texture = Control<platform::DBLookupComboBox>("DBLookupComboBox2");
    texture->setMaxVisibleItems(30);
    texture->Bind(m_dialogs, TableZakaz, QStringLiteral("Id_faktura"), QueryFaktura,
                  QStringLiteral("Id_Server"), QStringLiteral("Name"));
    connect(texture, &platform::DBLookupComboBox::CloseUp, this,
            [this] { platform::Guarded(m_dialogs, [this] { DBLookupComboBox2CloseUp(); }); });
    Control<platform::DBLookupComboBox>("DBLookupComboBox3")
        ->Bind(m_dialogs, TableZakaz, QStringLiteral("Id_color"), QueryColor,
               QStringLiteral("Id_color"), QStringLiteral("name"));
    Control<platform::DBLookupComboBox>("DBLookupComboBox4")
        ->Bind(m_dialogs, TableZakaz, QStringLiteral("Id_Garpun"), Tablegarpun,
               QStringLiteral("id_garpun"), QStringLiteral("garpun"));

    // a column's own format, or the decimals format of the computed areas and lengths
    auto formatter = [this](const QString &column) {
        return [this, column](const QVariant &value) {
            const QString decimals = DisplayFormatOf(column);
            return app::FormatValue(value, decimals.isEmpty() ? app::OrderFieldFormat(column)
                                                              : decimals);
        };
    };
    // the field's own rules; the client fields' and the note's "%" is their key filter's
    auto bind = [&](QWidget *control, const QString &column) {
        return new platform::DataLink(m_dialogs, control, TableZakaz, column,
                                      app::OrderFieldRules(column), formatter(column));
    };
    for (const auto &[name, column] : HeaderFields)
        if (auto *control = findChild<QWidget *>(QLatin1String(name))) {
            platform::DataLink *link = bind(control, QLatin1String(column));
            if (control->objectName() == QLatin1String("DBEdit1"))
                connect(link, &platform::DataLink::Assigned, this,
                        [this] { TableZakazNumzakChange(); });
        }
    for (const auto &[name, column] : ClientFields)
        bind(Control<QLineEdit>(name), QLatin1String(column));
    bind(Control<QPlainTextEdit>("DBMemoPrim"), QStringLiteral("prim"));

    // the list row's title, date, time and state
    auto listDate = [this](const char *format) {
        return [this, format] {
            if (Zakaz->IsNull(QStringLiteral("ZakDate")))
                return QString();
            return platform::DateTimeFromDayNumber(Zakaz->AsFloat(QStringLiteral("ZakDate")))
                .toString(QLatin1String(format));
        };
    };
    const std::pair<const char *, std::function<QString()>> listTexts[] = {
        {"DBText4",
         [this] {
             return OrdersListModel::OrderTitle(Zakaz->AsString(QStringLiteral("Nik")),
                                                Zakaz->AsInteger(QStringLiteral("Numzak")),
                                                Zakaz->AsString(QStringLiteral("dvers")));
         }},
        {"DBText1", listDate("dd.MM.yyyy")},
        {"DBText3", listDate("hh:mm:ss")},
        {"DBText2", [this] { return Zakaz->AsString(QStringLiteral("statuszak")); }}};
    for (const auto &[name, text] : listTexts)
        new platform::DataLink(m_dialogs, Control<QLabel>(name), Zakaz, text);

    // An empty list closes the order row without a data change: the header is emptied after
    // the list's own handler has run.
    connect(
        Zakaz, &platform::DataSet::DataChange, this,
        [this] {
            platform::Guarded(m_dialogs, [this] {
                for (auto *link : findChildren<platform::DataLink *>())
                    link->Refresh();
                for (auto *lookup : findChildren<platform::DBLookupComboBox *>())
                    lookup->Refresh();
            });
        },
        Qt::QueuedConnection);
}

void TFormMain::DataQfakturaDataChange()
{
    if (!QueryFaktura->Active() || QueryFaktura->RecordCount() == 0)
        return;
    const int texture = QueryFaktura->AsInteger(QStringLiteral("Id_server"));
    if (texture <= 0)
        return;
    const app::Statement statement = app::TextureColorsStatement(texture);
    QueryColor->SetSQL(statement.sql, statement.params);
    QueryColor->Open();
}

void TFormMain::DBLookupComboBox2CloseUp()
{
    if (Zakaz->RecordCount() == 0 || !OrderLocated)
        return; // no order of the list under the header
    const bool withoutHarpoon = TableZakaz->AsInteger(QStringLiteral("Id_garpun")) == 3;
    // an empty texture list leaves no row to read the shrink of
    const double shrink = QueryFaktura->Active() && QueryFaktura->RecordCount() > 0
                              ? QueryFaktura->AsFloat(QStringLiteral("KPr"))
                              : 0.0;
    TableZakaz->Edit();
    TableZakaz->SetField(QStringLiteral("KUsad"), withoutHarpoon ? 0.0 : shrink);
    if (!withoutHarpoon)
        TableZakaz->SetField(QStringLiteral("KUsadY"), shrink);
    TableZakaz->SetField(QStringLiteral("shovshift"), 0);
    TableZakaz->Post();
    ShrinkX = TableZakaz->AsFloat(QStringLiteral("kusad"));
    ShrinkY = TableZakaz->AsFloat(QStringLiteral("kusady"));
    SeamShift = 0;
    Control<QLineEdit>("EditKusad")->setText(ShortNumber(ShrinkX));
    Control<QLineEdit>("EditKusadY")->setText(ShortNumber(withoutHarpoon ? ShrinkY : ShrinkX));
    if (!withoutHarpoon)
        Control<QLineEdit>("EditKusad1")->setText(ShortNumber(ShrinkX));
    Control<QLineEdit>("EditShovShift")->setText(ShortNumber(SeamShift));
}

void TFormMain::TableZakazNumzakChange()
{
    if (TableZakaz->Editing() && TableZakaz->AsInteger(QStringLiteral("Numzak")) == 0)
        TableZakaz->SetField(QStringLiteral("Numzak"), 1); // an emptied number reads as 0 too
}

void TFormMain::BitBtn2Click()
{
    Control<QPushButton>("BitBtn2")->setVisible(false);
    for (QWidget *page : {TabBaseForm, TabForms, TabSchet, TabSquare})
        page->setEnabled(true);
    for (QWidget *button : {ButtonBF, ButtonS, ButtonP, ButtonCalc, ButtonMont})
        button->setEnabled(true);
    // panels of pages not built in this window yet are left out
    for (const char *name : {"Panel3", "Panel22", "PanelAng", "Panel23", "Panel12", "ToolBar8",
                             "ToolBar6", "PageControl3"})
        if (auto *control = findChild<QWidget *>(QLatin1String(name)))
            control->setEnabled(true);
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
        return !Control<platform::DBLookupComboBox>(name)->currentText().isEmpty();
    };
    const app::HeaderState state{shows("DBLookupComboBox4"),
                                 Control<QCheckBox>("DBCheckBox1")->isChecked(),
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
