// Adding, editing and deleting shape statements through the real main window and the additions
// dialog, as a user does it: the dialog is answered, then the order row, the undo history, the
// additions list and the shown messages are read back.
#include "windowfixture.h"

#include "additions/additionscontroller.h"
#include "additions/additionspage.h"
#include "outline/outlinecontroller.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"

#include "additions/tformeditf.h"
#include "platform/dataset.h"
#include "platform/dialogs.h"
#include "platform/timage.h"
#include "session/stagebits.h"
#include "texts/textapply.h"
#include "texts/texttable.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <optional>

namespace {

// A 300 x 400 room measured all round and on a diagonal.
const QString Room = "Last=4;0_1=300.0000;1_2=400.0000;2_3=300.0000;0_3=400.0000;0_2=500.0000;";
// StartWith stores these bits by default and expects the figure to be ready once the window has
// loaded the row.
const int Entered = session::BitValue(session::StepBit::HeaderAccepted) |
                    session::BitValue(session::StepBit::CornerCountEntered) |
                    session::BitValue(session::StepBit::GeometryEntered);

QLineEdit *Field(TFormEditF &dialog, const char *name)
{
    return Named<QLineEdit>(&dialog, name);
}

// Each test stores one order, starts the real window on it, drives the dialog through Answered and
// reads the row, the plan and the list back. The interface runs in Italian unless a test overrides
// the language.
class AdditionsWindowTest : public WindowFixture {
protected:
    // The row has to exist before Start loads it. angcurv is seeded with "1;", which the load
    // leaves alone, so a later empty value shows that a change cleared it. DAng and DCut are
    // written by the load itself; tests that compare them therefore take their copies after this
    // call.
    TFormMain &StartWith(const QString &script, int steps = Entered)
    {
        MakeDatabase();
        WithDatabase([&](QSqlDatabase db) {
            platform::ExecStatement(
                db,
                "insert into faktura(id_server, name, sfakt, kpr) values(1, 'Film', 320, 0.07)");
            platform::ExecStatement(
                db,
                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, id_faktura, "
                "DAng, DCut, DScut, angcurv) values('K1', 1, 45000, 1, ?, ?, 1, 5, 12.5, 3, '1;')",
                {steps, script});
        });
        Start();
        EXPECT_TRUE(form->Plan().State().FigureReady);
        return *form;
    }

    QString Script() const { return RowValue("BForm").toString(); }
    // The work order's values in the row are those a fresh load of the stored shape lays out,
    // not the ones of the shape before the edit.
    void ExpectWorkOrderOfTheStoredShape()
    {
        // Copied before LoadOrder, which lays the stored shape out again and writes the same three
        // fields. Equal values on both sides mean that the edit had already stored the right ones.
        const QVariantList written{RowValue("DAng"), RowValue("DCut"), RowValue("DScut")};
        form->LoadOrder();
        EXPECT_EQ(written, (QVariantList{RowValue("DAng"), RowValue("DCut"), RowValue("DScut")}));
    }
    int UndoSteps() const { return form->Outline().State().EditHistory.StepIndex(); }
    QListWidget *List() const { return form->TabBaseForm->Additions.ListBoxForms; }

