// What the cut layout writes into the order row, and when: every layout writes the work-order
// values it computed, and loading or viewing an order whose row already holds its layout writes
// nothing at all. Every update of the row is counted by a trigger on the table.
#include "windowfixture.h"

#include "additions/additionscontroller.h"
#include "additions/additionspage.h"
#include "additions/tformeditf.h"
#include "cutting/cutcontroller.h"
#include "cutting/seamspage.h"
#include "outline/outlinecontroller.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"

#include "platform/dataset.h"
#include "session/stagebits.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QtTest/QTest>

namespace {

// A 300 x 400 room, corners A(0,0), B(0,400), C(300,400), D(300,0).
const QString Room = "Last=4;0_1=400;1_2=300;2_3=400;0_3=300;0_2=500;";
// A circle cut-out of radius 20 on 12 points: cut-out and curve perimeters both above 0.
const QString Circle = "Form1(6,2,0,0,100,50,0,20,2,12);";
const int Entered = 7; // header, corner count, measurements
const int Accepted = session::BitValue(session::StepBit::SeamsAccepted);
// A seam across the first side, accepted.
const QString AcrossSeam = "Shov(1,0,0,0,0,0);";

class LayoutWritesTest : public WindowFixture {
protected:
    struct Order {
        QString script;
        int steps = Entered;
    };
    // The orders on a 320 cm roll, the window started on the first; updates of `zakaz` counted.
    void StartWith(const std::vector<Order> &orders, const char *more = nullptr)
    {
        MakeDatabase();
        WithDatabase([&](QSqlDatabase db) {
            platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr) "
                                        "values(1, 'Film', 320, 0.07)");
            int number = 0;
            for (const Order &order : orders)
                platform::ExecStatement(db,
                                        "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, "
                                        "BForm, id_faktura, kusad, kusady) "
                                        "values('K1', ?, 45000, 1, ?, ?, 1, 0.07, 0.07)",
                                        {++number, order.steps, order.script});
            if (more)
                platform::ExecStatement(db, more);
            platform::ExecStatement(db, "create table rowposts(n integer)");
            platform::ExecStatement(db, "insert into rowposts values(0)");
            platform::ExecStatement(db, "create trigger countposts after update on zakaz "
                                        "begin update rowposts set n = n + 1; end");
        });
        Start();
    }
    int Posts() const
    {
        return platform::QueryValue(form->Session().ADOConnection, "select n from rowposts")
            .toInt();
    }
    int OrderId(int number) const
    {
        return platform::QueryValue(form->Session().ADOConnection,
                                    "select id_zakaz from zakaz where numzak=?", {number})
            .toInt();
    }
    // The work-order values as the layout shown on the seams page computed them.
    void ExpectWorkOrderOfLayout(const char *when) const
    {
        const SeamsPage &page = *form->TabSquare;
        EXPECT_EQ(RowValue("DAng").toString(), page.EditSAng->text()) << when;
        EXPECT_DOUBLE_EQ(RowValue("DCut").toDouble(), RowValue("PCut").toDouble()) << when;
        EXPECT_DOUBLE_EQ(RowValue("DScut").toDouble(), RowValue("PDug").toDouble()) << when;
    }
    void Type(QLineEdit *box, const QString &text)
    {
        box->clear();
        QTest::keyClicks(box, text);
    }
};

TEST_F(LayoutWritesTest, EveryLayoutWritesTheWorkOrderValuesItComputed)
{
    // the row holds the work order of another outline
    StartWith({{Room + Circle}}, "update zakaz set DAng=9, DCut=1.5, DScut=2.5");
    ASSERT_GT(RowValue("PCut").toDouble(), 0);
    ASSERT_GT(RowValue("PDug").toDouble(), 0);
    ExpectWorkOrderOfLayout("loaded");
    const QVariant corners = RowValue("DAng");
    EXPECT_NE(corners.toInt(), 9);

    // a shrink typed moves the cut-outs' film perimeter, and the work order with it
    const double pCut = RowValue("PCut").toDouble();
    Type(form->TabSquare->EditKusad1, "0,2");
    EXPECT_NE(RowValue("PCut").toDouble(), pCut);
    ExpectWorkOrderOfLayout("shrink typed");

    // a bay added and undone: the corners of the undone bay do not stay
    AnswerNext<TFormEditF>([](TFormEditF &dialog) {
        Named<QLineEdit>(&dialog, "EditF2_l1")->setText("50");
        Named<QLineEdit>(&dialog, "EditF2_a")->setText("100");
        Named<QLineEdit>(&dialog, "EditF2_b")->setText("40");
        dialog.Button1->click();
    });
    form->Additions().ToolButton65Click();
    ASSERT_EQ(RowValue("DAng").toInt(), corners.toInt() + 4);
    form->Outline().ToolUndoClick();
    EXPECT_EQ(RowValue("DAng"), corners);
    ExpectWorkOrderOfLayout("undone");
}

