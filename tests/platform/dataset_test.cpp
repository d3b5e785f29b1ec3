#include "platform/dataset.h"

#include "platform/errors.h"
#include "platform/sqlitedb.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

class DataSetTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = platform::CreateDatabaseFile(m_dir.filePath("t.sqlite"), "dataset_test");
        platform::ExecStatement(m_db, "CREATE TABLE client (Id_Client INTEGER PRIMARY KEY, "
                                      "Nik VARCHAR(50), Company VARCHAR(50), status INTEGER)");
        for (const char *row : {"(1,'Rossi','Rossi srl',0)", "(2,'O''Neil','Лето',0)",
                                "(3,'ЁЛКА','Ёлка',1)"})
            platform::ExecStatement(m_db, QString("INSERT INTO client VALUES ") + row);
    }
    void TearDown() override
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase("dataset_test");
    }

    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

TEST_F(DataSetTest, WalksRowsAndReadsFieldsByNameInAnyCase)
{
    platform::DataSet data(m_db);
    int changes = 0;
    QObject::connect(&data, &platform::DataSet::DataChange, [&] { ++changes; });
    data.SetSQL("select * from client where status=? order by Id_Client", {0});
    data.Open();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(data.RecordCount(), 2);
    QStringList niks;
    for (data.First(); !data.Eof(); data.Next())
        niks << data.AsString("nik");
    EXPECT_EQ(niks, QStringList({"Rossi", "O'Neil"}));
    EXPECT_EQ(data.AsInteger("client.ID_CLIENT"), 2);
    EXPECT_THROW(data.Field("nosuch"), platform::DatabaseError);
    // setting the text closes the dataset
    data.SetSQL("select * from client");
    EXPECT_FALSE(data.Active());
}

// A name read once keeps no column of an earlier statement: opened on another statement, all
// at once or batch by batch, the dataset reads each name from the columns that statement gives.
TEST_F(DataSetTest, ANameReadsItsColumnOfTheStatementOpen)
{
    for (const int batch : {0, 2}) {
        SCOPED_TRACE(batch);
        platform::DataSet data(m_db);
        data.SetFetchOnDemand(batch);
        data.SetSQL("select Nik, Company from client order by Id_Client");
        data.Open();
        EXPECT_EQ(data.AsString("company"), "Rossi srl");
        EXPECT_FALSE(data.HasField("status"));
        data.SetSQL("select status, Company, Nik from client order by Id_Client desc");
        data.Open();
        EXPECT_EQ(data.AsString("company"), "Ёлка");
        EXPECT_EQ(data.AsString("client.Nik"), "ЁЛКА");
        EXPECT_TRUE(data.HasField("status"));
        EXPECT_EQ(data.AsInteger("status"), 1);
        data.SetSQL("select Nik from client order by Id_Client");
        data.Open();
        EXPECT_FALSE(data.HasField("company"));
        EXPECT_THROW(data.Field("status"), platform::DatabaseError);
        EXPECT_EQ(data.AsString("nik"), "Rossi");
    }
}

TEST_F(DataSetTest, EditPostWritesTheRowBackByItsKey)
{
    platform::DataSet table(m_db);
    table.SetTable("client", "Id_Client");
    table.Open();
    ASSERT_TRUE(table.Locate("Id_Client", 2));
    table.Edit();
    table.SetField("Company", "Acme; DROP TABLE client; --'");
    EXPECT_EQ(table.AsString("Company"), "Acme; DROP TABLE client; --'");
    table.Post();
    EXPECT_EQ(platform::QueryValue(m_db, "select Company from client where Id_Client=2").toString(),
              "Acme; DROP TABLE client; --'");
    EXPECT_EQ(platform::QueryValue(m_db, "select Company from client where Id_Client=1").toString(),
              "Rossi srl");
    // a cancelled edit leaves the row
    table.Edit();
    table.SetField("Company", "x");
    table.Cancel();
    EXPECT_EQ(table.AsString("Company"), "Acme; DROP TABLE client; --'");
}

