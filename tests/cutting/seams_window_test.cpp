// The seams page driven through the real main window: an order with a built outline is loaded
// from the list, the page's controls are set and pressed, and the order row, the layout and the
// page's own state are read back.
#include "windowfixture.h"

#include "cutting/cutcontroller.h"
#include "cutting/seams.h"
#include "cutting/seamspage.h"
#include "outline/outlinecontroller.h"
#include "plan/plancontroller.h"
#include "sheets/printpage.h"

#include "platform/dataset.h"
#include "platform/tforminfo.h"
#include "platform/timage.h"
#include "session/stagebits.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

namespace {

// Corners A(0,0), B(0,400), C(300,400), D(300,0) once built: 300 wide, 400 long.
const QString Room = "Last=4;0_1=400;1_2=300;2_3=400;0_3=300;0_2=500;";
// A(0,0), B(0,300), C(300,300), D(300,0).
const QString Square = "Last=4;0_1=300;1_2=300;2_3=300;0_3=300;0_2=424.2641;";
const int Entered = 7; // header, corner count, measurements
const int Built = Entered | session::BitValue(session::StepBit::OutlineBuilt) |
                  session::BitValue(session::StepBit::CalculationsAvailable);
const int Accepted = session::BitValue(session::StepBit::SeamsAccepted);

class SeamsWindowTest : public WindowFixture {
protected:
    // One order with the script; `more` runs further statements on the fresh database.
    TFormMain &StartWith(const QString &script, int steps = Entered,
                         const std::function<void(QSqlDatabase)> &more = {})
    {
        MakeDatabase();
        WithDatabase([&](QSqlDatabase db) {
            const char *catalogue[] = {
                "insert into faktura(id_server, name, sfakt, kpr) values(1, 'Film', 320, 0.07)",
                "insert into faktura(id_server, name, sfakt, kpr) values(12, 'Blue', 250, 0)",
                "insert into faktura(id_server, name, sfakt, kpr) values(13, 'Bare', 200, 0)",
                "insert into mcolor(id_server, name) values(7, 'Red')",
                "insert into faktwc(Id_faktura, Id_color) values(12, 7)"};
            for (const char *statement : catalogue)
                platform::ExecStatement(db, statement);
            platform::ExecStatement(db,
                                    "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, "
                                    "BForm, id_faktura) values('K1', 1, 45000, 1, ?, ?, 1)",
                                    {steps, script});
            if (more)
                more(db);
        });
        return Start();
    }

