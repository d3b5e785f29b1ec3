/*
 * Binds form widgets to datasets over an in-memory SQLite database and checks both directions of
 * the binding: what a widget shows for the current row, and what the table holds after the user
 * acts. A change goes from a key, click or pasted text through the link into the row, and Stored
 * then reads it back with a query of its own. Moving, refreshing or reopening the dataset carries
 * values the other way. The lookup tests add a second dataset as the list, whose position follows
 * the key in the order row. The fixture is rebuilt for each test, so a test may overwrite rows
 * freely.
 */
#include "platform/dbcontrols.h"

#include "platform/fakedialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::DataLink;
using platform::DataSet;
using platform::DBLookupComboBox;
using platform::FieldRules;

// An in-memory database with two orders and a list of three textures.
class DbControlsTest : public testing::Test {
protected:
    // Both datasets are open when a test starts: orders stands on row 1 (Alpha) and textures,
    // sorted by name, on Gloss with key 10. Many expected values below rest on these starting
    // positions.
    void SetUp() override
    {
        db = QSqlDatabase::addDatabase("QSQLITE", "dbcontrols_test");
        // An in-memory database belongs to its connection and ends with it, so nothing a test
        // writes reaches the next one.
        db.setDatabaseName(":memory:");
        ASSERT_TRUE(db.open());
        for (const char *sql :
             {"create table zakaz(id integer primary key, company varchar(50), numzak integer, "
              "kusad double, prim varchar(150), spayk boolean, id_faktura integer)",
              "insert into zakaz values(1, 'Alpha', 7, 0.05, 'one', 0, 20)",
              "insert into zakaz values(2, 'Beta', 8, 0.125, null, 1, 30)",
              "create table faktura(id_server integer, name varchar(50), status integer)",
              "insert into faktura values(10, 'Gloss', 0)",
              "insert into faktura values(20, 'Matt', 0)",
              "insert into faktura values(30, 'Satin', 0)"})
            platform::ExecStatement(db, sql);
        orders = std::make_unique<DataSet>(db);
        orders->SetTable("zakaz", "id");
        orders->Open();
        textures = std::make_unique<DataSet>(db);
        textures->SetSQL("select * from faktura where status=0 order by name");
        textures->Open();
    }
    // The order matters: Qt wants no query or handle left on a connection when it is removed by
    // name. The datasets go first, then the member's own handle is replaced by an empty one, and
    // after that the name is free for the next SetUp.
    void TearDown() override
    {
        orders.reset();
        textures.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("dbcontrols_test");
    }
    // Asks the table rather than the dataset, so a value that was only edited and not yet posted
    // does not show up here. The column goes in as text because a placeholder can stand for a
    // value but not for a name.
    QVariant Stored(const QString &column, int id)
    {
        return platform::QueryValue(db, QString("select %1 from zakaz where id=?").arg(column),
                                    {id});
    }
    // Delivers the loss of focus straight to the control, so no window has to be shown or active.
    // sendEvent returns after the event is handled, and the result can be checked on the next
    // line.
    static void Finish(QWidget *control)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(control, &out);
    }

    platform::FakeDialogs dialogs;
    QSqlDatabase db;
    std::unique_ptr<DataSet> orders;
    std::unique_ptr<DataSet> textures;
};

TEST_F(DbControlsTest, AnEditShowsTheRowAndPostsWhatWasTyped)
{
    QLineEdit edit;
    FieldRules rules;
    rules.maxLength = 6;
    rules.refused = "'%";
    new DataLink(dialogs, &edit, orders.get(), "company", rules);
    EXPECT_EQ(edit.text(), "Alpha");
    EXPECT_EQ(edit.maxLength(), 6);

    edit.clear();
    // Nine keys, of which the two quotes and the percent sign are refused, leave exactly six
    // characters. A refused key must therefore not count against the length of 6, or the last
    // letter would be missing.
    QTest::keyClicks(&edit, "O'Ne%il's");
    EXPECT_EQ(edit.text(), "ONeils"); // refused keys swallowed, then the length stops it
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(Stored("company", 1).toString(), "ONeils");
    EXPECT_FALSE(orders->Editing());

    orders->Next();
    EXPECT_EQ(edit.text(), "Beta");
    orders->Close();
    orders->Open(); // shows the first row again, posted value included
    EXPECT_EQ(edit.text(), "ONeils");
}

