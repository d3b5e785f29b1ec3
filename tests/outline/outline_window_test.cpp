// The corner count, the measurement tree, measurements, undo and redo and the order load, driven
// through the real main window as a user drives them.
#include "usertyping.h"
#include "windowfixture.h"

#include "additions/additionspage.h"
#include "app/tfparamdlg.h"
#include "cutting/seamspage.h"
#include "orders/orderscontroller.h"
#include "orders/orderspage.h"
#include "orders/tformnewvers.h"
#include "orderfiles/orderfilescontroller.h"
#include "outline/outlinecontroller.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"
#include "reports/settlementpage.h"
#include "sheets/printpage.h"
#include "sheets/sheetdata.h"
#include "sheets/sheetscontroller.h"

#include "orders/orderslistmodel.h"
#include "outline/measurements.h"
#include "outline/measuretreeview.h"
#include "platform/dataset.h"
#include "platform/errors.h"
#include "platform/sqlitedb.h"
#include "platform/timage.h"
#include "session/stagebits.h"
#include "texts/texttable.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVariantMap>

namespace {

struct Order {
    QString nik = "K1";
    int numzak = 1;
    int day = 45000; // later orders stand first in the list
    QVariant steps = 1;
    QVariant script{}; // BForm
    int state = 1;     // nsatzak
    QVariantMap other{}; // further columns
};

class OutlineWindowTest : public WindowFixture {
protected:
    // Orders go into the database before the window starts, in the given order.
    std::vector<int> StartWith(const std::vector<Order> &orders)
    {
        MakeDatabase();
        std::vector<int> ids;
        WithDatabase([&](QSqlDatabase db) {
            for (const Order &order : orders) {
                QVariantMap columns = order.other;
                columns["nik"] = order.nik;
                columns["numzak"] = order.numzak;
                columns["zakdate"] = order.day;
                columns["steps"] = order.steps;
                columns["BForm"] = order.script;
                columns["nsatzak"] = order.state;
                QStringList names, marks;
                QVariantList values;
                for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
                    names << it.key();
                    marks << "?";
                    values << it.value();
                }
                platform::ExecStatement(db,
                                        "insert into zakaz(" + names.join(',') + ") values(" +
                                            marks.join(',') + ")",
                                        values);
                ids.push_back(platform::QueryValue(db, "select last_insert_rowid()").toInt());
            }
        });
        Start();
        return ids;
    }

    void EnterCount(const QString &typed)
    {
        form->TabBaseForm->Outline.EditUD->setText(typed);
        form->Outline().ButtonApplyAngClick();
    }
    void Measure(const QString &pair, const QString &length)
    {
        if (!pair.isEmpty())
            Edit("EditOrtView")->setText(pair);
        Edit("EditOrt")->setText(length);
        form->Outline().ButtonApplyClick();
    }

    QLineEdit *Edit(const char *name) { return form->findChild<QLineEdit *>(name); }
    QAction *Tool(const char *name) { return form->findChild<QAction *>(name); }
    QVariant Column(const QString &column, int idZakaz)
    {
        return platform::QueryValue(form->Session().ADOConnection,
                                    "select " + column + " from zakaz where id_zakaz=?",
                                    {idZakaz});
    }
    QString Script(int idZakaz) { return Column("BForm", idZakaz).toString(); }
    // The pair box shows a diagonal's name with the blanks it carries.
    QString SelectedPair() { return Edit("EditOrtView")->text().trimmed(); }

    // Captions of the tree, children indented by two blanks, trailing blanks dropped.
    QStringList Tree()
    {
        QStringList captions;
        QTreeWidgetItemIterator it(form->findChild<QTreeWidget *>("TreeView"));
        for (; *it; ++it)
            captions << QString((*it)->parent() ? "  " : "") + (*it)->text(0).trimmed();
        return captions;
    }
};

TEST_F(OutlineWindowTest, CornerCountOnAnEmptyScriptStartsTheOutlineWithoutAnUndoStep)
{
    Order order;
    order.other["QAng"] = "1,2,";
    const int id = StartWith({order})[0];
    EnterCount("5");
    EXPECT_EQ(Script(id), "Last=5;");
    EXPECT_EQ(Column("steps", id).toInt(), 3);
    EXPECT_EQ(Column("QAng", id).toString(), "");
    EXPECT_EQ(form->Outline().State().CornerCount, 5);
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 0);
    EXPECT_TRUE(form->Outline().State().EditHistory.UndoList().empty());
    EXPECT_EQ(Tree(), QStringList({"AB", "  AC", "  AD", "BC", "  BD", "  BE", "CD", "  CE", "DE",
                                   "EA"}));
    EXPECT_EQ(SelectedPair(), "AB"); // node 0 is loaded into the boxes
    EXPECT_EQ(Edit("EditOrt")->text(), "");
    EXPECT_EQ(form->TabBaseForm->Outline.EditUD->text(), "5");
    EXPECT_EQ(form->TabBaseForm->Outline.Label85->text(), form->Session().MsgText[20] + "E");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OutlineWindowTest, TypedCountsOutsideThreeTo198KeepTheUpDownsCount)
{
    const int id = StartWith({Order{}})[0];
    for (const char *typed : {"2", "199", "abc", ""}) {
        form->TabBaseForm->Outline.UpDown->setValue(5); // six corners shown
        dialogs.shown.clear();
        EnterCount(typed);
        EXPECT_EQ(Script(id).toStdString(), "Last=6;") << typed;
        EXPECT_EQ(dialogs.LastText(), form->Session().MsgText[282]) << typed; // the range, said first
        platform::ExecStatement(form->Session().ADOConnection, "update zakaz set BForm=null");
        form->Session().TableZakaz->Refresh();
    }
    EnterCount("198");
    EXPECT_EQ(Script(id), "Last=198;");
}

