/*
 * Runs the order window against a database that each test fills itself, then checks the stored
 * rows, the messages shown and the title of the current order. A test starts the window through
 * StartWith, queues a handler with AnswerNext and then calls the click method that opens the
 * dialog. The handler runs while that click has not yet returned, so it has to be queued first.
 * When accepting one dialog opens another, the inner handler is queued inside the outer one,
 * before accept. The checks after the click read the database and the session's Zakaz data set,
 * whose current record is also the list's current row.
 */
#include "usertyping.h"
#include "windowfixture.h"

#include "app/tfparamdlg.h"
#include "orders/orderslistmodel.h"
#include "orders/tdlgdatearch.h"
#include "orders/tformnewvers.h"
#include "orders/tformzakarch.h"
#include "orders/tinsertclientdlg.h"
#include "orders/tinsertzakazdlg.h"
#include "platform/dataset.h"
#include "platform/sqlitedb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Shared base of the tests here: it adds database seeding and short ways to read results to
// WindowFixture, which supplies form, dialogs and Start.
class OrdersWindowTest : public WindowFixture {
protected:
    // Seeds the database before Start, so the window finds the rows when it first reads its list.
    // A row added later through Exec would not be in the list until something reads it again.
    TFormMain &StartWith(const std::function<void(QSqlDatabase)> &rows)
    {
        WithDatabase([&](QSqlDatabase db) {
            // The tables have to exist before the rows callback inserts into them.
            session::CreateSchema(db);
            rows(db);
        });
        TFormMain &main = Start();
        // An EXPECT, because ASSERT macros return without a value and do not compile in a function
        // that returns a reference. A failed startup is therefore reported while the test goes on.
        EXPECT_FALSE(main.StartupFailed());
        return main;
    }
    static void Exec(QSqlDatabase db, const QString &sql, const QVariantList &params = {})
    {
        platform::ExecStatement(db, sql, params);
    }
    QVariant Value(const QString &sql, const QVariantList &params = {})
    {
        return platform::QueryValue(form->Session().ADOConnection, sql, params);
    }
    // The title of the list's current row, as the grid shows it.
    QString CurrentTitle()
    {
        // An empty list has no current row to ask the model for. The null string returned differs
        // from every title the tests expect.
        if (form->Session().Zakaz->RecordCount() == 0)
            return {};
        // RecNo serves directly as the model row, so both count from 0; column 0 holds the title.
        const OrdersListModel &list = *form->Orders().List().DBGrid1Model;
        return list.data(list.index(form->Session().Zakaz->RecNo(), 0), Qt::DisplayRole)
            .toString();
    }
    // Looks the box up by object name and gives null when no such child exists, which is why some
    // tests assert on it before use.
    QLineEdit *EditSearch() { return form->findChild<QLineEdit *>("EditSearch"); }
};

TEST_F(OrdersWindowTest, TheDialogsShowTheItalianTexts)
{
    TFormMain &main = StartWith([](QSqlDatabase db) {
        Exec(db, "insert into zakaz(nik,numzak,zakdate) values('K1',5,45000)");
    });
    AnswerNext<TInsertZakazDlg>([](TInsertZakazDlg &dialog) {
        EXPECT_EQ(dialog.DBGrid1->horizontalHeaderItem(0)->text(), "Cliente");
        // No client has the short name X, so accepting goes on to the client dialog, whose handler
        // must be waiting by then.
        dialog.EditNik->setText("X");
        AnswerNext<TInsertClientDlg>([](TInsertClientDlg &client) {
            EXPECT_EQ(client.windowTitle(), "Aggiungere il cliente");
            client.reject();
        });
        dialog.accept();
    });
    main.Orders().InsertZakazButtonClick();
    AnswerNext<TDlgDateArch>([](TDlgDateArch &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Aggiungere l ordine in archivio");
        EXPECT_EQ(dialog.Label3->text(), "da");
        EXPECT_EQ(dialog.Label2->text(), "a");
        dialog.reject();
    });
    main.Orders().N16Click();
    AnswerNext<TFormNewVers>([](TFormNewVers &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Ordine di copia");
        EXPECT_EQ(dialog.Button2->text(), "Cancella");
        dialog.reject();
    });
    main.Orders().ToolButton45Click();
}

