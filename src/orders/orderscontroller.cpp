/*
 * Runs the orders page: it fills and searches the orders list, binds the header controls to the
 * current order and turns button clicks into the operations of the orders namespace. Two shared
 * data sets carry the state: Zakaz is the list, TableZakaz the order under the header. After a
 * change the list is run again, and where an order should stay current it is found by its key. The
 * closing and reopening happens under a ListFollowPause that ends before the last Open or Locate.
 * Link and ConnectDataSets have to run before the page is used, as the handlers rely on the links,
 * the grid model and QueryColor.
 */
#include "orders/orderscontroller.h"

#include "orders/orderoperations.h"
#include "orders/orderqueries.h"
#include "orders/orderslistmodel.h"
#include "orders/orderslistpanel.h"
#include "orders/orderspage.h"
#include "orders/ordersummary.h"
#include "orders/ordertitle.h"
#include "orders/tdlgdatearch.h"
#include "orders/tformnewvers.h"
#include "orders/tformzakarch.h"
#include "orders/tinsertclientdlg.h"
#include "orders/tinsertzakazdlg.h"
#include "platform/dbcontrols.h"
#include "platform/sqlitedb.h"
#include "platform/tforminfo.h"
#include "platform/timage.h"
#include "session/keyfilter.h"
#include "session/orderfields.h"
#include "session/ordersession.h"
#include "session/stagebits.h"
#include "texts/texttable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>

namespace {

// These slots are indexes into the session's MsgText.
constexpr int AdditionsSlot = 6; // "Add-ins: "
constexpr int SquareMetresSlot = 307, MetresSlot = 308; // " m2", " m." after the summary's values

// The wait cursor while a statement runs.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so two of these may be nested, as when
    // InsertZakazButtonClick calls ShowOrderInList. Each push needs exactly one pop; the
    // destructor gives it also when a statement throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would pop the cursor a second time.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

OrdersController::OrdersController(session::OrderSession &session, QWidget &window, OrdersPage &page,
                                   OrdersListPanel &list)
    : m_session(session), m_window(window), m_page(page), m_list(list)
{
}

void OrdersController::Link(Links links)
{
    // Apart from enableMultiTexture, the handlers call these links without testing them, so they
    // have to be set before the first click.
    m_links = std::move(links);
}

void OrdersController::ConnectDataSets()
{
    ConnectOrdersGrid();
}

void OrdersController::ConnectOrdersGrid()
{
    // years of orders: read as shown, and counted once the first rows and their order are
    // shown; the scroll bar takes the rest when the count comes
    m_session.Zakaz->SetFetchOnDemand(OrdersListModel::FetchBatch);
    m_session.Zakaz->SetCountLater(true);
    m_list.DBGrid1Model = new OrdersListModel(m_session.Zakaz, &m_list);
    // The model is set before the selection signal is connected: setModel gives the view a new
    // selection model, and an earlier connection would stay with the old one.
    m_list.DBGrid1->setModel(m_list.DBGrid1Model);
    const QVariant title = m_list.DBGrid1->property("ColumnTitle0");
    // An invalid value means the property was never set; a title set to an empty text is kept as
    // it is.
    m_list.DBGrid1Model->SetTitle(title.isValid() ? title.toString()
                                                  : QString::fromUtf8("Заказы"));
    connect(m_list.DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                platform::Guarded(m_session.Dialogs(), [this, current] {
                    // Rows and RecNo both count from 0. Without the comparison, selecting the row
                    // the data set already stands on would move it again.
                    if (current.isValid() && current.row() != m_session.Zakaz->RecNo())
                        m_session.Zakaz->MoveTo(current.row());
                });
            });
    ConnectOrdersControls();
}

