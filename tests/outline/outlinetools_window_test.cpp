// The corner angle row, the ellipse tool and the rotation tool driven through the real main
// window: the order row, the undo history, the tree and the plan are read back.
#include "windowfixture.h"

#include "outline/outlinecontroller.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"

#include "outline/tinsertform.h"
#include "platform/dataset.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <numbers>

namespace {

// Header, corner count and geometry entered.
constexpr int Entered = 7;
// The 300 x 400 room measured all round and on AC; it is built on loading.
const QString Room = "Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;";

// Each test starts from one stored order, works the window through its controls or the outline
// controller's click methods, and reads the row back with SQL. StartWith comes first, because the
// other helpers use the form it brings up. CountPosts comes after it, so that writes made while
// loading are not counted.
class OutlineToolsWindowTest : public WindowFixture {
protected:
    // The order must be in the database before Start, so that the window finds it on loading.
    // Entered is 7, the bits 1, 2 and 4; note goes to the column prim and queried to QAng.
    TFormMain &StartWith(const QString &script, int steps = Entered, const QString &note = {},
                         const QString &queried = {})
    {
        MakeDatabase();
        WithDatabase([&](QSqlDatabase db) {
            // a texture of a 320 cm roll, for the cut layout that follows the plan
            platform::ExecStatement(
                db, "insert into faktura(id_server, name, sfakt, kpr) values(1, 'Film', 320, 0.07)");
            platform::ExecStatement(db,
                                    "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, "
                                    "BForm, prim, QAng, id_faktura) "
                                    "values('K1', 1, 45000, 1, ?, ?, ?, ?, 1)",
                                    {steps, script, note, queried});
        });
        return Start();
    }
    QVariant Column(const char *column)
    {
        // A column name cannot be bound as a parameter, so it is put into the text. There is no
        // where clause because the test stores a single order; a second one would make the answer
        // ambiguous.
        return platform::QueryValue(form->Session().ADOConnection,
                                    QString("select %1 from zakaz").arg(column));
    }
    QString Script() { return Column("BForm").toString(); }
    const outline::OutlineControls &Controls() { return form->TabBaseForm->Outline; }
    QString SelectedNodeText()
    {
        const QTreeWidgetItem *item = Controls().TreeView->currentItem();
        return item ? item->text(0).trimmed() : QString();
    }
    // The angle of the list and the corner of the up-down, then "Ok".
    void SetAngle(int corner, const QString &degrees)
    {
        // The corner goes first: changing it moves the tree's selection to the side that starts
        // there, and Button8 works from the selected node. Corner 1 selects BC, so the angle is
        // the one at B, between AB and BC.
        Controls().UpDownAng->setValue(corner);
        Controls().ComboBoxAng->setCurrentText(degrees);
        Controls().Button8->click();
    }
    // The radii typed into the dialog, then OK.
    void Ellipse(const QString &r1, const QString &r2)
    {
        // The answer is set up before the action fires, because the dialog opens inside trigger()
        // and has been closed by the time that call returns.
        AnswerNext<TInsertForm>([r1, r2](TInsertForm &dialog) {
            dialog.EditR1->setText(r1);
            dialog.EditR2->setText(r2);
            dialog.OKBtn->click();
        });
        Controls().ToolButton54->trigger();
    }
    // Counts the writes of the order row from here on.
    void CountPosts()
    {
        platform::ExecStatement(form->Session().ADOConnection, "create table posts(n integer)");
        // The trigger fires once for each updated row. With a single order that is once per update
        // statement, so a write that stores the same values again is counted too.
        platform::ExecStatement(form->Session().ADOConnection,
                                "create trigger count_posts after update on zakaz "
                                "begin insert into posts values(1); end");
    }
    int Posts()
    {
        return platform::QueryValue(form->Session().ADOConnection, "select count(*) from posts").toInt();
    }
};

TEST_F(OutlineToolsWindowTest, TheUpDownChoosesTheCornerAndShowingThePageGoesBackToA)
{
    StartWith("Last=4;");
    form->Outline().TabSheet9Show();
    EXPECT_EQ(Controls().EditBaseAng->text(), "A");
    EXPECT_EQ(SelectedNodeText(), "AB");
    EXPECT_EQ(Controls().UpDownAng->maximum(), 3);
    Controls().UpDownAng->setValue(2);
    EXPECT_EQ(Controls().EditBaseAng->text(), "C");
    EXPECT_EQ(SelectedNodeText(), "CD");
    Controls().UpDownAng->setValue(3); // the last corner: the closing side
    EXPECT_EQ(Controls().EditBaseAng->text(), "D");
    EXPECT_EQ(SelectedNodeText(), "DA");
    // choosing the angles page shows the row again
    form->PageControl1->setCurrentWidget(form->TabBaseForm);
    form->TabBaseForm->setEnabled(true);
    form->show();
    // The up-down still stands at 3 from the steps above, so the 0 read afterwards shows that
    // opening this page resets the corner and, with it, the selected side.
    form->TabBaseForm->PageControlBaseForm->setCurrentIndex(2);
    EXPECT_EQ(Controls().UpDownAng->value(), 0);
    EXPECT_EQ(Controls().EditBaseAng->text(), "A");
    EXPECT_EQ(SelectedNodeText(), "AB");
}

TEST_F(OutlineToolsWindowTest, WithoutAPlanTheAngleAppendsTheDiagonalAndCanBeUndone)
{
    // CD and DA are missing, so no plan can be built and the angle becomes a distance instead.
    // With AB = 300, BC = 400 and 90 degrees at B, AC = sqrt(300^2 + 400^2) = 500, added as a new
    // statement at the end.
    const QString script = "Last=4;0_1=300.0000;1_2=400.0000;";
    StartWith(script);
    ASSERT_FALSE(form->Plan().State().FigureReady);
    // This changes the row past the window's dataset, hence the Refresh: the edit has to clear a
    // DKoord value that the undo can then bring back.
    platform::ExecStatement(form->Session().ADOConnection, "update zakaz set DKoord='1;2;'");
    form->Session().TableZakaz->Refresh();
    SetAngle(1, "90");
    EXPECT_EQ(Script(), script + "0_2=500.0000;");
    EXPECT_EQ(Column("DKoord").toString(), "");
    EXPECT_EQ(Column("steps").toInt(), Entered);
    EXPECT_EQ(Controls().EditBaseAng->text(), ""); // until a corner is chosen again
    EXPECT_EQ(form->Outline().State().CornerCount, 4);
    EXPECT_DOUBLE_EQ(form->Outline().State().DistMatrix[0][2], 500);
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 1);
    EXPECT_TRUE(Controls().ToolUndo->isEnabled());
    EXPECT_FALSE(Controls().ToolRedo->isEnabled());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();