TEST_F(OrdersWindowTest, ATypedNewShortNameMakesTheClientAndItsFirstOrder)
{
    TFormMain &main = StartWith([](QSqlDatabase) {});
    bool clientDialogShown = false;
    AnswerNext<TInsertZakazDlg>([&](TInsertZakazDlg &dialog) {
        // Unticked, the dialog takes the typed short name instead of the client selected in the
        // grid.
        dialog.CheckBox->setChecked(false);
        // The blanks around the name must be trimmed and the apostrophe kept: the client dialog
        // below receives exactly D'Arco.
        QTest::keyClicks(dialog.EditNik, "  D'Arco ");
        AnswerNext<TInsertClientDlg>([&](TInsertClientDlg &client) {
            clientDialogShown = true;
            EXPECT_EQ(client.EditNik->text(), "D'Arco");
            EXPECT_TRUE(client.EditName->text().isEmpty());
            QTest::keyClicks(client.EditName, "L'Arco d'Oro");
            client.accept();
        });
        dialog.accept();
    });
    main.Orders().InsertZakazButtonClick();
    EXPECT_TRUE(clientDialogShown);
    // The whole path from the typed name to the stored order shows no message box.
    EXPECT_TRUE(dialogs.shown.empty());
    const int client = Value("select id_client from client where nik=?", {"D'Arco"}).toInt();
    // A client made here gets its own id_client as id_server too, and the order made for it
    // carries that same number.
    EXPECT_EQ(Value("select id_server from client where id_client=?", {client}).toInt(), client);
    EXPECT_EQ(Value("select company from client where id_client=?", {client}), "L'Arco d'Oro");
    // The title is the short name, a dash and the order number; a client without earlier orders
    // starts at 1.
    EXPECT_EQ(CurrentTitle(), "D'Arco-1");
    EXPECT_EQ(main.Session().Zakaz->AsInteger("id_zakaz"),
              Value("select id_zakaz from zakaz where id_client=?", {client}).toInt());
    EXPECT_TRUE(main.Session().Orders().OrderLocated);
}

TEST_F(OrdersWindowTest, AKnownShortNameGetsTheNextNumberWithoutTheClientDialog)
{
    TFormMain &main = StartWith([](QSqlDatabase db) {
        // An id_server of 55 is far from the row's own id_client in a fresh table, so the last
        // check can tell which of the two the order stores.
        Exec(db, "insert into client(nik,company,id_server) values('K1','Kappa',55)");
        for (int number : {1, 2, 3})
            Exec(db, "insert into zakaz(nik,numzak,zakdate) values('K1',?,?)",
                 {number, 45000 + number});
        // The archived order has the highest number. Live orders end at 3 and the archive at 7, so
        // the next is 8; counting live orders alone would give 4 and repeat numbers later.
        Exec(db, "insert into zakar(nik,numzak,status) values('K1',7,2)");
    });
    bool clientDialogShown = false;
    AnswerNext<TInsertZakazDlg>([&](TInsertZakazDlg &dialog) {
        // Typed in lower case, it must still match the stored K1, and the title must show the
        // stored spelling.
        dialog.EditNik->setText("k1");
        // Expected not to run. If the client dialog did open, this closes it and leaves a flag for
        // the check below.
        AnswerNext<TInsertClientDlg>([&](TInsertClientDlg &client) {
            clientDialogShown = true;
            client.reject();
        });
        dialog.accept();
    });
    main.Orders().InsertZakazButtonClick();
    EXPECT_FALSE(clientDialogShown);
    EXPECT_EQ(CurrentTitle(), "K1-8");
    EXPECT_EQ(Value("select id_client from zakaz where numzak=8").toInt(), 55);
}

TEST_F(OrdersWindowTest, AnEmptyShortNameOrCancelWritesNothing)
{
    TFormMain &main = StartWith([](QSqlDatabase) {});
    AnswerNext<TInsertZakazDlg>([](TInsertZakazDlg &dialog) {
        dialog.EditNik->clear();
        dialog.accept();
    });
    main.Orders().InsertZakazButtonClick();
    // An empty short name is refused with message 54.
    EXPECT_EQ(dialogs.LastText(), main.Session().MsgText[54]);
    // Cancelling with a name already typed must not go on to the client dialog, so no handler is
    // queued for one.
    AnswerNext<TInsertZakazDlg>([](TInsertZakazDlg &dialog) {
        dialog.EditNik->setText("X");
        dialog.reject();
    });
    main.Orders().InsertZakazButtonClick();
    AnswerNext<TInsertZakazDlg>([](TInsertZakazDlg &dialog) {
        dialog.EditNik->setText("X");
        AnswerNext<TInsertClientDlg>([](TInsertClientDlg &client) { client.accept(); }); // no company
        dialog.accept();
    });
    main.Orders().InsertZakazButtonClick();
    // Accepting the client dialog without a company gives message 121, and neither the client nor
    // its order is stored.
    EXPECT_EQ(dialogs.LastText(), main.Session().MsgText[121]);
    EXPECT_EQ(Value("select count(*) from client").toInt(), 0);
    EXPECT_EQ(Value("select count(*) from zakaz where status=0").toInt(), 0);
}

