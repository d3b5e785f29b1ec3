/*
 * Drives the users window against a fake order server on the loopback address and checks what is
 * posted, stored and shown. A test calls Open or OpenAnswering first, which starts the server,
 * points the settings at it and loads the list; it then queues the user dialog's answer with Fill
 * and presses a tool button. The canupdate column ties storage to upload: a change sets it to 1,
 * marked rows are posted, and it returns to 0 when the reply confirms the row. The window reads
 * the fixture's own settings object, so changes made after Open still take effect.
 */
#include "catalogueui.h"
#include "fakeorderserver.h"
#include "windowfixture.h"

#include "catalogue/tformadmin.h"
#include "catalogue/tusereditform.h"
#include "platform/httpclient.h"
#include "platform/tforminfo.h"
#include "session/settings.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <memory>

namespace {

using catalogue::TFormAdmin;
using Answer = FakeOrderServer::Answer;
using Request = FakeOrderServer::Request;

// A confirming reply: the number the request carried in its "test" field, then the user's id, each
// closed by an ampersand.
const QByteArray Confirmed57 = "5293018476&57&";

class UsersWindowTest : public testing::Test {
protected:
    // All three start unmarked, so an upload carries only what the test itself changes. Two have
    // profile 0 and one has profile 1, which puts them in different lists.
    void SetUp() override
    {
        db.Exec("insert into tilusers(id_man,name,uslog,uspass,is_client,canupdate) values"
                "(1,'Admin','admin','a',0,0),(12,'Marta','marta','m',0,0),"
                "(14,'Misha','misha','x',1,0)");
    }
    // The window posting to a loopback server that answers with `answer`.
    TFormAdmin &Open(std::function<Answer(const Request &)> answer)
    {
        // The server comes first because its port is known only once it runs, and the address in
        // the settings is built from it.
        server = std::make_unique<FakeOrderServer>(std::move(answer));
        settings.ServerUrl = QStringLiteral("127.0.0.1:%1").arg(server->Port());
        window = std::make_unique<TFormAdmin>(db.db, dialogs, settings, info, nullptr);
        window->OpenList();
        return *window;
    }
    TFormAdmin &OpenAnswering(int status, const QByteArray &body)
    {
        return Open([status, body](const Request &) { return Answer{status, body}; });
    }
    // Queues the answer and returns at once; the button that opens the dialog must be pressed
    // afterwards. `profile` ends up in the is_client column.
    void Fill(const QString &name, const QString &login, const QString &password, int profile)
    {
        AnswerNext<catalogue::TUserEditForm>(
            [name, login, password, profile](catalogue::TUserEditForm &dialog) {
                dialog.EditName->setText(name);
                dialog.EditLog->setText(login);
                dialog.EditPass->setText(password);
                dialog.SetProfile(profile);
                dialog.accept();
            });
    }
    // Joins the name with the fourth column, which shows the profile in words.
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < window->DBGrid1->rowCount(); ++row)
            names << window->DBGrid1->item(row, 0)->text() + "/"
                         + window->DBGrid1->item(row, 3)->text();
        return names;
    }
    // Gives id, name, password, profile, status and upload mark in that order. Joining null with
    // || makes the whole text null, hence the dash for an empty id or password. Deleted users are
    // found too, as status is not part of the condition.
    QString User(const QString &login)
    {
        return db.Value("select coalesce(id_man,'-')||'|'||name||'|'||coalesce(uspass,'-')||'|'||"
                        "is_client||'|'||status||'|'||canupdate from tilusers where uslog=?",
                        {login})
            .toString();
    }
    void ChooseRow(int row) { window->DBGrid1->setCurrentCell(row, 0); }

    TestDb db;
    platform::FakeDialogs dialogs;
    session::Settings settings;
    TFormInfo info;
    std::unique_ptr<FakeOrderServer> server;
    // Declared last so that it is destroyed first, while the settings, the dialogs and the server
    // are still there.
    std::unique_ptr<TFormAdmin> window;
};