void OrdersController::ConnectOrdersControls()
{
    const OrdersPage &page = m_page;
    // Handlers take no arguments, so the checked state that clicked carries is dropped and each
    // handler reads its controls itself.
    auto on = [this](auto *sender, auto signal, void (OrdersController::*handler)()) {
        platform::ConnectGuarded(m_session.Dialogs(), sender, signal, this,
                                 [this, handler] { (this->*handler)(); });
    };
    on(m_list.SpeedButton1, &QToolButton::clicked, &OrdersController::SpeedButton1Click);
    // Enter searches as the button does: before, it did nothing
    on(m_list.EditSearch, &QLineEdit::returnPressed, &OrdersController::SpeedButton1Click);
    on(page.BitBtn1, &QPushButton::clicked, &OrdersController::BitBtn1Click);
    // The check boxes use clicked, which setChecked does not emit, so ticking a box from code runs
    // none of these handlers.
    on(page.DBCheckBox1, &QCheckBox::clicked, &OrdersController::DBCheckBox1Click);
    on(page.BitBtn2, &QPushButton::clicked, &OrdersController::BitBtn2Click);
    on(page.CheckBoxGr, &QCheckBox::clicked, &OrdersController::CheckBoxGrClick);
    on(page.CheckBoxCl, &QCheckBox::clicked, &OrdersController::CheckBoxClClick);

    // EditSearchKeyPress and DBEdit2KeyPress: wildcards cannot be typed; a search is bound, so
    // it keeps an apostrophe and finds the names that hold one
    (new KeyFilter(QStringLiteral("%"), this))->Watch(m_list.EditSearch);
    // One filter serves the note and all client fields; unlike the search box, they refuse the
    // apostrophe too.
    auto *keys = new KeyFilter(QStringLiteral("'%"), this);
    keys->Watch(page.DBMemoPrim);
    for (const auto &[edit, column] : page.ClientFields)
        keys->Watch(edit);
    BindOrderHeader();
}

void OrdersController::BindOrderHeader()
{
    const OrdersPage &page = m_page;
    // The colours have their own data set because it is filled anew for each texture, see
    // DataQfakturaDataChange.
    QueryColor = new platform::DataSet(m_session.ADOConnection, this);
    QueryColor->setObjectName(QStringLiteral("QueryColor"));
    platform::ConnectGuarded(m_session.Dialogs(), m_session.QueryFaktura,
                             &platform::DataSet::DataChange, this,
                             [this] { DataQfakturaDataChange(); });

    platform::DBLookupComboBox *texture = page.DBLookupComboBox2;
    texture->setMaxVisibleItems(30);
    texture->Bind(m_session.Dialogs(), m_session.TableZakaz, QStringLiteral("Id_faktura"),
                  m_session.QueryFaktura, QStringLiteral("Id_Server"), QStringLiteral("Name"));
    platform::ConnectGuarded(m_session.Dialogs(), texture, &platform::DBLookupComboBox::CloseUp,
                             this, [this] { DBLookupComboBox2CloseUp(); });
    // The key is Id_color, the colour's server id, and not Id_Num, which numbers the link between
    // texture and colour.
    page.DBLookupComboBox3->Bind(m_session.Dialogs(), m_session.TableZakaz,
                                 QStringLiteral("Id_color"), QueryColor,
                                 QStringLiteral("Id_color"), QStringLiteral("name"));
    page.DBLookupComboBox4->Bind(m_session.Dialogs(), m_session.TableZakaz,
                                 QStringLiteral("Id_Garpun"), m_session.Tablegarpun,
                                 QStringLiteral("id_garpun"), QStringLiteral("garpun"));

    // a column's own format, or the decimals format of the computed areas and lengths
    auto formatter = [this](const QString &column) {
        // The decimals format is asked for each time a value is shown, not once at binding, so a
        // changed setting needs no new links. A column without one falls back to its own format.
        return [this, column](const QVariant &value) {
            const QString decimals = m_session.DisplayFormatOf(column);
            return session::FormatValue(value, decimals.isEmpty() ? session::OrderFieldFormat(column)
                                                              : decimals);
        };
    };
    // the field's own rules; the client fields' and the note's "%" is their key filter's
    auto bind = [&](QWidget *control, const QString &column) {
        return new platform::DataLink(m_session.Dialogs(), control, m_session.TableZakaz, column,
                                      session::OrderFieldRules(column), formatter(column));
    };
    for (const auto &[control, column] : page.HeaderFields) {
        platform::DataLink *link = bind(control, column);
        // Only the order number needs a correction after it is assigned.
        if (control == page.DBEdit1)
            connect(link, &platform::DataLink::Assigned, this,
                    [this] { TableZakazNumzakChange(); });
    }
    for (const auto &[edit, column] : page.ClientFields)
        bind(edit, column);
    bind(page.DBMemoPrim, QStringLiteral("prim"));

    // the list row's title, date, time and state
    auto listDate = [this](const char *format) {
        // Only the pointer to the format is kept, so it has to be a literal. ZakDate is a day
        // number with the time in its fraction, which lets one column feed both the date and the
        // time label; a null date shows as empty text instead of day 0.
        return [this, format] {
            if (m_session.Zakaz->IsNull(QStringLiteral("ZakDate")))
                return QString();
            return platform::DateTimeFromDayNumber(
                       m_session.Zakaz->AsFloat(QStringLiteral("ZakDate")))
                .toString(QLatin1String(format));
        };
    };
    // These labels read the list row, not TableZakaz, so they show the order as the list last read
    // it.
    const std::pair<QLabel *, std::function<QString()>> listTexts[] = {
        {page.DBText4,
         [this] {
             const platform::DataSet &list = *m_session.Zakaz;
             return orders::OrderTitle(list.AsString(QStringLiteral("Nik")),
                                                list.Field(QStringLiteral("Numzak")),
                                                list.AsString(QStringLiteral("dvers")));
         }},
        {page.DBText1, listDate("dd.MM.yyyy")},
        {page.DBText3, listDate("hh:mm:ss")},
        {page.DBText2, [this] { return m_session.Zakaz->AsString(QStringLiteral("statuszak")); }}};
    for (const auto &[label, text] : listTexts)
        new platform::DataLink(m_session.Dialogs(), label, m_session.Zakaz, text);
}