    form->Outline().ToolUndoClick();
    EXPECT_EQ(Script(), script);
    EXPECT_EQ(Column("DKoord").toString(), "1;2;");
}

TEST_F(OutlineToolsWindowTest, WithABuiltPlanTheMovedCornersDistancesAreRewritten)
{
    StartWith(Room);
    ASSERT_TRUE(form->Plan().State().FigureReady);
    CountPosts();
    // By the law of cosines AC^2 = 300^2 + 400^2 - 2 * 300 * 400 * 0.5 = 130000, so AC = 360.5551.
    // D stays at (400, 0), which gives CD = sqrt(53.5898^2 + 100^2) = 113.4543. The three
    // distances that touch C are written with four decimals; AB and DA keep their text as typed.
    SetAngle(1, "60");
    // C moves to (346.4102, 100): BC keeps its length, CD and AC follow; nothing is appended
    EXPECT_EQ(Script(), "Last=4;0_1=300;1_2=400.0000;2_3=113.4543;0_3=400;0_2=360.5551;");
    EXPECT_EQ(Posts(), 1); // the edit and its rebuild are one write
    // the plan is placed from the distances again, with 60 degrees at B
    EXPECT_TRUE(form->Plan().State().FigureReady);
    const QTableWidget *angles = form->TabBaseForm->StringGridAng;
    // This must be an ASSERT: item() returns null for a row that does not exist, and the next
    // lines dereference it.
    ASSERT_GE(angles->rowCount(), 3);
    EXPECT_EQ(angles->item(2, 0)->text(), "B");
    EXPECT_EQ(angles->item(2, 1)->text(), "60.0");
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 1);
}

