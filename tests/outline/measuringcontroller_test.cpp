// The measuring tools alone, on controls and states of their own: the buttons and the mouse on a
// picture reach them, and what they ask of the owners of the pictures goes through their links.
#include "outline/measuringcontroller.h"

#include "additions/additionsstate.h"
#include "cutting/cutstate.h"
#include "outline/rulercontrols.h"
#include "plan/planstate.h"
#include "platform/fakedialogs.h"
#include "platform/timage.h"
#include "session/ordersession.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MeasuringControllerTest : public testing::Test {
protected:
    MeasuringControllerTest()
    {
        for (TImage *image : {&planImage, &formsImage, &cutImage})
            image->SetSizes(800, 600, 800, 600);
        plan.Contours = {{{0, 0}, {0, 300}, {400, 300}, {400, 0}}};
        MeasuringController::Links links;
        links.rebuildPlan = [this] { ++planRebuilds; };
        links.rebuildCutLayout = [this] { ++cutRebuilds; };
        links.setPlanScale = [this](double scale) { plan.PlanScale = scale; };
        links.setFormsScale = [this](double scale) { additions.FormsScale = scale; };
        links.setCutScale = [this](double scale) { cut.CutScale = scale; };
        links.planFormDrawn = [this](const outline::MeasureDrawing &drawn) {
            plan.WorkContourCount = drawn.workContourCount;
        };
        links.cutFormDrawn = [](const outline::MeasureDrawing &) {};
        tools.Link(links);
        page.show();
    }

    platform::FakeDialogs dialogs;
    session::OrderSession session{dialogs};
    QWidget page;
    outline::RulerControls planRuler{
        &page, {"ToolLine3", "ToolAng3", "PanelLine3", "Label183", "Button6", "MemoLine3", true}};
    outline::RulerControls formsRuler{
        &page, {"ToolLine", "ToolAng", "PanelLine", "Label161", "Button4", "MemoLine", false}};
    outline::RulerControls cutRuler{
        &page, {"ToolLine2", "ToolAng2", "PanelLine2", "Label182", "Button5", "MemoLine2", true}};
    TImage planImage{&page}, formsImage{&page}, cutImage{&page};
    QLineEdit planStep{&page}, cutStep{&page};
    plan::PlanState plan;
    cutting::CutState cut;
    additions::AdditionsState additions;
    MeasuringController tools{session,  planRuler, planImage, planStep, formsRuler, formsImage,
                              cutRuler, cutImage,  cutStep,   plan,     cut,        additions};
    int planRebuilds = 0;
    int cutRebuilds = 0;
};

TEST_F(MeasuringControllerTest, LettingAToolUpAsksItsPictureAsBuilt)
{
    planRuler.Tool->trigger();
    planRuler.Protractor->trigger();
    EXPECT_EQ(planRebuilds, 0);
    planRuler.Tool->trigger();
    EXPECT_EQ(planRebuilds, 1); // each plan tool, also with the other one down
    EXPECT_TRUE(planRuler.Panel->isHidden());
    planRuler.Protractor->trigger();
    EXPECT_EQ(planRebuilds, 2);

    // the cutting picture only once both of its tools are up
    cutRuler.Tool->trigger();
    cutRuler.Protractor->trigger();
    cutRuler.Tool->trigger();
    EXPECT_EQ(cutRebuilds, 0);
    EXPECT_FALSE(cutRuler.Panel->isHidden());
    cutRuler.Protractor->trigger();
    EXPECT_EQ(cutRebuilds, 1);
    EXPECT_TRUE(cutRuler.Panel->isHidden());

    formsRuler.Tool->trigger();
    formsRuler.Tool->trigger();
    EXPECT_EQ(planRebuilds, 2);
    EXPECT_EQ(cutRebuilds, 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MeasuringControllerTest, TheMouseOnThePlanPicksAndTheOwnersKeepWhatTheFormFound)
{
    planRuler.Tool->trigger();
    // the plan was never drawn: the first click takes A, and 1 pixel per cm from then on
    QTest::mouseClick(&planImage, Qt::LeftButton, {}, QPoint(300, 40));
    EXPECT_EQ(plan.PlanScale, 1);
    EXPECT_EQ(planImage.cursor().shape(), Qt::CrossCursor);
    QTest::mouseClick(&planImage, Qt::LeftButton, {}, QPoint(50, 600 - 50 - 300)); // B
    EXPECT_EQ(tools.State().RulerPicks, (std::vector<outline::RulerPick>{{0, 0}, {0, 1}}));
    EXPECT_FALSE(tools.State().MeasureFirstPicked);
    EXPECT_EQ(planRuler.Memo->toPlainText(), "AB=300.0");
    EXPECT_EQ(plan.WorkContourCount, 1);

    planRuler.Reset->click();
    EXPECT_TRUE(tools.State().RulerPicks.empty());
    EXPECT_EQ(planRuler.Memo->toPlainText(), "");
    // the additions picture picks from the plan's contours, on a scale of its own
    formsRuler.Tool->trigger();
    QTest::mouseClick(&formsImage, Qt::LeftButton, {}, QPoint(300, 40));
    EXPECT_EQ(additions.FormsScale, 1);
    EXPECT_EQ(tools.State().RulerPicks, (std::vector<outline::RulerPick>{{0, 0}}));
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