void OrdersController::DataQfakturaDataChange()
{
    // With no texture row, or with a texture id of 0 or less, the colours already listed stay as
    // they are.
    if (!m_session.QueryFaktura->Active() || m_session.QueryFaktura->RecordCount() == 0)
        return;
    const int texture = m_session.QueryFaktura->AsInteger(QStringLiteral("Id_server"));
    if (texture <= 0)
        return;
    const orders::Statement statement = orders::TextureColorsStatement(texture);
    QueryColor->SetSQL(statement.sql, statement.params);
    QueryColor->Open();
}

void OrdersController::DBLookupComboBox2CloseUp()
{
    if (m_session.Zakaz->RecordCount() == 0 || !m_session.Orders().OrderLocated)
        return; // no order of the list under the header
    // Id 3 is the harpoon value that counts as "without". With a KPr of 0.08, any other harpoon
    // sets KUsad and KUsadY both to 0.08; with id 3 KUsad becomes 0 and KUsadY keeps what it had.
    const bool withoutHarpoon = m_session.TableZakaz->AsInteger(QStringLiteral("Id_garpun")) == 3;
    // an empty texture list leaves no row to read the shrink of
    const platform::DataSet &textures = *m_session.QueryFaktura;
    const double shrink = textures.Active() && textures.RecordCount() > 0
                              ? textures.AsFloat(QStringLiteral("KPr"))
                              : 0.0;
    m_session.TableZakaz->Edit();
    m_session.TableZakaz->SetField(QStringLiteral("KUsad"), withoutHarpoon ? 0.0 : shrink);
    if (!withoutHarpoon)
        m_session.TableZakaz->SetField(QStringLiteral("KUsadY"), shrink);
    m_session.TableZakaz->SetField(QStringLiteral("shovshift"), 0);
    m_session.TableZakaz->Post();
    // The values are read back from the row after Post, so the drawing also gets a KUsadY that was
    // left untouched above.
    m_links.applyShrink({m_session.TableZakaz->AsFloat(QStringLiteral("kusad")),
                         m_session.TableZakaz->AsFloat(QStringLiteral("kusady")), 0,
                         withoutHarpoon});
}

void OrdersController::TableZakazNumzakChange()
{
    platform::DataSet &row = *m_session.TableZakaz;
    // Setting the field assigns it again, but the number is then 1, so the test fails and the
    // handler does not loop. Outside editing nothing is changed, and negative numbers stay.
    if (row.Editing() && row.AsInteger(QStringLiteral("Numzak")) == 0)
        row.SetField(QStringLiteral("Numzak"), 1); // an emptied number reads as 0 too
}

void OrdersController::BitBtn2Click()
{
    // The button's hidden state is the lock itself, as Locked reads it. It is hidden first, so
    // whatever unlockPages runs already finds the order unlocked.
    m_page.BitBtn2->setVisible(false);
    m_links.unlockPages();
    m_page.Panel3->setEnabled(true);
}

