// The mounting elements in the real window: the page buttons, the tools and the mouse on the
// additions picture, what the order row holds afterwards and the undo steps recorded.
#include "windowfixture.h"

#include "additions/additionscontroller.h"
#include "additions/additionspage.h"
#include "mounting/mountelements.h"
#include "mounting/mountingcontroller.h"
#include "mounting/mountingpanel.h"
#include "outline/outlinecontroller.h"
#include "plan/plandrawing.h"
#include "platform/timage.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A 300 x 400 room: A at the origin, B at (0, 400) up the first side.
const QString Room = "Last=4;0_1=400.0000;1_2=300.0000;2_3=400.0000;0_3=300.0000;0_2=500.0000;";
// 300 wide, 200 high
const QString Wide = "Last=4;0_1=200.0000;1_2=300.0000;2_3=200.0000;0_3=300.0000;0_2=360.5551;";
const QString Square = "Last=4;0_1=150.0000;1_2=150.0000;2_3=150.0000;0_3=150.0000;0_2=212.1320;";
constexpr int Built = 15; // header, corner count, geometry and outline

// The stored corners of a w x h room, clockwise from the origin up its first side: the plan
// takes them as they are.
QString Corners(int w, int h)
{
    return QString("0.0000;0.0000;0.0000;%2.0000;%1.0000;%2.0000;%1.0000;0.0000;").arg(w).arg(h);
}

class MountingWindowTest : public WindowFixture {
protected:
    // The order started in the window and its additions picture drawn at the given size.
    void StartOn(const QString &script, const QString &corners, int width, int height)
    {
        StartWithOrder(script, Built, corners);
        Image().SetSizes(width, height, width, height);
        form->Additions().DrawAdditions();
    }
    mounting::MountingPanel &Panel() { return form->TabForms->Mounting; }
    MountingController &Mounting() { return form->Mounting(); }
    TImage &Image() { return *form->TabForms->ImageForms; }
    const mounting::ElementPage &Page(int k) { return Panel().Pages[static_cast<std::size_t>(k)]; }
    std::string Script() { return RowValue("BForm").toString().toStdString(); }
    std::string Tail() // the statements after the room's
    {
        const std::string script = Script();
        const std::size_t first = script.find("Form");
        return first == std::string::npos ? std::string() : script.substr(first);
    }
    std::size_t UndoSteps() { return form->Outline().State().EditHistory.UndoList().size(); }
    QStringList Lines()
    {
        QStringList lines;
        for (int k = 0; k < Panel().ListBoxMont->count(); ++k)
            lines << Panel().ListBoxMont->item(k)->text();
        return lines;
    }
};

TEST_F(MountingWindowTest, NewAcceptAndDeleteWriteTheRowOnceWithOneUndoStepEach)
{
    StartOn(Room, Corners(300, 400), 900, 900);
    EXPECT_DOUBLE_EQ(form->Additions().State().FormsScale, 2.0);
    Panel().PageControl2->setCurrentIndex(1);
    Page(1).Coordinates.Items[1]->setChecked(true); // absolute
    Page(1).X->setText("10");
    Page(1).Y->setText(" 20,5 ");
    Page(1).Size->setText("-3"); // refused as a typo is: before, accept made it 4 unasked
    Mounting().ButtonNewSvetClick();
    EXPECT_EQ(dialogs.LastText(), form->Session().MsgText[18]);
    EXPECT_EQ(Tail(), "");
    EXPECT_EQ(UndoSteps(), 0u);
    Page(1).Size->setText("3");
    Mounting().ButtonNewSvetClick();
    EXPECT_EQ(Tail(), "Form1(20,0,1,0,10.0000,20.5000,3.0000);");
    EXPECT_EQ(Panel().ListBoxMont->currentRow(), 0);
    EXPECT_EQ(Mounting().State().MountItemIds, std::vector<int>{1});
    EXPECT_EQ(RowValue("canupdate").toInt(), 1);
    EXPECT_EQ(UndoSteps(), 1u);

    Page(1).Size->setText("4");
    Mounting().Button9Click();
    EXPECT_EQ(Tail(), "Form1(20,0,1,0,10.0000,20.5000,4.0000);");
    EXPECT_EQ(Panel().ListBoxMont->currentRow(), 0);
    EXPECT_EQ(UndoSteps(), 2u);

    // no number, a typo, a radius that fills the drawing: the data error, and nothing written
    for (const char *typed : {"abc", "5OO", "1e9", "-4"}) {
        dialogs.shown.clear();
        Page(1).Size->setText(typed);
        Mounting().Button9Click();
        EXPECT_EQ(dialogs.LastText(), form->Session().MsgText[18]) << typed;
        EXPECT_EQ(Tail(), "Form1(20,0,1,0,10.0000,20.5000,4.0000);");
        EXPECT_EQ(UndoSteps(), 2u);
    }
    Page(1).Size->setText("4");
    Page(1).X->setText("3O"); // the new element of a typo is not placed at 3
    Mounting().ButtonNewSvetClick();
    EXPECT_EQ(dialogs.LastText(), form->Session().MsgText[18]);
    EXPECT_EQ(Mounting().State().MountItemIds, std::vector<int>{1});
    Page(1).X->setText("10");

    Panel().ListBoxMont->setCurrentRow(-1);
    Mounting().Button9Click(); // a line there is, none selected
    EXPECT_EQ(dialogs.LastText(), form->Session().MsgText[151]);
    Panel().ToolSvet->trigger(); // draws the list again: its line is chosen anew
    Panel().ListBoxMont->setCurrentRow(0);
    dialogs.answers = {false};
    Mounting().ToolMontDelClick();
    EXPECT_EQ(dialogs.LastText(), form->Session().MsgText[56]);
    EXPECT_FALSE(Panel().ToolSvet->isChecked()); // a No still lets the tools go
    EXPECT_EQ(UndoSteps(), 2u);
    dialogs.answers = {true};
    Panel().ListBoxMont->setCurrentRow(0);
    Mounting().ToolMontDelClick();
    EXPECT_EQ(Tail(), "");
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(UndoSteps(), 3u);

    Mounting().Button9Click(); // nothing to select: how an element is added
    EXPECT_EQ(dialogs.LastText(), form->Session().MsgText[365].arg(Page(1).New->text()));
    EXPECT_EQ(UndoSteps(), 3u);
}

