// The cut controller on its own: a session over a fresh database, a seams page and a plan state
// of the test's making, no main window. What the layout sets off elsewhere must leave through
// the links, in the window's order, and nowhere else.
#include "windowfixture.h"

#include "cutting/cutcontroller.h"
#include "cutting/seamspage.h"
#include "plan/planstate.h"

#include "platform/dataset.h"
#include "session/ordersession.h"
#include "session/stagebits.h"

#include "shapes.h"

#include <QLabel>
#include <QStringList>

#include <memory>

namespace {

const char *const CurvedAB_BC = "0;1;"; // the order marks its first two sides curved

const int Built = 7 | session::BitValue(session::StepBit::OutlineBuilt) |
                  session::BitValue(session::StepBit::CalculationsAvailable);

class CutControllerTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        MakeDatabase();
        WithDatabase([](QSqlDatabase db) {
            platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr) "
                                        "values(1, 'Film', 320, 0.07)");
            platform::ExecStatement(db,
                                    "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, "
                                    "BForm, angcurv, id_faktura) "
                                    "values('K1', 1, 45000, 1, ?, ?, ?, 1)",
                                    {Built, "Last=4;0_1=400;1_2=300;2_3=400;0_3=300;0_2=500;",
                                     CurvedAB_BC});
        });
        session.OpenConnection(DatabasePath());
        session.Zakaz->SetSQL("select * from zakaz");
        session.Zakaz->Open();
        session.TableZakaz->SetTableRow("zakaz", "Id_zakaz", session.Zakaz->AsInteger("id_zakaz"));
        session.TableZakaz->Open();
        session.Orders().OrderLocated = true;

        // the plan of a 300 x 400 room as its rebuild leaves it
        plan.Contours = {cuttingtest::Rectangle(300, 400)};
        plan.Corners = plan.Contours[0];
        plan.SideTable = cuttingtest::SideTableOf(plan.Contours);
        plan.FigureReady = true;
        plan.WorkContourCount = 1;

        cut = std::make_unique<CutController>(session, page, plan);
        // as the frame's start does: without its columns the list's items went nowhere and leaked
        cut->SetUpCutList();
        CutController::Links links;
        links.textureName = [] { return QString("Film"); };
        links.seamsPageShown = [] { return true; };
        links.curvesMeasured = [this](double perimeter, int corners) {
            Note(QString("curvesMeasured %1 %2").arg(perimeter).arg(corners));
        };
        links.curvesListed = [this](const QStringList &names, const std::vector<bool> &marked) {
            QStringList sides;
            for (int k = 0; k < names.size(); ++k)
                sides << names[k] + (marked[static_cast<std::size_t>(k)] ? "*" : "");
            Note("curvesListed " + sides.join(','));
        };
        links.drawMeasureView = [this] { Note("drawMeasureView"); };
        links.showOrderSummary = [this] { Note("showOrderSummary"); };
        links.makeSnapshot = [this] {
            Note("makeSnapshot");
            return std::string("before");
        };
        links.recordEdit = [this](std::string before) {
            Note("recordEdit " + QString::fromStdString(before));
        };
        links.loadOrder = [this] { Note("loadOrder"); };
        links.seamsAccepted = [this] { Note("seamsAccepted"); };
        links.zoomChosen = [this](double factor) { Note(QString("zoomChosen %1").arg(factor)); };
        cut->Link(std::move(links));
    }

    void Note(const QString &call) { calls.push_back(call.toStdString()); }

    session::OrderSession session{dialogs};
    SeamsPage page{nullptr};
    plan::PlanState plan;
    std::unique_ptr<CutController> cut; // goes before the session, whose connection it uses
    std::vector<std::string> calls;     // the links called, in order
};

TEST_F(CutControllerTest, ALayoutHandsItsOutcomesOnThroughTheLinksInTheWindowsOrder)
{
    cut->RebuildCutLayout();
    EXPECT_EQ(calls, (std::vector<std::string>{"curvesMeasured 700 1",
                                               "curvesListed AB*,BC*,CD,DA", "drawMeasureView",
                                               "showOrderSummary"}));
    EXPECT_GT(cut->State().FilmArea, 0);
    EXPECT_GT(session.TableZakaz->AsFloat("SOpl"), 0); // the row holds the layout
    EXPECT_EQ(page.EditFakt->text(), "Film");          // the texture the link named
}

TEST_F(CutControllerTest, NoLayoutToMakeTellsOnlyTheSummaryOrNothing)
{
    plan.FigureReady = false; // the layout cannot run: the summary shows the row as it is
    cut->RebuildCutLayout();
    EXPECT_EQ(calls, (std::vector<std::string>{"showOrderSummary"}));
    EXPECT_EQ(cut->State().FilmArea, 0);

    calls.clear();
    plan.FigureReady = true;
    session.Orders().OrderLocated = false; // no order under the list: nothing at all
    cut->RebuildCutLayout();
    EXPECT_TRUE(calls.empty());
}

TEST_F(CutControllerTest, AcceptanceOpensTheStagesBetweenTheSnapshotAndTheUndoStep)
{
    cut->ButtonShovApplyClick();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"makeSnapshot", "seamsAccepted", "recordEdit before"}));
    EXPECT_TRUE(session::TestBit(session.TableZakaz->AsInteger("steps"),
                             session::StepBit::SeamsAccepted));
}

} // namespace