void OrdersController::ShowOrderInList(int idZakaz)
{
    WaitCursor wait;
    // The search is dropped so that it cannot hide the order to be shown. The order filter still
    // applies: an order outside it is not in the list and cannot be located.
    m_search.reset();
    m_session.Zakaz->SetSQL(orders::OrdersQueryText(m_session.Orders().OrderFilter));
    RelocateOrdersList(idZakaz);
}

void OrdersController::ReloadOrdersList(int idZakaz)
{
    if (!m_search) // a language change listed every order while the box still held the search
        return ShowOrderInList(idZakaz);
    WaitCursor wait;
    // The search that was last run is repeated, not the text now in the box, which may have been
    // typed without searching.
    const orders::Statement statement = orders::OrdersSearchStatement(
        m_session.Orders().OrderFilter, static_cast<orders::OrderSearchMode>(m_search->first),
        m_search->second);
    m_session.Zakaz->SetSQL(statement.sql, statement.params);
    RelocateOrdersList(idZakaz);
}

void OrdersController::SpeedButton1Click()
{
    const QString typed = m_list.EditSearch->text();
    // Index -1 is the mode None. The limits keep the cast within OrderSearchMode: an entry with
    // index 5 would search as 4, by street.
    const int modeIndex = std::clamp(m_list.ComboSearch->currentIndex(), -1, 4);
    const orders::Statement statement = orders::OrdersSearchStatement(
        m_session.Orders().OrderFilter, static_cast<orders::OrderSearchMode>(modeIndex), typed);
    // An empty text is no search: m_search stays empty, and a later reload shows the full list.
    m_search.reset();
    if (!typed.isEmpty())
        m_search.emplace(modeIndex, typed);
    // The optional lets the wait cursor appear only for a real search and still last until the
    // list has been opened at the end of the method.
    std::optional<WaitCursor> wait;
    if (!typed.isEmpty())
        wait.emplace();
    {
        const session::ListFollowPause pause(m_session.Orders());
        m_session.Zakaz->Close();
        m_session.Zakaz->SetSQL(statement.sql, statement.params);
    }
    m_session.Zakaz->Open();
}

void OrdersController::CheckBoxClClick()
{
    m_session.Orders().ShowGroupOrders = m_page.CheckBoxGr->isChecked();
    m_session.Orders().ShowClientOrders = m_page.CheckBoxCl->isChecked();
    // The filter is kept in the session, because later searches and reloads build on it. The date
    // window counts from today, so it is worked out again at each click.
    m_session.Orders().OrderFilter =
        orders::RightsFilter(m_session.Orders().ShowGroupOrders, m_session.Orders().ShowClientOrders,
                          m_session.Orders().CurrentGroupId, m_session.Orders().CurrentManagerId)
        + orders::DateWindow(m_session.Settings().LimitOrderDays, QDate::currentDate(),
                          m_session.Settings().OrderDays);
    {
        const session::ListFollowPause pause(m_session.Orders());
        m_session.Zakaz->SetSQL(orders::OrdersQueryText(m_session.Orders().OrderFilter));
    }
    // The list now shows the whole filter. Text left in the search box has no effect until it is
    // searched again.
    m_search.reset();
    m_session.Zakaz->Open();
}

void OrdersController::CheckBoxGrClick()
{
    m_session.Orders().ShowGroupOrders = m_page.CheckBoxGr->isChecked();
    m_session.Orders().ShowClientOrders = m_page.CheckBoxCl->isChecked();
    // the group box only records the states: the plain filter of live orders stays
    m_session.Orders().OrderFilter = orders::OrdersFilter(
        m_session.Settings().LimitOrderDays, QDate::currentDate(), m_session.Settings().OrderDays);
    {
        const session::ListFollowPause pause(m_session.Orders());
        m_session.Zakaz->SetSQL(orders::OrdersQueryText(m_session.Orders().OrderFilter));
    }
    m_search.reset();
    m_session.Zakaz->Open();
}