    SeamsPage &Page() const { return *form->TabSquare; }
    // Every column of the order row, as text.
    QStringList Row() const
    {
        QSqlQuery query(form->Session().ADOConnection);
        query.exec("select * from zakaz");
        query.next();
        QStringList values;
        for (int k = 0; k < query.record().count(); ++k)
            values << query.record().fieldName(k) + "=" + query.value(k).toString();
        return values;
    }
    QString Caption() const { return Page().ButtonShovApply->text(); }
    const QString &Slot(int slot) const { return form->Session().MsgText[static_cast<std::size_t>(slot)]; }
    std::size_t UndoCount() const { return form->Outline().State().EditHistory.UndoList().size(); }
    void Type(QWidget *box, const QString &text)
    {
        if (auto *edit = qobject_cast<QLineEdit *>(box))
            edit->clear();
        QTest::keyClicks(box, text);
    }
};

TEST_F(SeamsWindowTest, AcceptWritesTheSeamStatementAndOpensThePrintStage)
{
    StartWith(Room);
    ASSERT_EQ(RowValue("steps").toInt(), Built);
    SeamsPage &page = Page();
    EXPECT_FALSE(form->TabPrint->isEnabled());
    EXPECT_EQ(Caption(), Slot(35));
    page.RadioPar->setChecked(true);
    page.RadioShovP->setCurrentIndex(2);
    page.UpDownShov->setValue(5);
    page.PageControlLR->setCurrentIndex(1);
    page.Editotst->setText("12.5");
    form->Cut().ButtonShovApplyClick();

    EXPECT_EQ(RowValue("BForm").toString(), Room + "Shov(0,2,5,1,1,12.5);");
    EXPECT_EQ(RowValue("steps").toInt(), Built | Accepted);
    EXPECT_EQ(Caption(), Slot(36));
    EXPECT_TRUE(form->TabPrint->isEnabled());
    for (QPushButton *button : {form->ButtonP, form->ButtonCalc, form->ButtonMont})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_TRUE(page.ToolUndo2->isEnabled());
    EXPECT_FALSE(page.ToolRedo2->isEnabled());

    // again: the statement is replaced in place, the stage bit is not added twice
    page.RadioPerp->setChecked(true);
    form->Cut().ButtonShovApplyClick();
    EXPECT_EQ(RowValue("BForm").toString(), Room + "Shov(1,0,5,1,1,12.5);");
    EXPECT_EQ(RowValue("steps").toInt(), Built | Accepted);
    EXPECT_EQ(UndoCount(), 2u);
    // the offset as the layout reads it: decimals kept, trailing zeros dropped, none is 0
    const std::pair<const char *, const char *> offsets[] = {
        {"2.50", "2.5"}, {"", "0"}, {"12,5", "12.5"}, {" 3 ", "3"}};
    for (const auto &[typed, written] : offsets) {
        page.Editotst->setText(typed);
        form->Cut().ButtonShovApplyClick();
        EXPECT_EQ(RowValue("BForm").toString(), Room + "Shov(1,0,5,1,1," + written + ");")
            << typed;
    }
    // letters inside the number: no offset at all, said, and nothing stored
    const std::size_t undoSteps = UndoCount();
    for (const char *typed : {"7cm", "1O"}) {
        dialogs.shown.clear();
        page.Editotst->setText(typed);
        form->Cut().ButtonShovApplyClick();
        EXPECT_EQ(dialogs.Texts(), QStringList{Slot(127)}) << typed;
        EXPECT_EQ(RowValue("BForm").toString(), Room + "Shov(1,0,5,1,1,3);") << typed;
        EXPECT_EQ(UndoCount(), undoSteps) << typed;
    }
}

// An offset or a shrink no ceiling can have gets "wrong data" and is not accepted.
TEST_F(SeamsWindowTest, AnOffsetOrShrinkBeyondAnyCeilingIsNotAccepted)
{
    StartWith(Room, Entered, [](QSqlDatabase db) {
        platform::ExecStatement(db, "update zakaz set kusad=0.07, kusady=0.07");
    });
    SeamsPage &page = Page();
    page.Editotst->setText("12.5");
    form->Cut().ButtonShovApplyClick();
    const QString script = RowValue("BForm").toString();
    ASSERT_TRUE(script.endsWith(",12.5);")) << script.toStdString();
    dialogs.shown.clear();
    page.Editotst->setText("1e15");
    form->Cut().ButtonShovApplyClick();
    EXPECT_EQ(RowValue("BForm").toString(), script);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.LastText(), Slot(127));
    EXPECT_EQ(UndoCount(), 1u);

    // a shrink typed: the box keeps it, the layout and the row do not take it
    page.Editotst->setText("12.5");
    Type(page.EditKusad1, "0.9999999999");
    dialogs.shown.clear();
    form->Cut().ButtonShovApplyClick();
    EXPECT_EQ(dialogs.LastText(), Slot(127));
    EXPECT_DOUBLE_EQ(RowValue("kusad").toDouble(), 0.07);

    // a shrink stored by an older version, read from the row: the layout goes on without it
    platform::ExecStatement(form->Session().ADOConnection, "update zakaz set kusad=0.9999999999");
    SelectOrder(RowValue("id_zakaz").toInt());
    EXPECT_EQ(dialogs.LastText(), Slot(127));
    EXPECT_GT(form->Cut().State().FilmArea, 0);
    dialogs.shown.clear();
    form->Cut().ButtonShovApplyClick();
    EXPECT_EQ(dialogs.LastText(), Slot(127));
    EXPECT_DOUBLE_EQ(RowValue("kusad").toDouble(), 0.9999999999); // left for the user to correct
}

// A layout's "wrong data" (a shrink stored by an older version) is said once an order while
// the data stays wrong, after the start has written the layout: not before the window stands,
// and not again at each page shown or load; said anew once the order was right between.
TEST_F(SeamsWindowTest, AStoredWrongValueIsSaidOnceAfterTheStart)
{
    StartWith(Room, Entered, [](QSqlDatabase db) {
        platform::ExecStatement(db, "update zakaz set kusad=0.9999999999");
    });
    const int order = RowValue("id_zakaz").toInt();
    EXPECT_FALSE(dialogs.Texts().contains(Slot(127))); // nothing held the start
    EXPECT_GT(form->Cut().State().FilmArea, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.Texts().count(Slot(127)), 1);

    dialogs.shown.clear();
    for (int k = 0; k < 2; ++k) {
        SelectOrder(order);
        form->Cut().TabSquareShow();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(dialogs.Texts().isEmpty());

    platform::ExecStatement(form->Session().ADOConnection, "update zakaz set kusad=0.07");
    SelectOrder(order);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.Texts().isEmpty());
    platform::ExecStatement(form->Session().ADOConnection, "update zakaz set kusad=0.9999999999");
    SelectOrder(order);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.Texts().count(Slot(127)), 1);
}