// A fraction was taken as its whole part: it is refused naming the box, in Russian and Italian.
TEST_F(OutlineWindowTest, AFractionOfCornersIsRefusedNamingTheBox)
{
    const int id = StartWith({Order{}})[0];
    for (const int language : {0, 2}) {
        form->ApplyLanguage(language);
        form->TabBaseForm->Outline.UpDown->setValue(5);
        dialogs.shown.clear();
        EnterCount("5.5");
        EXPECT_EQ(Script(id).toStdString(), "Last=6;");
        const QString box = form->TabBaseForm->Outline.LabelSAng->text().simplified();
        ASSERT_FALSE(box.isEmpty());
        EXPECT_EQ(dialogs.LastText(),
                  form->Session().MsgText[443].arg(box, "5.5", "3", "198"));
        EXPECT_TRUE(dialogs.LastText().contains("5.5"));
        platform::ExecStatement(form->Session().ADOConnection, "update zakaz set BForm=null");
        form->Session().TableZakaz->Refresh();
    }
}

TEST_F(OutlineWindowTest, MeasurementsReplaceOrAppendAndTheSelectionMovesOn)
{
    Order order;
    order.script = "Last=4;";
    order.steps = 3 + 64; // stored coordinates kept until a measurement is entered
    order.other = {{"DKoord", "0;0;1;1;"}, {"angcurv", "0;"}, {"DAng", 4}, {"DCut", 2.5}};
    const int id = StartWith({order})[0];
    ASSERT_EQ(Tree(), QStringList({"AB", "  AC", "BC", "  BD", "CD", "DA"}));

    form->findChild<QTreeWidget *>("TreeView")->setCurrentItem(
        form->findChild<QTreeWidget *>("TreeView")->topLevelItem(0));
    form->Outline().TreeViewClick();
    Measure("", "300");
    EXPECT_EQ(Script(id), "Last=4;0_1=300.0000;");
    EXPECT_EQ(SelectedPair(), "BC");
    EXPECT_EQ(Column("steps", id).toInt(), 3 + 4);
    EXPECT_EQ(Column("DKoord", id).toString(), "");
    EXPECT_EQ(Column("angcurv", id).toString(), "");
    EXPECT_TRUE(Column("DAng", id).isNull());
    EXPECT_TRUE(Column("DCut", id).isNull());
    EXPECT_EQ(Tree()[0], "AB:300.0");

    Measure("", "400");
    EXPECT_EQ(SelectedPair(), "CD");
    Measure("ac", "420"); // typed in lower case, a diagonal: it stays selected
    EXPECT_EQ(SelectedPair(), "AC");
    EXPECT_EQ(Edit("EditOrt")->text(), "420");
    Measure("AB", "310");
    EXPECT_EQ(Script(id), "Last=4;0_1=310.0000;1_2=400.0000;0_2=420.0000;");
    EXPECT_EQ(SelectedPair(), "BC");
    Measure("da", "250.5"); // the closing side, then back to the first side
    EXPECT_EQ(Script(id), "Last=4;0_1=310.0000;1_2=400.0000;0_2=420.0000;0_3=250.5000;");
    EXPECT_EQ(SelectedPair(), "AB");
    EXPECT_EQ(Edit("EditOrt")->text(), "310");
    EXPECT_EQ(Column("steps", id).toInt(), 7); // bit 4 added once
    EXPECT_DOUBLE_EQ(form->Outline().State().DistMatrix[3][0], 250.5);
    EXPECT_DOUBLE_EQ(form->Outline().State().DistMatrix[1][0], 310);
    EXPECT_EQ(Tree(), QStringList({"AB:310.0", "  AC:420.0", "BC:400.0", "  BD:", "CD:",
                                   "AD:250.5"}));
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 5);
    EXPECT_TRUE(dialogs.shown.empty());

    // a length is shown back as typed: 16 digits showed 640.3099999999999
    Measure("AB", "640.31");
    Measure("da", "250.5");
    EXPECT_EQ(SelectedPair(), "AB");
    EXPECT_EQ(Edit("EditOrt")->text(), "640.31");

    // once accepted the length is what the order stores: the box, the tree and the build alike
    Measure("AB", "100.12345");
    EXPECT_EQ(Script(id), "Last=4;0_1=100.1235;1_2=400.0000;0_2=420.0000;0_3=250.5000;");
    Measure("da", "250.5");
    EXPECT_EQ(SelectedPair(), "AB");
    EXPECT_EQ(Edit("EditOrt")->text(), "100.1235");
    EXPECT_DOUBLE_EQ(form->Outline().State().DistMatrix[1][0], 100.1235);
}

TEST_F(OutlineWindowTest, APairNameThatNamesNoNodeEntersNothing)
{
    const int id = StartWith({Order{.script = "Last=4;"}})[0];
    Measure("AZ", "100"); // nothing selected, and no node of that name
    EXPECT_EQ(Script(id), "Last=4;");
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 0);
}

TEST_F(OutlineWindowTest, TheLengthBoxTakesACommaForThePoint)
{
    StartWith({Order{.script = "Last=4;"}});
    QLineEdit *length = Edit("EditOrt");
    length->clear();
    QTest::keyClicks(length, "12,5");
    EXPECT_EQ(length->text(), "12.5");
    QLineEdit *pair = Edit("EditOrtView");
    pair->clear();
    QTest::keyClicks(pair, "bd");
    EXPECT_EQ(pair->text(), "BD");
}

// What a hurried user types over the length of AB (400): a correction replaces the old value,
// a text that is no length or a negative one is refused with a message and changes nothing.
struct TypedLengthCase {
    const char *name;
    const char *typed;
    const char *stored; // the statement of AB afterwards
    int message;        // slot of the message shown, -1 none
};

class TypedLengthTest : public OutlineWindowTest,
                        public testing::WithParamInterface<TypedLengthCase> {};

