/*
 * Drives the clients window and the client groups window on a test database, then compares the
 * grid, the questions asked and the stored rows. Open builds the clients window over the rows
 * SetUp inserts, so a test that needs other data changes the table before calling it. Moving to
 * another row is a step with an effect: it saves what was typed for the row being left. A question
 * is answered No unless the test has put a Yes into dialogs.answers, and a modal dialog's answer
 * is queued before the button that opens it is pressed.
 */
#include "catalogueui.h"
#include "windowfixture.h"

#include "catalogue/tformclient.h"
#include "catalogue/tformgrclient.h"
#include "catalogue/tinsertcolor.h"
#include "orders/tinsertclientdlg.h"
#include "session/schema.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

using catalogue::TFormClient;

class ClientsWindowTest : public testing::Test {
protected:
    // The groups' id_index and id_clgroup differ for one of them, so a mix-up shows. The deleted
    // client holds the highest id_server, 4, which makes 5 the next one. The doubled apostrophe is
    // SQL's way to write a single one inside the name.
    void SetUp() override
    {
        db.Exec("insert into clgroup(id_index,id_clgroup,name) values(1,5,'Private'),(2,2,'Firms')");
        db.Exec("insert into client(id_server,nik,company,gorod,cod) values"
                "(1,'Bruno','Edile','Roma',42),(2,'Д''Артаньян','Мушкетёры','Paris',0),"
                "(3,'Carla','Bianchi','Milano',0)");
        db.Exec("insert into client(id_server,nik,company,status) values(4,'Gone','Old',1)");
    }
    TFormClient &Open()
    {
        window = std::make_unique<TFormClient>(db.db, texts, dialogs, nullptr);
        // The window asks for a new client through this callback. Here it leads to the function of
        // the same name, so AddThroughDialog's queued answer meets an actual TInsertClientDlg.
        window->AskNewClient = [](QWidget *parent, const auto &groups) {
            return AskNewClient(parent, groups, {});
        };
        return *window;
    }
    QStringList Column(int column) const
    {
        QStringList names;
        for (int row = 0; row < window->DBGrid1->rowCount(); ++row)
            names << window->DBGrid1->item(row, column)->text();
        return names;
    }
    QString Current() const { return window->Clients->AsString("Nik"); }
    // Makes a client current as a click on its row would, and checks that the data set followed
    // the grid. A failed ASSERT only leaves this function, not the calling test. Leaving the
    // previous row saves its typed details, which several tests rely on.
    void Choose(const QString &nik)
    {
        const int row = Column(0).indexOf(nik);
        ASSERT_GE(row, 0) << nik.toStdString();
        window->DBGrid1->setCurrentCell(row, 0);
        ASSERT_EQ(Current(), nik);
    }
    // setText goes past the keyboard, so the texts arrive as pasted ones do.
    void AddThroughDialog(const QString &nik, const QString &company)
    {
        AnswerNext<TInsertClientDlg>([nik, company](TInsertClientDlg &dialog) {
            dialog.EditNik->setText(nik);
            dialog.EditName->setText(company);
            dialog.accept();
        });
        window->InsertClientButtonClick();
    }
    // `columns` is put into the statement as it stands and must be one SQL expression, usually
    // columns joined by '|'. The name is bound, so its apostrophe needs no doubling, and it must
    // match in case.
    QString Stored(const QString &nik, const char *columns)
    {
        return db.Value(QString("select %1 from client where nik=?").arg(columns), {nik}).toString();
    }

    TestDb db;
    platform::FakeDialogs dialogs;
    catalogue::UiTexts texts = Texts(2);
    std::unique_ptr<TFormClient> window;
};

TEST_F(ClientsWindowTest, ListsTheLiveClientsAndShowsTheCurrentOnesDetails)
{
    TFormClient &w = Open();
    // The Cyrillic name sorts after the Latin ones, and the deleted client is absent.
    EXPECT_EQ(Column(0), QStringList({"Bruno", "Carla", QString::fromUtf8("Д'Артаньян")}));
    EXPECT_EQ(w.windowTitle(), "I dati sui clienti");
    EXPECT_EQ(w.ComboBoxSearch->currentText(), "Dal cliente");
    EXPECT_EQ(w.DBEdit2->text(), "Bruno");
    // Code 42 is shown filled up with zeros to seven digits.
    EXPECT_EQ(w.DBEdit1->text(), "0000042");
    Choose("Carla");
    EXPECT_EQ(w.DBEdit14->text(), "Bianchi");
    EXPECT_EQ(w.DBEdit6->text(), "Milano");
}

