// The settlement page: a client's orders since a date, ticked into a settlement document.
#include "reports/reportscontroller.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "reports/reporttexts.h"
#include "reports/settlementpage.h"
#include "session/ordersession.h"

#include <QComboBox>
#include <QDebug>
#include <QDateEdit>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>

// Precondition: DBGrid2 already has its model, since the selection model is taken here once. A
// later setModel would give the grid a new selection model and leave the row-change connection on
// the old one. ComboBoxSearchR gets no connection: its choice is read at the next ReloadClients.
void ReportsController::ConnectSettlement()
{
    SettlementPage &page = m_settlement;
    platform::Dialogs &dialogs = m_session.Dialogs();
    page.Shown = [this] { platform::Guarded(m_session.Dialogs(), [this] { TabSchetShow(); }); };
    platform::ConnectGuarded(dialogs, page.DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged,
                             this, [this] { DataQueryCDataChange(); });
    platform::ConnectGuarded(dialogs, page.DateZak, &QDateEdit::dateChanged, this, [this] { DateZakChange(); });
    platform::ConnectGuarded(dialogs, page.EditsearchR, &QLineEdit::textChanged, this, [this] { EditsearchRChange(); });
    platform::ConnectGuarded(dialogs, page.Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

// Grid row n stands for m_clients[n], which holds because ReloadClients fills both in the same
// order. An invalid current index has row -1, so an empty grid yields no client.
std::optional<int> ReportsController::ChosenClient() const
{
    const int row = m_settlement.DBGrid2->currentIndex().row();
    if (row < 0 || row >= static_cast<int>(m_clients.size()))
        return std::nullopt;
    return m_clients[static_cast<size_t>(row)].idServer;
}

// Rebuilds m_clients and the grid from the current search, then picks a row; the change of row
// runs DataQueryCDataChange, through which the orders follow. The cast of the grid's model is
// unchecked, so it has to be a QStandardItemModel.
void ReportsController::ReloadClients(std::optional<int> locate)
{
    const int criterion = m_settlement.ComboBoxSearchR->currentIndex();
    // Index -1, no criterion chosen, falls to None and lists the live clients whatever the text.
    const reports::ClientSearch by = criterion == 0   ? reports::ClientSearch::ByNik
                                     : criterion == 1 ? reports::ClientSearch::ByCompany
                                                      : reports::ClientSearch::None;
    m_clients = reports::ReadSettlementClients(m_session.ADOConnection, by, m_settlement.EditsearchR->text());
    auto *model = static_cast<QStandardItemModel *>(m_settlement.DBGrid2->model());
    int row = m_clients.empty() ? -1 : 0; // the first client where the one sought is missing
    {
        // Without this, removing the current row would run DataQueryCDataChange while m_clients is
        // new and the grid half filled. Only the selection model is silenced, so the view still
        // follows the model's rows.
        const QSignalBlocker quiet(m_settlement.DBGrid2->selectionModel());
        model->setRowCount(0);
        for (size_t i = 0; i < m_clients.size(); ++i) {
            model->appendRow({new QStandardItem(m_clients[i].nik), new QStandardItem(m_clients[i].company)});
            // For ids 3, 7, 9 and a sought 7, row becomes 1; a missing id leaves it at 0.
            if (locate && m_clients[i].idServer == *locate && row == 0)
                row = static_cast<int>(i);
        }
    }
    if (row >= 0)
        m_settlement.DBGrid2->setCurrentIndex(model->index(row, 0));
    else
        DataQueryCDataChange(); // no client: no orders
}

// List line n must stay m_orders[n], because Button1Click pairs them by index. Each fill starts
// unticked, so earlier ticks are lost; blanksBefore only sets the gap before the note of an
// earlier document.
void ReportsController::FillOrders(int blanksBefore)
{
    m_orders = reports::ReadSettlementOrders(m_session.ADOConnection, ChosenClient(),
                                             m_settlement.DateZak->date());
    QListWidget &list = *m_settlement.ListBoxSchet;
    list.clear();
    for (const reports::SettlementOrder &order : m_orders) {
        auto *item = new QListWidgetItem(reports::SettlementItem(order, blanksBefore), &list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void ReportsController::TabSchetShow()
{
    m_settlement.EditNumSchet->clear();
    m_settlement.DateSchet->setDate(QDate::currentDate());
    {
        // Unblocked, setDate would run DateZakChange, which can list orders for the client of the
        // last showing before ReloadClients has chosen the new one.
        const QSignalBlocker quiet(m_settlement.DateZak);
        m_settlement.DateZak->setDate(QDate::currentDate().addDays(-m_session.Settings().SettlementDays));
    }
    std::optional<int> client;
    if (m_session.HasOrderRow())
        client = m_session.TableZakaz->AsInteger(QStringLiteral("Id_Client"));
    ReloadClients(client);
    // ReloadClients fills the orders only under the conditions of DataQueryCDataChange, so they
    // are filled here in any case.
    FillOrders(4);
}

// When the order table is not active or the page not in view, a chosen client leaves the list as
// it is; TabSchetShow fills it at the next showing.
void ReportsController::DataQueryCDataChange()
{
    if (m_session.Zakaz && m_session.Zakaz->Active() && m_links.settlementPageShown && m_links.settlementPageShown())
        FillOrders(5);
    else if (ChosenClient() == std::nullopt)
        m_settlement.ListBoxSchet->clear();
}

void ReportsController::DateZakChange()
{
    if (m_links.settlementPageShown && m_links.settlementPageShown())
        FillOrders(4);
}

void ReportsController::EditsearchRChange()
{
    // Typing has no effect until a criterion is chosen; after that each change selects the first
    // match, not the previous client.
    if (m_settlement.ComboBoxSearchR->currentIndex() < 0)
        return;
    ReloadClients(std::nullopt);
}

void ReportsController::N29Click()
{
    if (m_links.showSettlementPage)
        m_links.showSettlementPage();
}

// Gathers the ticked orders and hands them to WriteSettlement. A failure leaves before the
// unticking and the refill, so the user's ticks remain for another try.
void ReportsController::Button1Click()
{
    const std::optional<int> chosen = ChosenClient();
    reports::SettlementClient client;
    if (chosen)
        client = m_clients[static_cast<size_t>(m_settlement.DBGrid2->currentIndex().row())];
    std::vector<reports::SettlementOrder> ticked;
    std::vector<int> ids;
    QListWidget &list = *m_settlement.ListBoxSchet;
    for (int i = 0; i < list.count() && i < static_cast<int>(m_orders.size()); ++i)
        if (list.item(i)->checkState() == Qt::Checked) {
            ticked.push_back(m_orders[static_cast<size_t>(i)]);
            ids.push_back(m_orders[static_cast<size_t>(i)].idZakaz);
        }
    const QDate date = m_settlement.DateSchet->date();
    const QString number = m_settlement.EditNumSchet->text();
    const QString path = reports::SettlementFilePath(m_session.Settings().SettlementDir, number, date);
    try {
        reports::WriteSettlement(m_session.ADOConnection, path,
            reports::SettlementLines(date, client, ticked, m_session.Settings().DecimalDigits),
            ids, number, date);
    } catch (const platform::DatabaseError &) {
        // A database failure passes on to the caller instead of being told as a file that could
        // not be written.
        throw;
    } catch (const platform::ProgramError &error) {
        // the file could not be written: said in the interface language, not the log's English
        qWarning() << error.what();
        constexpr int FileFailedSlot = 259;
        m_session.Dialogs().Message(reports::ReportTexts(m_session.MsgText)[FileFailedSlot] +
            QLatin1Char(' ') + QDir::toNativeSeparators(path));
        return;
    }
    for (int i = 0; i < list.count(); ++i)
        list.item(i)->setCheckState(Qt::Unchecked);
    // the current order shows its new stage, and may now go into production
    if (m_session.HasOrderRow()) {
        const int current = m_session.TableZakaz->AsInteger(QStringLiteral("id_zakaz"));
        if (std::find(ids.begin(), ids.end(), current) != ids.end()) {
            // The numbering went straight to the database, so the open row is reread before the
            // callback runs.
            m_session.TableZakaz->Refresh();
            if (m_links.markInProduction)
                m_links.markInProduction();
        }
    }
    m_session.Dialogs().Message(QString::fromUtf8("Файл ") + QDir::toNativeSeparators(path) +
                                QString::fromUtf8(" сохранен!"));
    FillOrders(4); // the button is on the page: it is in view

}