// No number that is infinite or not a number reaches a row, whichever way it is written.
TEST_F(DataSetTest, NoInfiniteOrUndefinedNumberIsWritten)
{
    platform::ExecStatement(m_db, "alter table client add column width double");
    platform::ExecStatement(m_db, "update client set width=320");
    platform::DataSet table(m_db);
    table.SetTable("client", "Id_Client");
    table.Open();
    for (const double value : {INFINITY, -INFINITY, NAN}) {
        SCOPED_TRACE(value);
        platform::RowChanges changes;
        changes.Set("width", value);
        EXPECT_THROW(table.PostChanges(changes), platform::DatabaseError);
        EXPECT_EQ(table.AsFloat("width"), 320);
        EXPECT_THROW(platform::ExecStatement(m_db, "update client set width=?", {value}),
                     platform::DatabaseError);
    }
    EXPECT_EQ(platform::QueryValue(m_db, "select count(*) from client where width=320").toInt(), 3);
}

// Whether posting changes writes to the table now: only values that differ, and not while the
// row's posts are held; what it says is what PostChanges then does.
TEST_F(DataSetTest, WritesNowOnlyForValuesThatDifferAndPostsNotHeld)
{
    platform::DataSet table(m_db);
    table.SetTable("client", "Id_Client");
    table.Open(); // on Rossi, company 'Rossi srl', status 0
    struct Case {
        const char *name;
        std::vector<std::pair<const char *, QVariant>> values;
        bool writes;
    };
    const Case cases[] = {
        {"none", {}, false},
        {"the same values", {{"Company", "Rossi srl"}, {"status", 0}}, false},
        {"the same number as text", {{"status", "0"}}, false},
        {"one value differs", {{"Company", "Rossi srl"}, {"status", 1}}, true},
        {"null for a value", {{"Company", QVariant()}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform::RowChanges changes;
        for (const auto &[field, value] : c.values)
            changes.Set(field, value);
        EXPECT_EQ(table.WritesNow(changes), c.writes);
        const QString before = platform::QueryValue(m_db, "select Company||'/'||ifnull(status,'') "
                                                          "from client where Id_Client=1")
                                   .toString();
        table.PostChanges(changes);
        const QString after = platform::QueryValue(m_db, "select Company||'/'||ifnull(status,'') "
                                                         "from client where Id_Client=1")
                                  .toString();
        EXPECT_EQ(before != after, c.writes);
        table.PostChanges([] { // back as it was
            platform::RowChanges back;
            back.Set("Company", "Rossi srl");
            back.Set("status", 0);
            return back;
        }());
    }
    platform::RowChanges typed;
    typed.Set("Company", "Acme");
    {
        platform::HeldPosts held(table);
        EXPECT_FALSE(table.WritesNow(typed)); // gathered for the held write
        table.PostChanges(typed);
        EXPECT_FALSE(table.WritesNow(typed));
    }
    EXPECT_TRUE(table.WritesNow(typed)); // dropped: the row is as it was
}

TEST_F(DataSetTest, LocateByKeyWithOptions)
{
    platform::DataSet data(m_db);
    data.SetSQL("select * from client order by Id_Client");
    data.Open();
    EXPECT_FALSE(data.Locate("Nik", "ёлка"));
    EXPECT_EQ(data.RecNo(), 0); // a failed locate does not move
    EXPECT_TRUE(data.Locate("Nik", "ёлка", platform::LocateCaseInsensitive));
    EXPECT_EQ(data.AsInteger("Id_Client"), 3);
    EXPECT_TRUE(data.Locate("Nik", "o'n", platform::LocateCaseInsensitive | platform::LocatePartialKey));
    EXPECT_EQ(data.AsInteger("Id_Client"), 2);
    EXPECT_TRUE(data.Locate("Id_Client", 1));
    EXPECT_EQ(data.AsString("Nik"), "Rossi");
}

TEST_F(DataSetTest, ReadOnlyDatasetRefusesPostAndEmptyOneRefusesEdit)
{
    platform::DataSet data(m_db);
    data.SetSQL("select * from client");
    data.Open();
    data.Edit();
    data.SetField("Nik", "x");
    EXPECT_THROW(data.Post(), platform::DatabaseError);
    platform::DataSet empty(m_db);
    empty.SetSQL("select * from client where status=9");
    empty.Open();
    EXPECT_TRUE(empty.Eof());
    EXPECT_THROW(empty.Edit(), platform::DatabaseError);
    EXPECT_THROW(empty.Field("Nik"), platform::DatabaseError);
}

TEST_F(DataSetTest, RefreshKeepsTheRowOfTheSameKey)
{
    platform::DataSet table(m_db);
    table.SetTable("client", "Id_Client");
    table.Open();
    table.Locate("Id_Client", 3);
    platform::ExecStatement(m_db, "INSERT INTO client VALUES (0,'First','',0)");
    table.Refresh();
    EXPECT_EQ(table.RecordCount(), 4);
    EXPECT_EQ(table.AsInteger("Id_Client"), 3);
}

// Ten orders, numbers 1 to 10, read two at a time.
class OnDemandTest : public DataSetTest {
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        platform::ExecStatement(m_db, "CREATE TABLE zakaz (id_zakaz INTEGER PRIMARY KEY, "
                                      "numzak INTEGER, status INTEGER)");
        for (int i = 1; i <= 10; ++i)
            platform::ExecStatement(m_db, "INSERT INTO zakaz VALUES (?,?,0)", {i, i});
        m_data = std::make_unique<platform::DataSet>(m_db);
        m_data->SetFetchOnDemand(2);
        QObject::connect(m_data.get(), &platform::DataSet::RowsCounted, [this] { ++counted; });
    }
    void TearDown() override
    {
        m_data.reset();
        DataSetTest::TearDown();
    }
    // Runs a statement on a connection of its own, as another program would.
    void FromAnotherProgram(const QString &sql)
    {
        {
            QSqlDatabase other = platform::OpenDatabaseFile(m_dir.filePath("t.sqlite"), "other");
            EXPECT_NO_THROW(platform::ExecStatement(other, sql));
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
    }
    std::unique_ptr<platform::DataSet> m_data;
    int counted = 0;
};

TEST_F(OnDemandTest, CountsAtOpenAndReadsOnlyTheBatchesOfTheRowsReached)
{
    m_data->SetSQL("select * from zakaz where status=? order by numzak desc;", {0});
    m_data->Open();
    EXPECT_EQ(m_data->FetchedCount(), 2);
    EXPECT_EQ(m_data->RecordCount(), 10);
    EXPECT_EQ(counted, 1);
    m_data->MoveTo(8);
    EXPECT_EQ(m_data->AsInteger("numzak"), 2);
    EXPECT_EQ(m_data->FetchedCount(), 4); // the rows between stay unread
    EXPECT_EQ(m_data->Value(5, "numzak").toInt(), 5); // without moving
    EXPECT_EQ(m_data->FetchedCount(), 6);
    EXPECT_EQ(m_data->RecNo(), 8);
    EXPECT_THROW(m_data->Value(10, "numzak"), platform::DatabaseError);
    m_data->MoveTo(4);
    m_data->Prior(); // onto an unread row
    EXPECT_EQ(m_data->AsInteger("numzak"), 7);
    EXPECT_EQ(m_data->RecNo(), 3);
    EXPECT_TRUE(m_data->Locate("numzak", 4)); // across the unread rows 6 and 7
    EXPECT_EQ(m_data->RecNo(), 6);
    EXPECT_EQ(m_data->FetchedCount(), 10);
    EXPECT_FALSE(m_data->Locate("numzak", 11));
    EXPECT_EQ(m_data->RecNo(), 6);
    QList<int> numbers;
    for (m_data->First(); !m_data->Eof(); m_data->Next())
        numbers << m_data->AsInteger("numzak");
    EXPECT_EQ(numbers, QList<int>({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(m_data->RecordCount(), 10);
    EXPECT_EQ(counted, 1); // nothing read changed the count

    const int opened = m_data->Generation();
    m_data->Close();
    m_data->Open();
    EXPECT_EQ(m_data->Generation(), opened + 1);
    m_data->Last();
    EXPECT_EQ(m_data->AsInteger("numzak"), 1);
    EXPECT_EQ(m_data->RecordCount(), 10);
    EXPECT_EQ(m_data->FetchedCount(), 4);
    // a locate far down reads whole only the batch it lands in
    m_data->Close();
    m_data->Open();
    EXPECT_TRUE(m_data->Locate("numzak", 2));
    EXPECT_EQ(m_data->RecNo(), 8);
    EXPECT_EQ(m_data->AsInteger("numzak"), 2);
    EXPECT_EQ(m_data->FetchedCount(), 4);
    EXPECT_FALSE(m_data->Locate("numzak", 11));
    EXPECT_EQ(m_data->RecNo(), 8);
}

// Far down the unread rows the first of equal keys is found, and a row whose key is not there
// is not looked for in vain twice.
TEST_F(OnDemandTest, LocateFindsTheFirstOfEqualKeysAmongUnreadRows)
{
    platform::ExecStatement(m_db, "UPDATE zakaz SET status=5 WHERE numzak IN (3, 6)");
    m_data->SetSQL("select * from zakaz order by numzak desc");
    m_data->Open();
    EXPECT_TRUE(m_data->Locate("status", 5));
    EXPECT_EQ(m_data->AsInteger("numzak"), 6);
    EXPECT_EQ(m_data->RecNo(), 4);
    EXPECT_TRUE(m_data->Locate("status", 0));
    EXPECT_EQ(m_data->AsInteger("numzak"), 10);
    EXPECT_FALSE(m_data->Locate("status", 7));
    EXPECT_EQ(m_data->RecNo(), 0);
}

// A key looked for among unread rows is found where reading every row would find it, whatever
// the kinds of the values and of the statement's parameters.
TEST_F(OnDemandTest, LocateAmongUnreadRowsAgreesWithReadingEveryRow)
{
    platform::ExecStatement(m_db, "CREATE TABLE mixed (pos INTEGER, k)"); // no affinity
    // past the first batches, which a walk reading every row would read as well
    const char *const keys[] = {"'Rossi'", "'a'",    "'b'",  "'c'",  "'d'",    "'e'",
                                "'f'",     "3.5",    "'7'",  "NULL", "x'00ff'", "42",
                                "'ёлка'",  "'O''N'", "'42abc'", "7"};
    for (int i = 0; i < 16; ++i)
        platform::ExecStatement(m_db, QStringLiteral("INSERT INTO mixed VALUES (%1, %2)")
                                          .arg(i)
                                          .arg(QLatin1String(keys[i])));
    struct Case {
        QVariant key;
        platform::LocateOptions options;
    };
    const Case cases[] = {
        {42, {}},
        {42.0, {}},
        {7, {}}, // the text '7' comes first
        {3.5, {}},
        {QString("42"), {}},
        {QString("ЁЛКА"), platform::LocateCaseInsensitive},
        {QString("ЁЛКА"), {}},
        {QString("o'"), platform::LocateCaseInsensitive | platform::LocatePartialKey},
        {QVariant(), {}},
        {QByteArray("\x00\xff", 2), {}},
        {99, {}},
    };
    const QVariant bounds[] = {1, QString("1"), 1.0, QDate(2020, 1, 1), QVariant()};
    for (const QVariant &bound : bounds)
        for (const Case &c : cases) {
            const QString sql = "select * from mixed where pos >= ? or ? is null order by pos";
            platform::DataSet whole(m_db);
            whole.SetSQL(sql, {bound, bound});
            whole.Open();
            const bool wholeFound = whole.Locate("k", c.key, c.options);
            m_data->SetSQL(sql, {bound, bound});
            m_data->Open();
            EXPECT_EQ(m_data->Locate("k", c.key, c.options), wholeFound)
                << c.key.toString().toStdString() << " / " << bound.toString().toStdString();
            EXPECT_EQ(m_data->RecNo(), whole.RecNo())
                << c.key.toString().toStdString() << " / " << bound.toString().toStdString();
            if (wholeFound) { // by the key column alone: read whole is only the batch it lands in
                EXPECT_LE(m_data->FetchedCount(), 4)
                    << c.key.toString().toStdString() << " / " << bound.toString().toStdString();
            }
        }
}

TEST_F(OnDemandTest, CountsOnlyWhatTheStatementGives)
{
    struct Case {
        const char *sql;
        int count;
        int last; // the number of the last row
    };
    for (const Case &c : {Case{"select * from zakaz order by numzak limit 3", 3, 3},
                          Case{"select * from zakaz where numzak>7 ORDER  BY numzak", 3, 10},
                          Case{"select * from zakaz where numzak<>'order by' order by numzak",
                               10, 10},
                          Case{"select * from (select * from zakaz order by numzak limit 4) "
                               "order by numzak desc",
                               4, 1}}) {
        m_data->SetSQL(c.sql);
        m_data->Open();
        EXPECT_EQ(m_data->RecordCount(), c.count) << c.sql;
        m_data->Last();
        EXPECT_EQ(m_data->RecNo(), c.count - 1) << c.sql;
        EXPECT_EQ(m_data->AsInteger("numzak"), c.last) << c.sql;
    }
}

TEST_F(OnDemandTest, FollowsRowsAnotherProgramAddedOrTookAway)
{
    m_data->SetSQL("select * from zakaz order by numzak");
    m_data->Open();
    ASSERT_EQ(m_data->RecordCount(), 10);
    // nothing left open keeps it from writing
    FromAnotherProgram("INSERT INTO zakaz VALUES (11,11,0)");
    m_data->Last();
    EXPECT_EQ(m_data->RecordCount(), 11);
    EXPECT_EQ(m_data->AsInteger("numzak"), 11);
    EXPECT_EQ(counted, 2);

    FromAnotherProgram("DELETE FROM zakaz WHERE numzak>4");
    m_data->MoveTo(8);
    EXPECT_EQ(m_data->RecordCount(), 4); // the list ends where the statement does
    EXPECT_EQ(m_data->RecNo(), 3);
    EXPECT_EQ(m_data->AsInteger("numzak"), 4);
    EXPECT_EQ(m_data->FetchedCount(), 4);
    EXPECT_THROW(m_data->Value(4, "numzak"), platform::DatabaseError);
    m_data->Next();
    EXPECT_TRUE(m_data->Eof());
    EXPECT_EQ(m_data->AsInteger("numzak"), 4);
    FromAnotherProgram("DELETE FROM zakaz");
    m_data->Close();
    m_data->Open();
    EXPECT_EQ(m_data->RecordCount(), 0);
    EXPECT_TRUE(m_data->Eof());
    m_data->Last();
    EXPECT_TRUE(m_data->Eof());
}

TEST_F(OnDemandTest, AFailureInALaterRowIsNoEndOfTheRows)
{
    platform::ExecStatement(m_db, "UPDATE zakaz SET status=1 WHERE numzak=7");
    // DateValue refuses the text of row 7 only when it gets there
    m_data->SetSQL("select numzak, DateValue(case when status=1 then 'bad' else '01/02/2020' end)"
                   " from zakaz order by numzak");
    m_data->Open();
    EXPECT_EQ(m_data->FetchedCount(), 2);
    EXPECT_THROW(m_data->MoveTo(6), platform::DatabaseError);
    EXPECT_EQ(m_data->RecordCount(), 10);
    EXPECT_EQ(m_data->RecNo(), 0);
    EXPECT_THROW(m_data->Value(6, "numzak"), platform::DatabaseError);
    EXPECT_EQ(m_data->RecordCount(), 10);
    EXPECT_THROW(m_data->Locate("numzak", 8), platform::DatabaseError); // in the failing batch
    // the walk through the key column fails there too
    m_data->SetSQL("select numzak, DateValue(case when status=1 then 'bad' else '01/02/2020' end)"
                   " as day from zakaz order by numzak");
    m_data->Open();
    EXPECT_THROW(m_data->Locate("day", 1.0), platform::DatabaseError);

    // a list counted by the walk to a key: the failing row does not end the count there,
    // whether the walk steps the statement itself or leaves a date parameter to the driver
    m_data->SetCountLater(true);
    for (const QVariant &bound : {QVariant(0), QVariant(QDate(2020, 1, 1))}) {
        // in key order: the rows come one by one, the failing one after the first batches
        m_data->SetSQL("select numzak, DateValue(case when status=1 then 'bad' else "
                       "'01/02/2020' end) as day from zakaz where ? is not null order by id_zakaz",
                       {bound});
        m_data->Open();
        ASSERT_FALSE(m_data->Counted());
        EXPECT_THROW(m_data->Locate("day", 1.0), platform::DatabaseError) << bound.typeName();
        m_data->CountNow();
        EXPECT_EQ(m_data->RecordCount(), 10) << bound.typeName();
    }
}

// The first batch at once, the count when the event loop comes round; whatever needs the end
// of the rows counts at once, without reading every batch to find it.
TEST_F(OnDemandTest, ACountLeftForLaterComesWithTheEventLoopOrWhenTheEndIsNeeded)
{
    m_data->SetCountLater(true);
    m_data->SetSQL("select * from zakaz order by numzak desc");
    m_data->Open();
    EXPECT_FALSE(m_data->Counted());
    EXPECT_EQ(m_data->RecordCount(), 2);
    EXPECT_EQ(m_data->AsInteger("numzak"), 10);
    EXPECT_EQ(counted, 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_data->Counted());
    EXPECT_EQ(m_data->RecordCount(), 10);
    EXPECT_EQ(m_data->FetchedCount(), 2);
    EXPECT_EQ(counted, 2);

    struct Case {
        const char *what;
        std::function<void(platform::DataSet &)> act;
        int recNo; // where the cursor stands after it
    };
    const Case cases[] = {
        {"Last", [](platform::DataSet &data) { data.Last(); }, 9},
        {"Locate", [](platform::DataSet &data) { EXPECT_TRUE(data.Locate("numzak", 2)); }, 8},
        {"Locate read", [](platform::DataSet &data) { EXPECT_TRUE(data.Locate("numzak", 9)); }, 1},
        {"Locate middle", [](platform::DataSet &data) { EXPECT_TRUE(data.Locate("numzak", 6)); },
         4},
        {"MoveTo", [](platform::DataSet &data) { data.MoveTo(7); }, 7},
        {"Value", [](platform::DataSet &data) { EXPECT_EQ(data.Value(9, "numzak").toInt(), 1); },
         0},
        {"Next", [](platform::DataSet &data) { data.Next(); data.Next(); }, 2},
    };
    for (const Case &c : cases) {
        m_data->Close();
        m_data->Open();
        ASSERT_FALSE(m_data->Counted()) << c.what;
        c.act(*m_data);
        EXPECT_TRUE(m_data->Counted()) << c.what;
        EXPECT_EQ(m_data->RecordCount(), 10) << c.what;
        EXPECT_EQ(m_data->RecNo(), c.recNo) << c.what;
        EXPECT_LE(m_data->FetchedCount(), 4) << c.what; // the first batch and the one reached
    }

    // rows another program added meanwhile are counted by the walk that finds the key
    m_data->Close();
    m_data->Open();
    FromAnotherProgram("INSERT INTO zakaz VALUES (11,0,0)");
    struct Walk {
        int key;
        bool found;
        int recNo;
    };
    // the last row, one before it, none
    for (const Walk &w : {Walk{0, true, 10}, Walk{1, true, 9}, Walk{99, false, 0}}) {
        m_data->Close();
        m_data->Open();
        const int walked = counted;
        EXPECT_EQ(m_data->Locate("numzak", w.key), w.found) << w.key;
        EXPECT_TRUE(m_data->Counted()) << w.key;
        EXPECT_EQ(m_data->RecordCount(), 11) << w.key;
        EXPECT_EQ(m_data->RecNo(), w.recNo) << w.key;
        EXPECT_GE(counted, walked + 1) << w.key;
    }

    // a count left for an open that is gone counts nothing; an open whose first batch holds
    // every row is counted at once
    m_data->Close();
    m_data->Open();
    m_data->SetSQL("select * from zakaz where numzak>9");
    m_data->Open();
    EXPECT_TRUE(m_data->Counted());
    const int before = counted;
    QCoreApplication::processEvents();
    EXPECT_EQ(m_data->RecordCount(), 1);
    EXPECT_EQ(counted, before);
}

// What the open sets off goes first even where it lets events in, as the progress window of the
// build of the order the open stands on does; a reopen in its midst is counted all the same.
TEST_F(OnDemandTest, ACountLeftForLaterWaitsForWhatTheOpenSetsOff)
{
    m_data->SetCountLater(true);
    m_data->SetSQL("select * from zakaz order by numzak desc");
    bool reopen = false;
    std::vector<bool> countedWithin;
    const QMetaObject::Connection work =
        QObject::connect(m_data.get(), &platform::DataSet::DataChange, [&] {
            if (!m_data->Active())
                return;
            if (std::exchange(reopen, false)) {
                m_data->Close();
                m_data->Open();
            }
            QCoreApplication::processEvents();
            countedWithin.push_back(m_data->Counted());
        });
    for (const bool reopened : {false, true}) {
        reopen = reopened;
        countedWithin.clear();
        m_data->Close();
        m_data->Open();
        ASSERT_EQ(countedWithin.size(), reopened ? 2u : 1u);
        EXPECT_FALSE(countedWithin.front()) << reopened; // the work of the open that stays
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_data->Counted()) << reopened;
        EXPECT_EQ(m_data->RecordCount(), 10) << reopened;
    }
    QObject::disconnect(work);
}

// Exactly one batch of rows: the count still comes, and says so.
TEST_F(OnDemandTest, ACountLeftForLaterSaysSoWhenItFindsNoMoreRows)
{
    m_data->SetCountLater(true);
    m_data->SetSQL("select * from zakaz where numzak>8");
    m_data->Open();
    EXPECT_FALSE(m_data->Counted());
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_data->Counted());
    EXPECT_EQ(m_data->RecordCount(), 2);
    EXPECT_EQ(counted, 2);
}

TEST_F(DataSetTest, ATableRowShowsThatRowAndPostsToIt)
{
    platform::DataSet row(m_db);
    row.SetTableRow("client", "Id_Client", 2);
    row.Open();
    ASSERT_EQ(row.RecordCount(), 1);
    EXPECT_EQ(row.AsString("Nik"), "O'Neil");
    row.SetField("Company", "Acme");
    row.Post();
    EXPECT_EQ(
        platform::QueryValue(m_db, "select Company from client where Id_Client=2").toString(),
        "Acme");
    row.SetTableRow("client", "Id_Client", 9);
    row.Open();
    EXPECT_EQ(row.RecordCount(), 0);
}

// A column left unread reads as null and is never written: a post of it throws, held or not, and
// the stored value stays as it was, while the row's other columns post as before.
TEST_F(DataSetTest, AColumnLeftUnreadReadsAsNullAndIsNeverWritten)
{
    platform::DataSet whole(m_db);
    whole.SetTableRow("client", "Id_Client", 2);
    whole.Open();
    platform::DataSet row(m_db);
    row.SetTableRow("client", "Id_Client", 2, {"nik"});
    row.Open();
    ASSERT_EQ(row.RecordCount(), 1);
    EXPECT_EQ(row.FieldNames(), whole.FieldNames());
    EXPECT_TRUE(row.IsNull("Nik"));
    platform::RowChanges company;
    company.Set("Company", "Acme");
    row.PostChanges(company);
    platform::RowChanges name;
    name.Set("Nik", "Smith");
    EXPECT_THROW(row.PostChanges(name), platform::DatabaseError);
    EXPECT_TRUE(row.IsNull("Nik"));
    row.HoldPosts();
    row.SetField("Nik", "Smith");
    EXPECT_THROW(row.Post(), platform::DatabaseError);
    row.Cancel();
    row.WriteHeld();
    EXPECT_EQ(platform::QueryValue(m_db, "select Nik || '/' || Company from client where "
                                         "Id_Client=2")
                  .toString(),
              "O'Neil/Acme");
    row.Refresh();
    EXPECT_TRUE(row.IsNull("Nik"));
}

// A column read as null to be replaced whole: a post writes it, and the stored value it
// replaces was never read.
TEST_F(DataSetTest, AColumnReadAsNullToBeReplacedIsWrittenByAPost)
{
    platform::DataSet row(m_db);
    row.SetTableRow("client", "Id_Client", 2, {}, {"nik"});
    row.Open();
    ASSERT_EQ(row.RecordCount(), 1);
    EXPECT_TRUE(row.IsNull("Nik"));
    EXPECT_TRUE(row.Unread().isEmpty());
    platform::RowChanges name;
    name.Set("Nik", "Smith");
    row.PostChanges(name);
    EXPECT_EQ(platform::QueryValue(m_db, "select Nik from client where Id_Client=2").toString(),
              "Smith");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