TEST_F(OrdersWindowTest, AClientPickedInTheGridGetsTheOrder)
{
    TFormMain &main = StartWith([](QSqlDatabase db) {
        // Beta is inserted before Alfa so that insertion order and company order differ. Row 1 is
        // Beta only when the grid sorts by company.
        Exec(db, "insert into client(nik,company,id_server) values('B','Beta',0)");
        Exec(db, "insert into client(nik,company,id_server) values('A','Alfa',0)");
    });
    AnswerNext<TInsertZakazDlg>([](TInsertZakazDlg &dialog) {
        dialog.CheckBox->setChecked(true);
        // setChecked does not emit clicked, so the handler that fills the grid is called by hand.
        dialog.CheckBoxClick(); // all live clients by company: Alfa, Beta
        dialog.DBGrid1->selectRow(1);
        dialog.accept();
    });
    main.Orders().InsertZakazButtonClick();
    EXPECT_EQ(CurrentTitle(), "B-1");
    // The two numbers are compared with each other because the client starts with id_server 0 and
    // the test prescribes no value for it.
    EXPECT_EQ(Value("select id_client from zakaz where nik='B'").toInt(),
              Value("select id_server from client where nik='B'").toInt());
}

TEST_F(OrdersWindowTest, TheClientSearchOfTheDialogKeepsTheApostrophe)
{
    TFormMain &main = StartWith([](QSqlDatabase db) {
        Exec(db, "insert into client(nik,company,id_server) values(?,'Arco',31)", {"D'Arco"});
        // A near twin: a search that turned the apostrophe into a blank would find this client,
        // and one that treated it as a wildcard would find both.
        Exec(db, "insert into client(nik,company,id_server) values('D Arco','Arco 2',32)");
    });
    AnswerNext<TInsertZakazDlg>([](TInsertZakazDlg &dialog) {
        QTest::keyClicks(dialog.EditNik, "d'a");
        dialog.SpeedButton1Click();
        EXPECT_EQ(dialog.DBGrid1->rowCount(), 1);
        // The box still holds only d'a. The order goes to the client found, number 31, and not to
        // a new client named after the search text.
        dialog.accept();
    });
    main.Orders().InsertZakazButtonClick();
    EXPECT_EQ(CurrentTitle(), "D'Arco-1");
    EXPECT_EQ(Value("select id_client from zakaz where nik=?", {"D'Arco"}).toInt(), 31);
}

TEST_F(OrdersWindowTest, ACopyGetsItsLabelAndIsSelected)
{
    TFormMain &main = StartWith([](QSqlDatabase db) {
        Exec(db, "insert into zakaz(nik,numzak,zakdate,bform,dkoord) values('K1',5,45000,"
                 "'Last=3;','0;0;1;1;')");
    });
    // a typed apostrophe is dropped, as in every other typed text; pasted text is not filtered
    AnswerNext<TFormNewVers>([](TFormNewVers &dialog) {
        // Key clicks pass through the box's key filter, while the setText further down bypasses it
        // as pasted text does.
        QTest::keyClicks(dialog.EditVers, "b'2");
        EXPECT_EQ(dialog.EditVers->text(), "b2");
        dialog.accept();
    });
    main.Orders().ToolButton45Click();
    EXPECT_EQ(CurrentTitle(), "K1-5-b2");
    EXPECT_EQ(main.Session().Zakaz->RecordCount(), 2);
    // The label is stored in dvers. The copy does not take over the dkoord of its source, which
    // was filled above.
    EXPECT_TRUE(Value("select dkoord from zakaz where dvers=?", {"b2"}).isNull());
    // The current order is now the copy b2. A copy of it replaces the label instead of extending
    // it, and the leading blank is trimmed: K1-5-c'3.
    AnswerNext<TFormNewVers>([](TFormNewVers &dialog) {
        dialog.EditVers->setText(" c'3");
        dialog.accept();
    });
    main.Orders().ToolButton45Click();
    EXPECT_EQ(CurrentTitle(), "K1-5-c'3");
}

