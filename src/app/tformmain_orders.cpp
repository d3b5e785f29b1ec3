// The orders list and the order operations of the orders page.
#include "app/tformmain.h"

#include "app/orderspage.h"
#include "app/tdlgdatearch.h"
#include "app/tformnewvers.h"
#include "app/tinsertclientdlg.h"
#include "app/tinsertzakazdlg.h"
#include "cutting/seamspage.h"
#include "additions/additionspage.h"
#include "plan/planpage.h"
#include "reports/settlementpage.h"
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
    // Qt keeps override cursors on a stack, so each object pushes one and its destructor takes one
    // off, on an early return or an exception too. Instances may nest: the insert handler holds
    // one while ShowOrderInList adds a second, and the wait cursor goes only when both have ended.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The text is taken by value because remove() edits it in place. "O'Neil" comes back as "ONeil",
// and a text of apostrophes alone comes back empty, which is why the new client's nick and company
// are tested for emptiness after this call.
QString WithoutApostrophes(QString text)
{
    return text.remove(QLatin1Char('\''));
}

// The shrink and seam shift edits show their numbers as "%g" does.
QString ShortNumber(double value)
{
    // "%g" keeps six significant digits and drops trailing zeros: 0.050 shows as "0.05" and 3.0 as
    // "3".
    return QString::asprintf("%g", value);
}

} // namespace

void TFormMain::ConnectOrdersGrid()
{
    m_session.Zakaz->SetFetchOnDemand(OrdersListModel::FetchBatch); // years of orders: read as shown
    DBGrid1Model = new OrdersListModel(m_session.Zakaz, this);
    DBGrid1->setModel(DBGrid1Model);
    const QVariant title = DBGrid1->property("ColumnTitle0");
    DBGrid1Model->SetTitle(title.isValid() ? title.toString() : QString::fromUtf8("Заказы"));
    // setModel gives the view a new selection model, so this connection has to come after it; made
    // earlier, it would listen to an object the view no longer uses.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                platform::Guarded(m_session.Dialogs(), [this, current] {
                    // A row the dataset already stands on is skipped, so a selection that merely
                    // follows the dataset does not move it again. An invalid index, as when
                    // nothing is current, moves nothing.
                    if (current.isValid() && current.row() != m_session.Zakaz->RecNo())
                        m_session.Zakaz->MoveTo(current.row());
                });
            });
    ConnectOrdersControls();
}

void TFormMain::ConnectOrdersControls()
{
    const OrdersPage &page = *TabInput;
    // The handlers take no arguments, so the checked flag that triggered and clicked carry is
    // dropped here. Sender and signal are generic because the list mixes actions, tool buttons,
    // push buttons and check boxes.
    auto on = [this](auto *sender, auto signal, void (TFormMain::*handler)()) {
        platform::ConnectGuarded(m_session.Dialogs(), sender, signal, this, [this, handler] { (this->*handler)(); });
    };
    on(InsertZakazButton, &QAction::triggered, &TFormMain::InsertZakazButtonClick);
    on(ToolButton45, &QAction::triggered, &TFormMain::ToolButton45Click);
    on(DeleteZakazButton, &QAction::triggered, &TFormMain::DeleteZakazButtonClick);
    on(N16, &QAction::triggered, &TFormMain::N16Click);
    on(N17, &QAction::triggered, &TFormMain::N17Click);
    on(SpeedButton1, &QToolButton::clicked, &TFormMain::SpeedButton1Click);
    on(page.BitBtn1, &QPushButton::clicked, &TFormMain::BitBtn1Click);
    on(page.BitBtn2, &QPushButton::clicked, &TFormMain::BitBtn2Click);
    on(page.CheckBoxGr, &QCheckBox::clicked, &TFormMain::CheckBoxGrClick);
    on(page.CheckBoxCl, &QCheckBox::clicked, &TFormMain::CheckBoxClClick);

    // EditSearchKeyPress and DBEdit2KeyPress: quotes and wildcards cannot be typed
    auto *keys = new KeyFilter(QStringLiteral("'%"), this);
    keys->Watch(EditSearch);
    keys->Watch(page.DBMemoPrim);
    for (const auto &[edit, column] : page.ClientFields)
        keys->Watch(edit);
    BindOrderHeader();
}