TEST_F(OutlineToolsWindowTest, NoAngleChosenChangesNothing)
{
    StartWith("Last=4;0_1=300.0000;1_2=400.0000;");
    CountPosts();
    // The combo box is left without a choice, so there is no angle to apply. The corner letter
    // stays B, whereas an angle that is applied clears it.
    Controls().UpDownAng->setValue(1);
    Controls().Button8->click();
    EXPECT_EQ(Posts(), 0);
    EXPECT_EQ(Script(), "Last=4;0_1=300.0000;1_2=400.0000;");
    EXPECT_EQ(Controls().EditBaseAng->text(), "B");
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 0);
}

TEST_F(OutlineToolsWindowTest, NoNodeSelectedOnlyRebuilds)
{
    StartWith(Room);
    // Without a selected node there is no corner for the angle, although 90 is chosen. The script
    // and the history stay as they are and the plan is placed again from the old distances.
    Controls().TreeView->setCurrentItem(nullptr);
    Controls().ComboBoxAng->setCurrentText("90");
    form->Outline().Button8Click();
    EXPECT_EQ(Script(), Room);
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 0);
    EXPECT_TRUE(form->Plan().State().FigureReady); // placed again from the distances
}

TEST_F(OutlineToolsWindowTest, TheCircleReplacesTheDistancesAndUndoBringsTheNoteBack)
{
    // A square of side 100 with one shape on it. On a circle of radius 100 the four corners lie a
    // quarter turn apart, so a side becomes 100 * sqrt(2) = 141.4214 and AC the diameter, 200. The
    // shape statement has to come through unchanged.
    const QString script = "Last=4;0_1=100.0000;1_2=100.0000;2_3=100.0000;0_3=100.0000;"
                           "0_2=141.4214;Form1(5,0,2,1,20.0000,20.0000);";
    StartWith(script, Entered + 64, "call first", "0,");
    CountPosts();
    Ellipse("100", "");
    EXPECT_EQ(Script(), "Last=4;0_1=141.4214;1_2=141.4214;2_3=141.4214;0_2=200.0000;"
                        "0_3=141.4214;Form1(5,0,2,1,20.0000,20.0000);");
    EXPECT_EQ(Column("prim").toString(), "figura e cerchio");
    EXPECT_EQ(Column("QAng").toString(), "");
    // The steps started as 7 + 64 = 71. Of the three bits in the mask, 4096 is now set, 64 is
    // cleared and 4 survives as part of Entered. The undo below brings 64 back and takes 4096
    // away.
    EXPECT_EQ(Column("steps").toInt() & (4096 | 64 | 4), 4096 | 4);
    EXPECT_EQ(Posts(), 1);
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 1);
    // its step is recorded: the plan page's own undo reaches it
    EXPECT_TRUE(Controls().ToolUndo->isEnabled());
    EXPECT_FALSE(Controls().ToolRedo->isEnabled());
    EXPECT_EQ(form->Outline().State().DistMatrix[0][2], 200);

    Controls().ToolUndo->trigger();
    EXPECT_EQ(Script(), script);
    EXPECT_EQ(Column("prim").toString(), "call first");
    EXPECT_EQ(Column("QAng").toString(), "0,");
    EXPECT_EQ(Column("steps").toInt() & (4096 | 64), 64);
}