// An order can come about in three ways: for the client chosen in the grid, for a live client that
// already has the typed short name, or together with a new client. In each case ShowOrderInList
// makes the order current before loadOrder reads it into the editor.
void OrdersController::InsertZakazButtonClick()
{
    m_links.showOrdersPage();
    TInsertZakazDlg orderDialog(m_session.ADOConnection, m_session.Dialogs(), &m_window);
    m_session.ApplyDialogTexts(&orderDialog, QStringLiteral("orderdialogs"));
    orderDialog.NikMissingText = m_session.MsgText[54];
    // Read once and used for both dialogs, so they offer the same groups.
    const std::vector<std::pair<int, QString>> groups = orderDialog.ReadGroups();
    orderDialog.SetGroups(groups);
    // Clients without a server id are not offered, as an order refers to its client by that id.
    orderDialog.ShowClients(QStringLiteral("select * from client where (status=0)and"
                                           "(id_server>0) order by company"));
    if (orderDialog.exec() != QDialog::Accepted)
        return; // the editor is not reloaded
    const orders::OrderOwner owner{m_session.Orders().CurrentManagerId,
                                m_session.Orders().CurrentGroupId};
    // Taken when the order dialog is accepted; time spent in the client dialog does not move the
    // order's date.
    const QDateTime now = QDateTime::currentDateTime();
    if (orderDialog.CheckBox->isChecked()) {
        const std::optional<int> client = orderDialog.ChosenClient();
        if (!client) {
            m_session.Dialogs().Message(m_session.MsgText[54]); // no client in the grid to take
        } else {
            // Covers the creation as well; ShowOrderInList adds its own cursor for the list only.
            WaitCursor wait;
            ShowOrderInList(
                orders::CreateOrderForClient(m_session.ADOConnection, *client, owner, now));
        }
        m_links.loadOrder();
        return;
    }
    if (orderDialog.EditNik->text().isEmpty()) {
        m_session.Dialogs().Message(m_session.MsgText[54]);
        m_links.loadOrder();
        return;
    }
    const QString nik = orderDialog.EditNik->text().trimmed();
    // The short name is looked up first, so a known one gets a further order and not a second
    // client. Case is folded: "abc" finds "ABC".
    if (const std::optional<int> client = orders::FindLiveClient(m_session.ADOConnection, nik)) {
        ShowOrderInList(orders::CreateOrderForClient(m_session.ADOConnection, *client, owner, now));
        m_links.loadOrder();
        return;
    }
    TInsertClientDlg clientDialog(&m_window);
    m_session.ApplyDialogTexts(&clientDialog, QStringLiteral("orderdialogs"));
    clientDialog.SetGroups(groups);
    clientDialog.RefuseEmpty = [this] { m_session.Dialogs().Message(m_session.MsgText[121]); };
    clientDialog.EditNik->setText(nik);
    clientDialog.EditName->clear();
    if (clientDialog.exec() != QDialog::Accepted) {
        m_links.loadOrder();
        return;
    }
    const QString newNik = clientDialog.EditNik->text().trimmed();
    const QString company = clientDialog.EditName->text().trimmed();
    // Checked after trimming, so a name of blanks counts as missing even if the dialog let it
    // through.
    if (newNik.isEmpty() || company.isEmpty()) {
        m_session.Dialogs().Message(m_session.MsgText[121]);
        return; // the editor is not reloaded
    }
    const orders::ClientAndOrder made = orders::CreateClientWithOrder(
        m_session.ADOConnection, newNik, company, clientDialog.ChosenGroup(), owner, now);
    // These data sets were read before the new client existed and have to be opened again to
    // contain it.
    for (platform::DataSet *clients : {m_session.QueryClient, m_session.QueryC}) {
        clients->Close();
        clients->Open();
    }
    ShowOrderInList(made.idZakaz);
    m_session.FormInfo->Finish();
    m_session.FormInfo->setWindowTitle(m_session.MsgText[135]);
    m_links.loadOrder();
}

// An empty optional means the dialog was cancelled; an empty text means it was accepted without a
// label. The text is returned as typed, untrimmed.
std::optional<QString> OrdersController::AskVersion(const QString &shown)
{
    TFormNewVers dialog(&m_window);
    m_session.ApplyDialogTexts(&dialog, QStringLiteral("orderdialogs"));
    dialog.EditVers->setText(shown);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.EditVers->text();
}

std::optional<orders::TypedClient>
OrdersController::AskNewClient(QWidget *parent, const std::vector<std::pair<int, QString>> &groups)
{
    // The leading "::" is needed: without it the name would find this member function and not the
    // free function of the same name.
    return ::AskNewClient(parent, groups, [this](QDialog &dialog) {
        m_session.ApplyDialogTexts(&dialog, QStringLiteral("orderdialogs"));
    });
}