void TFormMain::BindOrderHeader()
{
    const OrdersPage &page = *TabInput;
    // This query starts without a statement. DataQfakturaDataChange gives it one for the current
    // texture row, so it must exist before that handler is connected and before the colour lookup
    // is bound to it.
    QueryColor = new platform::DataSet(m_session.ADOConnection, this);
    QueryColor->setObjectName(QStringLiteral("QueryColor"));
    platform::ConnectGuarded(m_session.Dialogs(), m_session.QueryFaktura, &platform::DataSet::DataChange, this,
                             [this] { DataQfakturaDataChange(); });

    platform::DBLookupComboBox *texture = page.DBLookupComboBox2;
    texture->setMaxVisibleItems(30);
    texture->Bind(m_session.Dialogs(), m_session.TableZakaz, QStringLiteral("Id_faktura"), m_session.QueryFaktura,
                  QStringLiteral("Id_Server"), QStringLiteral("Name"));
    platform::ConnectGuarded(m_session.Dialogs(), texture, &platform::DBLookupComboBox::CloseUp, this,
                             [this] { DBLookupComboBox2CloseUp(); });
    page.DBLookupComboBox3->Bind(m_session.Dialogs(), m_session.TableZakaz, QStringLiteral("Id_color"), QueryColor,
                                 QStringLiteral("Id_color"), QStringLiteral("name"));
    page.DBLookupComboBox4->Bind(m_session.Dialogs(), m_session.TableZakaz, QStringLiteral("Id_Garpun"), m_session.Tablegarpun,
                                 QStringLiteral("id_garpun"), QStringLiteral("garpun"));

    // a column's own format, or the decimals format of the computed areas and lengths
    auto formatter = [this](const QString &column) {
        // The returned function outlives this call, so it holds its own copy of the column name.
        // The session's format is looked up at each call rather than once, so a changed format
        // shows the next time a value is formatted; OrderFieldFormat steps in when the session has
        // none.
        return [this, column](const QVariant &value) {
            const QString decimals = m_session.DisplayFormatOf(column);
            return app::FormatValue(value, decimals.isEmpty() ? app::OrderFieldFormat(column)
                                                              : decimals);
        };
    };
    // the field's own rules; the client fields' and the note's "%" is their key filter's
    auto bind = [&](QWidget *control, const QString &column) {
        return new platform::DataLink(m_session.Dialogs(), control, m_session.TableZakaz, column,
                                      app::OrderFieldRules(column), formatter(column));
    };
    for (const auto &[control, column] : page.HeaderFields) {
        platform::DataLink *link = bind(control, column);
        if (control == page.DBEdit1)
            connect(link, &platform::DataLink::Assigned, this, [this] { TableZakazNumzakChange(); });
    }
    for (const auto &[edit, column] : page.ClientFields)
        bind(edit, column);
    bind(page.DBMemoPrim, QStringLiteral("prim"));

    // the list row's title, date, time and state
    auto listDate = [this](const char *format) {
        // The format pointer is kept by the returned function, so it must be a string literal or
        // something that lives as long. One ZakDate value feeds both the date and the time label,
        // and a null gives an empty text instead of a default date.
        return [this, format] {
            if (m_session.Zakaz->IsNull(QStringLiteral("ZakDate")))
                return QString();
            return platform::DateTimeFromDayNumber(m_session.Zakaz->AsFloat(QStringLiteral("ZakDate")))
                .toString(QLatin1String(format));
        };
    };
    const std::pair<QLabel *, std::function<QString()>> listTexts[] = {
        {page.DBText4,
         [this] {
             return OrdersListModel::OrderTitle(m_session.Zakaz->AsString(QStringLiteral("Nik")),
                                                m_session.Zakaz->AsInteger(QStringLiteral("Numzak")),
                                                m_session.Zakaz->AsString(QStringLiteral("dvers")));
         }},
        {page.DBText1, listDate("dd.MM.yyyy")},
        {page.DBText3, listDate("hh:mm:ss")},
        {page.DBText2, [this] { return m_session.Zakaz->AsString(QStringLiteral("statuszak")); }}};
    for (const auto &[label, text] : listTexts)
        new platform::DataLink(m_session.Dialogs(), label, m_session.Zakaz, text);

    // An empty list closes the order row without a data change: the header is emptied after
    // the list's own handler has run.
    connect(
        m_session.Zakaz, &platform::DataSet::DataChange, this,
        [this] {
            platform::Guarded(m_session.Dialogs(), [this] {
                for (auto *link : findChildren<platform::DataLink *>())
                    link->Refresh();
                for (auto *lookup : findChildren<platform::DBLookupComboBox *>())
                    lookup->Refresh();
            });
        },
        Qt::QueuedConnection);
}