TEST_F(OrdersWindowTest, ACopyOfAnEmptyListAsksNothing)
{
    TFormMain &main = StartWith([](QSqlDatabase) {});
    bool asked = false;
    // A zero timer fires in the event loop of a dialog, if one opens, and closes it so that the
    // click can return. AnswerNext is not used because no dialog is expected.
    QTimer::singleShot(0, &main, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TFormNewVers *>(widget)) {
                asked = true;
                dialog->reject();
            }
    });
    main.Orders().ToolButton45Click();
    // Without a dialog no event loop has run yet, so the timer is still pending. It has to fire
    // here, while the local flag it refers to is alive.
    QCoreApplication::processEvents();
    EXPECT_FALSE(asked);
}

TEST_F(OrdersWindowTest, TheHeaderOkListsWhatIsMissingAndWritesNoStage)
{
    TFormMain &main = StartWith([](QSqlDatabase db) {
        Exec(db, "insert into zakaz(nik,numzak,zakdate) values('K',1,45000)");
    });
    main.Orders().BitBtn1Click();
    // One message joins the texts of everything missing, in the order 122, 124, 123, so the
    // sequence of the checks matters as well as their result.
    EXPECT_EQ(dialogs.LastText(), main.Session().MsgText[122] + main.Session().MsgText[124] + main.Session().MsgText[123]);
    EXPECT_EQ(Value("select steps from zakaz where nik='K'").toInt(), 0);
}

TEST_F(OrdersWindowTest, DeletingAsksAndTheHiddenCodeListsTheDeletedOrder)
{
    TFormMain &main = StartWith([](QSqlDatabase db) {
        Exec(db, "insert into zakaz(nik,numzak,zakdate) values('K',1,45000)");
        Exec(db, "insert into zakaz(nik,numzak,zakdate) values('K',2,45001)");
    });
    // The later date, 45001, comes first in the list and is current, so K-2 is the order about to
    // be deleted.
    ASSERT_EQ(CurrentTitle(), "K-2");
    // Answers are queued before the click that asks. The first is a refusal, after which both
    // orders must still be listed.
    dialogs.answers.push_back(false);
    main.Orders().DeleteZakazButtonClick();
    EXPECT_EQ(main.Session().Zakaz->RecordCount(), 2);
    dialogs.answers.push_back(true);
    main.Orders().DeleteZakazButtonClick();
    EXPECT_EQ(dialogs.shown.back().text, main.Session().MsgText[53]);
    EXPECT_EQ(dialogs.shown.back().caption, main.Session().MsgText[52]);
    EXPECT_EQ(main.Session().Zakaz->RecordCount(), 1);
    EXPECT_EQ(CurrentTitle(), "K-1");

    ASSERT_NE(EditSearch(), nullptr);
    // With no search mode selected, the text below is still recognised: it switches the list to
    // deleted orders instead of being matched against titles.
    main.Orders().List().ComboSearch->setCurrentIndex(-1);
    EditSearch()->setText("pelviq315");
    main.Orders().SpeedButton1Click();
    EXPECT_EQ(CurrentTitle(), "K-2");
    EXPECT_EQ(main.Session().Zakaz->RecordCount(), 1);
    // An empty search leaves the list of deleted orders and brings back the live one, where K-1 is
    // the order left.
    EditSearch()->clear();
    main.Orders().SpeedButton1Click();
    EXPECT_EQ(CurrentTitle(), "K-1");
}