void OrdersController::ToolButton45Click()
{
    if (m_session.Zakaz->RecordCount() == 0)
        return;
    TFormNewVers dialog(&m_window);
    m_session.ApplyDialogTexts(&dialog, QStringLiteral("orderdialogs"));
    dialog.EditVers->clear();
    // Takes one wait cursor off the stack, if there is one, so the dialog does not open under it;
    // with an empty stack Qt does nothing.
    QApplication::restoreOverrideCursor();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The list's current order is the one copied. A label of blanks only gives a copy without a
    // label.
    const int copy = orders::CopyOrder(m_session.ADOConnection,
                                    m_session.Zakaz->AsInteger(QStringLiteral("id_zakaz")),
                                    dialog.EditVers->text());
    ShowOrderInList(copy);
}

void OrdersController::BitBtn1Click()
{
    if (!m_session.Orders().OrderLocated)
        return; // no current order to head
    // Changes still held in the header are written first, so the order is stored as shown even
    // when the check below stops with a message.
    m_session.TableZakaz->Edit();
    m_session.TableZakaz->Post();
    const OrdersPage &page = m_page;
    // A lookup counts as filled by the text it shows, not by the key stored in the order.
    auto shows = [](const platform::DBLookupComboBox *lookup) {
        return !lookup->currentText().isEmpty();
    };
    // The values follow the member order of HeaderState: harpoon, multi-texture, texture, colour.
    // As all four are bool, a swap would compile unnoticed.
    const orders::HeaderState state{shows(page.DBLookupComboBox4), page.DBCheckBox1->isChecked(),
                                 shows(page.DBLookupComboBox2), shows(page.DBLookupComboBox3)};
    // The text numbers are not in sequence: 124 is the texture's and 123 the colour's, in the
    // order HeaderMessage takes them.
    if (const std::optional<QString> message =
            orders::HeaderMessage(state, m_session.MsgText[122], m_session.MsgText[124],
                               m_session.MsgText[123])) {
        m_session.Dialogs().Message(*message);
        return;
    }
    // Read before RelocateOrdersList closes the list; the same key finds the order again
    // afterwards.
    const int idZakaz = m_session.Zakaz->AsInteger(QStringLiteral("id_zakaz"));
    orders::AcceptHeader(m_session.ADOConnection, idZakaz,
                      m_session.TableZakaz->AsInteger(QStringLiteral("steps")),
                      QDateTime::currentDateTime());
    m_links.enablePlanPage();
    RelocateOrdersList(idZakaz);
    m_links.enablePlanButton();
}

// The multi-texture button follows the tick at once, without waiting for "OK".
void OrdersController::DBCheckBox1Click()
{
    // The one link that may be unset. The tick alone does not enable the button; a harpoon has to
    // be chosen as well.
    if (m_links.enableMultiTexture)
        m_links.enableMultiTexture(!m_page.DBLookupComboBox4->currentText().isEmpty() &&
                                   m_page.DBCheckBox1->isChecked());
}

void OrdersController::DeleteZakazButtonClick()
{
    if (!m_session.Dialogs().AskYesNo(m_session.MsgText[53], m_session.MsgText[52]))
        return;
    // The key has to be read before the list closes. An empty list has no current row to read and
    // gives 0.
    const int idZakaz = m_session.Zakaz->RecordCount() > 0
                            ? m_session.Zakaz->AsInteger(QStringLiteral("id_zakaz"))
                            : 0;
    orders::DeleteOrder(m_session.ADOConnection, idZakaz);
    {
        const session::ListFollowPause pause(m_session.Orders());
        // Both data sets are closed and read again, so neither keeps the deleted row. No order is
        // located afterwards, as the current one is gone.
        m_session.TableZakaz->Close();
        m_session.Zakaz->Close();
        m_session.TableZakaz->Open();
    }
    m_session.Zakaz->Open();
}