// Once accepted, the boxes show what the order stores of what was typed, every stored digit.
TEST_F(MountingWindowTest, TheBoxesShowWhatIsStoredOnceAccepted)
{
    StartOn(Room, Corners(300, 400), 900, 900);
    Panel().PageControl2->setCurrentIndex(1);
    Page(1).Coordinates.Items[1]->setChecked(true); // absolute
    Page(1).X->setText("100.12345");
    Page(1).Y->setText("20.5");
    Page(1).Size->setText("3,25");
    Mounting().ButtonNewSvetClick();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(Tail(), "Form1(20,0,1,0,100.1235,20.5000,3.2500);");
    EXPECT_EQ(Page(1).X->text(), "100.1235");
    EXPECT_EQ(Page(1).Size->text(), "3.25");
    Page(1).Y->setText("-0"); // only Y changed: X keeps every digit
    Mounting().Button9Click();
    EXPECT_EQ(Tail(), "Form1(20,0,1,0,100.1235,0.0000,3.2500);");
    EXPECT_EQ(Page(1).Y->text(), "0");
}

// A radius or width left empty or at 0 is the element's default of 4 cm, with "New" and with
// "Accept"; once accepted the boxes show what the order stores.
TEST_F(MountingWindowTest, AnEmptyOrZeroSizeIsTheDefaultAndTheBoxesShowWhatIsStored)
{
    StartOn(Room, Corners(300, 400), 900, 900);
    Panel().PageControl2->setCurrentIndex(1);
    Page(1).Coordinates.Items[1]->setChecked(true); // absolute
    Page(1).X->setText("10.04");
    Page(1).Y->setText("20.5");
    Page(1).Size->setText("");
    Mounting().ButtonNewSvetClick();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(Tail(), "Form1(20,0,1,0,10.0400,20.5000,4.0000);");
    EXPECT_EQ(Page(1).Size->text(), "4");
    for (const char *typed : {"0", " 0,0 "}) {
        Page(1).Size->setText(typed);
        Page(1).X->setText("100.12345");
        Mounting().Button9Click();
        EXPECT_TRUE(dialogs.shown.empty()) << typed;
        EXPECT_EQ(Tail(), "Form1(20,0,1,0,100.1235,20.5000,4.0000);") << typed;
        EXPECT_EQ(Page(1).Size->text(), "4") << typed;
        EXPECT_EQ(Page(1).X->text(), "100.1235") << typed;
    }
    // the split unit's width alike; its length keeps no default
    Panel().PageControl2->setCurrentIndex(5);
    Page(5).Coordinates.Items[1]->setChecked(true);
    Page(5).X->setText("150");
    Page(5).Y->setText("200");
    Page(5).Size->setText("0");
    Page(5).Length->setText("50");
    Page(5).Angle->setText("");
    Mounting().ButtonNewSvetClick();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(Tail(), "Form1(20,0,1,0,100.1235,20.5000,4.0000);"
                      "Form2(24,0,1,0,150.0000,200.0000,4.0000,50.0000,0.0000);");
    Page(5).Length->setText("0");
    Mounting().Button9Click();
    EXPECT_EQ(dialogs.LastText(), form->Session().MsgText[18]);
}

// Typed as a user types, in Russian and Italian: an empty, "5OO" or out-of-range box gets the
// data error and changes nothing; "-0" is listed as 0.
class MountingTypingTest : public MountingWindowTest, public testing::WithParamInterface<int> {};

