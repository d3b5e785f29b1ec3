// The additions controller alone, on a session over a fresh database and fake links for the
// steps of the other subsystems: what it hands over to them, and in which order.
#include "additions/additionscontroller.h"

#include "additions/additionspage.h"
#include "additions/additionspanel.h"
#include "plan/planstate.h"
#include "platform/fakedialogs.h"
#include "platform/timage.h"
#include "platform/sqlitedb.h"
#include "session/ordersession.h"
#include "session/schema.h"
#include "session/stagebits.h"
#include "windowfixture.h"

#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A rectangle of 300 by 400 with four corners: the pairs 0_1, 1_2, 2_3 and 0_3 are its sides, and
// 0_2 is the diagonal, 500 because 300² + 400² = 500².
const QString Room = "Last=4;0_1=300.0000;1_2=400.0000;2_3=300.0000;0_3=400.0000;0_2=500.0000;";
const QString One = "Form1(10,1,0,2);";
const QString Two = "Form2(5,0,4,1,30.0000,40.0000);";
const QString Three = "Form3(10,1,0,3);";

// Member order matters here: the session takes the dialogs by reference and the controller takes
// the session, window, page, panel, image and plan, so they are declared before it and destroyed
// after it.
class AdditionsControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // DAng, DCut, DScut and angcurv start filled, so a cleared value handed over later can be
        // told from what the row already held.
        OpenSessionOnFirstOrder(session, m_dir.path() + "/kvdb.sqlite", [](QSqlDatabase db) {
            platform::ExecStatement(db,
                                    "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, "
                                    "BForm, DAng, DCut, DScut, angcurv) "
                                    "values('K1', 1, 45000, 1, 3, ?, 5, 12.5, 3, '1;')",
                                    {Room + One + Two + Three});
        });
        ASSERT_TRUE(session.Orders().OrderLocated);
        // One id per statement stored in BForm, matching the three rows that the tests put into
        // the list.
        plan.AdditionItemIds = {1, 2, 3};
        // Stands in for the plan's build but writes nothing to the database. It keeps the pending
        // values and reads BForm at the moment of the call, which shows whether the row had been
        // written before the build.
        const auto rebuildPlan = [this](const platform::RowChanges &pending) {
            steps.push_back("rebuildPlan");
            handed = pending;
            storedWhileBuilding = Stored("BForm");
            panel.ListBoxForms->clear();
            panel.ListBoxForms->addItems({"one", "three"});
        };
        controller.Link({
            .rebuildPlan = rebuildPlan,
            .rebuildPlanBeside =
                [rebuildPlan](const platform::RowChanges &pending,
                              const std::function<void()> &besideDrawing) {
                    // The build logs its step first, so whatever besideDrawing logs comes after
                    // "rebuildPlan".
                    rebuildPlan(pending);
                    besideDrawing();
                },
            .rebuildCutLayout = [this] { steps.push_back("rebuildCutLayout"); },
            .makeSnapshot =
                [this] {
                    // The returned text comes back in recordEdit's entry, so "recordEdit before"
                    // proves that the snapshot itself was passed on.
                    steps.push_back("makeSnapshot");
                    return std::string("before");
                },
            .recordEdit = [this](std::string before) { steps.push_back("recordEdit " + before); },
            .fitPlanToZoom = [] { return false; },
            .isCurrentPage = [] { return false; },
            .loadOrder = [this] { steps.push_back("loadOrder"); },
            .mountShapes = {},
            .drawMountElements = {},
            .pickImage = {},
            .mouseTaken = {},
            .planMouseTaken = {},
            .planBackground = {},
            .pickOutline = {},
        });
    }

    // The column name is pasted into the SQL because a placeholder can bind values but not names.
    // There is no where clause, as the table holds a single order.
    QVariant Stored(const char *field) const
    {
        return platform::QueryValue(session.ADOConnection,
                                    QString("select %1 from zakaz").arg(field));
    }
    // The marker text separates a field that was never handed over from one handed over as null: a
    // missing field is not null, so an isNull check fails on it.
    QVariant Handed(const char *field) const
    {
        const QVariant *value = handed.Find(field);
        return value ? *value : QVariant("not handed");
    }

    QTemporaryDir m_dir;
    platform::FakeDialogs dialogs;
    session::OrderSession session{dialogs};
    QWidget window;
    AdditionsPage page{&window};
    additions::AdditionsPanel panel{&window};
    TImage planImage{&window};
    plan::PlanState plan;
    AdditionsController controller{session, window, page, panel, planImage, plan};

    std::vector<std::string> steps;
    platform::RowChanges handed;
    QVariant storedWhileBuilding;
};

// The edit and the rebuild it causes are one row write, made by the plan's build: the
// controller hands the values over and posts nothing of its own.
TEST_F(AdditionsControllerTest, ADeletionIsHandedToThePlansBuildAsOneWrite)
{
    panel.ListBoxForms->addItems({"one", "two", "three"});
    // Row 1 is the second statement, so Two must drop out of BForm while Room, One and Three keep
    // their order.
    panel.ListBoxForms->setCurrentRow(1);
    session.Zakaz->SetSQL("select * from zakaz");
    session.Zakaz->Open();
    dialogs.answers = {true};
    controller.ToolButton14Click();
    // The snapshot has to come before the rebuild, otherwise the recorded edit would hold the
    // state after the deletion.
    EXPECT_EQ(steps, (std::vector<std::string>{"makeSnapshot", "rebuildPlan",
                                               "rebuildCutLayout", "recordEdit before"}));
    EXPECT_EQ(Handed("BForm").toString(), Room + One + Three);
    EXPECT_EQ(storedWhileBuilding.toString(), Room + One + Two + Three);
    for (const char *work : {"DAng", "DCut", "DScut"})
        EXPECT_TRUE(Handed(work).isNull()) << work;
    EXPECT_EQ(Handed("angcurv").toString(), "");
    EXPECT_TRUE(session::TestBit(Handed("steps").toInt(), session::StepBit::GeometryEntered));
    // Still the full text after the click: the fake build stores nothing, so a shorter BForm here
    // would mean that the controller had posted it.
    EXPECT_EQ(Stored("BForm").toString(), Room + One + Two + Three);
}

TEST_F(AdditionsControllerTest, NoOrdersListRowNoCutLayout)
{
    panel.ListBoxForms->addItems({"one", "two", "three"});
    panel.ListBoxForms->setCurrentRow(0);
    // The condition is false for every row, so the set opens empty although the order still exists
    // in zakaz. The deletion is still handed over and recorded, but the cut layout step drops out.
    session.Zakaz->SetSQL("select * from zakaz where 0");
    session.Zakaz->Open();
    dialogs.answers = {true};
    controller.ToolButton14Click();
    EXPECT_EQ(steps, (std::vector<std::string>{"makeSnapshot", "rebuildPlan",
                                               "recordEdit before"}));
    EXPECT_EQ(Handed("BForm").toString(), Room + Two + Three);
}

} // namespace