TEST_P(TypedLengthTest, ReplacesOrRefusesTheLengthOfAB)
{
    const TypedLengthCase &c = GetParam();
    const int id = StartWith({Order{.steps = 7, .script = "Last=4;0_1=400.0000;1_2=300.0000;"}})[0];
    auto *tree = form->findChild<QTreeWidget *>("TreeView");
    tree->setCurrentItem(tree->topLevelItem(0)); // AB
    form->Outline().TreeViewClick();
    QLineEdit *length = Edit("EditOrt");
    ASSERT_EQ(length->text(), "400");
    QTest::keyClicks(length, c.typed); // typed over the selected old value
    form->Outline().ButtonApplyClick();
    EXPECT_TRUE(Script(id).startsWith(QString("Last=4;") + c.stored)) << Script(id).toStdString();
    if (c.message < 0) {
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    } else {
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.LastText(), form->Session().MsgText[c.message].arg(c.typed));
        EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 0); // no edit to undo
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outline, TypedLengthTest,
    testing::Values(TypedLengthCase{"correction", "410", "0_1=410.0000;", -1},
                    TypedLengthCase{"decimalComma", "400,5", "0_1=400.5000;", -1},
                    TypedLengthCase{"zeroRemoves", "0", "0_1=0.0000;", -1},
                    TypedLengthCase{"letters", "abc", "0_1=400.0000;", 280},
                    TypedLengthCase{"beyondDoubles", "1e400", "0_1=400.0000;", 280},
                    TypedLengthCase{"negative", "-400", "0_1=400.0000;", 281},
                    // letters inside: not a number as a whole, though one begins it
                    TypedLengthCase{"lettersForZeros", "5OO", "0_1=400.0000;", 280},
                    TypedLengthCase{"unitTyped", "410cm", "0_1=400.0000;", 280},
                    TypedLengthCase{"blanksAround", " 410 ", "0_1=410.0000;", -1},
                    TypedLengthCase{"beyondAnyRoom", "1e200", "0_1=400.0000;", 280},
                    TypedLengthCase{"belowWhatIsKept", "0.00001", "0_1=400.0000;", 280}),
    [](const auto &row) { return std::string(row.param.name); });

// An L room, 550 by 400 with a 300 by 200 notch, measured on its sides and three diagonals
// from A.
const char *const LRoom = "Last=6;0_1=400.0000;1_2=250.0000;2_3=200.0000;3_4=300.0000;"
                          "4_5=200.0000;0_5=550.0000;0_2=471.6991;0_3=320.1562;0_4=585.2350;";

// Whether a picture shows any of the plan's blue lines.
bool DrawsAnOutline(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            if (colour.blue() - colour.red() > 60)
                return true;
        }
    return false;
}

// BC typed ten times too long, as a user types it, then mended: the tree shows what the row
// holds, and while the outline cannot be built the plan says so and nothing shows the figure
// built before (the order page's preview and the grids kept it).
class MistypedSideTest : public OutlineWindowTest, public testing::WithParamInterface<int> {};

TEST_P(MistypedSideTest, TheTreeShowsTheStoredLengthAndThePlanSaysItIsNotBuilt)
{
    TFormMain::TestLanguageOverride = GetParam();
    const int id = StartWith({Order{.steps = 7, .script = LRoom}})[0];
    TFormMain::TestLanguageOverride.reset();
    form->show();
    QApplication::setActiveWindow(form.get());
    QTest::mouseClick(form->ButtonBF, Qt::LeftButton);
    ASSERT_TRUE(form->Plan().State().FigureReady);
    const std::vector<QString> &msg = form->Session().MsgText;
    auto *tree = form->findChild<QTreeWidget *>("TreeView");
    const QImage &plan = form->TabBaseForm->Image->Picture;
    const QImage &preview = form->TabInput->ImageSForm->Picture;
    QTableWidget *points = form->TabBaseForm->StringGridPoints;
    ASSERT_TRUE(DrawsAnOutline(preview));
    // the cells of both grids, as the build of the measured room fills them
    const auto cells = [&] {
        QStringList texts;
        for (QTableWidget *grid : {points, form->TabBaseForm->StringGridAng})
            for (int r = 0; r < grid->rowCount(); ++r)
                for (int c = 0; c < grid->columnCount(); ++c)
                    texts << (grid->item(r, c) ? grid->item(r, c)->text() : QStringLiteral("-"));
        return texts;
    };
    const QStringList built = cells();
    const auto enterBC = [&](const char *typed) {
        QTreeWidgetItem *bc = tree->topLevelItem(1);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(bc).center());
        ASSERT_EQ(QApplication::focusWidget(), Edit("EditOrt"));
        ASSERT_EQ(SelectedPair(), "BC");
        TypeIntoFocus(typed); // over the length shown, which the click selected
        PressEnter();
    };

    dialogs.shown.clear();
    enterBC("2500");
    EXPECT_EQ(dialogs.Texts(), QStringList{msg[14] + " BCA " + msg[15] + "\n"});
    EXPECT_TRUE(Script(id).contains(";1_2=2500.0000;")) << Script(id).toStdString();
    EXPECT_EQ(tree->topLevelItem(1)->text(0).trimmed(), "BC:2500.0");
    EXPECT_FALSE(form->Plan().State().FigureReady);
    EXPECT_EQ(form->TabBaseForm->LabelPogr->text(), ""); // the caption tells only of a build
    bool marked = false; // in red where it is seen, above the scroll box's lower edge
    for (int y = 15; y < 35; ++y)
        for (int x = 15; x < 100; ++x)
            marked = marked || plan.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_TRUE(marked);
    EXPECT_FALSE(DrawsAnOutline(plan));
    EXPECT_FALSE(DrawsAnOutline(preview));
    EXPECT_EQ(points->rowCount(), 1); // the titles only
    EXPECT_EQ(form->TabBaseForm->StringGridAng->rowCount(), 1);

    dialogs.shown.clear();
    enterBC("250");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_TRUE(Script(id).contains(";1_2=250.0000;"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0).trimmed(), "BC:250.0");
    ASSERT_TRUE(form->Plan().State().FigureReady);
    EXPECT_EQ(form->TabBaseForm->LabelPogr->text(), msg[16] + " 0 %");
    EXPECT_TRUE(DrawsAnOutline(plan));
    EXPECT_TRUE(DrawsAnOutline(preview));
    ASSERT_EQ(points->rowCount(), 7);
    EXPECT_EQ(points->item(3, 0)->text(), "C");
    EXPECT_EQ(points->item(3, 1)->text(), "250.0");
    EXPECT_EQ(cells(), built); // the cells emptied by the mistake hold nothing of it
}