TEST_F(UsersWindowTest, ANewUserIsPostedWithItsPasswordIntactAndNumberedByTheServer)
{
    TFormAdmin &w = OpenAnswering(200, Confirmed57);
    EXPECT_EQ(Names(), QStringList({QString::fromUtf8("Admin/Менеджер"),
                                    QString::fromUtf8("Marta/Менеджер")}));
    // The blanks around the name must be gone from the stored row. The password is made of
    // characters that have a meaning of their own in a form body, so unless they are encoded it
    // would arrive cut short or changed.
    Fill(QString::fromUtf8(" Пётр "), "petr", "p&ss=w?+", 0);
    w.ToolButton1Click();

    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(User("petr"), QString::fromUtf8("57|Пётр|p&ss=w?+|0|0|0"));
    ASSERT_EQ(server->requests.size(), 1u);
    const Request &request = server->requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/cgi-bin/nvq/sinusers.pl");
    EXPECT_EQ(request.Header("Accept"), "text/html, */*");
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.Field("prog"), "nvq_admin");
    EXPECT_EQ(request.Field("test"), "5293018476");
    EXPECT_EQ(request.Field("id_man"), "0");
    // These are the Windows-1251 codes of the four letters of the name; UTF-8 would take eight
    // bytes.
    EXPECT_EQ(request.Field("name"), "\xCF\xB8\xF2\xF0"); // one byte a letter
    EXPECT_EQ(request.Field("uslog"), "petr");
    EXPECT_EQ(request.Field("uspass"), "p&ss=w?+");
    EXPECT_EQ(request.Field("status"), "0");
    EXPECT_EQ(request.Field("is_client"), "0");
    EXPECT_EQ(Names().size(), 3);
    EXPECT_EQ(w.QueryUsers->AsString("uslog"), "petr");
    EXPECT_FALSE(info.isVisible());
    EXPECT_EQ(info.windowTitle(), QString::fromUtf8("Построение"));
}

struct RefusedCase {
    const char *name;
    int status; // 0: the server never answers
    const char *body;
    qsizetype padding = 0; // bytes of "x" after the body
};
class UploadRefusedTest : public UsersWindowTest,
                          public testing::WithParamInterface<RefusedCase> {};