TEST_F(DbControlsTest, NumbersAreFormattedAndAFormattedValueIsNotWrittenBackRounded)
{
    QLineEdit edit;
    FieldRules rules;
    rules.kind = FieldRules::Kind::Real;
    rules.accepted = ".0123456789";
    new DataLink(dialogs, &edit, orders.get(), "kusad", rules,
                 [](const QVariant &value) { return QString::number(value.toDouble(), 'f', 1); });
    EXPECT_EQ(edit.text(), "0.1");
    // Leaving the box or pressing Return with nothing typed must not post the shown text: the box
    // reads 0.1 while the row holds 0.05, and posting would round the stored value.
    Finish(&edit);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Stored("kusad", 1).toDouble(), 0.05);

    edit.clear();
    // The minus and the letter are not among the accepted characters and drop out, while the comma
    // turns into a point, which gives 0.25. The stored value keeps both decimals although the box
    // shows one again after posting.
    QTest::keyClicks(&edit, "-0,2a5"); // a decimal comma is the point, not a dropped key
    EXPECT_EQ(edit.text(), "0.25");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Stored("kusad", 1).toDouble(), 0.25);
    EXPECT_EQ(edit.text(), "0.3");

    // setText goes past the key handling, so here the comma is still in the text when Return is
    // pressed and has to be understood when the text is converted.
    edit.setText("2,5"); // pasted
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Stored("kusad", 1).toDouble(), 2.5);

    edit.clear();
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_TRUE(Stored("kusad", 1).isNull()); // an emptied number stores null
}

// A number the field cannot hold is refused as no number is: the row keeps its value.
TEST_F(DbControlsTest, ANumberOutsideTheFieldsRangeIsRefused)
{
    QLineEdit edit;
    FieldRules rules;
    rules.kind = FieldRules::Kind::Real;
    rules.min = 0;
    rules.max = 0.5;
    new DataLink(dialogs, &edit, orders.get(), "kusad", rules);
    // The first three values are real numbers outside 0 to 0.5. 1e400 is too large for a double,
    // and nan compares false with both limits, so a check that only asks "below min or above max"
    // would let it through.
    for (const char *pasted : {"0.9999999999", "-0.1", "1e308", "1e400", "nan"}) {
        edit.setText(pasted);
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(Stored("kusad", 1).toDouble(), 0.05) << pasted;
    }
    // The limits belong to the range: exactly 0.5 is taken.
    edit.setText("0.5");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Stored("kusad", 1).toDouble(), 0.5);
}

TEST_F(DbControlsTest, AWholeNumberFieldKeepsItsValueWhenTheTextIsNoNumber)
{
    QLineEdit edit;
    FieldRules rules;
    rules.kind = FieldRules::Kind::Integer;
    auto *link = new DataLink(dialogs, &edit, orders.get(), "numzak", rules);
    // Counts the assignments that went through. Refused text puts the old 7 back in the box and
    // must stay silent, while " 12 " is taken with its blanks ignored and signals once.
    QSignalSpy assigned(link, &DataLink::Assigned);
    edit.setText("12x");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(Stored("numzak", 1).toInt(), 7);
    EXPECT_EQ(edit.text(), "7");
    EXPECT_EQ(assigned.count(), 0);
    edit.setText(" 12 ");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(Stored("numzak", 1).toInt(), 12);
    EXPECT_EQ(assigned.count(), 1);
}