TEST_F(OrdersWindowTest, TheNumberSearchListsTheNumbersThatBeginWithTheText)
{
    TFormMain &main = StartWith([](QSqlDatabase db) {
        // Of these, 12, 120 and 1299 begin with 12, while 112 merely contains it. Dates grow with
        // the number, so 1299 is the newest match and becomes current.
        for (int number : {12, 13, 120, 1299, 112})
            Exec(db, "insert into zakaz(nik,numzak,zakdate) values('K',?,?)",
                 {number, 45000 + number});
    });
    ASSERT_NE(EditSearch(), nullptr);
    QComboBox *search = main.Orders().List().ComboSearch;
    // setCurrentIndex falls back to no selection when the index does not exist, so the box is
    // filled up before mode 1, the search by number, is chosen.
    while (search->count() < 5) // the five modes, whichever texts they show
        search->addItem(QString());
    search->setCurrentIndex(1);
    EditSearch()->setText("12");
    main.Orders().SpeedButton1Click();
    EXPECT_EQ(main.Session().Zakaz->RecordCount(), 3);
    EXPECT_EQ(CurrentTitle(), "K-1299");
    // Enter in the box searches as the button does
    EditSearch()->setText("13");
    QTest::keyClick(EditSearch(), Qt::Key_Return);
    EXPECT_EQ(main.Session().Zakaz->RecordCount(), 1);
    EXPECT_EQ(CurrentTitle(), "K-13");
}

// The list under a search stays under it when the settings change the language or the period:
// before, it listed every order while the box still held the search.
TEST_F(OrdersWindowTest, ASearchIsKeptAcrossALanguageChange)
{
    TFormMain &main = StartWith([](QSqlDatabase db) {
        // Two of the four orders match the search, so a list that lost it shows 4 rows instead of
        // 2.
        for (const char *nik : {"Rossi", "Bianchi", "Rossi", "Verdi"})
            Exec(db, "insert into zakaz(nik,numzak,zakdate) values(?,7,45000)", {nik});
    });
    main.Orders().List().ComboSearch->setCurrentIndex(0);
    EditSearch()->setText("Rossi");
    main.Orders().SpeedButton1Click();
    ASSERT_EQ(main.Session().Zakaz->RecordCount(), 2);
    // Two changes in a row show that the search survives a list that was itself read again under
    // it.
    for (const int language : {3, 0}) {
        AnswerNext<TFparamDlg>([language](TFparamDlg &dialog) {
            dialog.ComboLanguage->setCurrentIndex(language);
            dialog.accept();
        });
        main.BitBtn6Click();
        // Proves that the language really changed; without that, the checks on the kept search
        // would mean nothing.
        ASSERT_EQ(main.Session().LangIndex, language);
        EXPECT_EQ(main.Session().Zakaz->RecordCount(), 2) << language;
        EXPECT_EQ(CurrentTitle(), "Rossi-7") << language;
        EXPECT_EQ(EditSearch()->text(), "Rossi");
    }
    // a cleared search lists every order again, and a language change keeps that too
    EditSearch()->clear();
    main.Orders().SpeedButton1Click();
    AnswerNext<TFparamDlg>([](TFparamDlg &dialog) {
        // The loop ended on language 0, so 2 is again a real change.
        dialog.ComboLanguage->setCurrentIndex(2);
        dialog.accept();
    });
    main.BitBtn6Click();
    EXPECT_EQ(main.Session().Zakaz->RecordCount(), 4);
}

TEST_F(OrdersWindowTest, ATitleSearchTypedWithAnApostropheFindsTheName)
{
    StartWith([](QSqlDatabase db) {
        // Differs from the second name only in the apostrophe. The typed o'b must find this order
        // alone, whatever the case of the letters.
        Exec(db, "insert into zakaz(nik,numzak,zakdate) values(?,4,45000)", {"O'Brien"});
        Exec(db, "insert into zakaz(nik,numzak,zakdate) values('O Brien',5,45001)");
    });
    EditSearch()->clear();
    QTest::keyClicks(EditSearch(), "o'b%");
    EXPECT_EQ(EditSearch()->text(), "o'b"); // a wildcard cannot be typed
    form->Orders().SpeedButton1Click();
    EXPECT_EQ(form->Session().Zakaz->RecordCount(), 1);
    EXPECT_EQ(CurrentTitle(), "O'Brien-4");
}