// Keeps the colour list in step with the current texture. With a closed or empty texture list, or
// an id that is not above zero, it returns early and QueryColor keeps the colours it last read.
void TFormMain::DataQfakturaDataChange()
{
    if (!m_session.QueryFaktura->Active() || m_session.QueryFaktura->RecordCount() == 0)
        return;
    const int texture = m_session.QueryFaktura->AsInteger(QStringLiteral("Id_server"));
    if (texture <= 0)
        return;
    const app::Statement statement = app::TextureColorsStatement(texture);
    QueryColor->SetSQL(statement.sql, statement.params);
    QueryColor->Open();
}

void TFormMain::DBLookupComboBox2CloseUp()
{
    if (m_session.Zakaz->RecordCount() == 0 || !m_session.Orders().OrderLocated)
        return; // no order of the list under the header
    // With any harpoon id but 3, a shrink of 0.07 goes into both KUsad and KUsadY, and all three
    // shrink edits show 0.07. With id 3, KUsad becomes 0, KUsadY keeps its stored value, and
    // EditKusad1 is left as it was.
    const bool withoutHarpoon = m_session.TableZakaz->AsInteger(QStringLiteral("Id_garpun")) == 3;
    // an empty texture list leaves no row to read the shrink of
    const double shrink = m_session.QueryFaktura->Active() && m_session.QueryFaktura->RecordCount() > 0
                              ? m_session.QueryFaktura->AsFloat(QStringLiteral("KPr"))
                              : 0.0;
    m_session.TableZakaz->Edit();
    m_session.TableZakaz->SetField(QStringLiteral("KUsad"), withoutHarpoon ? 0.0 : shrink);
    if (!withoutHarpoon)
        m_session.TableZakaz->SetField(QStringLiteral("KUsadY"), shrink);
    m_session.TableZakaz->SetField(QStringLiteral("shovshift"), 0);
    m_session.TableZakaz->Post();
    // The cut layout's numbers are read back from the stored row and not taken from the local
    // shrink, since with harpoon id 3 KUsadY was not written and only the row knows its value.
    m_cut.ShrinkX = m_session.TableZakaz->AsFloat(QStringLiteral("kusad"));
    m_cut.ShrinkY = m_session.TableZakaz->AsFloat(QStringLiteral("kusady"));
    m_cut.SeamShift = 0;
    const SeamsPage &seams = *TabSquare;
    seams.EditKusad->setText(ShortNumber(m_cut.ShrinkX));
    seams.EditKusadY->setText(ShortNumber(withoutHarpoon ? m_cut.ShrinkY : m_cut.ShrinkX));
    if (!withoutHarpoon)
        seams.EditKusad1->setText(ShortNumber(m_cut.ShrinkX));
    seams.EditShovShift->setText(ShortNumber(m_cut.SeamShift));
}

void TFormMain::TableZakazNumzakChange()
{
    // The check applies only while the row is being edited, so merely showing an order does not
    // write to it. Should setting 1 bring this call back, the second pass finds a non-zero number
    // and stops.
    if (m_session.TableZakaz->Editing() && m_session.TableZakaz->AsInteger(QStringLiteral("Numzak")) == 0)
        m_session.TableZakaz->SetField(QStringLiteral("Numzak"), 1); // an emptied number reads as 0 too
}