// Each step shows or redraws what the row already holds.
TEST_F(LayoutWritesTest, LoadingShowingPagesAndViewControlsPostNothing)
{
    StartWith({{Room + Circle + AcrossSeam, Entered | Accepted}, {Room}});
    const int first = OrderId(1);
    const int second = OrderId(2);
    // both orders laid out once, as their rows now hold them
    SelectOrder(second);
    SelectOrder(first);
    const QVariant film = RowValue("splenm");
    const int before = Posts();

    SelectOrder(second);
    SelectOrder(first);
    SelectOrder(first); // a click on its row loads it again over its own seam choice
    EXPECT_EQ(Posts(), before) << "loading";
    form->ButtonSClick();
    EXPECT_EQ(Posts(), before) << "seams page";
    form->ButtonBFClick();
    form->ButtonMontClick();
    form->ButtonPClick();
    form->Button7Click();
    form->ButtonSClick();
    EXPECT_EQ(Posts(), before) << "each page";

    SeamsPage &seams = *form->TabSquare;
    seams.ComboBox2->setEditText("150");
    form->Cut().ComboBox2Change();
    form->Cut().ToolButton40Click();
    form->Cut().ToolButton43Click();
    form->Cut().ToolButton44Click();
    PlanPage &plan = *form->TabBaseForm;
    plan.ComboBoxMash->setEditText("200");
    form->Plan().ComboBoxMashChange();
    form->Plan().ToolButton33Click();
    form->Plan().ToolButton7Click();
    form->Plan().ToolButton8Click();
    form->TabForms->ComboBox1->setEditText("150");
    form->Additions().ComboBox1Change();
    form->Additions().ToolButton37Click();
    form->Additions().ToolButton15Click();
    form->Additions().ToolButton16Click();
    EXPECT_EQ(Posts(), before) << "zoom, grid and decimals";
    EXPECT_EQ(RowValue("splenm"), film);
}

// A start on a database the program wrote itself, or one whose stored values differ from the
// recomputed ones in their last written digits (an older program's arithmetic), writes nothing.
TEST_F(LayoutWritesTest, AStartWritesNothingToAnUnchangedOrder)
{
    StartWith({{Room + Circle + AcrossSeam, Entered | Accepted}, {Room}});
    SelectOrder(OrderId(2));
    SelectOrder(OrderId(1));
    Stop();
    const auto rows = [this] {
        std::vector<std::string> all;
        WithDatabase([&all](QSqlDatabase db) {
            QSqlQuery query = platform::RunStatement(db, "select * from zakaz where status<>5 "
                                                         "order by id_zakaz", {}, "test");
            while (query.next())
                for (int k = 0; k < query.record().count(); ++k)
                    all.push_back(query.record().fieldName(k).toStdString() + "="
                                  + query.value(k).toString().toStdString());
        });
        return all;
    };
    const std::vector<std::string> written = rows();
    Start();
    SelectOrder(OrderId(2));
    SelectOrder(OrderId(1));
    Stop();
    EXPECT_EQ(rows(), written);

    // SUsad two units and SOpl one unit of the last written place off
    WithDatabase([](QSqlDatabase db) {
        platform::ExecStatement(db, "update zakaz set SUsad=SUsad-0.0002, SOpl=SOpl+0.0001");
        platform::ExecStatement(db, "update rowposts set n=0");
    });
    const std::vector<std::string> older = rows();
    Start();
    SelectOrder(OrderId(2));
    SelectOrder(OrderId(1));
    EXPECT_EQ(Posts(), 0);
    Stop();
    EXPECT_EQ(rows(), older);
}

} // namespace
