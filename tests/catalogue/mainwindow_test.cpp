// The road of a new user: a fresh database, the sample catalogue imported, a new order headed
// and its plan page opened.
#include "usertyping.h"
#include "windowfixture.h"

#include "plan/planpage.h"

#include "catalogue/cataloguecontroller.h"
#include "catalogue/tdlggruser.h"
#include "catalogue/tformadmin.h"
#include "catalogue/tformclient.h"
#include "catalogue/tformupload.h"
#include "catalogue/tusereditform.h"
#include "cataloguedb.h"
#include "fakeorderserver.h"
#include "orders/tinsertclientdlg.h"
#include "orders/tinsertzakazdlg.h"
#include "platform/dbcontrols.h"
#include "platform/tforminfo.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Drives the main form through its own menu actions and buttons, then compares what the header's
// queries hold with what the database holds.
class CatalogueRoadTest : public WindowFixture {
protected:
    void Pick(const char *lookup, const QString &text)
    {
        PickFromList(Named<platform::DBLookupComboBox>(form.get(), lookup), text);
    }
    // Heads an order for a client who is not in the database yet, so the order dialog is followed
    // by the client dialog. Each answer is set up before the call that opens its dialog, because a
    // modal run does not return until the dialog closes.
    void NewOrder(const QString &nik)
    {
        AnswerNext<TInsertZakazDlg>([nik](TInsertZakazDlg &dialog) {
            dialog.EditNik->setText(nik);
            AnswerNext<TInsertClientDlg>([](TInsertClientDlg &client) {
                client.EditName->setText("Nuovo");
                client.accept();
            });
            dialog.accept();
        });
        form->Orders().InsertZakazButtonClick();
    }
    // Reads through the form's own connection, so a check sees the same database state as the
    // windows do.
    QVariant Value(const QString &sql)
    {
        return platform::QueryValue(form->Session().ADOConnection, sql);
    }
};

TEST_F(CatalogueRoadTest, TheSampleCatalogueLetsANewOrderReachItsPlanPage)
{
    MakeDatabase();
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed());
    EXPECT_EQ(main.Session().QueryFaktura->RecordCount(), 0); // a fresh database has no catalogue

    // The path has to be in place before the menu action, which asks for the file while it runs.
    dialogs.paths = {SamplePath()};
    main.N23->trigger(); // "Texture" > "Import"
    EXPECT_EQ(main.Session().QueryFaktura->RecordCount(), 5); // the header's list follows at once
    ASSERT_EQ(dialogs.shown.size(), 1u); // what came in is said
    // Emptied so that the later check for no messages speaks of the order alone.
    dialogs.shown.clear();

    NewOrder("N1");
    // The garpun text is read from the database, as it comes with the fresh database and not with
    // the sample; the texture and colour names below come from the import.
    Pick("DBLookupComboBox4", Value("select garpun from garpun where id_garpun=1").toString());
    Pick("DBLookupComboBox2", "Lumen gloss");
    Pick("DBLookupComboBox3", "White");
    main.Orders().BitBtn1Click();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    // The order holds server ids, not row keys: 101 is the texture "Lumen gloss" and 201 the
    // colour "White". The 0.07 is the number that stands beside that texture in the catalogue.
    EXPECT_EQ(Value("select steps||'/'||id_faktura||'/'||id_color||'/'||kusad from zakaz "
                    "where nik='N1'")
                  .toString(),
              "1/101/201/0.07");
    main.ButtonBFClick();
    EXPECT_TRUE(main.TabBaseForm->isEnabled());
    EXPECT_EQ(main.PageControl1->currentWidget(), main.TabBaseForm);
}

