// The plan controller alone, on a session over a fresh database: a rebuild asked from inside a
// build, as a resize let in by the progress window asks it, which the window cannot stage.
#include "plan/plancontroller.h"

#include "windowfixture.h"

#include "outline/outlinestate.h"
#include "plan/planpage.h"
#include "platform/dataset.h"
#include "platform/errors.h"
#include "platform/fakedialogs.h"
#include "platform/sqlitedb.h"
#include "session/ordersession.h"
#include "session/schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

class PlanControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        OpenSessionOnFirstOrder(session, dir.path() + "/kvdb.sqlite", [](QSqlDatabase db) {
            platform::ExecStatement(db, "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, "
                                        "prim) values('K1', 1, 45000, 1, 0, 'kept')");
        });
        ASSERT_TRUE(session.Orders().OrderLocated);

        PlanController::Links links;
        links.loadMeasurements = [] {};
        links.setZoomFactor = [](double) {};
        // asked once per build past its guard, before the row is written
        links.previewPicture = [this] {
            ++builds;
            if (const std::function<void()> step = std::exchange(duringBuild, nullptr))
                step();
            return QImage();
        };
        links.planShown = [this](const PlanController::PlanShown &) { ++shown; };
        links.planDrawn = [](const QImage &, int) {};
        controller.Link(std::move(links));
    }
    QString Prim() const
    {
        return platform::QueryValue(session.ADOConnection, "select prim from zakaz").toString();
    }

    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    session::OrderSession session{dialogs};
    PlanPage page{nullptr};
    outline::OutlineState outline;
    PlanController controller{session, page, outline};
    int builds = 0;
    int shown = 0;
    std::function<void()> duringBuild; // runs inside the next build
};

TEST_F(PlanControllerTest, RebuildsAskedDuringABuildRunOnceAfterIt)
{
    duringBuild = [this] {
        controller.RebuildPlan();
        controller.RebuildPlan();
        EXPECT_EQ(builds, 1); // not inside the build that runs
    };
    controller.RebuildPlan();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(shown, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(shown, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(builds, 2);
}

TEST_F(PlanControllerTest, AChangeAskedDuringABuildIsRefusedAndNotWritten)
{
    platform::RowChanges change;
    change.Set("prim", "typed");
    duringBuild = [&] { EXPECT_THROW(controller.RebuildPlan(change), platform::ProgramError); };
    controller.RebuildPlan();
    QCoreApplication::processEvents();
    EXPECT_EQ(builds, 1); // and no rebuild follows
    EXPECT_EQ(Prim(), "kept");
    controller.RebuildPlan(change); // once the build is over it is written
    EXPECT_EQ(Prim(), "typed");
}

TEST_F(PlanControllerTest, ABuildWhoseWriteFailsLetsTheNextOneRun)
{
    platform::RowChanges bad;
    bad.Set("nosuchfield", 1);
    EXPECT_THROW(controller.RebuildPlan(bad), platform::DatabaseError);
    EXPECT_EQ(shown, 0); // nothing of a refused build is shown
    controller.RebuildPlan();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(shown, 1);
}

} // namespace