TEST_F(ClientsWindowTest, ATypedDetailIsSavedMarkedWhenLeftAndWhenTheWindowCloses)
{
    TFormClient &w = Open();
    Choose("Carla");
    w.DBEdit6->setText("Torino");
    Choose("Bruno"); // another client: the typed city goes with Carla
    EXPECT_EQ(Stored("Carla", "gorod||'|'||canupdate"), "Torino|1");
    w.show();
    // No other row is chosen this time, so closing the window is what has to save the number.
    w.DBEdit10->setText("555");
    w.CloseButtonClick();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Stored("Bruno", "tel||'|'||canupdate"), "555|1");
    // A client that was only listed stays unmarked; otherwise every look at the window would send
    // all of them out again.
    EXPECT_EQ(Stored(QString::fromUtf8("Д'Артаньян"), "canupdate"), "0");
}

// A note is a memo: a longer one pasted is stored to its bound, and one stored longer shows to
// it; twenty million characters held the window for ten seconds.
TEST_F(ClientsWindowTest, ANoteIsHeldToAMemo)
{
    // Written straight into the table, past the window's own bound, to get a note longer than the
    // window would store.
    db.Exec("update client set prim=? where nik='Bruno'",
            {QString(session::MaxMemoLength + 1000, 'b')});
    TFormClient &w = Open();
    EXPECT_EQ(w.DBMemo1->toPlainText(), QString(session::MaxMemoLength, 'b'));
    Choose("Carla");
    // One character over the bound: moving to Bruno saves the note, and exactly that one is cut.
    w.DBMemo1->setPlainText(QString(session::MaxMemoLength + 1, 'c'));
    Choose("Bruno");
    EXPECT_EQ(Stored("Carla", "length(prim)"), QString::number(session::MaxMemoLength));
}

TEST_F(ClientsWindowTest, SaveMarksTheClientAndStaysOnIt)
{
    TFormClient &w = Open();
    // Narrows the list to Carla, so that the three rows seen after saving show the filter was
    // lifted while she stayed current.
    w.EditSearch->setText("car");
    Choose("Carla");
    w.DBEdit13->setText("c@x.it");
    w.EditClientButtonClick();
    EXPECT_EQ(Stored("Carla", "email||'|'||canupdate"), "c@x.it|1");
    EXPECT_EQ(Column(0).size(), 3); // the search is dropped
    EXPECT_EQ(Current(), "Carla");
}

TEST_F(ClientsWindowTest, SearchesByShortNameOrCompanyWithoutRegardToCase)
{
    TFormClient &w = Open();
    // The box ends up with "ca", and only Carla's short name contains it.
    QTest::keyClicks(w.EditSearch, "c'a");
    EXPECT_EQ(w.EditSearch->text(), "ca"); // a typed apostrophe is no key
    EXPECT_EQ(Column(0), QStringList{"Carla"});
    QTest::keyClicks(w.DBEdit2, "'");
    EXPECT_EQ(w.DBEdit2->text(), "Carla");
    // The apostrophe must be matched as part of the text and not end a string in the statement.
    // The small letters find the capital one, so case is ignored for Cyrillic as well.
    w.EditSearch->setText(QString::fromUtf8("д'ар")); // pasted: the apostrophe arrives
    EXPECT_EQ(Column(0), QStringList{QString::fromUtf8("Д'Артаньян")});
    EXPECT_EQ(w.DBEdit14->text(), QString::fromUtf8("Мушкетёры"));
    // The second entry searches by company.
    w.ComboBoxSearch->setCurrentIndex(1);
    w.EditSearch->setText(QString::fromUtf8("МУШ"));
    EXPECT_EQ(Column(0), QStringList{QString::fromUtf8("Д'Артаньян")});
    w.EditSearch->setText("zz");
    EXPECT_TRUE(Column(0).isEmpty());
    w.DBGrid1TitleClick(1); // a title click lists every live client in that column's order
    EXPECT_EQ(Column(1), QStringList({"Bianchi", "Edile", QString::fromUtf8("Мушкетёры")}));
    EXPECT_EQ(w.EditSearch->text(), "zz");
    // Text typed into the combo box matches none of its entries. Under the company search "b"
    // would leave only Bianchi, so three rows mean that no filter was applied.
    w.ComboBoxSearch->setEditText("typed");
    w.EditSearch->setText("b");
    EXPECT_EQ(Column(0).size(), 3); // a typed criterion lists all
}