INSTANTIATE_TEST_SUITE_P(Languages, MistypedSideTest, testing::Values(0, 2),
                         [](const auto &row) { return row.param == 0 ? "Russian" : "Italian"; });

TEST_F(OutlineWindowTest, UndoTwiceAndRedoTwiceWalkTheRowBackAndForth)
{
    const int id = StartWith({Order{.steps = 3, .script = "Last=4;"}})[0];
    Measure("AB", "300");
    Measure("BC", "400");
    ASSERT_EQ(Script(id), "Last=4;0_1=300.0000;1_2=400.0000;");
    EXPECT_TRUE(Tool("ToolUndo")->isEnabled());
    EXPECT_FALSE(Tool("ToolRedo")->isEnabled());

    form->Outline().ToolUndoClick();
    EXPECT_EQ(Script(id), "Last=4;0_1=300.0000;");
    EXPECT_EQ(Tree()[2], "BC"); // the order was loaded again
    form->Outline().ToolUndoClick();
    EXPECT_EQ(Script(id), "Last=4;");
    EXPECT_EQ(Column("steps", id).toInt(), 3);
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 0);
    for (const char *name : {"ToolUndo", "ToolUndo1", "ToolUndo2"})
        EXPECT_FALSE(Tool(name)->isEnabled()) << name;
    for (const char *name : {"ToolRedo", "ToolRedo1", "ToolRedo2"})
        EXPECT_TRUE(Tool(name)->isEnabled()) << name;

    form->Outline().ToolRedoClick();
    EXPECT_EQ(Script(id), "Last=4;0_1=300.0000;");
    EXPECT_EQ(Column("steps", id).toInt(), 7);
    form->Outline().ToolRedoClick();
    EXPECT_EQ(Script(id), "Last=4;0_1=300.0000;1_2=400.0000;");
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 2);
    EXPECT_EQ(static_cast<int>(form->Outline().State().EditHistory.UndoList().size()), 2);
    EXPECT_EQ(static_cast<int>(form->Outline().State().EditHistory.RedoList().size()), 2);
    for (const char *name : {"ToolRedo", "ToolRedo1", "ToolRedo2"})
        EXPECT_FALSE(Tool(name)->isEnabled()) << name;
    EXPECT_EQ(Tree()[2], "BC:400.0");

    form->Outline().ToolRedoClick(); // nothing left: only switches off and reloads
    EXPECT_EQ(Script(id), "Last=4;0_1=300.0000;1_2=400.0000;");
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 2);
}

// A measurement whose write is refused (the file held by another program) leaves the outline as
// it was, and the edits before it can still be undone.
TEST_F(OutlineWindowTest, ARefusedWriteLeavesTheOutlineAndItsHistory)
{
    const int id = StartWith({Order{.steps = 3, .script = "Last=4;"}})[0];
    Measure("AB", "300");
    Measure("BC", "400");
    const QStringList tree = Tree();
    const std::vector<outline::MeasureNode> nodes = form->Outline().State().MeasureNodes;
    const outline::DistanceMatrix matrix = form->Outline().State().DistMatrix;
    ASSERT_EQ(form->Outline().State().EditHistory.StepIndex(), 2);
    {
        QSqlDatabase holder = platform::CreateDatabaseFile(DatabasePath(), "holder");
        platform::ExecStatement(holder, "BEGIN EXCLUSIVE");
        Edit("EditOrtView")->setText("AB");
        Edit("EditOrt")->setText("350");
        EXPECT_THROW(form->Outline().ButtonApplyClick(), platform::DatabaseBusy);
        platform::ExecStatement(holder, "ROLLBACK");
    }
    QSqlDatabase::removeDatabase("holder");
    EXPECT_DOUBLE_EQ(form->Outline().State().DistMatrix[0][1], 300);
    EXPECT_TRUE(form->Outline().State().DistMatrix == matrix);
    EXPECT_TRUE(form->Outline().State().MeasureNodes == nodes);
    EXPECT_EQ(Tree(), tree);
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 2);
    EXPECT_EQ(Script(id), "Last=4;0_1=300.0000;1_2=400.0000;");

    form->Outline().ToolUndoClick();
    EXPECT_EQ(Script(id), "Last=4;0_1=300.0000;");
}

TEST_F(OutlineWindowTest, ANewEditAfterUndoDiscardsTheUndoneEdits)
{
    const int id = StartWith({Order{.script = "Last=4;"}})[0];
    Measure("AB", "300");
    Measure("BC", "400");
    form->Outline().ToolUndoClick();
    Measure("CD", "500");
    EXPECT_EQ(Script(id), "Last=4;0_1=300.0000;2_3=500.0000;");
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 2);
    EXPECT_EQ(static_cast<int>(form->Outline().State().EditHistory.UndoList().size()), 2);
    form->Outline().ToolRedoClick(); // the undone measurement of BC never comes back
    EXPECT_EQ(Script(id), "Last=4;0_1=300.0000;2_3=500.0000;");
    form->Outline().ToolUndoClick();
    EXPECT_EQ(Script(id), "Last=4;0_1=300.0000;");
    form->Outline().ToolUndoClick();
    EXPECT_EQ(Script(id), "Last=4;");
}