void OrdersController::N16Click()
{
    TDlgDateArch dialog(&m_window);
    m_session.ApplyDialogTexts(&dialog, QStringLiteral("orderdialogs"));
    // The proposed period runs from 60 to 40 days ago, 21 days in all, as both end days count.
    dialog.DateBeg->setDate(QDate::currentDate().addDays(-60));
    dialog.DateEnd->setDate(QDate::currentDate().addDays(-40));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The first day has to lie before the last: a period of a single day is refused with the
    // message too.
    if (!(dialog.DateBeg->date() < dialog.DateEnd->date())) {
        m_session.Dialogs().Message(m_session.MsgText[19]);
        return;
    }
    // the list comes back also when the move fails: the move itself rolled back
    std::exception_ptr failure;
    {
        const session::ListFollowPause pause(m_session.Orders());
        m_session.Zakaz->Close();
        m_session.TableZakaz->Close();
        try {
            orders::MoveToArchive(m_session.ADOConnection, dialog.DateBeg->date(),
                               dialog.DateEnd->date());
        } catch (...) {
            // The exception is held back until both data sets are open again and is then thrown
            // on, so the caller still learns of the failure.
            failure = std::current_exception();
        }
        m_session.TableZakaz->Open();
    }
    m_session.Zakaz->Open();
    if (failure)
        std::rethrow_exception(failure);
}

void OrdersController::N17Click()
{
    {
        // The block ends the archive window before the lists are read again. They are read however
        // the window was closed, since orders may have been restored in it meanwhile.
        TFormZakArch window(m_session.ADOConnection, m_session.Dialogs(), m_session.MsgText[19],
                            &m_window);
        m_session.ApplyDialogTexts(&window, QStringLiteral("orderdialogs"));
        window.exec();
    }
    {
        const session::ListFollowPause pause(m_session.Orders());
        m_session.Zakaz->Close();
        m_session.TableZakaz->Close();
        m_session.TableZakaz->Open();
    }
    m_session.Zakaz->Open();
}

void OrdersController::OpenOrdersList()
{
    m_session.Zakaz->Open();
}

void OrdersController::MarkInProduction()
{
    const int steps = m_session.TableZakaz->AsInteger(QStringLiteral("steps"));
    if (!session::ReadyForProduction(steps))
        return;
    // a reprint set a produced order back into production and moved its production date
    if (m_session.TableZakaz->AsInteger(QStringLiteral("nsatzak")) >= 2)
        return;
    m_session.TableZakaz->Edit();
    m_session.TableZakaz->SetField(QStringLiteral("nsatzak"), 2);
    m_session.TableZakaz->SetField(QStringLiteral("dateproiz"),
                                   platform::DayNumber(QDate::currentDate()));
    m_session.TableZakaz->Post();
    // The list has its own copy of the state and the date, so it is read again and the order found
    // by its key.
    RelocateOrdersList(m_session.TableZakaz->AsInteger(QStringLiteral("id_zakaz")));
}

void OrdersController::RelocateOrdersList(int idZakaz)
{
    {
        const session::ListFollowPause pause(m_session.Orders());
        // The header's row is refreshed before the list runs again with the statement last set, so
        // a running search stays in force. Locate comes after the pause has ended.
        m_session.TableZakaz->Refresh();
        m_session.Zakaz->Close();
        m_session.Zakaz->Open();
    }
    // The result is not used: an order outside the current filter or search is simply not
    // selected.
    m_session.Zakaz->Locate(QStringLiteral("id_zakaz"), idZakaz, m_session.Orders().LocateOpts);
}

