/*
 * Runs the client statements and functions of catalogue/clients.h against a real test database and
 * checks the rows they leave or find. ClientsDbTest fills six clients for the search, adding and
 * duplicate tests; the first-client and group tests start from their own TestDb, because they
 * depend on which rows already exist. The client card test needs no database and compares bytes.
 */
#include "cataloguedb.h"

#include "catalogue/clients.h"

#include <QSqlError>

namespace {

// The short names a client list statement finds.
QStringList Found(TestDb &db, const catalogue::ClientList &list)
{
    QSqlQuery query(db.db);
    query.prepare(list.sql);
    for (const QVariant &param : list.params)
        query.addBindValue(param);
    // A failed statement is reported here and then yields an empty list, so a case expecting no
    // names still fails on bad SQL.
    EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    QStringList names;
    while (query.next())
        names << query.value(QStringLiteral("nik")).toString();
    return names;
}

class ClientsDbTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Only 'Дальний' has status 1, which makes it the deleted client. '50%' and '5x' share a
        // first character so that a % taken as a wildcard would show.
        db.Exec("insert into client(nik,company,status) values"
                "('Д''Артаньян','Мушкетёры',0),('дом','Zeta',0),('Abc','д''ом',0),"
                "('Дальний','Aaa',1),('50%','Percent',0),('5x','Plain',0)");
    }
    TestDb db;
};

struct SearchCase {
    const char *name;
    int criterion;
    const char *text;
    QStringList found;
};
class ClientSearchTest : public ClientsDbTest, public testing::WithParamInterface<SearchCase> {};
TEST_P(ClientSearchTest, FindsLiveClientsByPrefixWithoutRegardToCase)
{
    const SearchCase &c = GetParam();
    EXPECT_EQ(Found(db, catalogue::ClientListStatement(c.criterion, QString::fromUtf8(c.text))),
              c.found);
}
// Order counts, since whole lists are compared. "5%" must find nothing: as a wildcard it would
// match both "50%" and "5x". Criterion -1 ignores the typed text, so "Д" still lists the five live
// clients.
INSTANTIATE_TEST_SUITE_P(
    Clients, ClientSearchTest,
    testing::Values(
        SearchCase{"apostropheAndCyrillic", 0, "д'АР", {QString::fromUtf8("Д'Артаньян")}},
        SearchCase{"cyrillicPrefix", 0, "Д", {QString::fromUtf8("Д'Артаньян"), "дом"}},
        SearchCase{"byCompany", 1, "Д'О", {"Abc"}},
        SearchCase{"companyOrder", 1, "p", {"50%", "5x"}},
        SearchCase{"percentIsItself", 0, "5%", {}},
        SearchCase{"percentTyped", 0, "50%", {"50%"}},
        SearchCase{"emptyListsAll", 0, "", {"50%", "5x", "Abc", QString::fromUtf8("Д'Артаньян"), "дом"}},
        SearchCase{"typedCriterion", -1, "Д", {"50%", "5x", "Abc", QString::fromUtf8("Д'Артаньян"), "дом"}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(ClientsDbTest, ANewClientTakesTheNextServerIdAndItsGroupsFace)
{
    // Server ids become 10 to 60, so the next three are 61, 62 and 63.
    db.Exec("update client set id_server=id_client*10"); // the deleted client's 40 included
    const qint64 privatePerson = catalogue::AddClient(db.db, "P", "", 5);
    const qint64 company = catalogue::AddClient(db.db, "C", "Co", 3);
    const qint64 noGroup = catalogue::AddClient(db.db, "N", "", std::nullopt);
    // In SQLite, || with a NULL gives NULL, so a full match also proves that none of the seven
    // columns is NULL.
    auto row = [this](qint64 id) {
        return db.Value("select id_server||'|'||nik||'|'||company||'|'||id_clgroup||'|'||face||'|'"
                        "||canupdate||'|'||status from client where id_client=?",
                        {id})
            .toString();
    };
    EXPECT_EQ(row(privatePerson), "61|P||5|0|1|0");
    EXPECT_EQ(row(company), "62|C|Co|3|1|1|0");
    EXPECT_EQ(row(noGroup), "63|N||0|0|1|0"); // the column defaults
}

TEST(ClientsFirst, TheFirstClientIsServerIdOne)
{
    TestDb db;
    const qint64 id = catalogue::AddClient(db.db, "A", "B", std::nullopt);
    EXPECT_EQ(db.Value("select id_server from client where id_client=?", {id}).toInt(), 1);
}

TEST_F(ClientsDbTest, DuplicatesAreLiveNamesWithoutRegardToCase)
{
    const catalogue::NamesInUse both =
        catalogue::LiveClientNamesInUse(db.db, QString::fromUtf8("ДОМ"), "zeta");
    EXPECT_TRUE(both.nik);
    EXPECT_TRUE(both.company);
    // The name matches a stored client exactly, yet its status 1 keeps it from counting as in use.
    const catalogue::NamesInUse deleted =
        catalogue::LiveClientNamesInUse(db.db, QString::fromUtf8("Дальний"), "");
    EXPECT_FALSE(deleted.nik);
    EXPECT_FALSE(deleted.company);
}

TEST(ClientGroups, AnAddNumbersOnlyTheNewGroup)
{
    TestDb db;
    db.Exec("insert into clgroup(id_index,id_clgroup,name) values(1,7,'Old'),(2,5,'Private')");
    const qint64 id = catalogue::AddClientGroup(db.db, "New");
    // The new group takes its own key 3 as id_clgroup, not 8 after the highest number 7, and the
    // older groups keep 7 and 5.
    EXPECT_EQ(id, 3);
    EXPECT_EQ(db.Rows("clgroup"), QStringList({"1|7|Old|0", "2|5|Private|0", "3|3|New|0"}));
    EXPECT_TRUE(catalogue::LiveGroupNamed(db.db, "new"));
    catalogue::DeleteClientGroup(db.db, 3);
    EXPECT_FALSE(catalogue::LiveGroupNamed(db.db, "New"));
    EXPECT_EQ(catalogue::GroupName(" \tA b  "), "A b");
}

TEST(ClientCard, FourteenLinesEachWithABlankEndedByCrLf)
{
    catalogue::ClientCard card{"0000042", "Co", "RU", "101000", "Moscow", "Tverskaya", "7", "123",
                               -1};
    const QByteArray bytes = catalogue::ClientCardBytes(catalogue::ClientCardLines(card));
    EXPECT_EQ(bytes, QByteArray("0000042 \r\nCo \r\nRU \r\n101000 \r\n \r\n \r\nMoscow \r\n \r\n"
                                "Tverskaya \r\n7 \r\n \r\n \r\n123 \r\n-1 \r\n"));
}

} // namespace