TEST_F(OutlineWindowTest, UndoKeepsANoteHoldingAnAmpersandWhole)
{
    Order order;
    order.script = "Last=4;";
    order.other["prim"] = "Smith & Sons; call first";
    order.other["MShov"] = "5;7;";
    const int id = StartWith({order})[0];
    Measure("AB", "300");
    platform::ExecStatement(form->Session().ADOConnection, "update zakaz set prim='changed'");
    form->Session().TableZakaz->Refresh();
    form->Outline().ToolUndoClick();
    EXPECT_EQ(Column("prim", id).toString(), "Smith & Sons; call first");
    EXPECT_EQ(Column("MShov", id).toString(), "5;7;");
    EXPECT_EQ(Script(id), "Last=4;");
    form->Outline().ToolRedoClick();
    EXPECT_EQ(Column("prim", id).toString(), "Smith & Sons; call first");
    EXPECT_EQ(Script(id), "Last=4;0_1=300.0000;");
}

TEST_F(OutlineWindowTest, ANewCornerCountDropsAdditionsSeamsAndFarCornersAndCanBeUndone)
{
    const QString script = "Last=5;0_1=300.0000;1_2=400.0000;3_4=250.0000;1_4=500.0000;"
                           "Shov(0,0,1,1,0,0);Form1(5,0,2,1,20.0000,20.0000);";
    Order order;
    order.script = script;
    order.steps = 63;
    order.other = {{"DAng", 4}, {"angcurv", "1;"}, {"QAng", "0,"}};
    const int id = StartWith({order})[0];
    EnterCount("4");
    EXPECT_EQ(Script(id), "Last=4;0_1=300.0000;1_2=400.0000;");
    EXPECT_EQ(Column("steps", id).toInt(), session::StepsAfterNewCornerCount);
    EXPECT_TRUE(Column("DAng", id).isNull());
    EXPECT_EQ(Column("angcurv", id).toString(), "");
    EXPECT_EQ(Column("QAng", id).toString(), "");
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 1);
    EXPECT_TRUE(Tool("ToolUndo")->isEnabled());
    EXPECT_EQ(Tree(), QStringList({"AB:300.0", "  AC", "BC:400.0", "  BD", "CD", "DA"}));
    form->Outline().ToolUndoClick();
    EXPECT_EQ(Script(id), script);
    EXPECT_EQ(Column("steps", id).toInt(), 63);
    EXPECT_EQ(form->Outline().State().CornerCount, 5);
}

TEST_F(OutlineWindowTest, TheBuildGateFollowsTheCornerCount)
{
    StartWith({Order{}});
    auto *redraw = form->findChild<QPushButton *>("ButtonReDraw");
    EnterCount("40");
    EXPECT_TRUE(redraw->isHidden());
    platform::ExecStatement(form->Session().ADOConnection, "update zakaz set BForm=null");
    form->Session().TableZakaz->Refresh();
    EnterCount("41");
    EXPECT_FALSE(redraw->isHidden());
    EXPECT_EQ(Tree().size(), 41 + 41 * 38 / 2); // the sides and the diagonals
}

TEST_F(OutlineWindowTest, SelectingAnotherOrderEmptiesTheHistory)
{
    const std::vector<int> ids = StartWith({Order{.numzak = 1, .script = "Last=4;"},
                                            Order{.numzak = 2, .day = 44000, .script = "Last=3;"}});
    SelectOrder(ids[0]);
    Measure("AB", "300");
    ASSERT_EQ(form->Outline().State().EditHistory.StepIndex(), 1);
    SelectOrder(ids[1]);
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 0);
    EXPECT_TRUE(form->Outline().State().EditHistory.UndoList().empty());
    EXPECT_FALSE(form->Outline().State().EditHistory.CanUndo());
    EXPECT_FALSE(Tool("ToolUndo")->isEnabled());
    EXPECT_EQ(form->Outline().State().CornerCount, 3);
    form->Outline().ToolUndoClick(); // nothing of the first order is written into the second
    EXPECT_EQ(Script(ids[1]), "Last=3;");
    EXPECT_EQ(Script(ids[0]), "Last=4;0_1=300.0000;");
}

TEST_F(OutlineWindowTest, AnOrderInProductionLoadsLocked)
{
    const std::vector<int> ids = StartWith(
        {Order{.numzak = 1, .steps = 63, .script = "Last=4;0_1=300.0000;", .state = 2},
         Order{.numzak = 2, .day = 44000, .steps = 63, .script = "Last=4;"}});
    SelectOrder(ids[0]);
    for (QWidget *page : std::initializer_list<QWidget *>{form->TabBaseForm, form->TabForms, form->TabSchet, form->TabSquare})
        EXPECT_FALSE(page->isEnabled()) << page->objectName().toStdString();
    for (QWidget *page : std::initializer_list<QWidget *>{form->TabBaseForm, form->TabForms, form->TabSquare, form->TabPrint})
        EXPECT_EQ(page->property("ImageIndex").toInt(), 3) << page->objectName().toStdString();
    EXPECT_TRUE(form->TabPrint->isEnabled());
    for (QPushButton *button : {form->ButtonBF, form->ButtonP, form->ButtonCalc, form->ButtonMont})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_FALSE(form->findChild<QWidget *>("BitBtn2")->isHidden());
    EXPECT_EQ(form->Outline().State().CornerCount, 4); // the drawing still loads for viewing

    SelectOrder(ids[1]); // the lock lasts until the next order is picked
    EXPECT_TRUE(form->findChild<QWidget *>("BitBtn2")->isHidden());
    EXPECT_TRUE(form->TabBaseForm->isEnabled());
    EXPECT_TRUE(form->TabForms->isEnabled());
}

TEST_F(OutlineWindowTest, AnOrderWithoutStagesLoadsWithItsPagesDisabled)
{
    StartWith({Order{.steps = 0}});
    for (QWidget *page : std::initializer_list<QWidget *>{form->TabBaseForm, form->TabForms, form->TabSquare, form->TabPrint,
                          form->TabSchet}) {
        EXPECT_FALSE(page->isEnabled()) << page->objectName().toStdString();
        EXPECT_EQ(page->property("ImageIndex").toInt(), 6) << page->objectName().toStdString();
    }
    for (QPushButton *button : {form->ButtonBF, form->ButtonS, form->ButtonP, form->ButtonCalc,
                                form->ButtonMont})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_EQ(form->TabBaseForm->Outline.EditUD->text(), "3"); // the default corner count
}