TEST_F(DbControlsTest, AMemoWritesWhenItLosesTheFocusAndStopsAtItsLength)
{
    QPlainTextEdit memo;
    FieldRules rules;
    rules.maxLength = 5;
    new DataLink(dialogs, &memo, orders.get(), "prim", rules);
    EXPECT_EQ(memo.toPlainText(), "one");
    // The three letters of "one" leave room for two more under the limit of 5. Only the size is
    // compared, since where the typed letters land depends on the cursor. Until the focus goes,
    // the row still holds the old note.
    QTest::keyClicks(&memo, "abcdef");
    EXPECT_EQ(memo.toPlainText().size(), 5);
    EXPECT_EQ(Stored("prim", 1).toString(), "one");
    Finish(&memo);
    EXPECT_EQ(Stored("prim", 1).toString().size(), 5);
    orders->Next();
    EXPECT_EQ(memo.toPlainText(), ""); // a null note
}

// A value longer than its field, stored by an import that did not check it: the boxes show what
// the field holds (a megabyte's note held the window in its layout), and keep it whole in the
// row until something is typed.
TEST_F(DbControlsTest, AStoredValueLongerThanItsFieldShowsCutAndStaysWholeUntilTyped)
{
    const QString note = QString(1 << 20, QChar(0x0416)); // "Ж": no break in a megabyte
    const QString company = "Ceilings " + QString(200, 'x');
    // SQLite does not enforce the length in varchar(150), so the long values are stored whole. The
    // update bypasses the dataset, which has to be reopened to see them.
    platform::ExecStatement(db, "update zakaz set prim=?, company=? where id=1", {note, company});
    orders->Close();
    orders->Open();
    QPlainTextEdit memo;
    QLineEdit edit;
    FieldRules noteRules;
    noteRules.maxLength = 150;
    FieldRules nameRules;
    nameRules.maxLength = 50;
    new DataLink(dialogs, &memo, orders.get(), "prim", noteRules);
    new DataLink(dialogs, &edit, orders.get(), "company", nameRules);
    EXPECT_EQ(memo.toPlainText(), note.left(150));
    EXPECT_EQ(edit.text(), company.left(50));
    Finish(&memo);
    // Tells the link that editing is over without a key having been pressed. The box holds 50 of
    // 209 characters at this point, and writing them back would cut the stored name.
    emit edit.editingFinished();
    EXPECT_EQ(Stored("prim", 1).toString(), note);
    EXPECT_EQ(Stored("company", 1).toString(), company);
    // typed over, the row takes what the box holds
    memo.moveCursor(QTextCursor::End);
    // Backspace takes the box from 150 to 149 characters and "!" fills it again. Now that
    // something was typed, the row takes those 150 and the rest of the long note is given up.
    QTest::keyClick(&memo, Qt::Key_Backspace);
    QTest::keyClicks(&memo, "!");
    Finish(&memo);
    EXPECT_EQ(Stored("prim", 1).toString(), note.left(149) + "!");
}

TEST_F(DbControlsTest, ACheckBoxWritesItsStateAndAnEmptyDatasetTakesNothing)
{
    QCheckBox box;
    new DataLink(dialogs, &box, orders.get(), "spayk");
    EXPECT_FALSE(box.isChecked());
    // A click is a finished edit in itself: the state is in the table at once, with no Return or
    // loss of focus.
    box.click();
    EXPECT_EQ(Stored("spayk", 1).toInt(), 1);
    orders->Next();
    EXPECT_TRUE(box.isChecked());

    QLineEdit edit;
    new DataLink(dialogs, &edit, orders.get(), "company");
    // No order has id 0, so the dataset is open but has no row. The edit turns read-only, and the
    // box, which showed the checked state of row 2, clears and refuses the click.
    orders->SetSQL("select * from zakaz where id=0");
    orders->Open();
    EXPECT_EQ(edit.text(), "");
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_FALSE(box.isChecked());
    box.click();
    EXPECT_FALSE(box.isChecked());
}