TEST_F(OutlineToolsWindowTest, TheEllipseMarksTheOrderAndSwitchesTheUndoPair)
{
    StartWith(Room, Entered, "a & b");
    // The corners lie at the ends of the two axes: a side is sqrt(200^2 + 100^2) = 223.6068 and AC
    // is the whole long axis, 2 * 200 = 400.
    Ellipse("200", "100");
    EXPECT_EQ(Script(), "Last=4;0_1=223.6068;1_2=223.6068;2_3=223.6068;0_2=400.0000;"
                        "0_3=223.6068;");
    EXPECT_EQ(Column("prim").toString(), "figura ellittica");
    EXPECT_TRUE(Column("steps").toInt() & 4096);
    EXPECT_TRUE(Controls().ToolUndo->isEnabled());
    EXPECT_FALSE(Controls().ToolRedo->isEnabled());
    // four corners are placed at once, as after a corner count
    EXPECT_TRUE(form->Plan().State().FigureReady);
    EXPECT_EQ(form->Outline().State().CornerCount, 4);
    EXPECT_DOUBLE_EQ(form->Outline().State().DistMatrix[0][2], 400);

    form->Outline().ToolUndoClick();
    EXPECT_EQ(Script(), Room);
    EXPECT_EQ(Column("prim").toString(), "a & b");
    form->Outline().ToolRedoClick();
    EXPECT_EQ(Column("prim").toString(), "figura ellittica");
}

TEST_F(OutlineToolsWindowTest, AFirstRadiusNotAboveZeroIsNamedAndChangesNothing)
{
    StartWith(Room);
    CountPosts();
    // The texts fail in different ways: empty, zero, negative, no number, a letter O after a
    // digit, and far too large. With nan every ordered comparison is false, so a plain check for r
    // <= 0 would let it pass.
    for (const char *r1 : {"", "0", "-5", "abc", "5O", "1e300", "nan"}) {
        dialogs.shown.clear();
        Ellipse(r1, "100");
        EXPECT_EQ(dialogs.Texts(), QStringList{"R1 non definito"}) << r1;
    }
    // a second radius with letters inside is no radius either: not a circle of R1
    for (const char *r2 : {"1O0", "1e300", "-50"}) {
        dialogs.shown.clear();
        Ellipse("100", r2);
        EXPECT_EQ(dialogs.Texts(), QStringList{"Raggio deve essere definito"}) << r2;
    }
    EXPECT_EQ(Posts(), 0);
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 0);
}

TEST_F(OutlineToolsWindowTest, TheRadiiDialogKeepsWhatWasTypedAndSpeaksTheLanguage)
{
    StartWith(Room);
    CountPosts();
    AnswerNext<TInsertForm>([](TInsertForm &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Forms");
        EXPECT_EQ(dialog.Label1->text(), "Raggio R1");
        EXPECT_EQ(dialog.Label2->text(), "Raggio R2");
        EXPECT_EQ(dialog.CancelBtn->text(), "Cancellare");
        dialog.EditR1->setText("150");
        dialog.EditR2->setText("75");
        dialog.CancelBtn->click();
    });
    form->Outline().ToolButton54Click();
    EXPECT_EQ(Posts(), 0); // cancel: nothing happens
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 0);
    QString shownR1, shownR2;
    AnswerNext<TInsertForm>([&](TInsertForm &dialog) {
        shownR1 = dialog.EditR1->text();
        shownR2 = dialog.EditR2->text();
        dialog.reject();
    });
    form->Outline().ToolButton54Click();
    EXPECT_EQ(shownR1, "150");
    EXPECT_EQ(shownR2, "75");
}

TEST_F(OutlineToolsWindowTest, AnEmptyScriptIsRecordedUnchanged)
{
    // Without a script there is no corner count to spread over the ellipse, so neither distances
    // nor note are written. A step is recorded all the same, and its undo and redo entries are
    // equal.
    StartWith("", 1);
    Ellipse("100", "50");
    EXPECT_EQ(Script(), "");
    EXPECT_EQ(Column("prim").toString(), "");
    ASSERT_EQ(form->Outline().State().EditHistory.StepIndex(), 1);
    EXPECT_EQ(form->Outline().State().EditHistory.UndoList()[0], form->Outline().State().EditHistory.RedoList()[0]);
}