TEST_F(ClientsWindowTest, AddsAClientAskingAboutNamesALiveClientHas)
{
    Open();
    AddThroughDialog("Nuovo", "N'Co"); // a pasted apostrophe is dropped
    EXPECT_TRUE(dialogs.shown.empty());
    // Reads company, id_server, group, face and upload mark: the new client gets 5, one above the
    // highest id_server, and the group Private.
    EXPECT_EQ(Stored("Nuovo", "company||'|'||id_server||'|'||id_clgroup||'|'||face||'|'||canupdate"),
              "NCo|5|5|0|1");
    EXPECT_EQ(Current(), "Nuovo");

    // Both names match Bruno's row apart from case, so the question names both of them.
    AddThroughDialog("bruno", "EDILE"); // No: nothing added
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "bruno" + texts.Msg(89) + "EDILE" + texts.Msg(90) + texts.Msg(91));
    EXPECT_EQ(dialogs.shown[0].caption, texts.Msg(91));
    EXPECT_EQ(db.Count("client"), 5);

    dialogs.answers = {true};
    AddThroughDialog("gone", "");
    EXPECT_EQ(dialogs.shown.size(), 1u); // a deleted client's name raises no question
    dialogs.answers = {true};
    // With no company given, the part of the question about the company, Msg(90), is left out.
    // After the Yes two live clients share the name, told apart by id_server.
    AddThroughDialog("carla", "");
    EXPECT_EQ(dialogs.shown.back().text, "carla" + texts.Msg(89) + texts.Msg(91));
    EXPECT_EQ(db.Value("select count(*) from client where UFold(nik)='carla'").toInt(), 2);
    // Nuovo took 5, "gone" 6 and "carla" 7; the declined "bruno" used up no number.
    EXPECT_EQ(db.Value("select max(id_server) from client").toInt(), 7);
}

TEST_F(ClientsWindowTest, DeletesOnlyAtYesAndKeepsTheRow)
{
    TFormClient &w = Open();
    Choose("Carla");
    // Nothing is queued, so this first question is answered No and the row must be unchanged.
    // After the Yes the row is marked deleted and due for upload, not removed, and the first
    // client left becomes current.
    w.DeleteClientButtonClick();
    EXPECT_EQ(dialogs.shown.back().text, texts.Msg(85));
    EXPECT_EQ(dialogs.shown.back().caption, texts.Msg(52));
    EXPECT_EQ(Stored("Carla", "status"), "0");
    dialogs.answers = {true};
    w.DeleteClientButtonClick();
    EXPECT_EQ(Stored("Carla", "status||'|'||canupdate"), "1|1");
    EXPECT_EQ(Column(0), QStringList({"Bruno", QString::fromUtf8("Д'Артаньян")}));
    EXPECT_EQ(Current(), "Bruno");
}

TEST_F(ClientsWindowTest, NothingToSaveOrDeleteOnAnEmptyList)
{
    TFormClient &w = Open();
    // Matches nobody, so there is no current client for the three buttons. Each must return before
    // asking or writing anything, and the snapshot of the whole table shows that none did.
    w.EditSearch->setText("nobody");
    const QStringList before = db.Rows("client");
    w.EditClientButtonClick();
    w.DeleteClientButtonClick();
    w.ToolButton3Click();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(db.Rows("client"), before);
}

