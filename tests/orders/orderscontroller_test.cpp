// The orders controller alone: a session over a fresh database, its page and list in a bare
// widget, and what it sets off in the other subsystems recorded from its links.
#include "orders/orderqueries.h"
#include "orders/orderscontroller.h"
#include "orders/orderslistpanel.h"
#include "orders/orderspage.h"
#include "platform/dataset.h"
#include "platform/fakedialogs.h"
#include "platform/sqlitedb.h"
#include "session/ordersession.h"
#include "session/schema.h"

#include <QCheckBox>
#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class OrdersControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath("kvdb.sqlite");
        {
            QSqlDatabase db = platform::CreateDatabaseFile(path, "orderscontroller");
            session::CreateSchema(db);
            platform::ExecStatement(db, "insert into zakaz(nik,numzak,zakdate,id_garpun) "
                                        "values('K',1,45000,1)");
            db.close();
        }
        QSqlDatabase::removeDatabase("orderscontroller");
        session.OpenConnection(path);
        session.Orders().OrderFilter = orders::OrdersFilter(
            session.Settings().LimitOrderDays, QDate::currentDate(), session.Settings().OrderDays);
        session.Zakaz->SetSQL(orders::OrdersQueryText(session.Orders().OrderFilter));
        orders = std::make_unique<OrdersController>(session, window, *page, *list);
        orders->ConnectDataSets();
        for (platform::DataSet *dataSet : {session.Tablegarpun, session.QueryFaktura})
            dataSet->Open();
        session.Zakaz->Open();
        // the order under the header, as the frame's load locates it
        session.TableZakaz->SetTableRow("zakaz", "Id_zakaz",
                                        session.Zakaz->AsInteger("id_zakaz"));
        session.TableZakaz->Open();
        session.Orders().OrderLocated = true;
        session.Orders().FollowOrderList = true;
    }

    platform::FakeDialogs dialogs;
    session::OrderSession session{dialogs};
    QWidget window;
    OrdersPage *page = new OrdersPage(&window);
    OrdersListPanel *list = new OrdersListPanel(&window);
    std::unique_ptr<OrdersController> orders;

private:
    QTemporaryDir m_dir;
};

// The list read again loads the order, and a locked one closes the plan page: the page opens
// before that, the plan button after it.
TEST_F(OrdersControllerTest, AcceptedHeaderOpensThePlanPageBeforeTheListIsReadAndItsButtonAfter)
{
    std::vector<std::string> steps;
    OrdersController::Links links;
    links.enablePlanPage = [&] { steps.push_back("plan page"); };
    links.enablePlanButton = [&] { steps.push_back("plan button"); };
    orders->Link(links);
    QObject::connect(session.Zakaz, &platform::DataSet::DataChange, [&] {
        if (steps.empty() || steps.back() != "list")
            steps.push_back("list");
    });
    page->DBCheckBox1->setChecked(true); // a multi-texture order needs only its harpoon

    orders->BitBtn1Click();

    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(steps, (std::vector<std::string>{"plan page", "list", "plan button"}));
    EXPECT_EQ(platform::QueryValue(session.ADOConnection, "select steps from zakaz").toInt(), 1);
}

} // namespace