void TFormMain::BitBtn2Click()
{
    TabInput->BitBtn2->setVisible(false);
    for (QWidget *page : std::initializer_list<QWidget *>{TabBaseForm, TabForms, TabSchet, TabSquare})
        page->setEnabled(true);
    for (QWidget *button : {ButtonBF, ButtonS, ButtonP, ButtonCalc, ButtonMont})
        button->setEnabled(true);
    for (QWidget *panel : std::initializer_list<QWidget *>{
             TabInput->Panel3, TabForms->Panel22, TabSquare->CurvedSides.PanelAng, TabSquare->Panel23,
             TabSquare->Panel12, TabSquare->ToolBar8, TabForms->ToolBar6, TabSquare->PageControl3})
        panel->setEnabled(true);
}

void TFormMain::ShowOrderInList(int idZakaz)
{
    WaitCursor wait;
    // This puts the standing filter's query in place of whatever the list last ran, such as a
    // search, and leaves the positioning on idZakaz to RelocateOrdersList.
    m_session.Zakaz->SetSQL(app::OrdersQueryText(m_session.Orders().OrderFilter));
    RelocateOrdersList(idZakaz);
}

void TFormMain::SpeedButton1Click()
{
    const QString typed = EditSearch->text();
    // A combo box without a choice reports -1, which is let through as a mode of its own. An index
    // of 6 would be taken as 4, so the cast value stays within -1 to 4.
    const auto mode = static_cast<app::OrderSearchMode>(
        std::clamp(ComboSearch->currentIndex(), -1, 4));
    const app::Statement statement =
        app::OrdersSearchStatement(m_session.Orders().OrderFilter, mode, typed);
    std::optional<WaitCursor> wait;
    if (!typed.isEmpty())
        wait.emplace();
    {
        // The pause covers closing the list and changing its statement. Its block ends before
        // Open, so the reopening is handled as an ordinary change of the list.
        const app::ListFollowPause pause(m_session.Orders());
        m_session.Zakaz->Close();
        m_session.Zakaz->SetSQL(statement.sql, statement.params);
    }
    m_session.Zakaz->Open();
}

void TFormMain::CheckBoxClClick()
{
    // Both box states are stored first because the rights filter below reads them back from the
    // orders state. The date window is appended to that filter as text, so what DateWindow returns
    // has to be able to follow a finished condition.
    m_session.Orders().ShowGroupOrders = TabInput->CheckBoxGr->isChecked();
    m_session.Orders().ShowClientOrders = TabInput->CheckBoxCl->isChecked();
    m_session.Orders().OrderFilter =
        app::RightsFilter(m_session.Orders().ShowGroupOrders, m_session.Orders().ShowClientOrders,
                          m_session.Orders().CurrentGroupId, m_session.Orders().CurrentManagerId)
        + app::DateWindow(m_session.Settings().LimitOrderDays, QDate::currentDate(), m_session.Settings().OrderDays);
    {
        const app::ListFollowPause pause(m_session.Orders());
        m_session.Zakaz->SetSQL(app::OrdersQueryText(m_session.Orders().OrderFilter));
    }
    m_session.Zakaz->Open();
}

void TFormMain::CheckBoxGrClick()
{
    // The filter built here replaces the rights filter that CheckBoxClClick may have left in
    // OrderFilter. Later searches and ShowOrderInList start from whichever of the two was stored
    // last.
    m_session.Orders().ShowGroupOrders = TabInput->CheckBoxGr->isChecked();
    m_session.Orders().ShowClientOrders = TabInput->CheckBoxCl->isChecked();
    // the group box only records the states: the plain filter of live orders stays
    m_session.Orders().OrderFilter = app::OrdersFilter(m_session.Settings().LimitOrderDays, QDate::currentDate(),
                                             m_session.Settings().OrderDays);
    {
        const app::ListFollowPause pause(m_session.Orders());
        m_session.Zakaz->SetSQL(app::OrdersQueryText(m_session.Orders().OrderFilter));
    }
    m_session.Zakaz->Open();
}

