/*
 * Drives the real main window over a prepared database and checks the order header: its lookups,
 * typed fields, "OK" and "change" buttons, and the layout of its labels. The database is filled
 * before Start(), the controls are then worked as a user would, and results are read from the
 * zakaz row as well as from the screen. Events are processed after most actions because part of
 * the work follows only when the event loop runs. The layout tests seed their own order and start
 * the window in a chosen language and size.
 */
#include "windowfixture.h"

#include "additions/additionspage.h"
#include "catalogue/cataloguecontroller.h"
#include "cutting/cutcontroller.h"
#include "cutting/seamspage.h"
#include "orders/orderspage.h"
#include "orders/tinsertclientdlg.h"
#include "orders/tinsertzakazdlg.h"
#include "plan/planpage.h"

#include "platform/dataset.h"
#include "platform/dbcontrols.h"
#include "platform/sqlitedb.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

namespace {

using platform::DBLookupComboBox;

// Two textures with their colours; the order (or orders) of client K.
class OrderHeaderTest : public WindowFixture {
protected:
    // The defaults describe an order numbered 1 with no harpoon and no shrink, so StartWith({{}})
    // seeds exactly one such order.
    struct Order {
        int numzak = 1;
        int garpun = 0;
        double kusad = 0;
        double kusady = 0;
        double shovshift = 0;
    };
    // The rows have to be in the file before Start(), since the window loads its lists and the
    // selected order from it.
    TFormMain &StartWith(std::initializer_list<Order> orders)
    {
        WithDatabase([&](QSqlDatabase db) {
            session::CreateSchema(db);
            // Gloss (7) comes in white and black, Matt (8) in white only. Gloss's kpr of 0.1 is
            // the shrink that the texture tests expect to find in the order.
            for (const char *sql :
                 {"insert into faktura(id_server,name,kpr,status) values(7,'Gloss',0.1,0)",
                  "insert into faktura(id_server,name,kpr,status) values(8,'Matt',0.06,0)",
                  "insert into mcolor(id_server,name,status) values(101,'white',0)",
                  "insert into mcolor(id_server,name,status) values(102,'black',0)",
                  "insert into faktwc(id_faktura,id_color,status) values(7,101,0)",
                  "insert into faktwc(id_faktura,id_color,status) values(7,102,0)",
                  "insert into faktwc(id_faktura,id_color,status) values(8,101,0)"})
                platform::ExecStatement(db, sql);
            // Each order is dated one day after the one before it, so the last one given is the
            // newest and heads the list. Day 45000 is 15.03.2023.
            int day = 45000;
            for (const Order &order : orders)
                platform::ExecStatement(
                    db,
                    "insert into zakaz(nik,numzak,zakdate,id_garpun,kusad,kusady,shovshift) "
                    "values('K',?,?,?,?,?,?)",
                    {order.numzak, day++, order.garpun, order.kusad, order.kusady,
                     order.shovshift});
        });
        TFormMain &main = Start();
        EXPECT_FALSE(main.StartupFailed());
        QCoreApplication::processEvents();
        return main;
    }
    QVariant Value(const QString &sql, const QVariantList &params = {})
    {
        // Reads through the window's own connection, so it can be used only once StartWith() has
        // created the form.
        return platform::QueryValue(form->Session().ADOConnection, sql, params);
    }
    QVariant Column(const QString &column, int numzak = 1)
    {
        // A column name cannot be bound as a parameter, so it is put into the text. The row is
        // found by its number, which makes this unusable for a test that changes numzak.
        return Value(QString("select %1 from zakaz where numzak=?").arg(column), {numzak});
    }
    DBLookupComboBox *Lookup(const char *name)
    {
        return Named<DBLookupComboBox>(form.get(), name);
    }
    // As the user picking the item with that text in the drop-down and closing it.
    void Pick(const char *lookup, const QString &text)
    {
        DBLookupComboBox *combo = Lookup(lookup);
        // A missing text gives -1. The assertion then leaves only this helper, and the calling
        // test runs on.
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // Opening and closing the list does not itself emit activated, so the signal is sent by
        // hand after it.
        combo->showPopup();
        combo->hidePopup();
        emit combo->activated(index);
        QCoreApplication::processEvents(); // the close-up follows the choice
    }
    // As the user typing into a control and leaving it.
    void Type(const char *name, const QString &text)
    {
        auto *control = Named<QWidget>(form.get(), name);
        // Only line edits are emptied first; in a memo the keys are added to the text already
        // there.
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->clear();
        // Real key events pass through the control's key filter, which setText() would bypass.
        QTest::keyClicks(control, text);
        // The event is sent straight to the control, so leaving it works even when the window is
        // not active and never had the focus.
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(control, &out);
    }
    QString Text(const char *name) { return Named<QLineEdit>(form.get(), name)->text(); }
};

struct OkCase {
    const char *name;
    bool harpoon, texture, colour, multi;
    std::vector<int> messageSlots; // the texts of the message, in order; none: accepted
};
class HeaderOkTest : public OrderHeaderTest, public testing::WithParamInterface<OkCase> {};
TEST_P(HeaderOkTest, ListsWhatTheHeaderLacksInOrder)
{
    const OkCase &c = GetParam();
    TFormMain &main = StartWith({{}});
    // The harpoon's name is read from its row, because the lookup is searched by text and the
    // schema supplies that text. The texture must be picked before the colour, whose list depends
    // on it.
    if (c.harpoon)
        Pick("DBLookupComboBox4", Value("select garpun from garpun where id_garpun=1").toString());
    if (c.texture)
        Pick("DBLookupComboBox2", "Gloss");
    if (c.colour)
        Pick("DBLookupComboBox3", "white");
    if (c.multi)
        Named<QCheckBox>(&main, "DBCheckBox1")->click();
    main.Orders().BitBtn1Click();
    QString expected;
    // The message is the slots' texts joined without a separator, so both their order and their
    // number count.
    for (int slot : c.messageSlots)
        expected += main.Session().MsgText[static_cast<std::size_t>(slot)];
    if (c.messageSlots.empty()) {
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_EQ(Column("steps").toInt(), 1);
    } else {
        EXPECT_EQ(dialogs.LastText(), expected);
        EXPECT_EQ(Column("steps").toInt(), 0);
    }
    EXPECT_EQ(Column("spayk").toBool(), c.multi); // stored whatever the message
}
// With harpoon and texture chosen only 123 remains, so that is the colour's text; 122 is the
// harpoon's and 124 the texture's. The multi-texture tick drops the last two. The slots are listed
// in the order shown, which is not numeric.
INSTANTIATE_TEST_SUITE_P(
    Orders, HeaderOkTest,
    testing::Values(OkCase{"nothingChosen", false, false, false, false, {122, 124, 123}},
                    OkCase{"multiTextureNeedsOnlyTheHarpoon", false, false, false, true, {122}},
                    OkCase{"harpoonAndTexture", true, true, false, false, {123}},
                    OkCase{"multiTextureWithHarpoon", true, false, false, true, {}},
                    OkCase{"everythingChosen", true, true, true, false, {}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(OrderHeaderTest, OkTwiceKeepsTheFirstStageAndMovesTheDate)
{
    TFormMain &main = StartWith({{}});
    Pick("DBLookupComboBox4", Value("select garpun from garpun where id_garpun=1").toString());
    Pick("DBLookupComboBox2", "Gloss");
    Pick("DBLookupComboBox3", "black");
    main.Orders().BitBtn1Click();
    EXPECT_EQ(Column("steps").toInt(), 1);
    EXPECT_EQ(Column("canupdate").toInt(), 1);
    // Both columns are spoiled behind the window's back, so the values checked below can only come
    // from the second "OK". The stage is left at 1 to show that it does not advance to 2.
    platform::ExecStatement(main.Session().ADOConnection, "update zakaz set datenew=1, canupdate=0");
    main.Orders().BitBtn1Click();
    EXPECT_EQ(Column("steps").toInt(), 1);
    EXPECT_EQ(Column("canupdate").toInt(), 1);
    // Day numbers count whole days, so 1/24 allows an hour between the click and the check.
    EXPECT_NEAR(Column("datenew").toDouble(), platform::DayNumber(QDateTime::currentDateTime()),
                1.0 / 24);
    QCoreApplication::processEvents();
    EXPECT_EQ(Lookup("DBLookupComboBox3")->currentText(), "black"); // reloaded with its header
}

// The order's values before the pick, then the shrink expected in the row and the texts expected
// in the three edits.
struct TextureCase {
    const char *name;
    int garpun;
    double kusad, kusady, shovshift;
    double wantKusad, wantKusady;
    const char *editKusad, *editKusadY, *editKusad1;
};
class TextureChoiceTest : public OrderHeaderTest,
                          public testing::WithParamInterface<TextureCase> {};
TEST_P(TextureChoiceTest, SetsTheShrinkAndClearsTheSeamShift)
{
    const TextureCase &c = GetParam();
    TFormMain &main = StartWith({{1, c.garpun, c.kusad, c.kusady, c.shovshift}});
    // A marker no shrink can produce, which tells an edit left alone from one rewritten with the
    // same number.
    Named<QLineEdit>(&main, "EditKusad1")->setText("untouched");
    Pick("DBLookupComboBox2", "Gloss");
    EXPECT_EQ(Column("id_faktura").toInt(), 7);
    EXPECT_DOUBLE_EQ(Column("kusad").toDouble(), c.wantKusad);
    EXPECT_DOUBLE_EQ(Column("kusady").toDouble(), c.wantKusady);
    EXPECT_DOUBLE_EQ(Column("shovshift").toDouble(), 0);
    // The cutting state must agree with the row at once, without the order being loaded again.
    EXPECT_DOUBLE_EQ(main.Cut().State().ShrinkX, c.wantKusad);
    EXPECT_DOUBLE_EQ(main.Cut().State().ShrinkY, c.wantKusady);
    EXPECT_DOUBLE_EQ(main.Cut().State().SeamShift, 0);
    EXPECT_EQ(Text("EditKusad"), c.editKusad);
    EXPECT_EQ(Text("EditKusadY"), c.editKusadY);
    EXPECT_EQ(Text("EditKusad1"), c.editKusad1);
    EXPECT_EQ(Text("EditShovShift"), "0");
}
INSTANTIATE_TEST_SUITE_P(
    Orders, TextureChoiceTest,
    testing::Values(
        TextureCase{"whiteHarpoon", 1, 0.02, 0.03, 0, 0.1, 0.1, "0.1", "0.1", "0.1"},
        TextureCase{"withoutHarpoonKeepsTheLengthwiseShrink", 3, 0.02, 0.07, 0, 0, 0.07, "0",
                    "0.07", "untouched"},
        TextureCase{"aShiftedSeamComesBack", 2, 0.06, 0.06, 12.5, 0.1, 0.1, "0.1", "0.1",
                    "0.1"}),
    [](const auto &row) { return std::string(row.param.name); });

// Only a drop-down the user opened and closed is a choice: the header hidden with its page
// leaves the order's shrink as it is.
TEST_F(OrderHeaderTest, LeavingTheOrdersPageKeepsTheShrink)
{
    // The window is shown because a widget gets no hide event when its page changes unless it was
    // visible. The two orders have the harpoons for which a texture choice would alter the shrink
    // in different ways.
    TFormMain &main = StartWith({{1, 3, 0.05, 0.05, 0}, {2, 1, 0.02, 0.03, 4}});
    main.show();
    for (const int numzak : {1, 2}) {
        const int id = Value("select id_zakaz from zakaz where numzak=?", {numzak}).toInt();
        SelectOrder(id);
        // Into the orders page, away to another and back, so the lookups are hidden once and shown
        // again for each order.
        main.Button7Click();
        QCoreApplication::processEvents();
        main.ButtonBFClick();
        QCoreApplication::processEvents();
        main.Button7Click();
        QCoreApplication::processEvents();
    }
    EXPECT_DOUBLE_EQ(Column("kusad", 1).toDouble(), 0.05);
    EXPECT_DOUBLE_EQ(Column("kusady", 1).toDouble(), 0.05);
    EXPECT_DOUBLE_EQ(Column("kusad", 2).toDouble(), 0.02);
    EXPECT_DOUBLE_EQ(Column("kusady", 2).toDouble(), 0.03);
    EXPECT_DOUBLE_EQ(Column("shovshift", 2).toDouble(), 4);
}

TEST_F(OrderHeaderTest, TheColourListFollowsTheTexture)
{
    TFormMain &main = StartWith({{}});
    Pick("DBLookupComboBox2", "Gloss");
    DBLookupComboBox *colours = Lookup("DBLookupComboBox3");
    ASSERT_EQ(colours->count(), 2);
    // The colours are sorted by name: black comes first although white has the lower id.
    EXPECT_EQ(colours->itemText(0), "black");
    Pick("DBLookupComboBox3", "black");
    EXPECT_EQ(Column("id_color").toInt(), 102);
    Pick("DBLookupComboBox2", "Matt");
    EXPECT_EQ(colours->count(), 1);
    EXPECT_EQ(colours->currentText(), ""); // black is no colour of the new texture
    EXPECT_EQ(main.Orders().QueryColor->RecordCount(), 1);
}

TEST_F(OrderHeaderTest, TheColourListStaysOnTheOrdersTextureWhenTheTexturesAreReadAgain)
{
    TFormMain &main = StartWith({{}});
    // Matt gets a second colour so that it has as many as Gloss. The count of 2 checked below
    // therefore proves little alone; it is "grey", which Gloss lacks, that shows the list is still
    // Matt's.
    platform::ExecStatement(main.Session().ADOConnection,
                            "insert into mcolor(id_server,name,status) values(103,'grey',0)");
    platform::ExecStatement(main.Session().ADOConnection,
                            "insert into faktwc(id_faktura,id_color,status) values(8,103,0)");
    Pick("DBLookupComboBox2", "Matt"); // not the first texture by name
    Pick("DBLookupComboBox3", "grey");
    DBLookupComboBox *colours = Lookup("DBLookupComboBox3");
    for (int pass = 0; pass < 2; ++pass) { // the editor closed unchanged reads the same list
        main.Catalogue().MenuFaktClick();
        ASSERT_NE(main.Catalogue().TextureEditor(), nullptr);
        main.Catalogue().TextureEditor()->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(Lookup("DBLookupComboBox2")->currentText(), "Matt");
        // The dataset's own position is checked too, since the colours follow the current texture
        // record and rereading could leave it on Gloss, the first by name.
        EXPECT_EQ(main.Session().QueryFaktura->AsInteger("Id_Server"), 8);
        EXPECT_EQ(colours->count(), 2);
        EXPECT_EQ(colours->currentText(), "grey");
    }
    EXPECT_EQ(Column("id_color").toInt(), 103);
}

TEST_F(OrderHeaderTest, AnOrderNumberOfZeroIsStoredAsOne)
{
    // Starting from 5 makes sure that the 1 found below was stored and not merely left over.
    TFormMain &main = StartWith({{5}});
    Type("DBEdit1", "0");
    // Read without a condition on numzak, because the number itself changes here and there is only
    // one row.
    EXPECT_EQ(Value("select numzak from zakaz").toInt(), 1);
    EXPECT_EQ(Text("DBEdit1"), "1");
    Type("DBEdit1", "12");
    EXPECT_EQ(Value("select numzak from zakaz").toInt(), 12);
    EXPECT_FALSE(main.Session().TableZakaz->Editing());
}

TEST_F(OrderHeaderTest, RefusedKeysNeverReachTheRow)
{
    TFormMain &main = StartWith({{}});
    // Each field refuses its own set of keys. This one drops the apostrophe, the ampersand and the
    // percent sign but keeps both spaces around the ampersand; DBEdit38 accepts the percent sign
    // and drops the slash and the hash.
    Type("DBEdit35", "O'Neil & 50%");
    EXPECT_EQ(Column("company").toString(), "ONeil  50");
    Type("DBEdit38", "A/B#c%");
    EXPECT_EQ(Column("namezamer").toString(), "ABc%");
    Type("DBMemoPrim", "it's 100%");
    EXPECT_EQ(Column("prim").toString(), "its 100");
    EXPECT_EQ(Named<QLineEdit>(&main, "DBEdit35")->maxLength(), 50);
}

TEST_F(OrderHeaderTest, AnEditIsKeptWhenAnotherOrderIsSelected)
{
    TFormMain &main = StartWith({{1}, {2}});
    ASSERT_EQ(Named<QLabel>(&main, "DBText4")->text(), "K-2"); // the newest first
    EXPECT_EQ(Named<QLabel>(&main, "DBText1")->text(), "16.03.2023");
    Type("DBEdit39", "Petrov");
    Type("DBMemoPrim", "second floor");
    // Row 0 is order 2, the newest, so row 1 is order 1. The typed texts must stay with order 2
    // and must not follow the selection.
    main.Session().Zakaz->MoveTo(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(Named<QLabel>(&main, "DBText4")->text(), "K-1");
    EXPECT_EQ(Text("DBEdit39"), "");
    EXPECT_EQ(Column("namesost", 2).toString(), "Petrov");
    EXPECT_EQ(Column("prim", 2).toString(), "second floor");
    EXPECT_TRUE(Column("namesost", 1).isNull());
    // Going back shows the stored text again, so the edit was reloaded from the row.
    main.Session().Zakaz->MoveTo(0);
    EXPECT_EQ(Text("DBEdit39"), "Petrov");
}

TEST_F(OrderHeaderTest, AnEmptyListEmptiesTheListTextsAndKeepsTheEdit)
{
    TFormMain &main = StartWith({{}});
    Type("DBEdit40", "Sidorov");
    // The answer is queued before the click, which asks for confirmation.
    dialogs.answers.push_back(true);
    main.Orders().DeleteZakazButtonClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(Named<QLabel>(&main, "DBText4")->text(), "");
    EXPECT_EQ(Named<QLabel>(&main, "DBText1")->text(), "");
    // The order leaves the list but its row can still be read, with the text typed before the
    // deletion.
    EXPECT_EQ(Column("nameizg").toString(), "Sidorov");
}

TEST_F(OrderHeaderTest, ChangeUnlocksThePagesAndHidesItself)
{
    TFormMain &main = StartWith({{}});
    for (QWidget *page : std::initializer_list<QWidget *>{main.TabBaseForm, main.TabForms, main.TabSquare})
        page->setEnabled(false);
    auto *change = Named<QPushButton>(&main, "BitBtn2");
    change->setVisible(true); // as a locked order leaves it; its panel keeps it off screen
    // isVisible() is false while a parent is hidden, whatever the button's own state, so the
    // result of the click is read with isHidden(), which looks at the button's own flag.
    EXPECT_FALSE(change->isVisible());
    main.Orders().BitBtn2Click();
    EXPECT_TRUE(change->isHidden());
    for (QWidget *control : std::initializer_list<QWidget *>{main.TabBaseForm, main.TabForms, main.TabSquare,
                             static_cast<QWidget *>(main.ButtonBF),
                             static_cast<QWidget *>(main.ButtonMont)})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
}

} // namespace

// The multi-texture button follows the tick at once, as long as a harpoon is shown; the other
// stage buttons keep their state until "OK".
struct TickCase {
    const char *name;
    int garpun;
    int clicks;
    bool enabled;
};
class MultiTickTest : public OrderHeaderTest, public testing::WithParamInterface<TickCase> {};
TEST_P(MultiTickTest, EnablesTheMultiTextureButtonAtOnce)
{
    const TickCase &c = GetParam();
    TFormMain &main = StartWith({{1, c.garpun}});
    const char *stages[] = {"ButtonP", "ButtonMont", "ButtonCalc"};
    // Taken before the first click, so the comparison at the end holds whether a stage button
    // starts enabled or not.
    std::vector<bool> before;
    for (const char *name : stages)
        before.push_back(Named<QPushButton>(&main, name)->isEnabled());
    for (int k = 0; k < c.clicks; ++k)
        Named<QCheckBox>(&main, "DBCheckBox1")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Named<QPushButton>(&main, "ButtonMultiPot")->isEnabled(), c.enabled);
    for (std::size_t k = 0; k < std::size(stages); ++k)
        EXPECT_EQ(Named<QPushButton>(&main, stages[k])->isEnabled(), before[k]) << stages[k];
}
// Two clicks bring the tick back to where it was and the button with it. Without a harpoon the
// tick alone enables nothing.
INSTANTIATE_TEST_SUITE_P(Orders, MultiTickTest,
                         testing::Values(TickCase{"ticked", 1, 1, true},
                                         TickCase{"tickedAndCleared", 1, 2, false},
                                         TickCase{"noHarpoon", 0, 1, false}),
                         [](const auto &row) { return std::string(row.param.name); });

namespace {

// The labels a page shows with a text, each as wide as its text and, where asked, none over
// another: the order's title, date and time were squeezed over each other into a fixed-width
// header. (The seams page writes its measures into the blanks of their captions.)
void ExpectLabelsWhole(const QWidget &page, bool apart)
{
    std::vector<std::pair<const QLabel *, QRect>> shown;
    for (const QLabel *label : page.findChildren<QLabel *>()) {
        // Visibility is judged relative to the page, so labels on a hidden tab or panel inside it
        // are passed over.
        if (!label->isVisibleTo(&page) || label->text().trimmed().isEmpty())
            continue;
        const std::string name = label->objectName().toStdString() + " \"" +
                                 label->text().toStdString() + "\"";
        EXPECT_GE(label->width(), label->sizeHint().width()) << name;
        // Labels sit in different panels, so their rectangles are brought into the page's
        // coordinates before they are compared.
        const QRect rect(label->mapTo(&page, QPoint(0, 0)), label->size());
        // a side panel that scrolls shows a label below its fold whole when scrolled to it
        const QWidget *box = &page;
        // A scroll area's content has the viewport as its parent and the area as its grandparent.
        // When such content is found, it replaces the page as the box the label must fit in; with
        // nested areas the outermost one wins.
        for (const QWidget *up = label->parentWidget(); up && up != &page; up = up->parentWidget())
            if (const auto *area = qobject_cast<const QScrollArea *>(
                    up->parentWidget() ? up->parentWidget()->parentWidget() : nullptr);
                area && area->widget() == up)
                box = up;
        const QRect within(box->mapTo(&page, QPoint(0, 0)), box->size());
        EXPECT_TRUE(within.contains(rect)) << name;
        // Scrolling excuses only the height: sideways the box itself must still lie within the
        // page.
        EXPECT_TRUE(within.left() >= 0 && within.right() <= page.rect().right()) << name;
        // Each label is compared with those already collected, which covers every pair once. With
        // apart false this check cannot fail.
        for (const auto &[other, otherRect] : shown)
            EXPECT_FALSE(apart && rect.intersects(otherRect))
                << name << " over " << other->objectName().toStdString();
        shown.emplace_back(label, rect);
    }
}

struct HeaderCase {
    const char *name;
    int lang;
    QSize size; // the window's: its design size, and maximised on a small screen
};

class OrderHeaderLayoutTest : public WindowFixture,
                              public testing::WithParamInterface<HeaderCase> {};

// Starts the window twice on the same database and checks the title, date and time, then the
// captions of two more pages.
TEST_P(OrderHeaderLayoutTest, TheTitleDateTimeAndEveryCaptionShowWhole)
{
    const HeaderCase &c = GetParam();
    MakeDatabase();
    WithDatabase([](QSqlDatabase db) {
        // The fraction of the day number is the time: 0.67556712963 x 86400 = 58369 seconds, which
        // is 16:12:49.
        platform::ExecStatement(
            db, "insert into zakaz(nik,numzak,dvers,zakdate,nsatzak,steps) values(?,1,'2',?,1,1)",
            {QString::fromUtf8("Иванов"), 46370.67556712963}); // 14.12.2026 16:12:49
    });
    // Set before Start(), so the window is built in that language. It is static and would reach
    // later tests, so the guard clears it even when an assertion ends this one early.
    TFormMain::TestLanguageOverride = c.lang;
    const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
    Start();
    Stop(); // the title was clipped after a restart
    TFormMain &main = Start();
    main.resize(c.size);
    main.show();
    QCoreApplication::processEvents();
    const OrdersPage &page = *main.TabInput;
    // The title joins nik, numzak and dvers with hyphens.
    EXPECT_EQ(page.DBText4->text(), QString::fromUtf8("Иванов-1-2"));
    EXPECT_EQ(page.DBText1->text(), "14.12.2026");
    EXPECT_EQ(page.DBText3->text(), "16:12:49");
    ExpectLabelsWhole(*page.Panel1, true);
    // the other pages' captions too
    for (auto show : {&TFormMain::ButtonBFClick, &TFormMain::ButtonSClick}) {
        (main.*show)();
        QCoreApplication::processEvents();
        // Overlap is checked only on the first of the two pages, because on the seams page
        // measures are placed over captions on purpose.
        ExpectLabelsWhole(*main.PageControl1->currentWidget(), show == &TFormMain::ButtonBFClick);
    }
}

// An order made in the window shows its title, date and time whole at once: the header was laid
// out for the shorter title before it, and the new one showed cut until a restart.
TEST_P(OrderHeaderLayoutTest, ANewOrdersTitleShowsWholeAtOnce)
{
    const HeaderCase &c = GetParam();
    MakeDatabase();
    WithDatabase([](QSqlDatabase db) {
        platform::ExecStatement(db, "insert into zakaz(nik,numzak,zakdate,nsatzak,steps) "
                                    "values('K',1,46370,1,1)");
    });
    TFormMain::TestLanguageOverride = c.lang;
    const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
    TFormMain &main = Start();
    main.resize(c.size);
    main.show();
    QCoreApplication::processEvents();
    // The answers are registered before the click that opens the dialogs, and the client dialog's
    // answer before the order dialog is accepted. Registered any later, a dialog would have
    // nothing to close it.
    AnswerNext<TInsertZakazDlg>([](TInsertZakazDlg &dialog) {
        dialog.CheckBox->setChecked(false);
        QTest::keyClicks(dialog.EditNik, "Ivanov Petr Sergeevich");
        AnswerNext<TInsertClientDlg>([](TInsertClientDlg &client) {
            QTest::keyClicks(client.EditName, "Ivanov");
            client.accept();
        });
        dialog.accept();
    });
    main.Orders().InsertZakazButtonClick();
    QCoreApplication::processEvents();
    main.Button7Click(); // the order page
    QCoreApplication::processEvents();
    const OrdersPage &page = *main.TabInput;
    ASSERT_TRUE(page.isVisible());
    // Only the start of the title is compared, as the number after the hyphen is chosen by the
    // program. The long name matters: it needs far more width than the "K-1" shown before it.
    ASSERT_TRUE(page.DBText4->text().startsWith("Ivanov Petr Sergeevich-"))
        << page.DBText4->text().toStdString();
    ExpectLabelsWhole(*page.Panel1, true);
}

// Each language runs at both sizes, since a caption that fits at 1280 pixels may be cut at 1016.
INSTANTIATE_TEST_SUITE_P(
    Languages, OrderHeaderLayoutTest,
    testing::Values(HeaderCase{"RussianDesignSize", 0, {1016, 679}},
                    HeaderCase{"RussianMaximised", 0, {1280, 800}},
                    HeaderCase{"ItalianDesignSize", 2, {1016, 679}},
                    HeaderCase{"ItalianMaximised", 2, {1280, 800}}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