TEST_F(OutlineWindowTest, TheSeamStatementRestoresTheSeamControlsOnceGeometryIsEntered)
{
    const QString script = "Last=4;0_1=300.0000;Shov(1,3,5,1,1,12);";
    const std::vector<int> ids =
        StartWith({Order{.numzak = 1, .steps = 7, .script = script},
                   Order{.numzak = 2, .day = 44000, .steps = 3, .script = script}});
    SelectOrder(ids[0]);
    EXPECT_TRUE(form->findChild<QRadioButton *>("RadioPerp")->isChecked());
    EXPECT_FALSE(form->findChild<QRadioButton *>("RadioPar")->isChecked());
    auto *reference = form->findChild<QComboBox *>("RadioShovP");
    ASSERT_EQ(reference->count(), 7); // the references of perpendicular seams
    EXPECT_EQ(reference->currentIndex(), 3);
    EXPECT_EQ(reference->currentText(), form->Session().MsgText[31]);
    EXPECT_EQ(form->findChild<QTabWidget *>("PageControlLR")->currentIndex(), 1);
    EXPECT_EQ(Edit("Editotst")->text(), "12");

    SelectOrder(ids[1]); // without the geometry bit the controls keep their defaults
    EXPECT_TRUE(form->findChild<QRadioButton *>("RadioPar")->isChecked());
    EXPECT_EQ(form->findChild<QTabWidget *>("PageControlLR")->currentIndex(), 0);
    EXPECT_EQ(Edit("Editotst")->text(), "");
}

TEST_F(OutlineWindowTest, AFormStatementShowsTheAdditionsPanel)
{
    const std::vector<int> ids =
        StartWith({Order{.numzak = 1, .script = "Last=4;Form1(10,1,0,2);"},
                   Order{.numzak = 2, .day = 44000, .script = "Last=4;0_1=300.0000;"}});
    SelectOrder(ids[0]);
    EXPECT_FALSE(form->findChild<QWidget *>("PanelDop")->isHidden());
    EXPECT_TRUE(Tool("ToolForms")->isChecked());
    SelectOrder(ids[1]);
    EXPECT_TRUE(form->findChild<QWidget *>("PanelDop")->isHidden());
    EXPECT_FALSE(Tool("ToolForms")->isChecked());
}

struct DamagedCase {
    const char *name;
    const char *script;
    int cornerCount;
    int nodes;
};

class DamagedScriptTest : public OutlineWindowTest,
                          public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedScriptTest, LoadsWithoutAnErrorBox)
{
    const DamagedCase &c = GetParam();
    StartWith({Order{.script = c.script}});
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(form->Outline().State().CornerCount, c.cornerCount);
    EXPECT_EQ(Tree().size(), c.nodes);
}

INSTANTIATE_TEST_SUITE_P(
    Outline, DamagedScriptTest,
    testing::Values(DamagedCase{"noNumber", "Last=abc;0_1=300;", 0, 0},
                    DamagedCase{"countTooLarge", "Last=300;0_1=300;", 0, 0},
                    DamagedCase{"countTooSmall", "Last=2;0_1=300;", 0, 0},
                    DamagedCase{"brokenMeasures", "Last=4;0_1=;_=;7_1=5;-1_2=3;0_2", 4, 6},
                    DamagedCase{"noStatementEnd", "Last=4", 3, 0}),
    [](const auto &row) { return std::string(row.param.name); });

// The items ShowMeasureTree gives are those of the nodes in the nodes' order, which is the
// order a walk of the tree meets them in.
// A room of right angles with two niches, 13.25 m², measured from one station: the build
// leaves K open on A and J. A start on the order (not built yet) builds the room of right
// angles and names the open corners beside their list, with no box to answer; the user turns
// K there, and the turn stays through a reload and an order file saved and opened again.
class OpenCornersWindowTest : public OutlineWindowTest, public testing::WithParamInterface<int> {
protected:
    double Area() const
    {
        const std::vector<plan::PlanPoint> &corners = form->Plan().State().Corners;
        double twice = 0;
        for (std::size_t k = 0; k < corners.size(); ++k)
            twice += corners[k].x * corners[(k + 1) % corners.size()].y
                - corners[(k + 1) % corners.size()].x * corners[k].y;
        return std::abs(twice) / 2;
    }
    // the item of the open corner so named, whatever it says after the name
    QListWidgetItem *Item(const QString &name) const
    {
        const QListWidget *list = form->TabBaseForm->QAngtBox;
        for (int k = 0; k < list->count(); ++k)
            if (list->item(k)->text() == name || list->item(k)->text().startsWith(name + ' '))
                return list->item(k);
        return nullptr;
    }
    // whatever a box said of the open corners
    QStringList Told() const
    {
        const std::vector<QString> &msg = form->Session().MsgText;
        QStringList told;
        for (const QString &text : dialogs.Texts())
            for (const int slot : {362, 363, 397, 398, 402})
                if (text.startsWith(msg[static_cast<std::size_t>(slot)].left(12)))
                    told << text;
        return told;
    }
};