TEST_F(OutlineToolsWindowTest, TheRotationTurnsEveryPlanByAQuarterAndIsUndoneOnThePlanPage)
{
    StartWith(Room);
    ASSERT_DOUBLE_EQ(form->Plan().State().FigureWidth, 400);
    // A quarter turn swaps the extents, 400 by 300 becoming 300 by 400. The script stays the same
    // because turning changes no distance, yet the turn is a step in the history. The sizes are
    // compared within 1e-9, since the cosine of pi / 2 is not exactly 0 in a double.
    Controls().ToolButton53->trigger();
    EXPECT_DOUBLE_EQ(form->Plan().State().FigureRotation, std::numbers::pi / 2);
    EXPECT_NEAR(form->Plan().State().FigureWidth, 300, 1e-9);
    EXPECT_NEAR(form->Plan().State().FigureHeight, 400, 1e-9);
    EXPECT_EQ(Script(), Room);
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 1);
    EXPECT_TRUE(Controls().ToolUndo->isEnabled());
    for (int press = 0; press < 3; ++press)
        form->Outline().ToolButton53Click();
    EXPECT_DOUBLE_EQ(form->Plan().State().FigureRotation, 2 * std::numbers::pi); // never wrapped
    EXPECT_NEAR(form->Plan().State().FigureWidth, 400, 1e-9);

    // undo turns back one quarter at a time, redo forward again
    for (int press = 0; press < 3; ++press)
        Controls().ToolUndo->trigger();
    EXPECT_DOUBLE_EQ(form->Plan().State().FigureRotation, std::numbers::pi / 2);
    EXPECT_NEAR(form->Plan().State().FigureWidth, 300, 1e-9);
    Controls().ToolUndo->trigger();
    EXPECT_DOUBLE_EQ(form->Plan().State().FigureRotation, 0);
    EXPECT_NEAR(form->Plan().State().FigureWidth, 400, 1e-9);
    EXPECT_FALSE(Controls().ToolUndo->isEnabled());
    Controls().ToolRedo->trigger();
    EXPECT_DOUBLE_EQ(form->Plan().State().FigureRotation, std::numbers::pi / 2);
    EXPECT_EQ(Script(), Room);
}

// A refused row write shows the error and leaves the row, the outline and the plan as they were.
TEST_F(OutlineToolsWindowTest, ARefusedWriteLeavesEverythingAsItWas)
{
    StartWith(Room);
    // These are copies, not references, because the comparison at the end needs the state from
    // before the two refused writes.
    const std::vector<plan::PlanPoint> corners = form->Plan().State().Corners;
    const std::vector<outline::MeasureNode> nodes = form->Outline().State().MeasureNodes;
    // Raising abort in a before update trigger makes SQLite reject the statement with this text,
    // so the failure comes from the database after the window has already worked out its new
    // values.
    platform::ExecStatement(form->Session().ADOConnection,
                            "create trigger refuse before update on zakaz "
                            "begin select raise(abort, 'refused'); end");
    SetAngle(1, "60");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.LastText().contains("refused"));
    Ellipse("200", "100");
    ASSERT_EQ(dialogs.shown.size(), 2u);

    EXPECT_EQ(Script(), Room);
    EXPECT_EQ(form->Outline().State().MeasureNodes, nodes);
    EXPECT_EQ(form->Outline().State().DistMatrix[0][2], 500);
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 0);
    EXPECT_TRUE(form->Plan().State().FigureReady);
    EXPECT_EQ(form->Plan().State().Corners, corners);
    int items = 0;
    for (QTreeWidgetItemIterator it(Controls().TreeView); *it; ++it)
        ++items;
    EXPECT_EQ(items, static_cast<int>(nodes.size()));
    EXPECT_EQ(SelectedNodeText(), "BC:400.0"); // the node of the angle stays selected
}

} // namespace