void TFormMain::InsertZakazButtonClick()
{
    PageControl1->setCurrentIndex(0);
    TInsertZakazDlg orderDialog(m_session.ADOConnection, m_session.Dialogs(), this);
    m_session.ApplyDialogTexts(&orderDialog, QStringLiteral("orderdialogs"));
    const std::vector<std::pair<int, QString>> groups = orderDialog.ReadGroups();
    orderDialog.SetGroups(groups);
    orderDialog.ShowClients(QStringLiteral("select * from client where (status=0)and"
                                           "(id_server>0) order by company"));
    if (orderDialog.exec() != QDialog::Accepted)
        return; // the editor is not reloaded
    const app::OrderOwner owner{m_session.Orders().CurrentManagerId, m_session.Orders().CurrentGroupId};
    // One time stamp is taken after the dialog is accepted and used for whatever is created, so a
    // new client and its first order are given the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    // With the box ticked the order goes to the client picked in the grid, and the typed nick is
    // not looked at. LoadOrder runs whether or not a client was picked.
    if (orderDialog.CheckBox->isChecked()) {
        const std::optional<int> client = orderDialog.ChosenClient();
        if (!client) {
            m_session.Dialogs().Message(m_session.MsgText[54]); // no client in the grid to take
        } else {
            WaitCursor wait;
            ShowOrderInList(app::CreateOrderForClient(m_session.ADOConnection, *client, owner, now));
        }
        LoadOrder();
        return;
    }
    if (orderDialog.EditNik->text().isEmpty()) {
        m_session.Dialogs().Message(m_session.MsgText[54]);
        LoadOrder();
        return;
    }
    const QString nik = WithoutApostrophes(orderDialog.EditNik->text()).trimmed();
    // A live client with the typed nick gets the order directly; the second dialog opens only when
    // the search finds none.
    if (const std::optional<int> client = app::FindLiveClient(m_session.ADOConnection, nik)) {
        ShowOrderInList(app::CreateOrderForClient(m_session.ADOConnection, *client, owner, now));
        LoadOrder();
        return;
    }
    TInsertClientDlg clientDialog(this);
    m_session.ApplyDialogTexts(&clientDialog, QStringLiteral("orderdialogs"));
    clientDialog.SetGroups(groups);
    clientDialog.EditNik->setText(nik);
    clientDialog.EditName->clear();
    if (clientDialog.exec() != QDialog::Accepted) {
        LoadOrder();
        return;
    }
    // The nick can be changed in the second dialog, so it is cleaned again. Trimming follows the
    // removal, so an apostrophe between two blanks ends up empty and is refused by the check
    // below.
    const QString newNik = WithoutApostrophes(clientDialog.EditNik->text()).trimmed();
    const QString company = WithoutApostrophes(clientDialog.EditName->text()).trimmed();
    if (newNik.isEmpty() || company.isEmpty()) {
        m_session.Dialogs().Message(m_session.MsgText[121]);
        return; // the editor is not reloaded
    }
    const app::ClientAndOrder made = app::CreateClientWithOrder(
        m_session.ADOConnection, newNik, company, clientDialog.ChosenGroup(), owner, now);
    for (platform::DataSet *clients : {m_session.QueryClient, m_session.QueryC}) {
        clients->Close();
        clients->Open();
    }
    ShowOrderInList(made.idZakaz);
    m_session.FormInfo->Finish();
    m_session.FormInfo->setWindowTitle(m_session.MsgText[135]);
    LoadOrder();
}

void TFormMain::ToolButton45Click()
{
    if (m_session.Zakaz->RecordCount() == 0)
        return;
    TFormNewVers dialog(this);
    m_session.ApplyDialogTexts(&dialog, QStringLiteral("orderdialogs"));
    dialog.EditVers->clear();
    // One override cursor is taken off so that the dialog does not open under a wait cursor; with
    // none set, Qt does nothing here.
    QApplication::restoreOverrideCursor();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int copy = app::CopyOrder(m_session.ADOConnection, m_session.Zakaz->AsInteger(QStringLiteral("id_zakaz")),
                                    dialog.EditVers->text());
    ShowOrderInList(copy);
}