    // Runs an action whose dialog is answered by `answer`; true when the dialog showed.
    bool Answered(const std::function<void()> &action, std::function<void(TFormEditF &)> answer)
    {
        bool shown = false;
        // Registered before the action starts, because a modal dialog holds the action until it is
        // closed. The answer itself has to close the dialog, by an accepted OK or by Button2.
        AnswerNext<TFormEditF>([&shown, answer](TFormEditF &dialog) {
            shown = true;
            answer(dialog);
        });
        action();
        return shown;
    }
    // A refused page leaves the dialog open after this click, so a test that expects a refusal
    // must still close it with Button2.
    void Ok(TFormEditF &dialog) { dialog.Button1->click(); }
};

TEST_F(AdditionsWindowTest, ShapeButtonsOpenTheDialogOnTheirPageWithTheirOwnPictures)
{
    StartWith(Room);
    const QVariant corners = RowValue("DAng"); // as the load's layout wrote it
    additions::AdditionsPanel &panel = form->TabBaseForm->Additions;
    // Each button with the index of the page it must open. Of the indexes 0 to 16, pages 2, 3 and
    // 9 have no button in this table.
    const std::vector<std::pair<QAction *, int>> buttons = {
        {panel.ToolButton65, 1}, {panel.ToolButton68, 4}, {panel.ToolButton69, 5},
        {panel.ToolButton70, 15}, {panel.ToolButton74, 10}, {panel.ToolButton71, 6},
        {panel.ToolButton75, 8}, {panel.ToolButton72, 7}, {panel.ToolButton73, 0},
        {panel.ToolButton79, 16}, {panel.ToolButton81, 11}, {panel.ToolButton80, 12},
        {panel.ToolButton78, 13}, {panel.ToolButton77, 14}};
    std::vector<QImage> pictures;
    for (const auto &[button, page] : buttons) {
        // Both start with values the checks below reject, so an answer that never ran cannot pass
        // as a right one.
        int shownPage = -1;
        bool listShown = true;
        // The button is copied into b because a structured binding cannot be captured by its own
        // name before C++20.
        EXPECT_TRUE(Answered([b = button] { b->trigger(); }, [&](TFormEditF &dialog) {
            shownPage = dialog.PageControl2->currentIndex();
            listShown = dialog.ComboBoxF->isVisible();
            dialog.Button2->click();
        })) << button->objectName().toStdString();
        EXPECT_EQ(shownPage, page) << button->objectName().toStdString();
        EXPECT_FALSE(listShown);
        // Icons have no comparison of their own, so each is rendered to pixels and looked up among
        // those of the earlier buttons.
        const QImage picture = button->icon().pixmap(24, 24).toImage();
        EXPECT_FALSE(picture.isNull());
        EXPECT_EQ(std::count(pictures.begin(), pictures.end(), picture), 0)
            << button->objectName().toStdString() << " looks like another shape";
        pictures.push_back(picture);
    }
    EXPECT_FALSE(panel.PanelDop->isHidden()); // opened with the first shape
    int shownPage = -1;
    bool listShown = false;
    // This button leaves the choice of the kind to the user: the dialog starts on page 1 and,
    // unlike after a shape button, the kind list is visible.
    Answered([&] { panel.ToolButton28->trigger(); }, [&](TFormEditF &dialog) {
        shownPage = dialog.PageControl2->currentIndex();
        listShown = dialog.ComboBoxF->isVisible();
        dialog.Button2->click();
    });
    EXPECT_EQ(shownPage, 1);
    EXPECT_TRUE(listShown);
    EXPECT_EQ(Script(), Room); // nothing was added
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(RowValue("DAng"), corners);
}

TEST_F(AdditionsWindowTest, OkAppendsTheStatementWithTheNextIdAsOneUndoStep)
{
    const QString lamp = "Form5(20,0,0,0,10.0000,10.0000,5.0000);";
    StartWith(Room + lamp);
    ASSERT_TRUE(Answered([this] { form->Additions().ToolButton65Click(); },
                         [this](TFormEditF &dialog) {
        Field(dialog, "EditF2_l1")->setText("50");
        // A decimal comma is accepted here; the statement is written with a point, as 100.5000.
        Field(dialog, "EditF2_a")->setText("100,5");
        Field(dialog, "EditF2_b")->setText("40");
        Ok(dialog);
    }));
    // The lamp holds id 5, so the new statement becomes Form6 although it is only the first shape
    // of the list. The typed 50, 100,5 and 40 appear with four decimals; the other values are the
    // page's defaults.
    EXPECT_EQ(Script(), Room + lamp +
                            "Form6(1,0,4,0,50.0000,0.0000,0.0000,100.5000,40.0000,0);");
    // the work-order values were cleared, and the cut layout of the new plan filled them anew
    EXPECT_EQ(RowValue("DAng").toInt(), 8);
    EXPECT_EQ(RowValue("DCut").toDouble(), 0);
    // The layout does not refill this one, so the seeded "1;" stays cleared.
    EXPECT_EQ(RowValue("angcurv").toString(), "");
    // Clearing the work-order values must not take this step bit with them.
    EXPECT_TRUE(session::TestBit(RowValue("steps").toInt(), session::StepBit::GeometryEntered));
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_TRUE(form->TabBaseForm->Outline.ToolUndo->isEnabled());
    ASSERT_EQ(List()->count(), 1); // the lamp is no shape of the list
    EXPECT_EQ(List()->currentRow(), 0);
    // The lamp's id 5 is left out here as it is in the list.
    EXPECT_EQ(form->Plan().State().AdditionItemIds, std::vector<int>{6});
    // the plan holds the bay: the room grew by its 100.5 x 40 rectangle
    EXPECT_EQ(form->Plan().State().Contours.front().size(), 8u);
    // The undo has to bring back the script as it was before the addition, lamp included, and not
    // just the bare room.
    form->Outline().ToolUndoClick();
    EXPECT_EQ(Script(), Room + lamp);
}

// An addition, the plan built with it and the plan's cut layout reach the row in one write; a
// refused write leaves the row, the plan and the undo history as they were.
TEST_F(AdditionsWindowTest, AnAdditionIsOneWriteOfTheRowAndARefusedOneChangesNothing)
{
    StartWith(Room);
    const auto addBay = [this] {
        return Answered([this] { form->Additions().ToolButton65Click(); },
                        [this](TFormEditF &dialog) {
            Field(dialog, "EditF2_l1")->setText("50");
            Field(dialog, "EditF2_a")->setText("100");
            Field(dialog, "EditF2_b")->setText("40");
            Ok(dialog);
        });
    };
    QSqlDatabase db = form->Session().ADOConnection;
    // Every update of an order row adds one row to posts, so the count gives the number of writes.
    // The trigger is created after StartWith, which keeps the writes of the load out of the count.
    platform::ExecStatement(db, "create table posts(n integer)");
    platform::ExecStatement(db, "create trigger count_posts after update on zakaz "
                                "begin insert into posts values(1); end");
    ASSERT_TRUE(addBay());
    EXPECT_EQ(platform::QueryValue(db, "select count(*) from posts").toInt(), 1);
    EXPECT_EQ(RowValue("DAng").toInt(), 8); // the layout of the new plan, in the same write
    // The bay runs from 50 to 150 cm along its side, clear of both ends, so it adds four corners
    // to the room's four.
    EXPECT_EQ(form->Plan().State().Contours.front().size(), 8u);

    // Taken after the first bay: the refused addition below has to leave exactly this state, with
    // one shape and one undo step.
    const QString script = Script();
    const QVariant corners = RowValue("DAng");
    // From here on the database itself rejects each update of the row, so the failure comes at the
    // write, after the page has been accepted.
    platform::ExecStatement(db, "create trigger refuse before update on zakaz "
                                "begin select raise(abort, 'refused'); end");
    dialogs.shown.clear();
    // The click handler is called directly, so Guarded is what turns the database error into the
    // shown message that is read below.
    ASSERT_TRUE(Answered(
        [this] { platform::Guarded(dialogs, [this] { form->Additions().ToolButton65Click(); }); },
        [this](TFormEditF &dialog) {
            // The second bay would run from 200 to 250 cm, clear of the first one's 50 to 150, so
            // the trigger is the only reason for a refusal.
            Field(dialog, "EditF2_l1")->setText("200");
            Field(dialog, "EditF2_a")->setText("50");
            Field(dialog, "EditF2_b")->setText("30");
            Ok(dialog);
        }));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.LastText().contains("refused")) << dialogs.LastText().toStdString();
    EXPECT_EQ(Script(), script);
    // RowValue reads the stored row, this reads the open dataset: the refused text must not linger
    // there either.
    EXPECT_EQ(form->Session().TableZakaz->AsString("BForm"), script);
    EXPECT_EQ(RowValue("DAng"), corners);
    EXPECT_EQ(form->Plan().State().Contours.front().size(), 8u); // the plan of the stored row
    EXPECT_EQ(form->Plan().State().AdditionItemIds.size(), 1u);
    EXPECT_EQ(List()->count(), 1);
    // The one step is that of the first bay; the refused addition records none.
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(AdditionsWindowTest, AnAdditionClosesALastStatementTypedWithoutItsSemicolon)
{
    // The script ends without a semicolon, as a user may leave it after typing by hand.
    StartWith(Room + "Form5(10,1,0,1)");
    ASSERT_TRUE(Answered([this] { form->Additions().ToolButton74Click(); },
                         [this](TFormEditF &dialog) { Ok(dialog); }));
    // The separator is put in before the new statement; otherwise Form5 and Form6 would run
    // together. OK was clicked on an untouched page, so Form6 holds the page's defaults.
    EXPECT_EQ(Script(), Room + "Form5(10,1,0,1);Form6(10,1,0,0);");
}

// A refused page keeps the dialog open with what was typed, so that one box is corrected; given
// up, it changes nothing and records nothing.
TEST_F(AdditionsWindowTest, ARefusedPageStaysOpenAsTypedAndChangesNothing)
{
    StartWith(Room);
    // the load's layout writes the work order's values of this outline
    const QVariant corners = RowValue("DAng");
    const QVariant cuts = RowValue("DCut");
    bool stayed = false;
    QString kept;
    Answered([this] { form->Additions().ToolButton73Click(); }, [&](TFormEditF &dialog) {
        // Sides of 10, 4 and 5 close to no triangle: 4 + 5 = 9 is shorter than 10.
        Field(dialog, "EditF1_a")->setText("10");
        Field(dialog, "EditF1_b")->setText("4");
        Field(dialog, "EditF1_c")->setText("5");
        dialog.Button1->click();
        // Read while the dialog is still up, because Button2 below hides it.
        stayed = dialog.isVisible() && dialog.PageControl2->currentIndex() == 0;
        kept = Field(dialog, "EditF1_a")->text();
        dialog.Button2->click();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(kept, "10");
    // Compared as a whole list, so a second message would fail the test as well as a wrong one.
    EXPECT_EQ(dialogs.Texts(), QStringList{form->Session().MsgText[139]});
    EXPECT_EQ(Script(), Room);
    EXPECT_EQ(RowValue("DAng"), corners);
    EXPECT_EQ(RowValue("DCut"), cuts);
    // Still the seeded value; an accepted addition would have emptied it.
    EXPECT_EQ(RowValue("angcurv").toString(), "1;");
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(AdditionsWindowTest, ARoundedCornerWithoutItsPointCountIsCorrectedInTheOpenDialog)
{
    StartWith(Room);
    int okClicks = 0;
    Answered([this] { form->Additions().ToolButton70Click(); }, [&](TFormEditF &dialog) {
        // EditF17_l3, the point count, is left empty on purpose, so the first OK is refused.
        Field(dialog, "EditF17_l1")->setText("30");
        Field(dialog, "EditF17_l2")->setText("40");
        dialog.Button1->click();
        ++okClicks;
        // Were the first OK accepted, the dialog would be hidden and okClicks would stay at 1,
        // which the check after the dialog reports.
        if (!dialog.isVisible())
            return;
        EXPECT_EQ(dialog.PageControl2->currentIndex(), 15);
        EXPECT_EQ(Field(dialog, "EditF17_l1")->text(), "30");
        Field(dialog, "EditF17_l3")->setText("6");
        dialog.Button1->click();
        ++okClicks;
    });
    EXPECT_EQ(okClicks, 2);
    EXPECT_EQ(dialogs.Texts(), QStringList{form->Session().MsgText[141]}); // "data error"
    // The 30 and 40 come from the first attempt and the 6 from the correction. The refused attempt
    // leaves no statement and no undo step of its own.
    EXPECT_EQ(Script(), Room + "Form1(17,0,3,0,30.0000,40.0000,6);");
    EXPECT_EQ(UndoSteps(), 1);
}

// Nothing written for a page that gives no statement: no contour chosen to shift.
TEST_F(AdditionsWindowTest, APageWithoutAStatementRecordsNothing)
{
    StartWith(Room);
    const QVariant corners = RowValue("DAng");
    Answered([this] { form->Additions().ToolButton80Click(); }, [](TFormEditF &dialog) {
        // Only direct children are searched, so buttons of groups nested inside are not counted
        // and index 1 is the second choice of this group.
        Named<QGroupBox>(&dialog, "RadioFreeHand")
            ->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)[1]
            ->click();
        dialog.Button1->click();
    });
    // Unlike a refused page, this one ends without any message.
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Script(), Room);
    EXPECT_EQ(RowValue("DAng"), corners);
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(AdditionsWindowTest, TheKindListChangesTheKindThatIsWritten)
{
    StartWith(Room);
    Answered([this] { form->Additions().ToolButton13Click(); }, [](TFormEditF &dialog) {
        // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is emitted by hand to make the dialog switch its kind.
        dialog.ComboBoxF->setCurrentIndex(4); // "delete the corner": the list's own signal
        emit dialog.ComboBoxF->activated(4);
        // the selectors run over the four corners of the room and wrap; some keep 0 to 100
        EXPECT_EQ(Named<QSpinBox>(&dialog, "UpDownF11")->maximum(), 3);
        EXPECT_TRUE(Named<QSpinBox>(&dialog, "UpDownF11")->wrapping());
        EXPECT_EQ(Named<QSpinBox>(&dialog, "UpDownF17")->maximum(), 100);
        // Corners count from 0, so 2 is shown as the letter C and written as the last value of the
        // statement.
        Named<QSpinBox>(&dialog, "UpDownF11")->setValue(2);
        EXPECT_EQ(Field(dialog, "EditAngF11")->text(), "C");
        dialog.Button1->click();
    });
    EXPECT_EQ(Script(), Room + "Form1(10,1,0,2);");
}

TEST_F(AdditionsWindowTest, AnEditRewritesItsStatementInPlace)
{
    // The neighbours on both sides of the edited statement; each has to come through the edit
    // character for character.
    const QString before = "Form3(1,0,4,0,0.0000,0.0000,0.0000,50.0000,40.0000,0);";
    const QString after = "Shov(0,0,0,1,0,0);";
    StartWith(Room + before + "Form7(5,0,4,2,30.0000,40.0000);" + after);
    // The Shov statement is no item of the list, so row 1 is Form7.
    ASSERT_EQ(form->Plan().State().AdditionItemIds, (std::vector<int>{3, 7}));
    List()->setCurrentRow(1);
    QString shown;
    ASSERT_TRUE(Answered([this] { form->Additions().ToolButton18Click(); },
                         [&shown](TFormEditF &dialog) {
        shown = Field(dialog, "EditF6_l1")->text() + " " + Field(dialog, "EditAngF6")->text();
        EXPECT_EQ(dialog.PageControl2->currentIndex(), 5);
        Field(dialog, "EditF6_l1")->setText("35");
        dialog.Button1->click();
    }));
    // The stored 30.0000 is shown without its trailing zeros, and corner 2 as C.
    EXPECT_EQ(shown, "30 C");
    EXPECT_EQ(Script(), Room + before + "Form7(5,0,4,2,35.0000,40.0000);" + after);
    EXPECT_EQ(RowValue("angcurv").toString(), ""); // its sides are numbered anew
    EXPECT_EQ(UndoSteps(), 1);
    // The edited row is still the selected one after the edit.
    EXPECT_EQ(List()->currentRow(), 1);
    ExpectWorkOrderOfTheStoredShape();
}

TEST_F(AdditionsWindowTest, ARefusedEditOrCancelChangesNothing)
{
    // A valid triangle of 5, 3 and 4, which the first attempt below turns into an impossible one.
    const QString script = Room + "Form2(0,0,3,0,0.0000,0.0000,0.0000,5.0000,3.0000,4.0000);";
    StartWith(script);
    const QVariant steps = RowValue("steps");
    const QVariant corners = RowValue("DAng");
    List()->setCurrentRow(0);
    bool stayed = false;
    Answered([this] { form->Additions().ListBoxFormsDblClick(); }, [&stayed](TFormEditF &dialog) {
        // The third side keeps its stored 4, and 10, 4 and 4 close to no triangle because 4 + 4 =
        // 8 is less than 10.
        Field(dialog, "EditF1_a")->setText("10");
        Field(dialog, "EditF1_b")->setText("4");
        dialog.Button1->click();
        stayed = dialog.isVisible(); // refused: open as typed
        dialog.Button2->click();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(dialogs.LastText(), form->Session().MsgText[139]);
    // The second way out: the dialog is left at once, with nothing typed and no refusal before it.
    Answered([this] { form->Additions().ListBoxFormsDblClick(); },
             [](TFormEditF &dialog) { dialog.Button2->click(); });
    EXPECT_EQ(Script(), script);
    EXPECT_EQ(RowValue("DAng"), corners);
    EXPECT_EQ(RowValue("angcurv").toString(), "1;");
    EXPECT_EQ(RowValue("steps"), steps);
    // Neither the refusal nor the cancel counts as a step.
    EXPECT_EQ(UndoSteps(), 0);
}

// The dialog of an edit goes only after the window has been repainted with the edit: deleting its
// widgets first would hold the picture back.
TEST_F(AdditionsWindowTest, AnEditsDialogGoesOnceTheWindowIsRepainted)
{
    StartWith(Room);
    // The window must be visible to receive repaints at all, and its first ones are dealt with
    // before the recording starts.
    form->show();
    QCoreApplication::processEvents();
    // Installed on the application, the filter sees an event before its receiver does, so it can
    // note the order of the two that matter. It returns false for all of them and so holds nothing
    // back.
    struct Order : QObject {
        QWidget *window = nullptr;
        QObject *dialog = nullptr;
        std::vector<std::string> events;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // Qt sends UpdateRequest to a top-level window when its changed widgets are due to be
            // painted.
            if (watched == window && event->type() == QEvent::UpdateRequest)
                events.push_back("window repainted");
            // This is the event posted by deleteLater, which deletes the object when it is
            // delivered.
            if (watched == dialog && event->type() == QEvent::DeferredDelete)
                events.push_back("dialog deleted");
            return false;
        }
    } order;
    order.window = form.get();
    qApp->installEventFilter(&order);
    // The order matters: the second entry edits row 0, which exists only because the first has
    // added it.
    const std::pair<const char *, std::function<void()>> edits[] = {
        {"added", [this] { form->TabBaseForm->Additions.ToolButton71->trigger(); }},
        {"edited", [this] {
             List()->setCurrentRow(0);
             form->Additions().ListBoxFormsDblClick();
         }}};
    for (const auto &[name, edit] : edits) {
        const QString before = Script();
        // Turns null by itself when the dialog is destroyed, which is how the last check of the
        // loop sees that it is gone.
        QPointer<TFormEditF> closed;
        bool hiddenAfterTheEdit = false;
        // run from the event loop, as a click runs it
        QEventLoop loop;
        // The edit is copied by an init-capture because it is a structured binding. A deferred
        // deletion waits until control is back in an event loop, so the edit starts from inside
        // one.
        QTimer::singleShot(0, &loop, [&, edit = edit] {
            Answered(edit, [&](TFormEditF &dialog) {
                closed = &dialog;
                order.dialog = &dialog;
                // The destruction of the dialog is what normally ends the loop below.
                QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
                for (const auto &[field, value] :
                     {std::pair{"EditF7_l1", "5"}, {"EditF7_l2", "100"}, {"EditF7_r1", "20"},
                      {"EditF7_N", "19"}})
                    Field(dialog, field)->setText(value);
                Ok(dialog);
            });
            // Control is back from the edit and the dialog still exists, but it must already be
            // hidden.
            hiddenAfterTheEdit = closed && !closed->isVisible();
            // Repaints that happened while the dialog was open or the edit was running are
            // dropped; only what follows the edit counts.
            order.events.clear();
        });
        // An upper limit of five seconds: a dialog that is never deleted then fails the checks
        // instead of hanging the test.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_NE(Script(), before) << name;
        EXPECT_TRUE(hiddenAfterTheEdit) << name;
        // An exact match: one repaint, then the deletion. A second repaint or the reverse order
        // fails.
        EXPECT_EQ(order.events, (std::vector<std::string>{"window repainted", "dialog deleted"}))
            << name;
        EXPECT_FALSE(closed) << name;
    }
    qApp->removeEventFilter(&order);
}

TEST_F(AdditionsWindowTest, EditAndDeleteNeedASelectedRow)
{
    StartWith(Room + "Form1(10,1,0,2);");
    // Row -1 removes the selection, whatever the load has left selected.
    List()->setCurrentRow(-1);
    const std::size_t messages = dialogs.shown.size();
    // Without a row the edit button opens nothing and stays silent.
    EXPECT_FALSE(Answered([this] { form->Additions().ToolButton18Click(); },
                          [](TFormEditF &dialog) { dialog.Button1->click(); }));
    EXPECT_EQ(dialogs.shown.size(), messages);
    // The double click behaves differently: the dialog does open, and message 150 tells of the
    // missing row.
    EXPECT_TRUE(Answered([this] { form->Additions().ListBoxFormsDblClick(); },
                         [](TFormEditF &dialog) { dialog.Button1->click(); }));
    EXPECT_EQ(dialogs.LastText(), form->Session().MsgText[150]);
    form->Additions().ToolButton14Click();
    EXPECT_EQ(dialogs.LastText(), form->Session().MsgText[47]);
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(AdditionsWindowTest, DeleteAsksAndRemovesOnlyItsStatement)
{
    const QString one = "Form1(10,1,0,2);";
    const QString two = "Form2(5,0,4,1,30.0000,40.0000);";
    const QString three = "Form3(10,1,0,3);";
    StartWith(Room + one + two + three);
    const QVariant corners = RowValue("DAng");
    List()->setCurrentRow(1);
    // The queued answer declines the confirmation, so the first click must leave everything in
    // place.
    dialogs.answers = {false};
    form->Additions().ToolButton14Click();
    EXPECT_EQ(dialogs.shown.back().caption, form->Session().MsgText[52]);
    EXPECT_EQ(Script(), Room + one + two + three);
    EXPECT_EQ(RowValue("DAng"), corners);
    dialogs.answers = {true};
    form->Additions().ToolButton14Click();
    EXPECT_EQ(Script(), Room + one + three);
    ExpectWorkOrderOfTheStoredShape();
    EXPECT_EQ(RowValue("angcurv").toString(), "");
    // The remaining statements keep their ids; 3 does not move up to 2.
    EXPECT_EQ(form->Plan().State().AdditionItemIds, (std::vector<int>{1, 3}));
    // Only the confirmed deletion counts as a step.
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(AdditionsWindowTest, TheSidesPageTakesLengthsWithReturnAndWritesItsTree)
{
    StartWith(Room);
    Answered([this] { form->Additions().ToolButton72Click(); }, [](TFormEditF &dialog) {
        // Typing the number of sides builds the tree with one entry for each of them.
        QTest::keyClicks(dialog.EditF8_N, "3");
        ASSERT_EQ(dialog.TreeViewF9->topLevelItemCount(), 3);
        // The click chooses the side AB. Each Return then stores the typed length and moves on to
        // the next side, so 200, 150 and 180 go to AB, BC and CA.
        emit dialog.TreeViewF9->itemClicked(dialog.TreeViewF9->topLevelItem(0), 0);
        for (const char *length : {"200", "150", "180"}) {
            QTest::keyClicks(dialog.EditF8_D, length);
            QTest::keyClick(dialog.EditF8_D, Qt::Key_Return); // applies, never closes
        }
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.TreeViewF9->topLevelItem(2)->text(0), "CA:180");
        EXPECT_EQ(dialog.EditF8_S->text(), "AB"); // back to the first side
        dialog.Button1->click();
    });
    // Each side is written as two point numbers and a length, the smaller number first: 0,1,200 is
    // AB, 1,2,150 is BC and 0,2,180 is CA.
    EXPECT_EQ(Script(), Room + "Form1(7,2,3,0,0.0000,0.0000,0.0000,0,1,200.0000,1,2,150.0000,"
                               "0,2,180.0000,555,555,0);");
}

TEST_F(AdditionsWindowTest, ASideLengthWithLettersInsideIsRefusedAndNothingMoves)
{
    StartWith(Room);
    QString node, pair;
    Answered([this] { form->Additions().ToolButton72Click(); }, [&](TFormEditF &dialog) {
        QTest::keyClicks(dialog.EditF8_N, "3");
        emit dialog.TreeViewF9->itemClicked(dialog.TreeViewF9->topLevelItem(0), 0);
        // The 2 is followed by two letters O, not zeros; a reader that stops at the first letter
        // would take it for 2.
        QTest::keyClicks(dialog.EditF8_D, "2OO");
        QTest::keyClick(dialog.EditF8_D, Qt::Key_Return);
        node = dialog.TreeViewF9->topLevelItem(0)->text(0);
        pair = dialog.EditF8_S->text();
        dialog.Button2->click();
    });
    // The same message as for other bad data, and shown once only.
    EXPECT_EQ(dialogs.Texts(), QStringList{form->Session().MsgText[141]});
    EXPECT_EQ(node, "AB:"); // not 2
    EXPECT_EQ(pair, "AB");  // the selection stays for the corrected length
}

TEST_F(AdditionsWindowTest, TheSidesPageShowsHowTheLastSidePolygonWasBuilt)
{
    // a 100 x 100 square cut out of the room, given by its sides and diagonals
    StartWith(Room + "Form1(7,2,4,0,50,50,50,0,1,100,0,2,141.4214,1,2,100,1,3,141.4214,"
                     "2,3,100,0,3,100,555,555,0);");
    // The diagonals fit the sides, 100 x 1.414214 = 141.4214, so the polygon can be built, and the
    // report of how well it closed is kept with the plan.
    const QString report = form->Plan().State().SidePolygonReport;
    EXPECT_TRUE(report.startsWith("Errore ")) << report.toStdString(); // the Italian caption
    EXPECT_TRUE(report.endsWith("%"));
    List()->setCurrentRow(0);
    QString shown;
    QString tree;
    Answered([this] { form->Additions().ListBoxFormsDblClick(); }, [&](TFormEditF &dialog) {
        shown = dialog.LabelPogrF9->text();
        // The fourth side leads from D back to A; the script holds it as 0,3,100.
        tree = dialog.TreeViewF9->topLevelItem(3)->text(0);
        dialog.Button2->click();
    });
    EXPECT_EQ(shown, report);
    EXPECT_EQ(tree, "DA:100");
}

TEST_F(AdditionsWindowTest, TheDialogKeepsWhatWasTypedUntilTheNextAddResetsIt)
{
    StartWith(Room);
    Answered([this] { form->Additions().ToolButton68Click(); }, [](TFormEditF &dialog) {
        // The arc and the chord settle the height, so its box is closed. Half the angle x
        // satisfies sin x / x = 100 / 110, which gives about 0.75 radians, or 43 degrees.
        QTest::keyClicks(Field(dialog, "EditF5_S"), "110");
        QTest::keyClicks(Field(dialog, "EditF5_l1"), "100");
        EXPECT_FALSE(Field(dialog, "EditF5_h")->isEnabled());
        EXPECT_EQ(Field(dialog, "EditF5_N")->text(), "7"); // an arc of 43 degrees each way
        dialog.Button2->click();
    });
    // Leaving with Button2 still hands the typed values over to the controller's state.
    EXPECT_EQ(form->Additions().State().EditF.EditF5_l1, "100");
    QString arc, chord;
    // Opening the dialog for a new addition resets the chord but not the arc.
    Answered([this] { form->Additions().ToolButton68Click(); }, [&](TFormEditF &dialog) {
        arc = Field(dialog, "EditF5_S")->text();
        chord = Field(dialog, "EditF5_l1")->text();
        dialog.Button2->click();
    });
    EXPECT_EQ(arc, "110"); // the arc length is not reset
    EXPECT_EQ(chord, "");
}

TEST_F(AdditionsWindowTest, TheViewControlsOfTheAdditionsPage)
{
    StartWith(Room);
    AdditionsPage &page = *form->TabForms;
    // The percent sign may be left out: 250 gives a factor of 2.5.
    page.ComboBox1->setCurrentText("250");
    EXPECT_DOUBLE_EQ(form->Session().Settings().ZoomFactor, 2.5);
    // Neither a zero nor an empty box is taken as a zoom, so the factor stays at 2.5.
    page.ComboBox1->setCurrentText("0%");
    page.ComboBox1->setCurrentText("");
    EXPECT_DOUBLE_EQ(form->Session().Settings().ZoomFactor, 2.5);
    // Six clicks are more than the range of 0 to 4 digits needs, so both ends are reached and must
    // hold.
    for (int k = 0; k < 6; ++k)
        form->Additions().ToolButton15Click();
    EXPECT_EQ(form->Session().Settings().DecimalDigits, 0);
    for (int k = 0; k < 6; ++k)
        form->Additions().ToolButton16Click();
    EXPECT_EQ(form->Session().Settings().DecimalDigits, 4);
    // The button toggles, so the checks below mean something only when the grid is off at the
    // start.
    ASSERT_FALSE(form->Additions().State().GridOnForms); // the settings hold no grid
    // Typed before the grid is switched on; switching it on must leave the 25 in the box.
    page.EditStep1->setText("25");
    form->Additions().ToolButton37Click();
    EXPECT_TRUE(form->Additions().State().GridOnForms);
    EXPECT_TRUE(page.ToolButton37->isChecked());
    EXPECT_EQ(page.EditStep1->text(), "25");
    form->Additions().ToolButton37Click();
    EXPECT_FALSE(form->Additions().State().GridOnForms);
    EXPECT_EQ(page.EditStep1->text(), ""); // the next grid takes its own step
}

TEST_F(AdditionsWindowTest, TheDialogSpeaksTheInterfaceLanguage)
{
    StartWith(Room);
    Answered([this] { form->Additions().ToolButton13Click(); }, [](TFormEditF &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Add-ins");
        EXPECT_EQ(Named<QGroupBox>(&dialog, "RadioGroupF7")->title(), "Tipo dimensioni");
        EXPECT_EQ(Named<QGroupBox>(&dialog, "RadioGroupF9")->title(), "Tipo di dimensioni");
        // All radio buttons of the group are counted, so a language must neither add a choice nor
        // drop one.
        EXPECT_EQ(Named<QGroupBox>(&dialog, "RadioGroupF7")->findChildren<QRadioButton *>().size(),
                  4);
        // The count includes the separator lines. They are items like the others, so a lost one
        // would shift the index of each kind after it.
        EXPECT_EQ(dialog.ComboBoxF->count(), 20);
        EXPECT_EQ(dialog.ComboBoxF->itemText(9), "--------------------");
        EXPECT_EQ(dialog.ComboBoxF->itemText(0), "Rettangolo");
        EXPECT_EQ(Named<QLabel>(&dialog, "LabelInfoForm")->text(), "");
        EXPECT_EQ(dialog.Button2->text(), "Cancella");
        dialog.Button2->click();
    });
}

TEST_F(AdditionsWindowTest, RussianKeepsTheDesignedTexts)
{
    // Set before StartWith, because the window takes its language while it starts. It is static
    // and would reach later tests, so it is reset as soon as the window is up.
    TFormMain::TestLanguageOverride = 0;
    StartWith(Room);
    TFormMain::TestLanguageOverride.reset();
    Answered([this] { form->Additions().ToolButton13Click(); }, [](TFormEditF &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Дополнения"));
        EXPECT_EQ(Named<QGroupBox>(&dialog, "RadioFreeHand")
                      ->findChildren<QRadioButton *>()[3]
                      ->text(),
                  QString::fromUtf8("Сдвиг сторон"));
        EXPECT_EQ(dialog.PageControl5->tabText(3), QString::fromUtf8("Сдвиг сторон"));
        // the offset box of "Задать все ... см" stands on the blanks between the words
        QLineEdit *box = dialog.EditDefOtst;
        // its page shown: a tab page sits in the stack of its tab widget
        for (QWidget *w = box; w; w = w->parentWidget())
            if (auto *pages = qobject_cast<QTabWidget *>(w->parentWidget()
                                                             ? w->parentWidget()->parentWidget()
                                                             : nullptr))
                pages->setCurrentWidget(w);
        // The loop above has brought each enclosing tab page to the front; a page's parent is the
        // stack inside the QTabWidget, hence the step to the grandparent. Pending events are run
        // so that the geometry read next is that of a page on screen.
        QApplication::processEvents();
        const QLabel *label = Named<QLabel>(&dialog, "Label2");
        ASSERT_TRUE(label->text().startsWith(QString::fromUtf8("Задать все ")));
        // Measured in the label's own font, so the limits follow the text whatever font the system
        // chooses.
        const QFontMetrics metrics(label->font());
        EXPECT_TRUE(box->isVisible());
        EXPECT_GE(box->x(), metrics.horizontalAdvance(QString::fromUtf8("Задать все")));
        // The width of the whole trimmed text less that of its closing unit gives the place where
        // the unit begins, and the box has to end before it.
        EXPECT_LE(box->x() + box->width(),
                  metrics.horizontalAdvance(label->text().trimmed())
                      - metrics.horizontalAdvance(QString::fromUtf8("см")));
        dialog.Button2->click();
    });
}

// The dialog has one size for every page, which the user cannot change; the picture page shows
// what its values mean as every other shape page does.
TEST_F(AdditionsWindowTest, TheDialogHasAFixedSizeAndThePicturePageItsIllustration)
{
    StartWith(Room);
    QSize first, resized, onOtherPage, minimum, maximum;
    bool illustrated = false;
    Answered([this] { form->Additions().ToolButton77Click(); }, [&](TFormEditF &dialog) {
        QWidget *page = dialog.PageControl2->currentWidget();
        // An illustration counts only when it is a visible label with a picture in it; an empty
        // label in its place does not.
        for (const QLabel *label : page->findChildren<QLabel *>())
            if (label->objectName().startsWith("Image") && label->isVisible() &&
                !label->pixmap().isNull())
                illustrated = true;
        first = dialog.size();
        minimum = dialog.minimumSize();
        maximum = dialog.maximumSize();
        // A size limited by equal minimum and maximum cannot grow, so the request for 120 by 80
        // pixels more must have no effect.
        dialog.resize(first + QSize(120, 80));
        QApplication::processEvents();
        resized = dialog.size();
        // Changed without a new dialog, to show that a fuller page does not stretch the window
        // either.
        dialog.PageControl2->setCurrentIndex(7); // the sides page, the fullest
        QApplication::processEvents();
        onOtherPage = dialog.size();
        dialog.Button2->click();
    });
    EXPECT_TRUE(illustrated);
    EXPECT_EQ(minimum, maximum); // no window system lets it be resized
    EXPECT_EQ(resized, first);
    EXPECT_EQ(onOtherPage, first);
}

TEST_F(AdditionsWindowTest, APictureTakesTheRatioOfTheShownImage)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Twice as wide as high, so the expected ratio is 2.
    QImage(200, 100, QImage::Format_RGB32).save(&buffer, "PNG");
    StartWith(Room);
    platform::ExecStatement(form->Session().ADOConnection, "insert into nvqimage(data) values(?)", {png});
    // The table is read back for the id because the statement names the picture by it; this is the
    // only row the test has put there.
    const int id =
        platform::QueryValue(form->Session().ADOConnection, "select id_image from nvqimage").toInt();
    Answered([this] { form->Additions().ToolButton77Click(); }, [](TFormEditF &dialog) {
        // Only the 50 is typed. The 2.0000 after it in the statement is the ratio 200 / 100 of the
        // stored picture.
        Field(dialog, "EditF16_a")->setText("50");
        dialog.Button1->click();
    });
    EXPECT_EQ(Script(), Room + QString("Form1(16,2,4,0,0.0000,0.0000,0.0000,50.0000,2.0000,%1);")
                                   .arg(id));
}

TEST_F(AdditionsWindowTest, ReturnMovesToTheNextFieldThatIsOpen)
{
    StartWith(Room);
    Answered([this] { form->Additions().ToolButton65Click(); }, [](TFormEditF &dialog) {
        QLineEdit *l1 = Field(dialog, "EditF2_l1");
        l1->setFocus();
        QTest::keyClick(l1, Qt::Key_Return); // l2 is only for cut-outs
        EXPECT_EQ(dialog.focusWidget(), Field(dialog, "EditF2_a"));
        // The third choice of the group opens l2, which Return skipped before.
        Named<QGroupBox>(&dialog, "RadioGroupF2")
            ->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)[2]
            ->click();
        // The same key from the same field must now stop at l2, so the next field is worked out at
        // each key press and not fixed in advance.
        l1->setFocus();
        QTest::keyClick(l1, Qt::Key_Return);
        EXPECT_EQ(dialog.focusWidget(), Field(dialog, "EditF2_l2"));
        EXPECT_TRUE(dialog.isVisible()); // a handled Return never closes the window
        dialog.Button2->click();
    });
}

// A shape button shows the hidden panel and fits the plan's picture to the smaller box; the plan
// is drawn on it again whatever the dialog's outcome.
TEST_F(AdditionsWindowTest, ThePlanStaysDrawnWhenTheDialogOfAHiddenPanelIsLeft)
{
    StartWith(Room);
    // Hidden first, so that the shape button really has to show the panel and the picture box
    // changes its size.
    form->Additions().ShowAdditionsPanel(false);
    form->TabBaseForm->ComboBoxMash->setCurrentText("100%");
    // One pixel that is not pure white is enough; a picture that was only blanked gives false.
    const auto drawn = [this] {
        const QImage &picture = form->TabBaseForm->Image->Picture;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    // Proves that the plan is there before any dialog opens; otherwise a blank result later could
    // not be blamed on the dialog.
    ASSERT_TRUE(drawn());
    const std::function<void(TFormEditF &)> leave[] = {
        [](TFormEditF &dialog) { dialog.Button2->click(); },
        [](TFormEditF &dialog) { // refused, then given up
            // Not a number, so OK is refused and the dialog has to be left by the second button.
            Field(dialog, "EditF2_a")->setText("x");
            dialog.Button1->click();
            dialog.Button2->click();
        }};
    for (const auto &answer : leave) {
        // Hidden again in each round, since the click of the round before has shown it.
        form->Additions().ShowAdditionsPanel(false);
        ASSERT_TRUE(Answered([this] { form->Additions().ToolButton65Click(); }, answer));
        EXPECT_FALSE(form->TabBaseForm->Additions.PanelDop->isHidden());
        EXPECT_TRUE(drawn());
    }
    EXPECT_EQ(Script(), Room);
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(AdditionsWindowTest, ThePanelSwitchShowsAndHidesTheAdditionsList)
{
    StartWith(Room);
    additions::AdditionsPanel &panel = form->TabBaseForm->Additions;
    // The starting state is read, not assumed, so the test holds whether the panel begins open or
    // closed.
    const bool shown = !panel.PanelDop->isHidden();
    form->Additions().ToolFormsClick();
    // One click must reverse the state: a panel that was shown is now hidden, and the switch is
    // checked only while the panel shows.
    EXPECT_EQ(panel.PanelDop->isHidden(), shown);
    EXPECT_EQ(panel.ToolForms->isChecked(), !shown);
    form->Additions().ToolFormsClick();
    EXPECT_EQ(panel.PanelDop->isHidden(), !shown);
    // Switching the panel twice must leave the built plan usable.
    EXPECT_TRUE(form->Plan().State().FigureReady);
}

// Every text row of the dialog finds its control in every language, and no list gains or
// loses an item by it.
TEST(AdditionsDialogTexts, EveryLanguageSetsItsRowsOnTheDialog)
{
    for (int lang = 0; lang < texts::LanguageCount; ++lang) {
        // Built anew for each language from an empty state, so that no text of the language before
        // is left on it.
        TFormEditF dialog(additions::EditFState{}, EditFInputs{}, nullptr);
        // The last argument answers each number it is asked for with an empty text, so the test
        // needs no message table and depends only on the dialog's own rows. An exception is
        // reported with the number of the language.
        EXPECT_NO_THROW(texts::ApplyWindowTexts(&dialog,
                                                texts::EmbeddedTable("additionsdialog"), lang,
                                                [](int) { return QString(); }))
            << "language " << lang;
        EXPECT_EQ(dialog.ComboBoxF->count(), 20);
        // A separator must still stand at index 14, so the kinds on either side of it have kept
        // their places.
        EXPECT_EQ(dialog.ComboBoxF->itemText(14), "--------------------");
        EXPECT_EQ(Named<QGroupBox>(&dialog, "RadioGroupF9")->findChildren<QRadioButton *>().size(),
                  3);
        if (lang == 1) {
            EXPECT_EQ(Named<QLabel>(&dialog, "Label186")->text(),
                      "Shift DX, cm"); // Latin letters only, where the table had a Cyrillic "с"
        }
        if (lang == 4) {
            EXPECT_EQ(Named<QLabel>(&dialog, "Label96")->text(), "Angulo ?, grado");
        }
    }
}

} // namespace