TEST_F(DbControlsTest, ALabelShowsACalculatedText)
{
    QLabel label;
    // This link has no field, just a function that is run again for each row shown, so the text
    // can join several columns.
    new DataLink(dialogs, &label, orders.get(),
                 [this] { return orders->AsString("company") + "-" + orders->AsString("numzak"); });
    EXPECT_EQ(label.text(), "Alpha-7");
    orders->Next();
    EXPECT_EQ(label.text(), "Beta-8");
}

TEST_F(DbControlsTest, ALookupShowsTheRowsKeyAndPositionsTheList)
{
    int listMoves = 0;
    // Connected after the list was opened, so the count covers what happens from the binding on.
    // Binding itself moves the list once, from key 10 to the 20 of the first order.
    QObject::connect(textures.get(), &DataSet::DataChange, [&] { ++listMoves; });
    DBLookupComboBox combo;
    combo.Bind(dialogs, orders.get(), "id_faktura", textures.get(), "id_server", "name");
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), "Matt");
    EXPECT_EQ(textures->AsInteger("id_server"), 20);
    EXPECT_EQ(listMoves, 1);

    orders->Next();
    EXPECT_EQ(combo.currentText(), "Satin");
    EXPECT_EQ(textures->AsInteger("id_server"), 30);
    // Back to key 20 and forth to 30 makes two more moves after the earlier two, four in all.
    orders->Prior();
    orders->Next();
    EXPECT_EQ(listMoves, 4);
    orders->Refresh(); // the same key: the list is not moved again
    EXPECT_EQ(listMoves, 4);

    // Index 0 is Gloss, first by name. The choice writes key 10 into the current order, row 2, and
    // takes the list along.
    combo.Choose(0);
    EXPECT_EQ(Stored("id_faktura", 2).toInt(), 10);
    EXPECT_EQ(textures->AsInteger("id_server"), 10);
    EXPECT_EQ(combo.KeyValue().toInt(), 10);
}

TEST_F(DbControlsTest, ALookupWithoutItsKeyShowsNoTextAndFollowsAReopenedList)
{
    platform::ExecStatement(db, "update zakaz set id_faktura=99 where id=1");
    orders->Refresh();
    DBLookupComboBox combo;
    combo.Bind(dialogs, orders.get(), "id_faktura", textures.get(), "id_server", "name");
    EXPECT_EQ(combo.currentText(), "");
    EXPECT_TRUE(combo.KeyValue().isNull());
    EXPECT_EQ(textures->AsInteger("id_server"), 10); // not moved

    platform::ExecStatement(db, "insert into faktura values(99, 'Velvet', 0)");
    // Reopening the list is enough: the combo refills and looks up the order's key 99 again, now
    // present as the fourth name, with no move in orders.
    textures->Close();
    textures->Open();
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.currentText(), "Velvet");
    EXPECT_EQ(textures->AsInteger("id_server"), 99);
}

TEST_F(DbControlsTest, TheCloseUpComesAfterTheChoiceOfTheDropDown)
{
    DBLookupComboBox combo;
    combo.Bind(dialogs, orders.get(), "id_faktura", textures.get(), "id_server", "name");
    QStringList seen;
    // Notes the key the order holds at the moment of the signal. Had CloseUp come straight from
    // hidePopup, before the choice at index 2 was written, the note would read 20 instead of 30.
    QObject::connect(&combo, &DBLookupComboBox::CloseUp,
                     [&] { seen << orders->AsString("id_faktura"); });
    combo.showPopup();
    combo.hidePopup();
    emit combo.activated(2);
    EXPECT_TRUE(seen.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, QStringList{"30"});
    // a drop-down that was never opened closes nothing: Qt hides it with the combo
    combo.hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, QStringList{"30"});
}

} // namespace
