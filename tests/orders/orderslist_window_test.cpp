#include "windowfixture.h"

#include "orders/orderslistmodel.h"
#include "plan/plancontroller.h"
#include "platform/transaction.h"
#include "texts/texttable.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace {

// Years of orders: the list shows its first rows and their newest order at once, counts the
// rest when the window's thread is free and reads its rows as they are shown, the current
// order alone is read whole, and the list's statements find their index.
class LongOrdersListTest : public WindowFixture {
protected:
    static constexpr int Orders = 500;
    // Orders 1 (oldest) to 500 (newest, today) of ten clients.
    void MakeOrders()
    {
        WithDatabase([](QSqlDatabase db) {
            session::CreateSchema(db);
            platform::Transaction transaction(db, "orders");
            const QDate today = QDate::currentDate();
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

TEST_F(LongOrdersListTest, CountsEveryRowAfterTheNewestOrderAndReadsOnlyTheRowsShown)
{
    MakeOrders();
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed());
    OrdersListModel &model = *main.Orders().List().DBGrid1Model;
    EXPECT_EQ(main.Session().Zakaz->FetchedCount(), OrdersListModel::FetchBatch);
    // the newest order is built before the list is counted
    ASSERT_EQ(main.Session().TableZakaz->RecordCount(), 1); // the newest order, and only it
    EXPECT_EQ(main.Session().TableZakaz->AsInteger("id_zakaz"), 500);
    EXPECT_TRUE(main.Plan().State().FigureReady);
    EXPECT_EQ(model.rowCount(), OrdersListModel::FetchBatch);
    EXPECT_EQ(main.StatusPanels[2]->text(), main.Session().MsgText[0]);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), Orders); // the scroll bar spans them all
    EXPECT_EQ(main.StatusPanels[2]->text(), main.Session().MsgText[0] + "500");
    EXPECT_EQ(model.index(0, 0).data().toString(), "K0-500");
    EXPECT_EQ(main.Session().Zakaz->RecNo(), 0);
    EXPECT_EQ(CurrentListRow(main), 0);
    EXPECT_EQ(main.Session().Zakaz->FetchedCount(), OrdersListModel::FetchBatch);

    // the last row read alone, with the rows of its batch; the rows between stay unread
    EXPECT_EQ(model.index(Orders - 1, 0).data().toString(), "K1-1");
    EXPECT_EQ(main.Session().Zakaz->FetchedCount(), OrdersListModel::FetchBatch + 100);
    EXPECT_EQ(model.index(399, 0).data().toString(), "K1-101");
    EXPECT_EQ(model.index(200, 0).data().toString(), "K0-300");
    EXPECT_EQ(main.Session().Zakaz->FetchedCount(), Orders);
    EXPECT_EQ(main.Session().Zakaz->RecNo(), 0); // reading rows moved nothing
    EXPECT_EQ(main.Session().TableZakaz->AsInteger("id_zakaz"), 500);

    // the oldest order, far beyond what was shown
    main.Orders().RelocateOrdersList(1);
    EXPECT_EQ(main.Session().Zakaz->RecNo(), Orders - 1);
    EXPECT_EQ(main.Orders().List().DBGrid1Model->rowCount(), Orders);
    EXPECT_EQ(CurrentListRow(main), Orders - 1);
    EXPECT_EQ(main.Session().TableZakaz->AsInteger("id_zakaz"), 1);

    // chosen in the list: the row's order is loaded
    main.Orders().List().DBGrid1->selectionModel()->setCurrentIndex(
        main.Orders().List().DBGrid1Model->index(10, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(main.Session().TableZakaz->AsInteger("id_zakaz"), 490);

    // a search starts the rows again
    main.Orders().List().ComboSearch->setCurrentIndex(0);
    main.Orders().List().EditSearch->setText("k3-");
    main.Orders().SpeedButton1Click();
    EXPECT_EQ(main.Session().Zakaz->RecordCount(), 50);
    EXPECT_EQ(main.Orders().List().DBGrid1Model->rowCount(), 50);
    EXPECT_EQ(main.Orders().List().DBGrid1Model->index(0, 0).data().toString(), "K3-493");
    EXPECT_EQ(main.StatusPanels[2]->text(), main.Session().MsgText[0] + "50");
}

TEST_F(LongOrdersListTest, TheScrollBarsEndAndCtrlEndReachTheOldestOrder)
{
    MakeOrders();
    TFormMain &main = Start();
    main.resize(1000, 700);
    main.show();
    QTableView &grid = *main.Orders().List().DBGrid1;
    QCoreApplication::processEvents();
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    grid.viewport()->repaint();
    const int lastShown = grid.rowAt(grid.viewport()->height() - 1);
    EXPECT_EQ(lastShown, Orders - 1);
    EXPECT_EQ(grid.model()->index(lastShown, 0).data().toString(), "K1-1");
    // the first and the last batch: what was on screen
    EXPECT_EQ(main.Session().Zakaz->FetchedCount(), OrdersListModel::FetchBatch + 100);
    EXPECT_EQ(main.Session().TableZakaz->AsInteger("id_zakaz"), 500); // scrolling loads nothing

    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(main.Session().Zakaz->RecNo(), Orders - 1);
    EXPECT_EQ(CurrentListRow(main), Orders - 1);
    EXPECT_EQ(main.Session().TableZakaz->AsInteger("id_zakaz"), 1);
    EXPECT_EQ(main.StatusPanels[1]->text(), "K1-1");
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(main.Session().TableZakaz->AsInteger("id_zakaz"), 500);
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
        while (query.next())
            plan += query.value(3).toString() + "; ";
        EXPECT_TRUE(plan.contains(QString("COVERING INDEX %1_list").arg(table)))
            << plan.toStdString();
    }
}

// The list as narrow as it can be left: its search modes show whole in every language (the
// French "Recherche par commande" showed "Recherche par cor"), and two part orders of one client
// still read apart where their titles do not fit (both showed "Martin Paul-2-Parti…").
class OrdersListCaptionsTest : public WindowFixture {};

TEST_F(OrdersListCaptionsTest, SearchModesWholeAndPartOrdersApartInANarrowList)
{
    WithDatabase([](QSqlDatabase db) {
        session::CreateSchema(db);
        for (const char *part : {"Parti 1", "Parti 2"})
            platform::ExecStatement(db, "insert into zakaz(nik, numzak, zakdate, dvers) "
                                        "values('Martin Paul', 2, 45000, ?)", {part});
        platform::ExecStatement(db, "insert into zakaz(nik, numzak, zakdate) values('Z', 1, 45010)");
    });
    TFormMain &main = Start();
    main.resize(1280, 800);
    main.show();
    for (int lang = 0; lang < texts::LanguageCount; ++lang) {
        SCOPED_TRACE(lang);
        main.ApplyLanguage(lang);
        QApplication::processEvents(); // the new texts' widths reach the splitter
        main.Splitter7->setSizes({2000, 40});
        QApplication::processEvents();
        EXPECT_EQ(CutCaptions(main.Panel18), QStringList());
    }
    QTableView *grid = main.Orders().List().DBGrid1;
    const OrdersListModel &model = *main.Orders().List().DBGrid1Model;
    ASSERT_EQ(model.rowCount(), 3);
    const QString title = model.data(model.index(1, 0), Qt::DisplayRole).toString();
    ASSERT_TRUE(title.startsWith("Martin Paul-2-Parti "));
    ASSERT_LT(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(title)); // cut
    const QImage shown = grid->viewport()->grab().toImage();
    const auto row = [&](int r) { return shown.copy(grid->visualRect(model.index(r, 0))); };
    EXPECT_NE(row(1), row(2));
    EXPECT_EQ(model.data(model.index(1, 0), Qt::ToolTipRole).toString(), title);
}

} // namespace