void OrdersController::ShowListRow()
{
    OrdersListModel *model = m_list.DBGrid1Model;
    // Comparing the counts alone is not enough: a list run again may have as many rows but
    // different ones. A position at or before the first row therefore also reloads the model.
    if (model->rowCount() != m_session.Zakaz->RecordCount() || m_session.Zakaz->RecNo() <= 0)
        model->Reload();
    // Without the blocker the new selection would send currentRowChanged, and the grid would move
    // the data set in answer to its own move.
    const QSignalBlocker blocker(m_list.DBGrid1->selectionModel());
    // A negative RecNo means there is no current row to select.
    if (m_session.Zakaz->RecNo() >= 0)
        m_list.DBGrid1->selectionModel()->setCurrentIndex(
            model->index(m_session.Zakaz->RecNo(), 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString OrdersController::ListCountText() const
{
    const platform::DataSet &list = *m_session.Zakaz;
    // The rows are counted after the first ones are shown; until then the caption stands without a
    // number instead of showing a partial count.
    if (!list.Counted())
        return m_session.MsgText[0];
    return m_session.MsgText[0] + QString::number(list.RecordCount());
}

bool OrdersController::Locked() const
{
    // isHidden is asked and not isVisible, which would also be false whenever the page itself is
    // not on show, and a locked order would then pass as unlocked.
    return !m_page.BitBtn2->isHidden();
}

void OrdersController::ShowLockState(bool locked)
{
    QPushButton *unlockButton = m_page.BitBtn2;
    if (locked) {
        m_page.Panel3->setEnabled(false);
        unlockButton->setVisible(true);
        unlockButton->setEnabled(true);
    } else {
        unlockButton->setVisible(false);
        m_page.Panel3->setEnabled(true);
    }
}

void OrdersController::EnablePreview()
{
    // The unlock button is left alone, so the answer of Locked does not change.
    m_page.Panel3->setEnabled(true);
}

void OrdersController::ShowSummaryCaptions()
{
    // The order matters: label k gets text k + 1, from LabelAngA with text 1 to LabelFormA with
    // text 6, the slot ShowAdditionCount uses.
    QLabel *const summary[] = {m_page.LabelAngA, m_page.LabelSA,   m_page.LabelPA,
                               m_page.LabelDA,   m_page.LabelCutA, m_page.LabelFormA};
    for (std::size_t k = 0; k < std::size(summary); ++k)
        summary[k]->setText(m_session.MsgText[k + 1]);
}

void OrdersController::ShowTieNote(const QString &note)
{
    m_page.LabelTie->setText(note);
    m_page.LabelTie->setVisible(!note.isEmpty());
}

void OrdersController::ShowOrderSummary(const QString &areaWithheld)
{
    const platform::DataSet &row = *m_session.TableZakaz;
    // Without an order the labels keep their last texts; ShowSummaryCaptions sets them back to the
    // bare captions.
    if (!row.Active() || row.RecordCount() == 0)
        return;
    orders::SummaryRow values;
    values.dAng = row.AsString(QStringLiteral("DAng"));
    values.sOpl = row.AsFloat(QStringLiteral("SOpl"));
    values.pForm = row.AsFloat(QStringLiteral("PForm"));
    values.dScut = row.AsFloat(QStringLiteral("DScut"));
    values.dCut = row.AsFloat(QStringLiteral("DCut"));
    values.areaWithheld = areaWithheld;
    const std::vector<QString> &texts = m_session.MsgText;
    // Five captions come first, then the two units, in the order SummaryLabelsOf takes them.
    // LabelFormA is not set here; its count comes through ShowAdditionCount.
    const orders::SummaryLabels labels = orders::SummaryLabelsOf(
        values, {texts[1], texts[2], texts[3], texts[4], texts[5], texts[SquareMetresSlot], texts[MetresSlot]},
        m_session.Settings().DecimalDigits);
    m_page.LabelAngA->setText(labels.labelAngA);
    m_page.LabelSA->setText(labels.labelSA);
    m_page.LabelPA->setText(labels.labelPA);
    m_page.LabelDA->setText(labels.labelDA);
    m_page.LabelCutA->setText(labels.labelCutA);
}

void OrdersController::ShowAdditionCount(int count)
{
    m_page.LabelFormA->setText(m_session.MsgText[AdditionsSlot] + QString::number(count));
}

const QImage &OrdersController::Preview() const
{
    // A reference to the picture the control holds. ShowPreview replaces that picture and
    // ClearPreview paints over it, so a caller that needs it longer has to copy it.
    return m_page.ImageSForm->Picture;
}

void OrdersController::ShowPreview(QImage preview, int waiting)
{
    m_page.ImageSForm->Picture = std::move(preview);
    m_page.ImageSForm->update();
    // the preview has no zoom: its names that wait for one are on the plan page
    const QString said =
        waiting > 0 ? texts::StateText(QStringLiteral("States.NamesWaitInPreview"),
                                       m_session.LangIndex)
                          .arg(waiting)
                    : QString();
    m_page.LabelPreviewWait->setText(said);
}

void OrdersController::ClearPreview(const QColor &colour)
{
    m_page.LabelPreviewWait->clear();
    // Only the pixels are painted over; the picture keeps its size.
    m_page.ImageSForm->Picture.fill(colour);
    m_page.ImageSForm->update();
}

void OrdersController::SizePreview()
{
    // The height of the waiting note is taken off so that picture and note fit into the panel
    // together: a panel 400 high with a note of 20 leaves 380.
    m_page.ImageSForm->SetBitmapSize(m_page.Panel3->width(),
                                     m_page.Panel3->height() - m_page.LabelPreviewWait->height());
}