TEST_F(OrdersWindowTest, APeriodGoesToTheArchiveAndComesBackThroughTheArchiveWindow)
{
    // Dates are set relative to today because the archive dialog proposes its period relative to
    // today. One value is kept for the whole test so that its dates agree.
    const QDate today = QDate::currentDate();
    TFormMain &main = StartWith([&](QSqlDatabase db) {
        // Each value is both the order number and its age in days. The proposed period takes 50
        // and 45 to the archive and leaves 10 in the list.
        for (int back : {50, 45, 10})
            Exec(db, "insert into zakaz(nik,numzak,zakdate,dkoord) values('A',?,?,"
                     "'0;0;0;100;100;100;100;0;')",
                 {back, platform::DayNumber(today.addDays(-back))});
    });
    AnswerNext<TDlgDateArch>([](TDlgDateArch &dialog) { dialog.accept(); }); // 60 to 40 days ago
    main.Orders().N16Click();
    EXPECT_EQ(main.Session().Zakaz->RecordCount(), 1);
    EXPECT_EQ(Value("select count(*) from zakar where status=2").toInt(), 2);

    AnswerNext<TDlgDateArch>([&](TDlgDateArch &dialog) {
        dialog.DateBeg->setDate(today);
        dialog.DateEnd->setDate(today); // equal days are refused
        dialog.accept();
    });
    main.Orders().N16Click();
    EXPECT_EQ(dialogs.LastText(), main.Session().MsgText[19]);

    AnswerNext<TFormZakArch>([](TFormZakArch &window) {
        EXPECT_EQ(window.windowTitle(), "Estratta  dal archivio");
        EXPECT_EQ(window.DBGrid1->rowCount(), 2);
        EXPECT_EQ(window.DBGrid1->item(0, 0)->text(), "A-45");
        // Reading a pixel outside an image gives an invalid colour, so this also fails when the
        // preview is empty or smaller than the point asked for.
        EXPECT_EQ(window.Preview.pixelColor(110, 110), QColor(Qt::white)); // inside
        // The newer order, A-45, is in row 0, so row 1 is A-50. That one goes back to the live
        // list, which then has 2 orders, and the archive keeps 1.
        window.DBGrid1->selectRow(1);
        window.Button1Click();
    });
    main.Orders().N17Click();
    EXPECT_EQ(main.Session().Zakaz->RecordCount(), 2);
    EXPECT_EQ(Value("select count(*) from zakar").toInt(), 1);
    EXPECT_EQ(Value("select count(*) from zakaz where numzak=50 and status=0").toInt(), 1);
}

// The archive's lowest order number: what is no order number (too large, not whole, a letter)
// leaves the list as the last number made it.
TEST_F(OrdersWindowTest, TheArchivesLowestNumberTakesOnlyAnOrderNumber)
{
    const QDate today = QDate::currentDate();
    TFormMain &main = StartWith([&](QSqlDatabase db) {
        Exec(db, "insert into client(id_server,nik) values(7,'Abate')");
        // The number is also the age in days, so the proposed period archives 50 and 45 and the
        // number filter below has those two to choose from.
        for (int number : {50, 45, 10})
            Exec(db, "insert into zakaz(nik,numzak,zakdate,id_client,dkoord) values('Abate',?,?,7,"
                     "'0;0;0;100;100;100;100;0;')",
                 {number, platform::DayNumber(today.addDays(-number))});
    });
    AnswerNext<TDlgDateArch>([](TDlgDateArch &dialog) { dialog.accept(); }); // 60 to 40 days ago
    main.Orders().N16Click();
    ASSERT_EQ(Value("select count(*) from zakar where status=2").toInt(), 2);
    AnswerNext<TFormZakArch>([](TFormZakArch &window) {
        window.EditSearch->setText("ab");
        // Setting the text is enough to filter, with no button to press. From 46 upward only order
        // 50 is left.
        window.EditNzak->setText("46");
        EXPECT_EQ(window.DBGrid1->rowCount(), 1);
        // Still one row after each text. Taking 4x as 4, or accepting -1, would list both orders,
        // and 1e300 used as a limit would list none.
        for (const char *typed : {"1e300", "46.5", "4x", "-1"}) {
            window.EditNzak->setText(typed);
            EXPECT_EQ(window.DBGrid1->rowCount(), 1) << typed;
        }
        // A valid number takes effect again after the refused ones: 45 and 50 are both at least
        // 40.
        window.EditNzak->setText("40");
        EXPECT_EQ(window.DBGrid1->rowCount(), 2);
        window.reject();
    });
    main.Orders().N17Click();
}

// A newcomer types at once and presses Enter: the keys land in the first box, and every refused
// OK keeps the dialog open with what was typed.
class NewOrderTypingTest : public OrdersWindowTest, public testing::WithParamInterface<int> {};