void TFormMain::BitBtn1Click()
{
    if (!m_session.Orders().OrderLocated)
        return; // no current order to head
    // Edit comes first so that Post has a row in edit state even when the user changed nothing.
    // The checks and the steps value below then work on the posted header.
    m_session.TableZakaz->Edit();
    m_session.TableZakaz->Post();
    const OrdersPage &page = *TabInput;
    auto shows = [](const platform::DBLookupComboBox *lookup) {
        return !lookup->currentText().isEmpty();
    };
    const app::HeaderState state{shows(page.DBLookupComboBox4), page.DBCheckBox1->isChecked(),
                                 shows(page.DBLookupComboBox2), shows(page.DBLookupComboBox3)};
    if (const std::optional<QString> message =
            app::HeaderMessage(state, m_session.MsgText[122], m_session.MsgText[124], m_session.MsgText[123])) {
        m_session.Dialogs().Message(*message);
        return;
    }
    const int idZakaz = m_session.Zakaz->AsInteger(QStringLiteral("id_zakaz"));
    app::AcceptHeader(m_session.ADOConnection, idZakaz, m_session.TableZakaz->AsInteger(QStringLiteral("steps")),
                      QDateTime::currentDateTime());
    TabBaseForm->setEnabled(true);
    RelocateOrdersList(idZakaz);
    ButtonBF->setEnabled(true);
}

void TFormMain::DeleteZakazButtonClick()
{
    if (!m_session.Dialogs().AskYesNo(m_session.MsgText[53], m_session.MsgText[52]))
        return;
    const int idZakaz = m_session.Zakaz->RecordCount() > 0 ? m_session.Zakaz->AsInteger(QStringLiteral("id_zakaz"))
                                                 : 0;
    app::DeleteOrder(m_session.ADOConnection, idZakaz);
    {
        // Both sets are closed before the order row's set is opened again. The list is opened
        // last, outside the pause, so TableZakaz is already open when the list's change is
        // handled.
        const app::ListFollowPause pause(m_session.Orders());
        m_session.TableZakaz->Close();
        m_session.Zakaz->Close();
        m_session.TableZakaz->Open();
    }
    m_session.Zakaz->Open();
}

void TFormMain::N16Click()
{
    TDlgDateArch dialog(this);
    m_session.ApplyDialogTexts(&dialog, QStringLiteral("orderdialogs"));
    // The dialog offers a span of 20 days: opened on 30 June, it shows 1 May to 21 May.
    dialog.DateBeg->setDate(QDate::currentDate().addDays(-60));
    dialog.DateEnd->setDate(QDate::currentDate().addDays(-40));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The start must lie strictly before the end, so two equal dates are refused.
    if (!(dialog.DateBeg->date() < dialog.DateEnd->date())) {
        m_session.Dialogs().Message(m_session.MsgText[19]);
        return;
    }
    // the list comes back also when the move fails: the move itself rolled back
    std::exception_ptr failure;
    {
        const app::ListFollowPause pause(m_session.Orders());
        m_session.Zakaz->Close();
        m_session.TableZakaz->Close();
        try {
            app::MoveToArchive(m_session.ADOConnection, dialog.DateBeg->date(), dialog.DateEnd->date());
        } catch (...) {
            // The exception pointer keeps the failure alive past the catch block. It is thrown
            // again only after both sets have been reopened, and then reaches the guarded
            // connection that called this handler.
            failure = std::current_exception();
        }
        m_session.TableZakaz->Open();
    }
    m_session.Zakaz->Open();
    if (failure)
        std::rethrow_exception(failure);
}

void TFormMain::N17Click()
{
    {
        // The window has its own block so that it is destroyed before the lists are read again.
        // The result of exec is not used: the rereading happens however the window was closed.
        TFormZakArch window(m_session.ADOConnection, m_session.Dialogs(), m_session.MsgText[19], this);
        m_session.ApplyDialogTexts(&window, QStringLiteral("orderdialogs"));
        window.exec();
    }
    {
        const app::ListFollowPause pause(m_session.Orders());
        m_session.Zakaz->Close();
        m_session.TableZakaz->Close();
        m_session.TableZakaz->Open();
    }
    m_session.Zakaz->Open();
}