TEST_P(MountingTypingTest, EmptyAndOutOfRangeBoxesAreRefusedLikeATypo)
{
    TFormMain::TestLanguageOverride = GetParam();
    StartOn(Room, Corners(300, 400), 900, 900);
    TFormMain::TestLanguageOverride.reset();
    form->show();
    form->PageControl1->setCurrentWidget(form->TabForms);
    Panel().PageControl2->setCurrentIndex(1);
    const mounting::ElementPage &lamp = Page(1);
    lamp.Coordinates.Items[1]->setChecked(true); // absolute
    const auto type = [](QLineEdit *box, const char *text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    };
    struct Typed {
        QLineEdit *box;
        const char *text;
    };
    const QString dataError = form->Session().MsgText[18];
    // (a radius left empty or at 0 is the lamp's default, not a typo)
    for (const Typed &t : {Typed{lamp.X, ""}, Typed{lamp.Y, "5OO"}, Typed{lamp.X, "1e9"},
                           Typed{lamp.Size, "-4"}, Typed{lamp.Size, "1e9"}}) {
        SCOPED_TRACE(t.box->objectName().toStdString() + "=" + t.text);
        type(lamp.X, "10");
        type(lamp.Y, "20");
        type(lamp.Size, "4");
        type(t.box, t.text);
        dialogs.shown.clear();
        QTest::mouseClick(lamp.New, Qt::LeftButton);
        EXPECT_EQ(dialogs.Texts(), QStringList{dataError});
        EXPECT_EQ(Tail(), "");
        EXPECT_EQ(t.box->text(), t.text); // what was typed stays to be mended
    }
    type(lamp.X, "-0");
    type(lamp.Y, "20");
    type(lamp.Size, "4");
    dialogs.shown.clear();
    QTest::mouseClick(lamp.New, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Tail(), "Form1(20,0,1,0,0.0000,20.0000,4.0000);");
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_TRUE(Lines()[0].contains("X=0.0,Y=20.0")) << Lines()[0].toStdString();
    type(lamp.Size, "-1"); // accepting the listed lamp with a negative radius
    QTest::mouseClick(lamp.Accept, Qt::LeftButton);
    EXPECT_EQ(dialogs.Texts(), QStringList{dataError});
    EXPECT_EQ(Tail(), "Form1(20,0,1,0,0.0000,20.0000,4.0000);");
    type(lamp.Size, "0"); // with none: the lamp's default
    QTest::mouseClick(lamp.Accept, Qt::LeftButton);
    EXPECT_EQ(dialogs.Texts(), QStringList{dataError});
    EXPECT_EQ(Tail(), "Form1(20,0,1,0,0.0000,20.0000,4.0000);");
    EXPECT_EQ(lamp.Size->text(), "4");
}