TEST_P(UploadRefusedTest, LeavesTheUserMarkedAndSaysSo)
{
    const RefusedCase &c = GetParam();
    TFormAdmin &w = OpenAnswering(c.status, QByteArray(c.body) + QByteArray(c.padding, 'x'));
    // Shortened so that the row whose server never answers ends in a fraction of a second.
    w.UploadTimeoutMs = 300;
    Fill("Olga", "olga", "", 1);
    w.ToolButton1Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{QString::fromUtf8("Ошибка соединения с сервером")});
    // The user is kept although the upload failed: id 0 as no number came back, a dash for the
    // password left empty, and the final 1 that makes a later upload send the row again.
    EXPECT_EQ(User("olga"), "0|Olga|-|1|0|1");
    EXPECT_FALSE(info.isVisible());
}
// Each row breaks one condition. The first has a perfect body under status 500, so the body alone
// does not confirm. The last starts with the same 14 bytes and pads them by MaxReplyBytes, which
// puts the reply 14 bytes over the limit.
INSTANTIATE_TEST_SUITE_P(
    Users, UploadRefusedTest,
    testing::Values(RefusedCase{"serverError", 500, "5293018476&57&"},
                    RefusedCase{"withoutTheCheck", 200, "57&"},
                    RefusedCase{"wrongCheck", 200, "1234567890&57&"},
                    RefusedCase{"empty", 200, ""},
                    RefusedCase{"noAnswerInTime", 0, ""},
                    // a confirmation followed by more than a reply may hold is no confirmation
                    RefusedCase{"overLong", 200, "5293018476&57&",
                                platform::HttpClient::MaxReplyBytes}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(UsersWindowTest, AConfirmationWithoutAPositiveIdStoresNothingAndSaysNothing)
{
    // The check number matches, so no connection error is reported, but the id lacks its closing
    // ampersand and is not taken. The user therefore stays at id 0 and marked.
    TFormAdmin &w = OpenAnswering(200, "5293018476&57");
    Fill("Olga", "olga", "", 1);
    w.ToolButton1Click();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(User("olga"), "0|Olga|-|1|0|1");
    EXPECT_EQ(Names().size(), 2); // the measurer is not among the managers shown
}

TEST_F(UsersWindowTest, GoesThroughTheProxyToTheAddressTheSettingNames)
{
    // The fake server plays the proxy here. A client sends a proxy the full address as the request
    // target, and only the path to the server itself, so the 404 branch catches a request built
    // for a direct connection.
    Open([](const Request &request) {
        return request.target == "http://orders.example.invalid:8080/cgi-bin/nvq/sinusers.pl"
                   ? Answer{200, Confirmed57}
                   : Answer{404, {}};
    });
    settings.ServerUrl = "orders.example.invalid:8080";
    settings.UseProxy = 1;
    settings.ProxyHost = "127.0.0.1";
    settings.ProxyPort = server->Port();
    Fill("Olga", "olga", "", 0);
    window->ToolButton1Click();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(User("olga"), "57|Olga|-|0|0|0");

    settings.UseProxy = 0; // turned off: the next upload goes direct, and fails
    ChooseRow(0);
    Fill("Admin", "admin", "", 0);
    window->ToolButton3Click();
    // Still one request: the second upload tried the named host itself, and names under .invalid
    // never resolve.
    EXPECT_EQ(server->requests.size(), 1u);
    EXPECT_EQ(dialogs.Texts(), QStringList{QString::fromUtf8("Ошибка соединения с сервером")});
}

TEST_F(UsersWindowTest, EveryMarkedRowGoesOutAndAFailureIsSaidForEachRow)
{
    // Marks all three, the one outside the shown list included. Deleting Marta then sends every
    // marked row, and a failure on one does not stop the next. She is the second request, and her
    // status is already 1 when it goes out.
    db.Exec("update tilusers set canupdate=1");
    TFormAdmin &w = OpenAnswering(503, {});
    ChooseRow(1); // Marta
    dialogs.answers = {true};
    w.ToolButton5Click();
    EXPECT_EQ(server->requests.size(), 3u); // the deleted user among them, with its status
    EXPECT_EQ(server->requests[1].Field("status"), "1");
    EXPECT_EQ(dialogs.Texts().count(QString::fromUtf8("Ошибка соединения с сервером")), 3);
    EXPECT_EQ(User("marta"), "12|Marta|m|0|1|1");
    EXPECT_EQ(Names(), QStringList{QString::fromUtf8("Admin/Менеджер")});
}

TEST_F(UsersWindowTest, AnEditKeepsAnEmptiedPasswordAndItsOwnLogin)
{
    TFormAdmin &w = OpenAnswering(200, Confirmed57);
    // Row 1 is Marta. Keeping the login "marta" must not count as a duplicate of her own row, the
    // empty password leaves "m" stored, and the move to profile 2 takes her off the list shown.
    ChooseRow(1);
    Fill("Marta B", "marta", "", 2);
    w.ToolButton3Click();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(User("marta"), "12|Marta B|m|2|0|0"); // the server's id never replaces hers
    EXPECT_EQ(Names(), QStringList{QString::fromUtf8("Admin/Менеджер")});
}

TEST_F(UsersWindowTest, ARefusedInputPostsNothing)
{
    TFormAdmin &w = OpenAnswering(200, Confirmed57);
    // Differs from the stored "marta" only in case, which is enough to be refused.
    Fill("Other", "MARTA", "", 0);
    w.ToolButton1Click();
    EXPECT_EQ(dialogs.LastText(), QString::fromUtf8("Логин пользователя должен быть уникальным"));
    ChooseRow(0);
    // A Yes is ready, so it is the rule about the administrator that stops the deletion and not a
    // declined question.
    dialogs.answers = {true};
    w.ToolButton5Click();
    EXPECT_EQ(dialogs.LastText(), QString::fromUtf8("Невозможно удалить администратора"));
    EXPECT_TRUE(server->requests.empty());
    EXPECT_EQ(User("admin"), "1|Admin|a|0|0|0");
}

TEST_F(UsersWindowTest, TheProfileChosenPicksTheList)
{
    TFormAdmin &w = OpenAnswering(200, Confirmed57);
    w.RadioGroup1->findChildren<QRadioButton *>()[1]->click();
    EXPECT_EQ(Names(), QStringList{QString::fromUtf8("Misha/Замерщик")});
    w.ToolButton5Click(); // answered No
    EXPECT_EQ(User("misha"), "14|Misha|x|1|0|0");
}

TEST_F(UsersWindowTest, CancelEndsAnUploadTheServerDoesNotAnswer)
{
    db.Exec("update tilusers set canupdate=1");
    TFormAdmin &w = OpenAnswering(0, {});
    // A minute is far longer than the 200 ms before the click, so only Cancel can be what ends the
    // upload. The timer is set before UploadUsers because that call returns only when the upload
    // is over, and the click has to arrive while it waits.
    w.UploadTimeoutMs = 60000;
    QTimer::singleShot(200, &info, [this] { info.ButtonCancel->click(); });
    w.UploadUsers();
    // Three rows are marked but one request was made: Cancel ends the whole run, not just the
    // current user. It raises no error message, and all three rows keep their mark for another
    // try.
    EXPECT_EQ(server->requests.size(), 1u);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(db.Value("select count(*) from tilusers where canupdate=1").toInt(), 3);
    EXPECT_FALSE(info.isVisible());
}

} // namespace