TEST_F(ClientsWindowTest, WritesTheClientCardIntoTheExportFolder)
{
    QTemporaryDir folder;
    db.Exec("update client set strana='IT',postind='00100',ulica='Via Appia',dom='3',tel='06',"
            "face=1 where nik='Bruno'");
    TFormClient &w = Open();
    w.ClientExportDir = folder.path();
    w.ToolButton3Click();
    const QString path = folder.filePath("client-Edile.txt");
    // Every field is a line of its own, ended by a blank, a carriage return and a line feed. Empty
    // fields keep their line, so each of the 14 has a fixed place. The code is written with its
    // leading zeros, and the file is named after the company.
    EXPECT_EQ(FileBytes(path), QByteArray("0000042 \r\nEdile \r\nIT \r\n00100 \r\n \r\n \r\nRoma \r\n"
                                          " \r\nVia Appia \r\n3 \r\n \r\n \r\n06 \r\n1 \r\n"));
    EXPECT_EQ(dialogs.LastText(), QString::fromUtf8("Файл БД клиентов") + path
                                      + QString::fromUtf8(" сформирован"));
}

// Takes over the seeded tables, dialogs and texts. The groups window is made by the test itself,
// so Open is not called.
class ClientGroupsWindowTest : public ClientsWindowTest {
protected:
    void Name(const QString &typed)
    {
        AnswerNext<catalogue::TInsertColor>([typed](catalogue::TInsertColor &dialog) {
            dialog.EditName->setText(typed);
            dialog.accept();
        });
    }
    QStringList Groups(catalogue::TFormGrClient &groups) const
    {
        QStringList names;
        for (int row = 0; row < groups.DBGrid1->rowCount(); ++row)
            names << groups.DBGrid1->item(row, 0)->text();
        return names;
    }
};

TEST_F(ClientGroupsWindowTest, AddsRenamesAndDeletesGroupsLeavingTheirClients)
{
    db.Exec("update client set id_clgroup=2 where nik='Bruno'");
    catalogue::TFormGrClient groups(db.db, texts, dialogs, nullptr);
    EXPECT_EQ(groups.windowTitle(), "Gruppi di clienti");
    EXPECT_EQ(groups.InsertColor->windowTitle(), "Aggiungi/Modifica");
    EXPECT_EQ(Groups(groups), QStringList({"Firms", "Private"}));

    // Differs from the stored "Firms" only in case and blanks, which still raises the question
    // about an existing group.
    Name("  firms ");
    groups.InsertClientButtonClick(); // No
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Gruppo -  firms esiste gia\nContinuare?");
    EXPECT_EQ(dialogs.shown[0].caption, "Informazione");
    EXPECT_EQ(db.Count("clgroup"), 2);
    Name(" Dealers ");
    groups.InsertClientButtonClick();
    EXPECT_EQ(Groups(groups), QStringList({"Dealers", "Firms", "Private"}));
    EXPECT_EQ(groups.Color->AsString("name"), "Dealers");
    // The new group's id is 3 and not 6, so it is not counted up from the highest id_clgroup,
    // which is 5.
    EXPECT_EQ(db.Value("select id_clgroup from clgroup where name='Dealers'").toInt(), 3);

    // The second of the three sorted rows. After the renaming the same group stays current, so the
    // deletion below applies to it without another choice.
    groups.DBGrid1->setCurrentCell(1, 0); // Firms
    Name("Ditte");
    groups.EditClientButtonClick();
    EXPECT_EQ(Groups(groups), QStringList({"Dealers", "Ditte", "Private"}));
    EXPECT_EQ(groups.Color->AsString("name"), "Ditte");

    dialogs.answers = {true};
    groups.DeleteClientButtonClick();
    EXPECT_EQ(dialogs.shown.back().text, "Rimuovere il gruppo?");
    EXPECT_EQ(dialogs.shown.back().caption, "Richiesta");
    EXPECT_EQ(Groups(groups), QStringList({"Dealers", "Private"}));
    // Bruno was put into group 2 at the start and keeps that number although the group has left
    // the list.
    EXPECT_EQ(Stored("Bruno", "id_clgroup"), "2");
}

} // namespace