// The boxes the tools leave empty (the angle) or the page hides (a round chandelier's length
// and angle, 0 in the rows older builds stored) stop nothing: the user cannot see what to mend.
TEST_P(MountingTypingTest, BoxesNoToolFillsAndHiddenBoxesStopNoElement)
{
    TFormMain::TestLanguageOverride = GetParam();
    StartOn(Room + "Form1(21,1,1,0,50.0000,50.0000,20.0000,0.0000,0.0000);", Corners(300, 400),
            900, 900);
    TFormMain::TestLanguageOverride.reset();
    form->show();
    form->PageControl1->setCurrentWidget(form->TabForms);
    const auto type = [](QLineEdit *box, const char *text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    };
    const QString dataError = form->Session().MsgText[18];

    Panel().ListBoxMont->setCurrentRow(0); // the old round one: a new radius is accepted
    Mounting().ListBoxMontClick();
    ASSERT_TRUE(Page(2).Length->isHidden());
    type(Page(2).Size, "25");
    dialogs.shown.clear();
    QTest::mouseClick(Page(2).Accept, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(Tail(), "Form1(21,1,1,0,50.0000,50.0000,25.0000,0.0000,0.0000);");

    // a round one placed with its hidden boxes empty
    Page(2).Length->clear();
    Page(2).Angle->clear();
    type(Page(2).X, "100");
    type(Page(2).Y, "120");
    type(Page(2).Size, "30");
    dialogs.shown.clear();
    QTest::mouseClick(Page(2).New, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(Panel().ListBoxMont->count(), 2);

    // the rectangular chandelier and the split unit straight from their tools
    struct Tool {
        void (MountingController::*click)();
        int page;
    };
    for (const Tool &tool : {Tool{&MountingController::ToolLustrClick, 2},
                             Tool{&MountingController::ToolSplitClick, 5}}) {
        SCOPED_TRACE(tool.page);
        (Mounting().*tool.click)();
        const mounting::ElementPage &page = Page(tool.page);
        if (tool.page == 2)
            Panel().RadioGroupF2.Items[0]->click();
        page.Coordinates.Items[1]->click(); // absolute
        page.Angle->clear();
        type(page.X, "150");
        type(page.Y, "200");
        const int before = Panel().ListBoxMont->count();
        dialogs.shown.clear();
        QTest::mouseClick(page.New, Qt::LeftButton);
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
        EXPECT_EQ(Panel().ListBoxMont->count(), before + 1);
        const std::string size = tool.page == 2 ? "40.0000" : "100.0000"; // as the tool sets it
        EXPECT_TRUE(Tail().ends_with(",150.0000,200.0000," + size + "," + size + ",0.0000);"))
            << Tail();
        type(page.Angle, "5OO"); // a typed angle is still read as typed
        dialogs.shown.clear();
        QTest::mouseClick(page.New, Qt::LeftButton);
        EXPECT_EQ(dialogs.Texts(), QStringList{dataError});
        EXPECT_EQ(Panel().ListBoxMont->count(), before + 1);
    }

    // a setting-out dimension keeps a length above 0: 0 lost its direction for good
    Mounting().ToolRazmClick();
    Mounting().ImageFormsMouseDown(52, 848);
    Mounting().ImageFormsMouseDown(50 + 600 + 4, 50 - 3);
    Mounting().ImageFormsMouseUp(654, 47);
    const std::string withDimension = Tail();
    ASSERT_NE(withDimension.find("(25,0,0,0,"), std::string::npos) << withDimension;
    Panel().ListBoxMont->setCurrentRow(Panel().ListBoxMont->count() - 1);
    Mounting().ListBoxMontClick();
    for (const char *typed : {"0", "-50", ""}) {
        Panel().EditLF6->setText(typed);
        dialogs.shown.clear();
        Mounting().Button9Click();
        EXPECT_EQ(dialogs.Texts(), QStringList{dataError}) << typed;
        EXPECT_EQ(Tail(), withDimension) << typed;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MountingTypingTest, testing::Values(0, 2),
                         [](const auto &row) { return row.param == 0 ? "Russian" : "Italian"; });

// Every page's undo and redo pair follows the one history, whichever page made the step.
TEST_F(MountingWindowTest, EveryPagesUndoAndRedoFollowTheOneHistory)
{
    StartOn(Room, Corners(300, 400), 900, 900);
    Panel().PageControl2->setCurrentIndex(1);
    Page(1).Coordinates.Items[1]->setChecked(true);
    const auto lamp = [this](const char *x) {
        Page(1).X->setText(x);
        Page(1).Y->setText("50");
        Page(1).Size->setText("4");
        Mounting().ButtonNewSvetClick();
    };
    struct Step {
        const char *name;
        std::function<void()> act;
        bool canUndo;
        bool canRedo;
    };
    const Step steps[] = {
        {"loaded", [] {}, false, false},
        {"lamp1", [&] { lamp("10"); }, true, false},
        {"undoOnAdditions", [&] { form->TabForms->ToolUndo1->trigger(); }, false, true},
        {"lamp2", [&] { lamp("20"); }, true, false},
        {"undoOnSeams", [&] { Named<QAction>(form.get(), "ToolUndo2")->trigger(); }, false, true},
        {"redoOnPlan", [&] { Named<QAction>(form.get(), "ToolRedo")->trigger(); }, true, false},
        {"lamp3", [&] { lamp("30"); }, true, false},
        {"undoTwice", [&] { form->Outline().ToolUndoClick(); form->Outline().ToolUndoClick(); },
         false, true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        for (const char *name : {"ToolUndo", "ToolUndo1", "ToolUndo2"})
            EXPECT_EQ(Named<QAction>(form.get(), name)->isEnabled(), step.canUndo) << name;
        for (const char *name : {"ToolRedo", "ToolRedo1", "ToolRedo2"})
            EXPECT_EQ(Named<QAction>(form.get(), name)->isEnabled(), step.canRedo) << name;
    }
    EXPECT_EQ(Tail(), "");
}

TEST_F(MountingWindowTest, CentreFillsThePageWithTheMiddleOfTheFigure)
{
    StartOn(Wide, Corners(300, 200), 700, 700);
    Page(2).Coordinates.Items[1]->setChecked(true);
    Mounting().Button18Click();
    EXPECT_EQ(Page(2).X->text(), "150.00");
    EXPECT_EQ(Page(2).Y->text(), "100.00");
    // from corner B, whose side runs along +X: 100 across (below it) and 150 along
    Page(3).Corner.UpDown->setValue(1);
    Mounting().Button19Click();
    EXPECT_EQ(Page(3).X->text(), "100.00");
    EXPECT_EQ(Page(3).Y->text(), "150.00");
    Panel().PageControl2->setCurrentIndex(3);
    Mounting().ButtonNewSvetClick();
    const auto hook = mounting::ReadMountElement(Tail());
    ASSERT_TRUE(hook);
    EXPECT_EQ(Tail(), "Form1(22,0,0,1,100.0000,150.0000,4.0000);");
    const mounting::PlacedPoint at =
        mounting::ElementAnchor(form->Additions().State().Frame.contours, *hook);
    EXPECT_NEAR(at.point.x, 150, 1e-9);
    EXPECT_NEAR(at.point.y, 100, 1e-9);
}

TEST_F(MountingWindowTest, AToolPlacesOneElementWhereTheMouseIsPressed)
{
    StartOn(Square, Corners(150, 150), 700, 400);
    ASSERT_DOUBLE_EQ(form->Additions().State().FormsScale, 2.0);
    Mounting().ToolSvetClick();
    EXPECT_TRUE(Panel().ToolSvet->isChecked());
    EXPECT_EQ(Panel().PageControl2->currentIndex(), 1);
    Mounting().ImageFormsMouseDown(150, 250);
    Mounting().ImageFormsMouseUp(150, 250);
    EXPECT_EQ(Tail(), "Form1(20,0,0,0,50.0000,50.0000,4.0000);");
    EXPECT_FALSE(Panel().ToolSvet->isChecked());
    EXPECT_EQ(UndoSteps(), 1u);
    Mounting().ImageFormsMouseDown(150, 250); // no tool: a press picks, it places nothing
    Mounting().ImageFormsMouseUp(150, 250);
    EXPECT_EQ(UndoSteps(), 1u);

    Panel().ToolLustrK->trigger(); // the button and a real click, right button or left alike
    QTest::mouseClick(&Image(), Qt::RightButton, {}, QPoint(250, 250)); // 100 across A's side
    EXPECT_FALSE(Panel().ToolLustrK->isChecked());
    EXPECT_EQ(Tail(), "Form1(20,0,0,0,50.0000,50.0000,4.0000);Form2(22,0,0,0,100.0000,50.0000,4);");
    EXPECT_EQ(Panel().ListBoxMont->currentRow(), 1);
}

// An L-shaped room, 400 x 400 with the notch of 200 x 200 at the far corner.
const QString LRoom = "Last=6;0_1=400.0000;1_2=200.0000;2_3=200.0000;3_4=200.0000;"
                      "4_5=200.0000;0_5=400.0000;0_2=447.2136;2_4=282.8427;0_4=447.2136;";
const QString LCorners = "0.0000;0.0000;0.0000;400.0000;200.0000;400.0000;200.0000;200.0000;"
                         "400.0000;200.0000;400.0000;0.0000;";

// A click outside the ceiling, in the notch of the L, places nothing and says why; the empty
// list's "Accept" says how an element is added. In Russian and Italian.
class MountingLanguageTest : public MountingWindowTest, public testing::WithParamInterface<int> {};

TEST_P(MountingLanguageTest, AClickOffTheCeilingAndAnAcceptOnAnEmptyListAreSaid)
{
    StartOn(LRoom, LCorners, 900, 900);
    form->ApplyLanguage(GetParam());
    ASSERT_DOUBLE_EQ(form->Additions().State().FormsScale, 2.0);
    const std::vector<QString> &msg = form->Session().MsgText;

    Mounting().Button9Click();
    EXPECT_EQ(dialogs.LastText(), msg[365].arg(GetParam() == 0 ? "Новый" : "Nuovo"));

    for (const auto &tool : {&MountingController::ToolSvetClick,
                             &MountingController::ToolLustrKClick}) {
        dialogs.shown.clear();
        (Mounting().*tool)();
        Mounting().ImageFormsMouseDown(650, 250); // (300, 300) cm: the notch
        Mounting().ImageFormsMouseUp(650, 250);
        EXPECT_EQ(dialogs.Texts(), QStringList{msg[364]});
        EXPECT_EQ(Tail(), "");
        EXPECT_EQ(UndoSteps(), 0u);
    }
    dialogs.shown.clear();
    Mounting().ToolSvetClick();
    Mounting().ImageFormsMouseDown(450, 450); // (200, 200) cm: D, on the outline
    Mounting().ImageFormsMouseUp(450, 450);
    Mounting().ToolSvetClick();
    Mounting().ImageFormsMouseDown(250, 650); // (100, 100) cm: on the ceiling
    Mounting().ImageFormsMouseUp(250, 650);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(Tail(), "Form1(20,0,0,0,200.0000,200.0000,4.0000);"
                      "Form2(20,0,0,0,100.0000,100.0000,4.0000);");
}

// A click into a cut-out is off the ceiling as well: before, the lamp was placed in the hole.
TEST_P(MountingLanguageTest, AClickIntoACutOutIsSaidAsOffTheCeiling)
{
    // the 300 x 400 room with a 100 x 200 cut-out from (50, 100) to (150, 300)
    StartOn(Room + "Form1(1,2,0,0,100,50,50,200,100,1);", Corners(300, 400), 900, 900);
    form->ApplyLanguage(GetParam());
    ASSERT_DOUBLE_EQ(form->Additions().State().FormsScale, 2.0);
    ASSERT_EQ(form->Additions().State().Frame.contours.size(), 2u);
    const std::string cutOut = Tail();
    Mounting().ToolSvetClick();
    Mounting().ImageFormsMouseDown(250, 450); // (100, 200) cm: the cut-out's middle
    Mounting().ImageFormsMouseUp(250, 450);
    EXPECT_EQ(dialogs.Texts(), QStringList{form->Session().MsgText[364]});
    EXPECT_EQ(Tail(), cutOut);
    EXPECT_EQ(UndoSteps(), 0u);
    dialogs.shown.clear();
    Mounting().ToolSvetClick();
    Mounting().ImageFormsMouseDown(550, 450); // (250, 200) cm: beside it, on the film
    Mounting().ImageFormsMouseUp(550, 450);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(Tail(), cutOut + "Form2(20,0,0,0,250.0000,200.0000,4.0000);");
}

INSTANTIATE_TEST_SUITE_P(Languages, MountingLanguageTest, testing::Values(0, 2),
                         [](const auto &row) { return row.param == 0 ? "Russian" : "Italian"; });

// A lamp placed by a click on a page set to a corner: its boxes show the numbers its line
// lists, from the statement written, and "Accept" at once leaves the lamp where it is.
TEST_F(MountingWindowTest, AClickFromACornerShowsTheNumbersItsLineLists)
{
    StartOn(Room, Corners(300, 400), 900, 900);
    Mounting().ToolSvetClick();
    Page(1).Coordinates.Items[0]->click();
    Page(1).Corner.UpDown->setValue(2); // from C, its frame turned against the plan's
    Mounting().ImageFormsMouseDown(263, 417);
    Mounting().ImageFormsMouseUp(263, 417);
    const std::string placed = Tail();
    ASSERT_EQ(Lines().size(), 1);
    const QString line = Lines()[0];
    EXPECT_TRUE(line.contains(QString("X=%1,Y=%2,").arg(Page(1).X->text(), Page(1).Y->text())))
        << line.toStdString() << " / " << Page(1).X->text().toStdString() << ", "
        << Page(1).Y->text().toStdString();
    const mounting::MountElement lamp = mounting::MountElements(Script()).back();
    EXPECT_EQ(Page(1).X->text(), mounting::ShownValueQ(lamp.Value(0), 1));
    EXPECT_EQ(Page(1).Y->text(), mounting::ShownValueQ(lamp.Value(1), 1));
    EXPECT_GT(std::abs(lamp.Value(0) - 106.5), 1) << "the frame must differ from the plan's";

    Mounting().Button9Click();
    EXPECT_EQ(Tail(), placed);
    EXPECT_EQ(Lines().join("").toStdString(), line.toStdString());
}

// One rounding for every place a stored value shows: "-0" and what rounds to it read "0".
TEST(ShownValue, RoundsTheStoredValueOnceAndNeverShowsMinusZero)
{
    struct Case {
        double value;
        int decimals;
        const char *shown;
    };
    for (const Case &c : {Case{385.41, 1, "385.4"}, Case{385.41, 2, "385.41"},
                          Case{113.78, 1, "113.8"}, Case{-0.0, 1, "0.0"}, Case{-0.04, 1, "0.0"},
                          Case{-0.004, 2, "0.00"}, Case{-0.05, 2, "-0.05"}, Case{-3.26, 0, "-3"}})
        EXPECT_EQ(mounting::ShownValue(c.value, c.decimals), c.shown) << c.value;
    // a click shown at once agrees with the four decimals its statement keeps
    EXPECT_EQ(mounting::ShownValue(mounting::StoredValue(0.04999996), 1),
              mounting::ShownValue(0.0500, 1));
}

TEST_F(MountingWindowTest, ADragMovesByTheMouseKeepsTheRadiusAndUndoPutsItBack)
{
    StartOn(Room + "Form3(20,0,1,0,100.0000,200.0000,2.5700);", Corners(300, 400), 900, 900);
    const QImage drawn = Image().Picture;
    // (100, 200) at scale 2 is the pixel (250, 450): a first press selects it
    Mounting().ImageFormsMouseDown(250, 450);
    Mounting().ImageFormsMouseUp(250, 450);
    EXPECT_EQ(Mounting().State().MountDragMode, 1);
    EXPECT_EQ(Panel().ListBoxMont->currentRow(), 0);
    Mounting().ImageFormsMouseDown(251, 451); // the second arms the drag
    EXPECT_EQ(Mounting().State().MountDragMode, 2);
    Mounting().ImageFormsMouseMove(281, 451);
    EXPECT_EQ(Image().Picture, drawn); // the moving element is drawn over the picture only
    EXPECT_NE(Image().Shown(), drawn);
    Mounting().ImageFormsMouseUp(281, 451);
    EXPECT_EQ(Tail(), "Form3(20,0,1,0,115.0000,200.0000,2.5700);");
    EXPECT_EQ(Page(1).X->text(), "115.0");
    EXPECT_EQ(Page(1).Y->text(), "200.0");
    EXPECT_EQ(Panel().ListBoxMont->currentRow(), 0);
    EXPECT_EQ(UndoSteps(), 1u);

    // pressed and released where it was pressed: nothing written, no step
    Mounting().ImageFormsMouseDown(280, 450);
    Mounting().ImageFormsMouseUp(280, 450);
    EXPECT_EQ(UndoSteps(), 1u);

    form->Outline().ToolUndoClick();
    EXPECT_EQ(Tail(), "Form3(20,0,1,0,100.0000,200.0000,2.5700);");
    EXPECT_EQ(Lines().size(), 1);
}

// A typed place is checked as a click there is: in a cut-out or off the ceiling "New" and
// "Accept" say so and write nothing; one stored off the ceiling is drawn at the figure's edge,
// where a drag takes it back.
TEST_F(MountingWindowTest, ATypedPlaceOffTheFilmIsRefusedAndOneStoredThereCanBeDraggedBack)
{
    // a 100 x 100 cut-out from (50, 100) to (150, 200)
    StartOn(Room + "Form1(1,2,0,0,100.0000,50.0000,50.0000,100.0000,100.0000,1);",
            Corners(300, 400), 900, 900);
    const std::string cutOut = Tail();
    Panel().PageControl2->setCurrentIndex(1);
    Page(1).Coordinates.Items[1]->setChecked(true); // absolute
    Page(1).Size->setText("4");
    for (const auto &[x, y] : {std::pair{"110", "180"}, std::pair{"-50", "900"}}) {
        dialogs.shown.clear();
        Page(1).X->setText(x);
        Page(1).Y->setText(y);
        Mounting().ButtonNewSvetClick();
        EXPECT_EQ(dialogs.LastText(), form->Session().MsgText[442].arg(
                                          QString(x) + ".0", QString(y) + ".0")) << x;
        EXPECT_EQ(Tail(), cutOut) << x;
    }
    EXPECT_EQ(UndoSteps(), 0u);
    Page(1).X->setText("250");
    Page(1).Y->setText("300");
    Mounting().ButtonNewSvetClick();
    EXPECT_EQ(Tail(), cutOut + "Form2(20,0,1,0,250.0000,300.0000,4.0000);");
    Page(1).X->setText("110"); // "Accept" moves no lamp into the cut-out either
    Page(1).Y->setText("180");
    dialogs.shown.clear();
    Mounting().Button9Click();
    EXPECT_TRUE(dialogs.LastText().startsWith(form->Session().MsgText[442].left(8)));
    EXPECT_EQ(Tail(), cutOut + "Form2(20,0,1,0,250.0000,300.0000,4.0000);");
    EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(MountingWindowTest, AnElementStoredOffTheCeilingIsDrawnAtItsEdgeAndDraggedBack)
{
    StartOn(Room + "Form3(20,0,1,0,-50.0000,900.0000,4.0000);", Corners(300, 400), 900, 900);
    // shown at the figure's corner (0, 400): the pixel (50, 50) at scale 2
    int green = 0;
    for (int x = 38; x <= 62; ++x)
        for (int y = 38; y <= 62; ++y)
            green += Image().Picture.pixelColor(x, y) == QColor(0, 128, 0);
    EXPECT_GT(green, 10);
    Mounting().ImageFormsMouseDown(50, 50);
    Mounting().ImageFormsMouseUp(50, 50);
    ASSERT_EQ(Panel().ListBoxMont->currentRow(), 0);
    Mounting().ImageFormsMouseDown(51, 51);
    ASSERT_EQ(Mounting().State().MountDragMode, 2);
    Mounting().ImageFormsMouseMove(251, 251);
    Mounting().ImageFormsMouseUp(251, 251);
    EXPECT_EQ(Tail(), "Form3(20,0,1,0,100.0000,300.0000,4.0000);");
}

// A press beside every element after a list line was picked drops that selection: nothing is
// drawn at an old drag position and the press is left to the pictures.
TEST_F(MountingWindowTest, APressBesideTheElementsDropsTheListsSelection)
{
    StartOn(Room + "Form3(20,0,1,0,100.0000,200.0000,2.5700);", Corners(300, 400), 900, 900);
    Panel().ListBoxMont->setCurrentRow(0);
    Mounting().ListBoxMontClick();
    ASSERT_TRUE(Mounting().State().Overlay);
    EXPECT_TRUE(Mounting().HoldsMouse());
    EXPECT_EQ(Mounting().State().DragOrg, (plan::PlanPoint{100, 200}));

    Mounting().ImageFormsMouseDown(450, 250); // (200, 300) in cm: no element there
    EXPECT_FALSE(Mounting().State().Overlay);
    EXPECT_FALSE(Mounting().HoldsMouse());
    EXPECT_EQ(Mounting().State().MountDragMode, 0);
    Mounting().ImageFormsMouseUp(450, 250);
    EXPECT_EQ(Image().Shown(), Image().Picture);

    // the element itself: a press selects it, the next arms its drag
    Mounting().ImageFormsMouseDown(250, 450);
    Mounting().ImageFormsMouseUp(250, 450);
    EXPECT_EQ(Mounting().State().MountDragMode, 1);
    Mounting().ImageFormsMouseDown(250, 450);
    EXPECT_EQ(Mounting().State().MountDragMode, 2);
    Mounting().ImageFormsMouseUp(250, 450);
    EXPECT_EQ(Tail(), "Form3(20,0,1,0,100.0000,200.0000,2.5700);");
}

TEST_F(MountingWindowTest, TheDimensionToolSnapsToCornersAndTheLengthCanBeTyped)
{
    StartOn(Room, Corners(300, 400), 900, 900);
    Mounting().ToolRazmClick();
    Mounting().ImageFormsMouseDown(52, 848);          // 2 pixels off A
    Mounting().ImageFormsMouseMove(300, 300);         // the band follows the mouse
    EXPECT_EQ(Mounting().State().Overlay->style, mounting::PreviewStyle::DimensionBand);
    Mounting().ImageFormsMouseDown(50 + 600 + 4, 50 - 3); // near C (300, 400)
    Mounting().ImageFormsMouseUp(654, 47);
    EXPECT_EQ(Tail(), "Form1(25,0,0,0,0.0000,0.0000,300.0000,400.0000);");
    EXPECT_TRUE(Panel().ToolRazm->isChecked()); // the tool stays down for the next dimension
    EXPECT_EQ(Lines(), QStringList{"Fitting dimensions[L=500.0]"});

    Panel().ListBoxMont->setCurrentRow(0);
    Mounting().ListBoxMontClick();
    EXPECT_EQ(Panel().EditLF6->text(), "500.00");
    EXPECT_FALSE(Panel().ToolRazm->isChecked());
    Panel().EditLF6->setText("100");
    Mounting().Button9Click();
    EXPECT_EQ(Tail(), "Form1(25,0,0,0,0.0000,0.0000,60.0000,80.0000);");
}

TEST_F(MountingWindowTest, ThePreviewFollowsTheMouseAndLeavesNoTrace)
{
    StartOn(Room, Corners(300, 400), 900, 900);
    const QImage drawn = Image().Picture;
    Mounting().ToolTrubClick();
    Mounting().ImageFormsMouseMove(300, 300);
    const QImage first = Image().Shown();
    Mounting().ImageFormsMouseMove(500, 600);
    EXPECT_NE(Image().Shown(), first);
    Mounting().ImageFormsMouseMove(300, 300);
    EXPECT_EQ(Image().Shown(), first); // one outline at a time
    EXPECT_EQ(Image().Picture, drawn);
    EXPECT_EQ(Page(4).X->text(), "125.0"); // the page follows the mouse from its corner A
}

TEST_F(MountingWindowTest, TheAdditionsPageDrawsTheFigureAndListsItsElements)
{
    StartOn(Room + "Form1(10,1,0,2);Form2(20,0,1,0,100,200,4);Form3(25,0,0,0,0,0,30,40);",
            Corners(300, 400), 900, 900);
    EXPECT_EQ(Lines(), (QStringList{"1: Lamp= =[X=100.0,Y=200.0,R=4.0]",
                                    "Fitting dimensions[L=50.0]"}));
    EXPECT_EQ(Mounting().State().MountItemIds, (std::vector<int>{2, 3}));
    const QImage &drawn = Image().Picture;
    EXPECT_EQ(drawn.pixelColor(250, 450), plan::ButtonFace);      // inside the lamp
    EXPECT_EQ(drawn.pixelColor(150, 600), QColor(Qt::white));     // inside, C deleted
    EXPECT_EQ(drawn.pixelColor(850, 100), plan::ButtonFace);      // beyond it
    form->Additions().ToolButton37Click(); // the grid on: its step follows the height, 400 cm
    EXPECT_EQ(form->TabForms->EditStep1->text(), "20");
    EXPECT_EQ(form->Additions().State().GridStep, 20);
}

TEST_F(MountingWindowTest, AListLineLoadsItsPageAndHighlightsTheElement)
{
    StartOn(Room + "Form1(21,1,0,0,10,50,30,0,0);Form2(24,0,1,0,100,200,90,30,45);",
            Corners(300, 400), 900, 900);
    Panel().ListBoxMont->setCurrentRow(0);
    Mounting().ListBoxMontClick();
    EXPECT_EQ(Panel().PageControl2->currentIndex(), 2);
    EXPECT_EQ(Page(2).X->text(), "10.0"); // the statement's own numbers from the corner
    EXPECT_EQ(Page(2).Size->text(), "30.0");
    EXPECT_TRUE(Panel().Label62->isHidden()); // a round one shows its radius only
    EXPECT_TRUE(Page(2).Length->isHidden());
    EXPECT_TRUE(Panel().Label61->text().startsWith("Radius"));
    EXPECT_FALSE(Page(2).Corner.Name->isHidden());
    EXPECT_EQ(Page(2).Corner.Name->text(), "A");
    ASSERT_TRUE(Mounting().State().Overlay);
    EXPECT_EQ(Mounting().State().Overlay->style, mounting::PreviewStyle::Selection);
    EXPECT_NEAR(Mounting().State().Overlay->at.x, 10, 1e-9); // 50 up A's side, 10 right of it
    EXPECT_NEAR(Mounting().State().Overlay->at.y, 50, 1e-9);
    EXPECT_EQ(Mounting().State().MountDragMode, 1);

    Panel().ListBoxMont->setCurrentRow(1);
    Mounting().ListBoxMontClick();
    EXPECT_EQ(Panel().PageControl2->currentIndex(), 5);
    EXPECT_TRUE(Page(5).Corner.Name->isHidden()); // absolute: no corner to choose
    EXPECT_EQ(Page(5).Angle->text(), "45.0");
    Page(5).Coordinates.Items[0]->click(); // the switch converts nothing
    EXPECT_FALSE(Page(5).Corner.Name->isHidden());
    EXPECT_EQ(Page(5).X->text(), "100.0");
    Page(1).Corner.Name->clear();
    Page(3).Corner.UpDown->setValue(3); // any selector names every page's corner again
    EXPECT_EQ(Page(3).Corner.Name->text(), "D");
    EXPECT_EQ(Page(1).Corner.Name->text(), "A");
}

TEST_F(MountingWindowTest, AnotherOrderWithoutAPlanKeepsNoLinesOfTheLastOne)
{
    MakeDatabase();
    int unbuilt = 0;
    WithDatabase([&](QSqlDatabase db) {
        const QString insert = "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, "
                               "DKoord) values('K1', ?, ?, 1, ?, ?, ?)";
        platform::ExecStatement(db, insert,
                                {1, 45001, Built, Room + "Form1(20,0,1,0,100,200,4);",
                                 Corners(300, 400)});
        platform::ExecStatement(db, insert, {2, 45000, 3, "Last=4;Form1(20,0,1,0,5,5,4);", ""});
        unbuilt = platform::QueryValue(db, "select last_insert_rowid()").toInt();
    });
    Start();
    ASSERT_EQ(Lines().size(), 1);
    SelectOrder(unbuilt);
    Panel().ListBoxMont->setCurrentRow(0);
    Mounting().Button9Click();
    EXPECT_EQ(dialogs.LastText(), form->Session().MsgText[365].arg(Page(1).New->text()));
    EXPECT_EQ(platform::QueryValue(form->Session().ADOConnection,
                                   "select BForm from zakaz where id_zakaz = ?", {unbuilt})
                  .toString(),
              "Last=4;Form1(20,0,1,0,5,5,4);");
}

} // namespace