TEST_P(OpenCornersWindowTest, NamedBesideTheListTurnedThereAndKeptByTheOrder)
{
    TFormMain::TestLanguageOverride = GetParam();
    const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
    const QString script =
        "Last=12;0_1=400.0000;1_2=100.0000;2_3=50.0000;3_4=150.0000;4_5=50.0000;5_6=50.0000;"
        "6_7=250.0000;7_8=50.0000;8_9=100.0000;9_10=50.0000;10_11=50.0000;0_11=300.0000;"
        "0_2=412.3106;2_4=158.1139;0_4=514.7815;0_5=471.6991;0_6=500.0000;0_7=335.4102;"
        "0_8=380.7887;0_9=353.5534;0_10=304.1381;";
    StartWith({Order{.steps = 7, .script = script}});
    const PlanPage &page = *form->TabBaseForm;
    ASSERT_TRUE(form->Plan().State().FigureReady);
    EXPECT_NEAR(Area(), 132500, 5); // the room of right angles, not the folded 13.75 m²
    EXPECT_FALSE(RowValue("DKoord").toString().isEmpty()); // written at the start
    EXPECT_EQ(Told(), QStringList{});
    ASSERT_NE(Item("K (AJ)"), nullptr);
    // K and L hang on A and J as one part: the item says its tick moves both
    EXPECT_EQ(Item("K (AJ)")->text(), QStringLiteral("K (AJ) \u2192 K, L"));
    EXPECT_FALSE(page.PanelAngQ->isHidden());
    EXPECT_FALSE(page.LabelAngQ->isHidden());
    EXPECT_TRUE(page.LabelAngQ->text().contains("K (AJ)"));
    EXPECT_TRUE(page.LabelAngQ->text().startsWith(
        GetParam() == 0 ? QStringLiteral("Промеры") : QStringLiteral("Le misure")));

    Item("K (AJ)")->setCheckState(Qt::Checked); // the list's signal runs the handler
    // kept as the side each placed corner stands on, whatever outline is built first later
    const QString kept = RowValue("QAng").toString();
    EXPECT_TRUE(kept.startsWith("#10,@")) << kept.toStdString();
    const double turned = Area();
    EXPECT_GT(std::abs(turned - 132500), 1000);
    const std::vector<plan::PlanPoint> corners = form->Plan().State().Corners;

    form->LoadOrder();
    ASSERT_NE(Item("K (AJ)"), nullptr);
    EXPECT_EQ(Item("K (AJ)")->checkState(), Qt::Checked);
    EXPECT_NEAR(Area(), turned, 1);
    EXPECT_EQ(form->Plan().State().Corners.size(), corners.size());

    const QTemporaryDir folder;
    dialogs.paths.push_back(folder.filePath("open"));
    form->OrderFiles().ToolButton26Click();
    ASSERT_TRUE(QFile::exists(folder.filePath("open.nts")));
    // opened where the order is no more, as into another database: no clash to ask about
    WithDatabase([](QSqlDatabase db) { platform::ExecStatement(db, "delete from zakaz", {}); });
    form->OrderFiles().ImportOrderFile(folder.filePath("open.nts"));
    EXPECT_EQ(RowValue("QAng").toString(), kept); // the order opened is the one shown
    ASSERT_NE(Item("K (AJ)"), nullptr);
    EXPECT_EQ(Item("K (AJ)")->checkState(), Qt::Checked);
    EXPECT_NEAR(Area(), turned, 1);

    // a copy of the order, rebuilt from its measurements, turns the same corner
    const int original = form->Session().TableZakaz->AsInteger("id_zakaz");
    AnswerNext<TFormNewVers>([](TFormNewVers &dialog) { dialog.accept(); });
    form->Orders().ToolButton45Click();
    const int copy = form->Session().TableZakaz->AsInteger("id_zakaz");
    ASSERT_NE(copy, original);
    EXPECT_EQ(form->Session().TableZakaz->AsString("QAng"), kept);
    ASSERT_TRUE(form->Plan().State().FigureReady);
    ASSERT_NE(Item("K (AJ)"), nullptr);
    EXPECT_EQ(Item("K (AJ)")->checkState(), Qt::Checked);
    EXPECT_NEAR(Area(), turned, 1);
    EXPECT_EQ(Told(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Languages, OpenCornersWindowTest, testing::Values(0, 2),
                         [](const auto &row) { return row.param == 0 ? "Russian" : "Italian"; });

// A U measured as a chain: a T of as many right angles fits too. The plan page says so beside the
// build error with the length to measure, as do the order page and the fax; that length typed in
// builds the U and the note goes.
class OpenCornersTieWindowTest : public OpenCornersWindowTest {};

TEST_P(OpenCornersTieWindowTest, TheOtherOutlineIsSaidUntilTheLengthThatDecidesIsTyped)
{
    TFormMain::TestLanguageOverride = GetParam();
    const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
    StartWith({Order{}});
    EnterCount("8");
    // 500 x 400 with a 200 x 250 notch from the top, A at the bottom left, clockwise
    const QString typed = "AB=400 BC=150 CD=250 DE=200 EF=250 FG=150 GH=400 HA=500 "
                          "AC=427.2002 BD=291.5476 CE=320.1562 DF=320.1562 EG=291.5476";
    const auto type = [this](const QString &pair, const QString &length) {
        TypeOver(Edit("EditOrtView"), pair);
        TypeOver(Edit("EditOrt"), length);
        QTest::keyClick(Edit("EditOrt"), Qt::Key_Return);
    };
    for (const QString &measured : typed.split(' '))
        type(measured.section('=', 0, 0), measured.section('=', 1));
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->Plan().State().FigureReady);
    const PlanPage &page = *form->TabBaseForm;
    const QString note = form->Plan().State().TieNote;
    ASSERT_FALSE(note.isEmpty());
    const std::vector<QString> &msg = form->Session().MsgText;
    EXPECT_TRUE(page.LabelErr->text().contains(note));
    EXPECT_FALSE(page.LabelErr->isHidden());
    EXPECT_TRUE(page.LabelPogr->text().endsWith(msg[452])) << page.LabelPogr->text().toStdString();
    EXPECT_TRUE(note.startsWith(msg[450].left(10))) << note.toStdString();
    EXPECT_EQ(form->TabInput->LabelTie->text(), note);
    EXPECT_EQ(form->Sheets().SheetData()->tieNote, note);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString(); // nothing holds it up

    // the pair the note names, as measured on the U itself
    const QRegularExpression pair(QStringLiteral("\\b([A-H])([A-H]):"));
    const QRegularExpressionMatch named = pair.match(note);
    ASSERT_TRUE(named.hasMatch()) << note.toStdString();
    const std::vector<plan::PlanPoint> u{{0, 0},     {0, 400},   {150, 400}, {150, 150},
                                         {350, 150}, {350, 400}, {500, 400}, {500, 0}};
    const int i = named.captured(1).front().unicode() - 'A';
    const int j = named.captured(2).front().unicode() - 'A';
    type(named.captured(1) + named.captured(2),
         QString::number(plan::Distance(u[i], u[j]), 'f', 4));
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->Plan().State().FigureReady);
    EXPECT_NEAR(Area(), 150000, 5);
    EXPECT_TRUE(form->Plan().State().TieNote.isEmpty());
    EXPECT_FALSE(page.LabelErr->text().contains(note));
    EXPECT_TRUE(form->TabInput->LabelTie->isHidden());
    EXPECT_TRUE(form->Sheets().SheetData()->tieNote.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Languages, OpenCornersTieWindowTest, testing::Values(0, 4),
                         [](const auto &row) { return row.param == 0 ? "Russian" : "Spanish"; });

// The same room typed into the boxes as a measurer reads it off the tape, the plan built after
// every length: from one corner, from one station inside, and as a chain. Each ends on the
// room of right angles, its open corners in the list and nothing said in a box.
TEST_F(OpenCornersWindowTest, TypedFromACornerAStationOrAsAChainBuildsTheRoomOfRightAngles)
{
    const QString sides = "AB=400 BC=100 CD=50 DE=150 EF=50 FG=50 GH=250 HI=50 IJ=100 JK=50 "
                          "KL=50 LA=300 ";
    const QString diagonals[] = {
        "AC=412.3106 AD=460.9772 AE=514.7815 AF=471.6991 AG=500 AH=335.4102 AI=380.7887 "
        "AJ=353.5534 AK=304.1381",
        "AC=412.3106 CE=158.1139 AE=514.7815 AF=471.6991 AG=500 AH=335.4102 AI=380.7887 "
        "AJ=353.5534 AK=304.1381",
        "AC=412.3106 BD=111.8034 CE=158.1139 DF=158.1139 EG=70.7107 FH=254.951 GI=254.951 "
        "HJ=111.8034 IK=111.8034 JL=70.7107"};
    for (const QString &way : diagonals) {
        SCOPED_TRACE(way.toStdString());
        Stop();
        QFile::remove(DatabasePath());
        StartWith({Order{}});
        EnterCount("12");
        for (const QString &typed : (sides + way).split(' ')) {
            const QStringList pairAndLength = typed.split('=');
            TypeOver(Edit("EditOrtView"), pairAndLength[0]);
            TypeOver(Edit("EditOrt"), pairAndLength[1]);
            QTest::keyClick(Edit("EditOrt"), Qt::Key_Return);
        }
        QCoreApplication::processEvents(); // whatever waits to be said after the build
        ASSERT_TRUE(form->Plan().State().FigureReady);
        EXPECT_NEAR(Area(), 132500, 5);
        const std::vector<plan::PlanPoint> &c = form->Plan().State().Corners;
        ASSERT_EQ(c.size(), 12u);
        for (std::size_t k = 0; k < c.size(); ++k) {
            const plan::PlanPoint &before = c[(k + 11) % 12], &at = c[k], &after = c[(k + 1) % 12];
            EXPECT_NEAR((before.x - at.x) * (after.x - at.x) + (before.y - at.y) * (after.y - at.y),
                        0, 1)
                << "corner " << k;
        }
        EXPECT_GT(form->TabBaseForm->QAngtBox->count(), 0);
        EXPECT_FALSE(form->TabBaseForm->LabelAngQ->text().isEmpty());
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    }
}

// The settings closed with another language load the order again in it: its edits stay
// undoable.
class LanguageChangeTest : public OutlineWindowTest, public testing::WithParamInterface<int> {};

TEST_P(LanguageChangeTest, KeepsTheUndoHistory)
{
    const int id = StartWith({Order{.steps = 3, .script = "Last=4;"}})[0];
    form->ApplyLanguage(GetParam());
    Measure("AB", "300");
    Measure("BC", "400");
    const int other = GetParam() == 0 ? 2 : 0;
    AnswerNext<TFparamDlg>([other](TFparamDlg &dialog) {
        dialog.ComboLanguage->setCurrentIndex(other);
        dialog.OKBtn->click();
    });
    form->BitBtn6Click();
    ASSERT_EQ(form->Session().LangIndex, other);
    EXPECT_EQ(form->Outline().State().EditHistory.StepIndex(), 2);
    EXPECT_TRUE(Tool("ToolUndo")->isEnabled());
    form->Outline().ToolUndoClick();
    EXPECT_EQ(Script(id), "Last=4;0_1=300.0000;");
    form->Outline().ToolRedoClick();
    EXPECT_EQ(Script(id), "Last=4;0_1=300.0000;1_2=400.0000;");
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageChangeTest, testing::Values(0, 2),
                         [](const auto &row) { return row.param == 0 ? "FromRussian"
                                                                      : "FromItalian"; });

TEST(MeasureTreeView, TheShownItemsAreTheNodesItemsInTheNodesOrder)
{
    const std::vector<outline::MeasureNode> nodes =
        outline::BuildMeasureTree(outline::ReadMeasurements("Last=5;0_1=100;0_2=150;1_2=90;"), 2);
    ASSERT_GT(nodes.size(), 4u);
    QTreeWidget tree;
    const std::vector<QTreeWidgetItem *> items = outline::ShowMeasureTree(&tree, nodes);
    std::vector<QTreeWidgetItem *> walked;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        walked.push_back(*it);
    EXPECT_EQ(items, walked);
    for (std::size_t k = 0; k < items.size(); ++k)
        EXPECT_EQ(items[k]->data(0, Qt::UserRole).toULongLong(), k);
}

} // namespace
