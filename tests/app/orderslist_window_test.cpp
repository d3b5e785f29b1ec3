/*
 * Fills a database with 500 dated orders and opens the main window on it, to check that the orders
 * list holds just the rows fetched so far while the status panel counts them all. MakeOrders has
 * to come before Start, because the window reads its first rows as it opens. The second test asks
 * SQLite how it would run a counting statement and looks for the index by name.
 */
#include "windowfixture.h"

#include "app/orderslistmodel.h"
#include "plan/plancontroller.h"
#include "platform/transaction.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>

namespace {

// Years of orders: the list reads its rows as they are shown, the current order alone is read
// whole, and the list's statements find their index.
class LongOrdersListTest : public WindowFixture {
protected:
    // The literals expected below, such as 490, K1-101 and the 50 rows found, are worked out from
    // this number. It must also be at least two batches, or fetchMore could not bring the list to
    // 2 * FetchBatch rows.
    static constexpr int Orders = 500;
    // Orders 1 (oldest) to 500 (newest, today) of ten clients.
    void MakeOrders()
    {
        WithDatabase([](QSqlDatabase db) {
            app::CreateSchema(db);
            platform::Transaction transaction(db, "orders");
            const QDate today = QDate::currentDate();
            // A day of its own for each order leaves one possible newest-first sequence: order 500
            // falls on today, order 1 on the day 499 days ago.
            for (int i = 1; i <= Orders; ++i)
                platform::ExecStatement(
                    db,
                    "insert into zakaz(Id_zakaz, nik, numzak, zakdate, nsatzak, steps, BForm) "
                    "values(?, ?, ?, ?, 1, 7, 'Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;')",
                    {i, QString("K%1").arg(i % 10), i,
                     platform::DayNumber(today.addDays(i - Orders))});
            transaction.Commit();
        });
    }
    int CurrentListRow(TFormMain &main)
    {
        return main.Orders().List().DBGrid1->selectionModel()->currentIndex().row();
    }
};

TEST_F(LongOrdersListTest, ReadsRowsAsTheyAreShownAndStillCountsThemAll)
{
    MakeOrders();
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed());
    EXPECT_EQ(main.Session().Zakaz->FetchedCount(), OrdersListModel::FetchBatch);
    EXPECT_EQ(main.Orders().List().DBGrid1Model->rowCount(), OrdersListModel::FetchBatch);
    EXPECT_EQ(main.StatusPanels[2]->text(), main.Session().MsgText[0] + "500");
    // In the unfiltered list row r is order 500 - r, and the digit after K is the order's last
    // one: row 0 is K0-500, row 399 is K1-101.
    EXPECT_EQ(main.Orders().List().DBGrid1Model->index(0, 0).data().toString(), "K0-500");
    ASSERT_EQ(main.Session().TableZakaz->RecordCount(), 1); // the newest order, and only it
    EXPECT_EQ(main.Session().TableZakaz->AsInteger("id_zakaz"), 500);
    EXPECT_TRUE(main.Plan().State().FigureReady);

    ASSERT_TRUE(main.Orders().List().DBGrid1Model->canFetchMore({}));
    main.Orders().List().DBGrid1Model->fetchMore({});
    EXPECT_EQ(main.Orders().List().DBGrid1Model->rowCount(), 2 * OrdersListModel::FetchBatch);
    EXPECT_EQ(main.Orders().List().DBGrid1Model->index(399, 0).data().toString(), "K1-101");

    // the oldest order, far beyond what was shown
    main.Orders().RelocateOrdersList(1);
    // RecNo counts from 0, so order 1, the 500th row, is 499. Going there reads the batches in
    // between, which leaves nothing to fetch.
    EXPECT_EQ(main.Session().Zakaz->RecNo(), Orders - 1);
    EXPECT_EQ(main.Orders().List().DBGrid1Model->rowCount(), Orders);
    EXPECT_EQ(CurrentListRow(main), Orders - 1);
    EXPECT_EQ(main.Session().TableZakaz->AsInteger("id_zakaz"), 1);
    EXPECT_FALSE(main.Orders().List().DBGrid1Model->canFetchMore({}));

    // chosen in the list: the row's order is loaded
    main.Orders().List().DBGrid1->selectionModel()->setCurrentIndex(
        main.Orders().List().DBGrid1Model->index(10, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(main.Session().TableZakaz->AsInteger("id_zakaz"), 490);

    // a search starts the rows again
    main.Orders().List().ComboSearch->setCurrentIndex(0);
    main.Orders().List().EditSearch->setText("k3-");
    main.Orders().SpeedButton1Click();
    // i % 10 is 3 for 3, 13 and so on up to 493: 50 orders, with 493 the newest.
    EXPECT_EQ(main.Session().Zakaz->RecordCount(), 50);
    EXPECT_EQ(main.Orders().List().DBGrid1Model->rowCount(), 50);
    EXPECT_EQ(main.Orders().List().DBGrid1Model->index(0, 0).data().toString(), "K3-493");
    EXPECT_EQ(main.StatusPanels[2]->text(), main.Session().MsgText[0] + "50");
}

TEST_F(LongOrdersListTest, TheListStatementsHaveTheirIndex)
{
    MakeOrders();
    TFormMain &main = Start();
    for (const char *table : {"zakaz", "zakar"}) {
        QSqlQuery query(main.Session().ADOConnection);
        ASSERT_TRUE(query.exec(QString("explain query plan select count(*) from %1 inner join "
                                       "statuszak on %1.nsatzak=statuszak.id_statzak where "
                                       "%1.status=0").arg(table)));
        QString plan;
        // Column 3 holds the readable detail of a plan step, and a join has several steps, so they
        // are joined before the search. COVERING means the index alone answers, without the
        // table's rows.
        while (query.next())
            plan += query.value(3).toString() + "; ";
        EXPECT_TRUE(plan.contains(QString("COVERING INDEX %1_list").arg(table)))
            << plan.toStdString();
    }
}

} // namespace