TEST_F(CatalogueRoadTest, ACancelledImportLeavesTheCatalogueAndTheHeaderListsAsTheyWere)
{
    MakeDatabase();
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed());
    dialogs.paths = {SamplePath()};
    main.N23->trigger();
    ASSERT_EQ(main.Session().QueryFaktura->RecordCount(), 5);
    dialogs.shown.clear(); // what the import says of what came in
    // Names and statuses in one string, so an added texture and a changed status both show up,
    // which a row count alone would miss.
    const QString before = Value("select group_concat(name||status, ',') from faktura").toString();

    QTemporaryDir folder;
    // The QFile closes when the lambda returns, so the bytes are on disk before an import opens
    // the path.
    auto write = [&folder](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // Both files would change the catalogue if they went through: "Lumen gloss" gets status 1, and
    // "Nuova", which is new and has status 0, would be inserted. One goes in by server id, the
    // other by name.
    const std::pair<QAction *, QString> imports[] = {
        {main.N23, write("keyed.fmu", "****\r\n101;Lumen gloss;0.07;320;1;False;\r\n"
                                      "150;Nuova;0.07;320;0;False;\r\n")},
        {main.N10, write("names.fmu", "****\r\nLumen gloss;0.07;320;1;\r\nNuova;0.07;320;0;\r\n")}};
    TFormInfo &progress = *main.Session().FormInfo;
    for (const auto &[import, path] : imports) {
        dialogs.paths = {path};
        // Queued before the import starts, because the trigger below blocks until the import ends;
        // the click is delivered once the import lets events through.
        QTimer::singleShot(0, &progress, [&progress] { progress.ButtonCancel->click(); });
        import->trigger();
        EXPECT_EQ(Value("select group_concat(name||status, ',') from faktura").toString(),
                  before);
        EXPECT_EQ(main.Session().QueryFaktura->RecordCount(), 5);
        // The progress window must be hidden and no modal window left over, or the main form would
        // take no more input.
        EXPECT_FALSE(progress.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // Checked after both rounds: a cancelled import reports nothing, neither a summary nor an
    // error.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
}

TEST_F(CatalogueRoadTest, TheClientsMenuEditsTheClientsTheOrderHeaderOffers)
{
    MakeBuiltOrder();
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed());
    // Taken before the clients window opens, as the base for the count of one more at the end.
    const int offered = main.Session().QueryClient->RecordCount();
    bool baseMenuWaited = false;
    AnswerNext<catalogue::TFormClient>([&](catalogue::TFormClient &clients) {
        // Can only be read while the clients window is open, so it is stored here and checked
        // after the action returns.
        baseMenuWaited = !main.N1->isEnabled();
        AnswerNext<TInsertClientDlg>([](TInsertClientDlg &dialog) {
            dialog.EditNik->setText("Nuovo");
            dialog.EditName->setText("Nuova ditta");
            dialog.accept();
        });
        clients.InsertClientButtonClick();
        // Ends the modal run; without it the menu action below would never return.
        clients.CloseButtonClick();
    });
    main.N14->trigger();
    EXPECT_TRUE(baseMenuWaited);
    EXPECT_TRUE(main.N1->isEnabled());
    // The header's own query has the new client without a restart, so its list was read again.
    EXPECT_EQ(main.Session().QueryClient->RecordCount(), offered + 1);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
}

TEST_F(CatalogueRoadTest, TheUsersWindowKeepsItsProfileBetweenShowings)
{
    MakeDatabase();
    // One user for each of two profiles, is_client 0 and 2, so the first row of the grid tells
    // which profile is showing.
    WithDatabase([](QSqlDatabase db) {
        platform::ExecStatement(db, "insert into tilusers(id_man,name,uslog,is_client) values"
                                    "(1,'Admin','admin',0),(5,'Dina','dina',2)");
    });
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed());
    QStringList shown;
    // Notes the first user in the grid and closes the window; used for both showings so that they
    // are compared alike.
    auto look = [&shown](catalogue::TFormAdmin &users) {
        shown << users.DBGrid1->item(0, 0)->text();
        users.ToolButton2Click();
    };
    AnswerNext<catalogue::TFormAdmin>([&](catalogue::TFormAdmin &users) {
        look(users);
    });
    main.N22->trigger();
    // Chosen while the window is hidden. The third button selects the users with is_client 2, and
    // the second showing must start from it, giving "Dina" where the first gave "Admin".
    main.Catalogue().UsersWindow()->RadioGroup1->findChildren<QRadioButton *>()[2]->click();
    AnswerNext<catalogue::TFormAdmin>(look);
    main.N22->trigger();
    EXPECT_EQ(shown, QStringList({"Admin", "Dina"}));
    // The window outlives its showings, but its query is closed in between.
    EXPECT_FALSE(main.Catalogue().UsersWindow()->QueryUsers->Active());
}

TEST_F(CatalogueRoadTest, AUserAddedIsPostedToTheServerTheSettingsName)
{
    // The second field of the reply, 31, is the number the new user must end up with as id_man.
    FakeOrderServer server([](const FakeOrderServer::Request &) {
        return FakeOrderServer::Answer{200, "5293018476&31&"};
    });
    MakeDatabase();
    // The system picks the port when the server starts to listen, so the setting can only be
    // written after the server exists.
    WriteSetting("wserver", QStringLiteral("127.0.0.1:%1").arg(server.Port()));
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed());
    AnswerNext<catalogue::TFormAdmin>([](catalogue::TFormAdmin &users) {
        AnswerNext<catalogue::TUserEditForm>([](catalogue::TUserEditForm &dialog) {
            dialog.EditName->setText("Dina");
            dialog.EditLog->setText("dina");
            dialog.accept();
        });
        users.ToolButton1Click();
        users.ToolButton2Click();
    });
    main.N22->trigger();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    // Exactly one request: adding a user posts once, and closing the window posts nothing more.
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].Field("name"), "Dina");
    // The row carries the server's 31 as its key, and canupdate is 0 once the server has answered.
    EXPECT_EQ(Value("select id_man||'/'||canupdate from tilusers where uslog='dina'").toString(),
              "31/0");
}

} // namespace

TEST_F(CatalogueRoadTest, TheUnshownWindowsAreKeptInTheLanguageOfTheStart)
{
    MakeDatabase();
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed());
    catalogue::TFormUpLoad &upload = main.Catalogue().FormUpLoad();
    // The same address twice: the window is built once and handed out again, so what is set on it
    // stays.
    EXPECT_EQ(&upload, &main.Catalogue().FormUpLoad());
    EXPECT_EQ(upload.windowTitle(), "Aggiornamento dei dati di server"); // Italian at start
    EXPECT_FALSE(upload.isVisible());
    EXPECT_EQ(main.Catalogue().DlgGrUser().windowTitle(),
              QString::fromUtf8("Выбор группы пользователя")); // never translated
}
