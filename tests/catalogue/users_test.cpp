/*
 * Checks how users are stored, searched and exchanged with the upload script. The first tests need
 * no database: they turn a setting into an address, a user into a request body and a reply into a
 * confirmation. The others follow a user through the tables: adding or editing sets the canupdate
 * mark, MarkedUsers collects the marked rows, and ConfirmUser clears the mark once a server id is
 * known. Users are addressed by id_index throughout, because id_man stays 0 until the server has
 * given a number.
 */
#include "cataloguedb.h"

#include "catalogue/users.h"

#include <QSqlError>

#include <string>

namespace {

using catalogue::UploadUrl;

struct UrlCase {
    const char *name;
    const char *setting;
    const char *url; // empty: no address
};
class UploadUrlTest : public testing::TestWithParam<UrlCase> {};
TEST_P(UploadUrlTest, MakesOneAddressOfTheScript)
{
    const UrlCase &c = GetParam();
    const std::optional<QUrl> url = UploadUrl(QString::fromUtf8(c.setting));
    if (*c.url == '\0') {
        // The text after << is evaluated only when the check fails, that is when there is an
        // address, so the optional is not read while empty.
        EXPECT_FALSE(url) << url->toString().toStdString();
        return;
    }
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toString(), QString::fromUtf8(c.url));
}
INSTANTIATE_TEST_SUITE_P(
    Users, UploadUrlTest,
    testing::Values(
        UrlCase{"builtInDefault", "http://orders.stretch-ceiling.invalid/cgi-bin/",
                "http://orders.stretch-ceiling.invalid/cgi-bin/nvq/sinusers.pl"},
        UrlCase{"hostAndPort", "orders.example.com:8080",
                "http://orders.example.com:8080/cgi-bin/nvq/sinusers.pl"},
        UrlCase{"hostAlone", " orders.example.com ",
                "http://orders.example.com/cgi-bin/nvq/sinusers.pl"},
        UrlCase{"folderWithoutSlash", "https://example.com/shop/cgi-bin",
                "https://example.com/shop/cgi-bin/nvq/sinusers.pl"},
        UrlCase{"theScriptItself", "http://example.com/cgi-bin/nvq/sinusers.pl",
                "http://example.com/cgi-bin/nvq/sinusers.pl"},
        UrlCase{"empty", "", ""}, UrlCase{"notAnAddress", "http://exa mple.com", ""},
        UrlCase{"otherScheme", "ftp://example.com", ""}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(UploadBody, CarriesTheElevenFieldsEncodedInTheirOrder)
{
    catalogue::UserRow row;
    row.idIndex = 9;
    row.idMan = 0;
    row.name = QString::fromUtf8("Пётр & Co");
    row.login = QStringLiteral("a=b");
    row.password = QStringLiteral("p&q=r%");
    row.idGroup = 0;
    row.status = 1;
    row.idManager = QVariant(); // no value: an empty field
    row.isClient = 2;
    const QByteArray body = catalogue::UploadBody(row);
    // Text is encoded as Windows-1251, one byte per Cyrillic letter: "Пётр" becomes %CF%B8%F2%F0,
    // where UTF-8 would give eight bytes. A blank is written %20, not +, and the separators inside
    // values are escaped so that they cannot start a new field. The local key, idIndex, is not
    // sent.
    EXPECT_EQ(body, QByteArray("prog=nvq_admin&logus=4817263&test=5293018476&id_man=0&name=%CF%B8"
                               "%F2%F0%20%26%20Co&uslog=a%3Db&uspass=p%26q%3Dr%25&id_group=0&"
                               "status=1&id_manager=&is_client=2"));
}

struct ReplyCase {
    const char *name;
    const char *reply;
    bool confirmed;
    qint64 serverId;
};
// Replies no server sends: a field of twenty million digits, five million fields after the id.
const char *LongIdReply()
{
    // The table rows hold bare pointers, so the string is static: it has to outlive this call and
    // last until the tests have run.
    static const std::string reply = "5293018476&" + std::string(20'000'000, '7') + "&";
    return reply.c_str();
}
const char *ManyFieldsReply()
{
    static const std::string reply = [] {
        std::string text = "5293018476&57&";
        for (int k = 0; k < 5'000'000; ++k)
            text += "x&";
        return text;
    }();
    return reply.c_str();
}
class UploadReplyTest : public testing::TestWithParam<ReplyCase> {};
// The first field must equal the value sent as "test" in the upload body and must be closed by a
// separator. The id is a second, separate matter: a reply can be confirmed and still carry 0,
// which means no usable id.
TEST_P(UploadReplyTest, ConfirmsOnlyTheEchoedCheckValue)
{
    const ReplyCase &c = GetParam();
    const catalogue::UploadReply reply = catalogue::ReadUploadReply(c.reply);
    EXPECT_EQ(reply.confirmed, c.confirmed);
    EXPECT_EQ(reply.serverId, c.serverId);
}
// An id counts only when a separator follows it, so "57" at the very end gives 0. Leading digits
// are enough ("12abc" gives 12), and a number too long for the type gives 0, not a cut-off value.
INSTANTIATE_TEST_SUITE_P(
    Users, UploadReplyTest,
    testing::Values(ReplyCase{"idGiven", "5293018476&57&", true, 57},
                    ReplyCase{"moreFields", "5293018476&57&ok&x", true, 57},
                    ReplyCase{"idWithoutItsEnd", "5293018476&57", true, 0},
                    ReplyCase{"zeroId", "5293018476&0&", true, 0},
                    ReplyCase{"idWithText", "5293018476&12abc&", true, 12},
                    ReplyCase{"otherCheck", "5293018477&57&", false, 0},
                    ReplyCase{"checkWithBlank", " 5293018476&57&", false, 0},
                    ReplyCase{"noSeparator", "5293018476", false, 0},
                    ReplyCase{"empty", "", false, 0},
                    ReplyCase{"idOfTwentyMillionDigits", LongIdReply(), true, 0},
                    ReplyCase{"millionsOfFields", ManyFieldsReply(), true, 57}),
    [](const auto &row) { return std::string(row.param.name); });

class UsersDbTest : public testing::Test {
protected:
    // Returns the new user's id_index, the key the other calls expect.
    qint64 Add(const char *name, const char *login, const char *password = "", int profile = 0)
    {
        return catalogue::AddUser(db.db, {QString::fromUtf8(name), QString::fromUtf8(login),
                                          QString::fromUtf8(password), profile});
    }
    // Gives id_man, name, login, password, manager, profile, status and mark in that order. The
    // two coalesce calls matter because a null joined with || would make the whole text null.
    QString Row(qint64 idIndex)
    {
        return db.Value("select coalesce(id_man,'-')||'|'||name||'|'||uslog||'|'||"
                        "coalesce(uspass,'-')||'|'||id_manager||'|'||is_client||'|'||status||'|'"
                        "||canupdate from tilusers where id_index=?",
                        {idIndex})
            .toString();
    }
    TestDb db;
};

TEST_F(UsersDbTest, StoresTrimmedUsersMarkedAndKeepsAPasswordLeftEmpty)
{
    const qint64 id = Add("  Ivan \t", " ivan ", " secret ", 1);
    EXPECT_EQ(Row(id), "0|Ivan|ivan|secret|0|1|0|1");
    // Puts the row in the state of an already uploaded user with a manager, so that the edit has
    // something to change back.
    db.Exec("update tilusers set canupdate=0, id_manager=7 where id_index=?", {id});
    // The empty password means "leave it as it is", so "secret" survives, while the mark returns
    // to 1.
    catalogue::UpdateUser(db.db, id, {"Ivan P", "ivan", "", 2});
    EXPECT_EQ(Row(id), "0|Ivan P|ivan|secret|0|2|0|1"); // the manager link goes with every edit
    const qint64 noPassword = Add("Olga", "olga");
    EXPECT_EQ(Row(noPassword), "0|Olga|olga|-|0|0|0|1");
}

// Both users still have id_man 0. An update that looked them up by that number would change them
// both; only id_index tells them apart. Deleting sets status 1 and marks the row, so the deletion
// can be uploaded too.
TEST_F(UsersDbTest, EditsAndDeletesTouchOnlyTheirOwnUserAmongThoseNotYetNumbered)
{
    const qint64 first = Add("A", "a");
    const qint64 second = Add("B", "b");
    catalogue::UpdateUser(db.db, second, {"B2", "b", "", 0});
    catalogue::DeleteUser(db.db, second);
    EXPECT_EQ(Row(first), "0|A|a|-|0|0|0|1");
    EXPECT_EQ(Row(second), "0|B2|b|-|0|0|1|1");
}

struct RefuseCase {
    const char *name;
    const char *userName, *login;
    bool editingFirst;
    const char *refusal; // empty: stored
};
class RefuseUserTest : public UsersDbTest, public testing::WithParamInterface<RefuseCase> {};
TEST_P(RefuseUserTest, ChecksLoginThenUniquenessThenName)
{
    const RefuseCase &c = GetParam();
    const qint64 first = Add("First", "Login");
    const qint64 gone = Add("Gone", "old");
    catalogue::DeleteUser(db.db, gone);
    // An edit passes the user's own key, so that an unchanged login is not reported as taken by
    // the user who has it. A new user passes no key and is compared with every live user.
    const std::optional<QString> refusal = catalogue::RefuseUser(
        db.db, {QString::fromUtf8(c.userName), QString::fromUtf8(c.login), "", 0},
        c.editingFirst ? std::optional<qint64>(first) : std::nullopt);
    EXPECT_EQ(refusal.value_or(QString()), QString::fromUtf8(c.refusal));
}
// Logins are compared without regard to case, so "login" collides with "Login", and the login of a
// deleted user is free again.
INSTANTIATE_TEST_SUITE_P(
    Users, RefuseUserTest,
    testing::Values(
        RefuseCase{"fresh", "New", "new", false, ""},
        RefuseCase{"blankLogin", "New", "  ", false, "Логин пользователя должен быть определен"},
        RefuseCase{"loginTaken", "New", "login", false, "Логин пользователя должен быть уникальным"},
        RefuseCase{"ownLogin", "First", "Login", true, ""},
        RefuseCase{"deletedUsersLogin", "New", "old", false, ""},
        RefuseCase{"blankName", " ", "new", false, "Имя пользователя должно быть заполнено"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(UsersDbTest, AConfirmationNumbersANewUserOnceAndClearsTheMark)
{
    const qint64 fresh = Add("New", "new");
    const qint64 numbered = Add("Old", "old");
    db.Exec("update tilusers set id_man=12 where id_index=?", {numbered});
    const qint64 refused = Add("Other", "other");
    std::vector<catalogue::UserRow> rows = catalogue::MarkedUsers(db.db);
    ASSERT_EQ(rows.size(), 3u);
    // The three outcomes differ: an unnumbered user takes the id 57, a user who already has 12
    // keeps it, and an id of 0 changes nothing, so that row stays marked for the next upload.
    catalogue::ConfirmUser(db.db, rows[0], 57);
    catalogue::ConfirmUser(db.db, rows[1], 57);
    catalogue::ConfirmUser(db.db, rows[2], 0);
    EXPECT_EQ(Row(fresh), "57|New|new|-|0|0|0|0");
    EXPECT_EQ(Row(numbered), "12|Old|old|-|0|0|0|0");
    EXPECT_EQ(Row(refused), "0|Other|other|-|0|0|0|1");
    ASSERT_EQ(catalogue::MarkedUsers(db.db).size(), 1u);
}

TEST_F(UsersDbTest, ManagersComeFromTheDealersOrdersTheArchiveLast)
{
    db.Exec("insert into tilusers(id_man,name,id_group,id_manager,status) values(20,'D1',5,0,0)");
    catalogue::AssignManagers(db.db); // order tables without the column: nothing to copy
    EXPECT_EQ(db.Rows("tilusers"), QStringList({"1|20|D1|<null>|<null>|5|0|0|0|0"}));
    db.Exec("delete from tilusers");
    for (const char *table : {"zakaz", "zakar"})
        db.Exec(QStringLiteral("alter table %1 add column id_manager integer default 0")
                    .arg(QLatin1String(table)));
    db.Exec("insert into tilusers(id_man,name,id_group,id_manager,status) values "
            "(20,'D1',5,0,0),(21,'D2',5,0,0),(22,'D3',5,0,0),(23,'M',1,0,0)");
    // User 20 takes manager 3 from zakaz. User 21 has 4 there and 6 in zakar, and the latter wins.
    // User 22 has no orders and 23 is not in group 5, so both keep 0 and stay unmarked.
    db.Exec("insert into zakaz(nik,id_man,id_manager) values('a',20,3),('b',21,4),('c',23,9)");
    db.Exec("insert into zakar(nik,id_man,id_manager) values('a',21,6)");
    catalogue::AssignManagers(db.db);
    EXPECT_EQ(db.Rows("tilusers"),
              QStringList({"2|20|D1|<null>|<null>|5|3|0|0|1", "3|21|D2|<null>|<null>|5|6|0|0|1",
                           "4|22|D3|<null>|<null>|5|0|0|0|0", "5|23|M|<null>|<null>|1|0|0|0|0"}));
}

TEST(UsersSearch, LooksForTheTextAsAPrefixOfTheChosenName)
{
    TestDb db;
    db.Exec("insert into tilgroup(id_group,id_quot,nameg) values(5,1,'Дилеры'),(6,2,'Бригада')");
    db.Exec("insert into nquot(id_quot,nameq) values(1,'q1'),(2,'q2')");
    // Two rows must never be found: Zed has status 1, and the group 9 of Lost has no row in
    // tilgroup.
    db.Exec("insert into tilusers(name,id_group,is_client,status) values"
            "('O''Hara',5,2,0),('Ann',6,0,0),('Zed',5,1,1),('Lost',9,0,0)");
    // Runs the statement as its caller would, binding the values in the order they are listed. No
    // statement at all means the present list should stay, which differs from a search that finds
    // nobody.
    auto names = [&db](int criterion, const char *text) {
        const std::optional<catalogue::UserSearch> search =
            catalogue::UserSearchStatement(criterion, QString::fromUtf8(text));
        if (!search)
            return QStringList{"<unchanged>"};
        QSqlQuery query(db.db);
        query.prepare(search->sql);
        for (const QVariant &param : search->params)
            query.addBindValue(param);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        QStringList found;
        while (query.next())
            found << query.value(QStringLiteral("name")).toString();
        return found;
    };
    // Criterion 2 searches the group's name, so "дил" finds the members of "Дилеры" whatever the
    // case. Criterion 1 searches the user's own name.
    EXPECT_EQ(names(2, "дил"), QStringList{"O'Hara"});
    EXPECT_EQ(names(1, "o'h"), QStringList{}); // an apostrophe is searched as a blank
    EXPECT_EQ(names(1, "a"), QStringList{"Ann"});
    EXPECT_EQ(names(0, "a"), QStringList{"<unchanged>"});
    EXPECT_EQ(names(1, ""), QStringList({"Ann", "O'Hara"}));
}

} // namespace