TEST_P(NewOrderTypingTest, TypedKeysReachTheBoxesAndARefusedOkKeepsThem)
{
    // The override is static and must be set before Start, which picks the language. It is reset
    // right after, so that later tests start in their usual one.
    TFormMain::TestLanguageOverride = GetParam();
    TFormMain &main = StartWith([](QSqlDatabase) {});
    TFormMain::TestLanguageOverride.reset();
    const QString nik = QString::fromUtf8("Иванов");
    const QString company = QString::fromUtf8("ООО Потолки");
    bool orderStaysOpen = false, clientStaysOpen = false;
    AnswerNext<TInsertZakazDlg>([&](TInsertZakazDlg &dialog) {
        // the dialog asks to be active once shown: the keys go where its focus is then
        if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; })) {
            ADD_FAILURE() << "the dialog took no focus";
            dialog.reject();
            return;
        }
        EXPECT_EQ(QApplication::focusWidget(), dialog.EditNik)
            << QApplication::focusWidget()->metaObject()->className() << " "
            << QApplication::focusWidget()->objectName().toStdString() << " in "
            << QApplication::focusWidget()->window()->objectName().toStdString();
        PressEnter(); // nothing typed yet
        // Refused with message 54. The state is kept in a variable that starts false, so the check
        // after the click also fails if this handler never got here.
        orderStaysOpen = dialog.isVisible();
        TypeIntoFocus(nik);
        EXPECT_EQ(dialog.EditNik->text(), nik);
        // Queued after the first Enter, because the refused one opens no client dialog; the Enter
        // at the end of this handler does.
        AnswerNext<TInsertClientDlg>([&](TInsertClientDlg &client) {
            EXPECT_EQ(client.EditNik->text(), nik);
            // Waits for this very box. Any non-null focus would not do, since the order dialog's
            // box may still hold it.
            if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == client.EditNik; })) {
                ADD_FAILURE() << "the client dialog took no focus";
                client.reject();
                return;
            }
            PressEnter(); // no company
            clientStaysOpen = client.isVisible();
            // The refusal moves the focus to the missing company, so typing can go on there
            // without a click.
            EXPECT_EQ(QApplication::focusWidget(), client.EditName);
            TypeIntoFocus(company);
            PressEnter();
        });
        PressEnter();
    });
    main.Orders().InsertZakazButtonClick();
    EXPECT_TRUE(orderStaysOpen);
    EXPECT_TRUE(clientStaysOpen);
    // Exactly these two refusals, in this order; the accepted Enter presses add no message.
    EXPECT_EQ(dialogs.Texts(),
              QStringList({main.Session().MsgText[54], main.Session().MsgText[121]}));
    EXPECT_EQ(Value("select company from client where nik=?", {nik}).toString(), company);
    EXPECT_EQ(CurrentTitle(), nik + "-1");
}

TEST_P(NewOrderTypingTest, PickingFromTheGridWithoutClientsIsRefusedInPlace)
{
    TFormMain::TestLanguageOverride = GetParam();
    TFormMain &main = StartWith([](QSqlDatabase) {});
    TFormMain::TestLanguageOverride.reset();
    AnswerNext<TInsertZakazDlg>([&](TInsertZakazDlg &dialog) {
        if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; })) {
            ADD_FAILURE() << "the dialog took no focus";
            dialog.reject();
            return;
        }
        QTest::keyClicks(QApplication::focusWidget(), "K");
        // A real mouse click emits clicked, unlike setChecked, so the grid is filled through the
        // dialog's own connection.
        QTest::mouseClick(dialog.CheckBox, Qt::LeftButton); // an empty grid of clients
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.EditNik->text(), "K");
        dialog.reject();
    });
    main.Orders().InsertZakazButtonClick();
    // With the box ticked the typed K does not count as a choice. The empty grid gives the same
    // message 54 as an empty short name.
    EXPECT_EQ(dialogs.Texts(), QStringList({main.Session().MsgText[54]}));
    // Rows with status 5 are left out of the count; no other row may exist after the refusal.
    EXPECT_EQ(Value("select count(*) from zakaz where status<>5").toInt(), 0);
}

// The parameter is the language index. The naming function calls everything but 0 Italian, so a
// third value needs its own name here: GoogleTest does not accept duplicate test names.
INSTANTIATE_TEST_SUITE_P(Languages, NewOrderTypingTest, testing::Values(0, 2),
                         [](const auto &row) { return row.param == 0 ? "Russian" : "Italian"; });

} // namespace
