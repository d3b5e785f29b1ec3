#include "platform/dataset.h"

#include "platform/errors.h"
#include "platform/sqlitedb.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