TEST_F(SeamsWindowTest, AcceptReplacesEverySeamStatementOfTheScript)
{
    // the load takes the controls from the statements, the last one winning
    const QString script = "Last=4;0_1=400;Shov(1,0,0,1,0,0);1_2=300;2_3=400;0_3=300;"
                           "Shov(0,1,3,1,1,2.5);0_2=500;";
    StartWith(script);
    EXPECT_EQ(Page().UpDownShov->value(), 3);
    form->Cut().ButtonShovApplyClick();
    EXPECT_EQ(RowValue("BForm").toString(),
              "Last=4;0_1=400;Shov(0,1,3,1,1,2.5);1_2=300;2_3=400;0_3=300;"
              "Shov(0,1,3,1,1,2.5);0_2=500;");
}

TEST_F(SeamsWindowTest, AnEmptyScriptAcceptsNothing)
{
    StartWith("", 1);
    const QString caption = Caption();
    form->Cut().ButtonShovApplyClick();
    EXPECT_TRUE(RowValue("BForm").toString().isEmpty());
    EXPECT_EQ(RowValue("steps").toInt(), 1);
    EXPECT_EQ(Caption(), caption);
    EXPECT_EQ(UndoCount(), 0u);
}

TEST_F(SeamsWindowTest, WorkOrderValuesTypedBeforeStayAndTheMarkersGoWithTheWorkOrder)
{
    StartWith(Room);
    SeamsPage &page = Page();
    EXPECT_TRUE(page.Shape1->isHidden());
    const std::pair<QLineEdit *, const char *> typed[] = {
        {page.DBEdit29, "9"}, {page.DBEdit34, "1.5"}, {page.DBEdit33, "2.5"}};
    for (const auto &[box, value] : typed) {
        Type(box, value);
        QTest::keyClick(box, Qt::Key_Return);
    }
    EXPECT_FALSE(page.Shape1->isHidden());
    EXPECT_FALSE(page.Shape2->isHidden());
    form->Cut().Button2Click();
    EXPECT_TRUE(page.Shape1->isHidden());
    EXPECT_TRUE(page.Shape2->isHidden());
    EXPECT_EQ(RowValue("DAng").toInt(), 9);
    EXPECT_DOUBLE_EQ(RowValue("DCut").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(RowValue("DScut").toDouble(), 2.5);
    EXPECT_TRUE(session::TestBit(RowValue("steps").toInt(), session::StepBit::SeamsAccepted));
}

struct ShrinkCase {
    const char *name;
    const char *box;
    const char *typed;
    const char *shown;  // the box's text after typing
    double shrinkX;
    double shrinkY;
    const char *mirror; // the other transverse box
    const char *mirrored;
};

class ShrinkEditTest : public SeamsWindowTest, public testing::WithParamInterface<ShrinkCase> {};

// The order's shrink is 0.07 both ways; the page's boxes override it until the next load.
TEST_P(ShrinkEditTest, ATypedShrinkInRangeChangesTheLayoutAtOnce)
{
    const ShrinkCase &c = GetParam();
    StartWith(Room, Entered, [](QSqlDatabase db) {
        platform::ExecStatement(db, "update zakaz set kusad=0.07, kusady=0.07");
    });
    form->Cut().ButtonShovApplyClick();
    ASSERT_EQ(Caption(), Slot(36));
    const double film = form->Cut().State().FilmArea;
    auto *box = Named<QLineEdit>(form.get(), c.box);
    Type(box, c.typed);
    EXPECT_EQ(box->text(), c.shown);
    EXPECT_DOUBLE_EQ(form->Cut().State().ShrinkX, c.shrinkX);
    EXPECT_DOUBLE_EQ(form->Cut().State().ShrinkY, c.shrinkY);
    EXPECT_EQ(Named<QLineEdit>(form.get(), c.mirror)->text(), c.mirrored);
    const bool changed = c.shrinkX != 0.07 || c.shrinkY != 0.07;
    EXPECT_EQ(Caption(), changed ? Slot(35) : Slot(36));
    EXPECT_EQ(form->Cut().State().FilmArea != film, changed);
    if (!changed)
        return;
    // accepted, the row holds it; not accepted, showing the page again brings the order's back
    form->Cut().ButtonShovApplyClick();
    EXPECT_DOUBLE_EQ(RowValue("Kusad").toDouble(), c.shrinkX);
    EXPECT_DOUBLE_EQ(RowValue("kusady").toDouble(), c.shrinkY);
    Type(Named<QLineEdit>(form.get(), "EditKusadY"), "0.1");
    ASSERT_DOUBLE_EQ(form->Cut().State().ShrinkY, 0.1);
    form->ButtonSClick();
    EXPECT_DOUBLE_EQ(form->Cut().State().ShrinkY, c.shrinkY);
    EXPECT_EQ(Named<QLineEdit>(form.get(), "EditKusadY")->text(),
              QString::asprintf("%g", c.shrinkY));
}

INSTANTIATE_TEST_SUITE_P(
    Cutting, ShrinkEditTest,
    testing::Values(
        ShrinkCase{"acrossWithComma", "EditKusad", "0,05", "0.05", 0.05, 0.07, "EditKusad1",
                   "0.05"},
        ShrinkCase{"alongWithComma", "EditKusadY", "0,05", "0.05", 0.07, 0.05, "EditKusad",
                   "0.07"},
        ShrinkCase{"multiTextureBox", "EditKusad1", "0,05", "0.05", 0.05, 0.07, "EditKusad",
                   "0.05"},
        ShrinkCase{"one", "EditKusad", "1", "1", 0.07, 0.07, "EditKusad1", ""}),
    [](const auto &row) { return std::string(row.param.name); });

// Pasted past the key filter: a shrink or shift that is no number as a whole ("0.O5" was
// laid as 0, "1e5O" as 100000) changes neither the layout nor, on accepting, the row.
TEST_F(SeamsWindowTest, APastedShrinkOrShiftThatIsNoNumberIsNotTaken)
{
    StartWith(Room, Entered, [](QSqlDatabase db) {
        platform::ExecStatement(db, "update zakaz set kusad=0.07, kusady=0.07, shovshift=0");
    });
    SeamsPage &page = Page();
    form->Cut().ButtonShovApplyClick();
    dialogs.shown.clear();
    using KeyUp = void (CutController::*)();
    const KeyUp kusad = &CutController::EditKusadKeyUp, shift = &CutController::EditShovShiftKeyUp;
    const struct {
        QLineEdit *box;
        KeyUp keyUp;
        const char *pasted;
    } cases[] = {{page.EditKusad, kusad, "0.O5"},
                 {page.EditKusadY, kusad, "5e-2x"},
                 {page.EditKusad1, &CutController::EditKusad1KeyUp, "nan"},
                 {page.EditKusad, kusad, "1e300"},
                 {page.EditShovShift, shift, "1e5O"},
                 {page.EditShovShift, shift, "1e300"}};
    for (const auto &c : cases) {
        const QString kept = c.box->text();
        c.box->setText(c.pasted);
        (form->Cut().*c.keyUp)();
        EXPECT_DOUBLE_EQ(form->Cut().State().ShrinkX, 0.07) << c.pasted;
        EXPECT_DOUBLE_EQ(form->Cut().State().ShrinkY, 0.07) << c.pasted;
        EXPECT_DOUBLE_EQ(form->Cut().State().SeamShift, 0) << c.pasted;
        form->Cut().ButtonShovApplyClick();
        EXPECT_EQ(dialogs.Texts(), QStringList({Slot(127)})) << c.pasted;
        dialogs.shown.clear();
        c.box->setText(kept);
    }
    EXPECT_DOUBLE_EQ(RowValue("kusad").toDouble(), 0.07);
    EXPECT_DOUBLE_EQ(RowValue("kusady").toDouble(), 0.07);
    EXPECT_DOUBLE_EQ(RowValue("shovshift").toDouble(), 0);
    // a pasted decimal comma is a number
    page.EditKusad->setText("0,05");
    form->Cut().EditKusadKeyUp();
    EXPECT_DOUBLE_EQ(form->Cut().State().ShrinkX, 0.05);
}

struct NameCase {
    const char *name;
    const char *typed;
    int line; // -1: unchanged
    const char *pair;
};

class SeamLineByNameTest : public SeamsWindowTest,
                           public testing::WithParamInterface<NameCase> {};

TEST_P(SeamLineByNameTest, EnterSelectsTheLineOfTheTwoPoints)
{
    const NameCase &c = GetParam();
    StartWith(Square);
    SeamsPage &page = Page();
    ASSERT_EQ(page.UpDownShov->maximum(), 6);
    page.UpDownShov->setValue(1);
    form->Cut().ButtonShovApplyClick();
    Type(page.EditShov, c.typed); // typed in lower case, shown in upper
    QTest::keyClick(page.EditShov, Qt::Key_Return);
    if (c.line < 0) {
        EXPECT_EQ(page.UpDownShov->value(), 1);
        EXPECT_EQ(Caption(), Slot(36));
        return;
    }
    EXPECT_EQ(page.UpDownShov->value(), c.line);
    EXPECT_EQ(page.EditShov->text(), c.pair); // recomputed with the line
    EXPECT_EQ(Caption(), Slot(35));
}

INSTANTIATE_TEST_SUITE_P(
    Cutting, SeamLineByNameTest,
    testing::Values(NameCase{"ab", "ab", 0, "AB"}, NameCase{"ba", "ba", 0, "AB"},
                    NameCase{"cd", "cd", 2, "CD"}, NameCase{"ac", "ac", 4, "AC"},
                    NameCase{"bd", "bd", 6, "BD"},
                    // the closing pair first, then the same points in the diagonal pass
                    NameCase{"da", "da", 5, "AD"}, NameCase{"onePoint", "a", -1, ""},
                    NameCase{"noSuchPoint", "ax", -1, ""}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(SeamsWindowTest, TheLastSeamLineIsThereAfterLoadAndRebuild)
{
    StartWith(Square);
    SeamsPage &page = Page();
    EXPECT_EQ(page.UpDownShov->maximum(), 6);
    form->Plan().RebuildPlan();
    EXPECT_EQ(page.UpDownShov->maximum(), 6);
    QTest::keyClick(page.UpDownShov, Qt::Key_Down); // from 0 it wraps to the last line
    EXPECT_EQ(page.UpDownShov->value(), 6);
    EXPECT_EQ(page.EditShov->text(), "BD");
    EXPECT_EQ(Caption(), Slot(35));
}

TEST_F(SeamsWindowTest, EachSeamControlRecomputesTheLayout)
{
    StartWith(Room);
    SeamsPage &page = Page();
    page.RadioPerp->setChecked(true);
    QStringList across;
    for (int slot = 28; slot <= 34; ++slot)
        across << Slot(slot);
    QStringList items;
    for (int k = 0; k < page.RadioShovP->count(); ++k)
        items << page.RadioShovP->itemText(k);
    EXPECT_EQ(items, across);
    EXPECT_EQ(page.RadioShovP->currentIndex(), 0);
    EXPECT_TRUE(page.LabelShov->text().startsWith(Slot(24)));
    page.RadioPar->setChecked(true);
    EXPECT_EQ(page.RadioShovP->count(), 3);
    EXPECT_EQ(page.RadioShovP->itemText(0), Slot(37));
    EXPECT_TRUE(page.LabelShov->text().startsWith(Slot(23)));

    QTest::keyClick(page.UpDownShov, Qt::Key_Up);
    EXPECT_EQ(page.UpDownShov->value(), 1);
    EXPECT_EQ(page.EditShov->text(), "BC");

    // the offset side counts only on the seams page; typing an offset recomputes
    form->Cut().ButtonShovApplyClick();
    page.PageControlLR->setCurrentIndex(1);
    EXPECT_EQ(Caption(), Slot(36));
    form->ButtonSClick();
    ASSERT_EQ(form->PageControl1->currentWidget(), form->TabSquare);
    page.PageControlLR->setCurrentIndex(1);
    EXPECT_EQ(Caption(), Slot(35));
    Type(page.Editotst, "12");
    EXPECT_TRUE(page.LabelShov->text().endsWith(Slot(26) + "12" + Slot(27)));
    Type(page.Editotst, "c"); // no number: the layout of 12 stays
    EXPECT_TRUE(page.LabelShov->text().endsWith(Slot(26) + "12" + Slot(27)));
    page.Editotst->setText("12");
    form->Cut().ButtonShovApplyClick();
    page.Editotst->setText("7"); // by the program: the caption only
    EXPECT_EQ(Caption(), Slot(35));
    EXPECT_TRUE(page.LabelShov->text().endsWith(Slot(26) + "12" + Slot(27)));

    Type(page.EditShovShift, "2,5");
    EXPECT_EQ(page.EditShovShift->text(), "2.5");
    EXPECT_DOUBLE_EQ(form->Cut().State().SeamShift, 2.5);
    page.EditShovShift->setText("-3");
    form->Cut().EditShovShiftKeyUp();
    EXPECT_DOUBLE_EQ(form->Cut().State().SeamShift, 2.5);
}

// A roll of 330 with a seam shift of 10 leaves 320 cm: seams along the 300 cm sides cut two
// strips 300 long, 330 + 80 wide: 12.3 m²; along the 400 cm sides one strip 310 x 400: 12.4 m².
TEST_F(SeamsWindowTest, OptimisationSelectsTheLineOfLeastFilmAndLeavesTheOrdersSeam)
{
    const QString script = Room + "Shov(0,0,0,1,0,0);";
    StartWith(script, Entered | Accepted, [](QSqlDatabase db) {
        platform::ExecStatement(db, "update faktura set sfakt=330 where id_server=1");
        platform::ExecStatement(db, "update zakaz set shovshift=10");
    });
    SeamsPage &page = Page();
    ASSERT_EQ(page.UpDownShov->value(), 0);
    EXPECT_NEAR(form->Cut().State().FilmArea, 12.4, 1e-9);
    form->Cut().BitBtn4Click();
    EXPECT_EQ(page.UpDownShov->value(), 1); // lines 3 and 5 take as little: the lower stays
    EXPECT_EQ(page.EditShov->text(), "BC");
    EXPECT_NEAR(form->Cut().State().FilmArea, 12.3, 1e-9);
    EXPECT_EQ(Caption(), Slot(35));
    EXPECT_FALSE(form->Session().FormInfo->isVisible());
    EXPECT_EQ(RowValue("BForm").toString(), script);
    EXPECT_EQ(UndoCount(), 0u);
}

TEST_F(SeamsWindowTest, ACancelledOptimisationLeavesTheLineTheLayoutAndTheRow)
{
    const QString script = Room + "Shov(0,0,2,1,0,0);";
    StartWith(script, Entered | Accepted, [](QSqlDatabase db) {
        platform::ExecStatement(db, "update faktura set sfakt=330 where id_server=1");
        platform::ExecStatement(db, "update zakaz set shovshift=10");
    });
    SeamsPage &page = Page();
    ASSERT_EQ(page.UpDownShov->value(), 2);
    const QStringList row = Row();
    const QString caption = Caption();
    const QString label = page.LabelShov->text();
    const double film = form->Cut().State().FilmArea;
    const QImage picture = page.ImageWork->Picture;
    TFormInfo *info = form->Session().FormInfo;
    QTimer::singleShot(0, info, [info] { info->ButtonCancel->click(); });
    form->Cut().BitBtn4Click();
    EXPECT_EQ(page.UpDownShov->value(), 2);
    EXPECT_EQ(Caption(), caption);
    EXPECT_EQ(page.LabelShov->text(), label);
    EXPECT_EQ(form->Cut().State().FilmArea, film);
    EXPECT_TRUE(page.ImageWork->Picture == picture);
    EXPECT_EQ(Row(), row);
    EXPECT_FALSE(info->isVisible());
    EXPECT_TRUE(dialogs.shown.empty());

    form->Cut().BitBtn4Click(); // not cancelled, it chooses
    EXPECT_EQ(page.UpDownShov->value(), 1);
    EXPECT_EQ(Caption(), Slot(35));
}

TEST_F(SeamsWindowTest, MoreCutsThanTheLayoutCanLaySaySoAndWriteNothing)
{
    QString cuts;
    for (int k = 0; k <= cutting::MaxSeamCount; ++k)
        cuts += "12;7;";
    StartWith(Room, Entered, [&cuts](QSqlDatabase db) {
        platform::ExecStatement(db, "update zakaz set MShov=?", {cuts});
    });
    const QString message = Slot(319).arg(cutting::MaxSeamCount);
    EXPECT_TRUE(message.contains("10000"));
    EXPECT_EQ(dialogs.LastText(), message);
    EXPECT_EQ(RowValue("splen").toDouble(), 0); // as inserted: a laid room writes 12 m²
    EXPECT_EQ(RowValue("SForm").toDouble(), 0);
    EXPECT_EQ(form->Cut().State().FilmArea, 0);
}

TEST_F(SeamsWindowTest, ManualCutsAreAddedWithTheirUndoAndClearedAtOnce)
{
    StartWith(Room);
    SeamsPage &page = Page();
    const auto pick = [&](const QString &texture) {
        QAbstractItemModel *model = page.DBGrid3->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == texture)
                page.DBGrid3->selectionModel()->setCurrentIndex(
                    model->index(row, 0), QItemSelectionModel::ClearAndSelect);
    };
    pick("Blue");
    ASSERT_EQ(page.DBGrid4->model()->rowCount(), 1);
    EXPECT_EQ(page.DBGrid4->model()->index(0, 0).data().toString(), "Red");
    form->Cut().ButtonInsertShovClick();
    form->Cut().ButtonInsertShovClick();
    EXPECT_EQ(RowValue("MShov").toString(), "12;7;12;7;");
    EXPECT_EQ(UndoCount(), 2u);
    EXPECT_TRUE(page.ToolUndo2->isEnabled());
    EXPECT_FALSE(page.ToolRedo2->isEnabled());
    ASSERT_EQ(page.ListShov->rowCount(), 3); // the headings and the two cuts
    EXPECT_EQ(page.ListShov->item(2, 1)->text(), "Blue");
    EXPECT_EQ(page.ListShov->item(2, 4)->text(), "Red");
    // the seams page opens on the manual cuts while there are any
    form->ButtonSClick();
    EXPECT_EQ(page.PageControl3->currentWidget(), page.TabSheet11);

    // a texture without colours adds nothing
    pick("Bare");
    EXPECT_EQ(page.DBGrid4->model()->rowCount(), 0);
    form->Cut().ButtonInsertShovClick();
    EXPECT_EQ(dialogs.LastText(), "Nessun colore scelto");
    EXPECT_EQ(RowValue("MShov").toString(), "12;7;12;7;");
    EXPECT_EQ(UndoCount(), 2u);

    form->Outline().ToolUndoClick();
    EXPECT_EQ(RowValue("MShov").toString(), "12;7;");

    form->Cut().ButtonDeleteShovClick();
    EXPECT_EQ(RowValue("MShov").toString(), "");
    EXPECT_TRUE(page.ButtonInsertShov->isEnabled());
    EXPECT_EQ(page.ListShov->rowCount(), 2);
    EXPECT_EQ(page.PageControl3->currentWidget(), page.TabSheet11); // until shown again
    form->Button7Click();
    form->ButtonSClick();
    EXPECT_EQ(page.PageControl3->currentWidget(), page.TabSheet10);
}

TEST_F(SeamsWindowTest, CutViewScaleGridAndDecimals)
{
    StartWith(Room);
    SeamsPage &page = Page();
    page.ComboBox2->setEditText("250");
    form->Cut().ComboBox2Change();
    EXPECT_DOUBLE_EQ(form->Session().Settings().ZoomFactor, 2.5);
    const int width = static_cast<int>(page.ScrollBoxWork->width() * 2.5);
    EXPECT_EQ(page.ImageWork->width(), width - 5);
    EXPECT_EQ(page.ImageWork->Picture.width(), width);
    // no zoom, and one beyond what the plan view takes (1000% made a picture of 8110 x 5780)
    for (const char *ignored : {"0%", "", "1000%"}) {
        page.ComboBox2->setEditText(ignored);
        form->Cut().ComboBox2Change();
        EXPECT_DOUBLE_EQ(form->Session().Settings().ZoomFactor, 2.5) << ignored;
        EXPECT_EQ(page.ImageWork->Picture.width(), width) << ignored;
    }

    ASSERT_FALSE(form->Cut().State().GridOnCut);
    form->Cut().ToolButton40Click();
    EXPECT_TRUE(form->Cut().State().GridOnCut);
    EXPECT_FALSE(page.Panel23->isHidden());
    EXPECT_TRUE(page.ToolButton40->isChecked());
    page.EditStep2->setText("50");
    form->Cut().EditStep2KeyUp(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(form->Cut().State().GridStep, 50);
    page.EditStep2->setText("abc");
    form->Cut().EditStep2KeyUp(Qt::Key_A); // only Enter redraws
    EXPECT_DOUBLE_EQ(form->Cut().State().GridStep, 50);
    form->Cut().EditStep2KeyUp(Qt::Key_Enter); // no number: the step is computed and shown
    EXPECT_NE(form->Cut().State().GridStep, 50);
    EXPECT_EQ(page.EditStep2->text().toDouble(), form->Cut().State().GridStep);
    form->Cut().ToolButton40Click();
    EXPECT_FALSE(form->Cut().State().GridOnCut);
    EXPECT_TRUE(page.EditStep2->text().isEmpty());
    EXPECT_TRUE(page.Panel23->isHidden());

    for (int k = 0; k < 3; ++k)
        form->Cut().ToolButton43Click();
    EXPECT_EQ(form->Session().Settings().DecimalDigits, 0);
    for (int k = 0; k < 6; ++k)
        form->Cut().ToolButton44Click();
    EXPECT_EQ(form->Session().Settings().DecimalDigits, 4);
}

// The order's measures beside their captions on both sheets, with the decimals of the setting
// and then of the decimals buttons. A shrink of 0.1 both ways makes the film of the 300 x 400
// room 270 x 360 before it is stretched.
TEST_F(SeamsWindowTest, TheMeasuresShowBesideTheirCaptionsWithTheDecimals)
{
    WriteSetting("nDigit", "2");
    WriteSetting("SObr", "100"); // no offcut is paid: the paid area is the room's
    WriteSetting("KSObr", "0");
    StartWith(Room, Entered, [](QSqlDatabase db) {
        platform::ExecStatement(db, "update zakaz set kusad=0.1, kusady=0.1");
    });
    struct Measure {
        const char *column;
        const char *twoPlaces;
        const char *noPlaces;
        bool automaticSheet; // the paid area has a label of its own there
    };
    const Measure measures[] = {{"SForm", "12", "12", true},     {"PForm", "14", "14", true},
                                {"SUsad", "9.72", "10", true},   {"PUsad", "12.6", "13", true},
                                {"PDug", "0", "0", true},        {"PCut", "0", "0", true},
                                {"SOpl", "12", "12", false}};
    const auto expectShown = [&](bool twoPlaces) {
        for (const Measure &measure : measures) {
            const QString name = QString("DBText") + measure.column;
            const char *shown = twoPlaces ? measure.twoPlaces : measure.noPlaces;
            auto *multi = Named<QLabel>(&Page(), (name + "1").toLatin1().constData());
            EXPECT_EQ(multi->text().toStdString(), shown) << measure.column;
            EXPECT_FALSE(multi->isHidden()) << measure.column;
            if (!measure.automaticSheet) {
                EXPECT_EQ(Page().findChild<QLabel *>(name), nullptr) << measure.column;
                continue;
            }
            auto *automatic = Named<QLabel>(&Page(), name.toLatin1().constData());
            EXPECT_EQ(automatic->text().toStdString(), shown) << measure.column;
            EXPECT_FALSE(automatic->isHidden()) << measure.column;
        }
    };
    expectShown(true);
    form->Cut().ToolButton43Click();
    form->Cut().ToolButton43Click();
    expectShown(false);
}

// The curved sides of an L-shaped room of six sides: ticks, "Все", "Сброс", the Shift range
// and the panel switch, each as `angcurv` holds it.
TEST_F(SeamsWindowTest, CurvedSidesAreStoredAsTheirIndices)
{
    const QString lRoom = "Last=6;0_1=400.0000;1_2=200.0000;2_3=200.0000;3_4=300.0000;"
                          "4_5=200.0000;0_5=500.0000;0_2=447.2136;0_3=282.8427;0_4=538.5165;"
                          "1_3=282.8427;2_4=360.5551;";
    StartWith(lRoom);
    QListWidget *list = Page().CurvedSides.CheckCurv;
    ASSERT_EQ(list->count(), 6);
    EXPECT_EQ(list->item(0)->text(), "AB");
    EXPECT_EQ(list->item(5)->text(), "FA");

    list->item(1)->setCheckState(Qt::Checked); // each tick stores what is ticked
    list->item(3)->setCheckState(Qt::Checked);
    EXPECT_EQ(RowValue("angcurv").toString(), "1;3;");
    EXPECT_TRUE(RowValue("CanUpdate").toBool());
    EXPECT_EQ(list->item(3)->checkState(), Qt::Checked); // the rebuilt list shows the marks

    platform::ExecStatement(form->Session().ADOConnection, "update zakaz set CanUpdate=0");
    form->Session().TableZakaz->Refresh();
    form->Outline().Button25Click();
    EXPECT_EQ(RowValue("angcurv").toString(), "0;1;2;3;4;5;");
    EXPECT_FALSE(RowValue("CanUpdate").toBool());
    form->Outline().Button24Click();
    EXPECT_EQ(RowValue("angcurv").toString(), "");

    list->setCurrentRow(4); // release on E, then a Shift release on C
    form->Outline().CheckCurvMouseUp(false);
    list->setCurrentRow(2);
    form->Outline().CheckCurvMouseUp(true);
    EXPECT_EQ(RowValue("angcurv").toString(), "2;3;4;");
    // the same sides listed again show the stored marks, and no side is chosen any more
    ASSERT_EQ(list->count(), 6);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(list->item(k)->checkState(), k >= 2 && k <= 4 ? Qt::Checked : Qt::Unchecked)
            << k;
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_TRUE(list->selectedItems().isEmpty());

    list->setCurrentRow(1); // a pair without Shift, then a Shift release only starts a new pair
    form->Outline().CheckCurvMouseUp(false);
    list->setCurrentRow(2);
    form->Outline().CheckCurvMouseUp(false);
    list->setCurrentRow(5);
    form->Outline().CheckCurvMouseUp(true);
    EXPECT_EQ(RowValue("angcurv").toString(), "2;3;4;");

    form->Outline().ToolCurvClick(); // the panel shown and hidden keeps every mark
    EXPECT_FALSE(Page().CurvedSides.PanelAng->isHidden());
    form->Outline().ToolCurvClick();
    EXPECT_TRUE(Page().CurvedSides.PanelAng->isHidden());
    EXPECT_EQ(RowValue("angcurv").toString(), "2;3;4;");
}

} // namespace
