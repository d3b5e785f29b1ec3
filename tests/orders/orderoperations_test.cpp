/*
 * Checks how orders are numbered, created, copied, deleted, archived and restored, using the
 * database behind OrderDb. A typical case inserts rows with AddOrder or AddClient, calls a
 * function of the orders namespace and reads the result back through a DataSet, Count or Value.
 * Live orders sit in zakaz and archived ones in zakar, so several cases look at both tables.
 * Failures are forced with SQLite triggers that refuse one kind of write, after which the tables
 * must hold what they held before. Plans, header messages and preview outlines are plain values
 * and are tested without the database.
 */
#include "orders/orderoperations.h"

#include "orderdb.h"

#include "orders/archivepreview.h"
#include "orders/orderqueries.h"
#include "orders/partkeys.h"
#include "platform/errors.h"

#include <QStringList>

namespace {

// A fixed moment handed to the calls in place of the clock, so the stored zakdate and datenew can
// be compared exactly.
const QDateTime Noon(QDate(2024, 3, 5), QTime(12, 0));

class OrderCreationTest : public OrderDb {};

// The numbers that K1 already has in zakaz and in zakar, and the number its next order must get.
struct NumberCase {
    const char *name;
    std::vector<int> live;
    std::vector<int> archived;
    int next;
};

class NextOrderNumberTest : public OrderDb, public testing::WithParamInterface<NumberCase> {};

TEST_P(NextOrderNumberTest, FollowsTheShortNameOverLiveAndArchivedOrders)
{
    const NumberCase &c = GetParam();
    for (int number : c.live)
        AddOrder("zakaz", {{"nik", "K1"}, {"numzak", number}});
    for (int number : c.archived)
        AddOrder("zakar", {{"nik", "K1"}, {"numzak", number}, {"status", 2}});
    // Another client with a much higher number: if the search were not limited to K1, each row of
    // the table would expect 41.
    AddOrder("zakaz", {{"nik", "K2"}, {"numzak", 40}});
    EXPECT_EQ(orders::NextOrderNumber(db, "K1"), c.next);
}

// The next number is one above the highest in either table: live 1, 2, 3 and archived 7 give 8,
// while live 1, 9 and archived 7 give 10. Gaps are not filled, and a client without orders starts
// at 1.
INSTANTIATE_TEST_SUITE_P(
    Orders, NextOrderNumberTest,
    testing::Values(NumberCase{"liveAndArchived", {1, 2, 3}, {7}, 8},
                    NumberCase{"liveHighest", {1, 9}, {7}, 10},
                    NumberCase{"archivedOnly", {}, {4}, 5},
                    NumberCase{"noOrders", {}, {}, 1}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(OrderCreationTest, ShortNamesCompareWithFoldedCase)
{
    // The two spellings belong to one client, so the highest number is 6 and the next 7. Without
    // folding the Cyrillic letters neither row would match the third spelling used in the call.
    AddOrder("zakaz", {{"nik", "ёлка"}, {"numzak", 4}});
    AddOrder("zakaz", {{"nik", "ЁЛКА"}, {"numzak", 6}, {"status", 1}}); // deleted counts too
    EXPECT_EQ(orders::NextOrderNumber(db, "Ёлка"), 7);
    const int client = AddClient("Ёлка", "Ёлка srl", 3);
    // The typed name is stripped of outer blanks and compared with folded case, but as a whole:
    // the beginning of a name finds no client.
    EXPECT_EQ(orders::FindLiveClient(db, "  ёЛКА "), client);
    EXPECT_EQ(orders::FindLiveClient(db, "Ёл"), std::nullopt);
}

TEST_F(OrderCreationTest, AnExistingClientsOrderCopiesItsDataWithEmptyFieldsAsNull)
{
    const int client = AddClient("O'Neil", "O'Neil & Co", 700);
    // Gives the client one empty and two filled fields, so the copy into the order can be checked
    // for both: tel has to arrive as null, prim under the name primcl.
    platform::ExecStatement(db, "update client set cod=12, tel='', prim='pays late' "
                                "where id_client=?", {client});
    // The client's one earlier order is in the archive, so the new order must get 3 although zakaz
    // is still empty.
    AddOrder("zakar", {{"nik", "O'Neil"}, {"numzak", 2}, {"status", 2}});
    // The pair ends up in the order as id_man 4 and id_group 6.
    const int order = orders::CreateOrderForClient(db, client, {4, 6}, Noon);
    platform::DataSet row(db);
    row.SetSQL("select * from zakaz where id_zakaz=?", {order});
    row.Open();
    ASSERT_EQ(row.RecordCount(), 1);
    EXPECT_EQ(row.AsInteger("id_client"), 700); // the client's server id
    EXPECT_EQ(row.AsInteger("numzak"), 3);
    EXPECT_EQ(row.AsString("nik"), "O'Neil");
    EXPECT_EQ(row.AsString("company"), "O'Neil & Co");
    EXPECT_EQ(row.AsInteger("cod"), 12);
    EXPECT_TRUE(row.IsNull("tel"));
    EXPECT_TRUE(row.IsNull("ulica"));
    EXPECT_EQ(row.AsString("primcl"), "pays late");
    EXPECT_EQ(row.AsInteger("id_man"), 4);
    EXPECT_EQ(row.AsInteger("id_group"), 6);
    EXPECT_DOUBLE_EQ(row.AsFloat("zakdate"), platform::DayNumber(Noon));
    // live, new, without stage: the list shows it
    EXPECT_EQ(row.AsInteger("status"), 0);
    EXPECT_EQ(row.AsInteger("nsatzak"), 1);
    EXPECT_EQ(row.AsInteger("steps"), 0);
}

TEST_F(OrderCreationTest, AClientWithoutServerIdGetsItsLocalIdAsServerId)
{
    const int client = AddClient("Local", "Local srl", 0);
    // Creating the order also writes to the client row: the server id of 0 is replaced by the
    // local key, and the order's id_client refers to that new value.
    const int order = orders::CreateOrderForClient(db, client, {}, Noon);
    EXPECT_EQ(Value("select id_server from client where id_client=?", {client}).toInt(), client);
    EXPECT_EQ(Value("select id_client from zakaz where id_zakaz=?", {order}).toInt(), client);
}

TEST_F(OrderCreationTest, ALocalClientNeverTakesTheServerIdOfAnother)
{
    AddClient("Server", "From the server", 2); // local key 1, server id 2
    const int local = AddClient("Local", "Local srl", 0); // local key 2: its key is taken
    ASSERT_EQ(local, 2);
    const int order = orders::CreateOrderForClient(db, local, {}, Noon);
    // The local key 2 would be the natural choice but is already a server id, so the client gets
    // 3. Sharing the 2 would make the orders of both clients point to the same id_client.
    EXPECT_EQ(Value("select id_server from client where id_client=?", {local}).toInt(), 3);
    EXPECT_EQ(Value("select id_client from zakaz where id_zakaz=?", {order}).toInt(), 3);
    EXPECT_EQ(Count("select count(*) from client where id_server=2"), 1);
}

TEST_F(OrderCreationTest, ANewClientAndItsOrderAreMadeTogether)
{
    // With no client group given, id_clgroup must be stored as null, not as 0. The table is empty,
    // so the new client's local key is free to serve as its server id and as the cod and id_client
    // of the order.
    const orders::ClientAndOrder made =
        orders::CreateClientWithOrder(db, "N", "Nuovo", std::nullopt, {1, 2}, Noon);
    platform::DataSet client(db);
    client.SetSQL("select * from client where id_client=?", {made.idClient});
    client.Open();
    EXPECT_EQ(client.AsInteger("id_server"), made.idClient);
    EXPECT_TRUE(client.IsNull("id_clgroup")); // no client group in this installation
    EXPECT_TRUE(client.Field("canupdate").toBool());
    platform::DataSet order(db);
    order.SetSQL("select * from zakaz where id_zakaz=?", {made.idZakaz});
    order.Open();
    EXPECT_EQ(order.AsInteger("numzak"), 1);
    EXPECT_EQ(order.AsInteger("cod"), made.idClient);
    EXPECT_EQ(order.AsInteger("id_client"), made.idClient);
    EXPECT_EQ(order.AsString("nik"), "N");
    EXPECT_EQ(order.AsString("company"), "Nuovo");
}

TEST_F(OrderCreationTest, AFailedOrderLeavesNoClientBehind)
{
    // The trigger refuses inserts into zakaz, so the order cannot be written. Client and order
    // must therefore share one transaction, or a client without its order would remain.
    platform::ExecStatement(db, "create trigger refuse before insert on zakaz "
                                "begin select raise(abort, 'disk full'); end");
    EXPECT_THROW(orders::CreateClientWithOrder(db, "N", "Nuovo", 3, {}, Noon),
                 platform::DatabaseError);
    EXPECT_EQ(Count("select count(*) from client"), 0);
    const int client = AddClient("Local", "Local srl", 0);
    EXPECT_THROW(orders::CreateOrderForClient(db, client, {}, Noon), platform::DatabaseError);
    // The server id given to a local client belongs to the same transaction as the order: when the
    // order fails, the id is back at 0.
    EXPECT_EQ(Value("select id_server from client where id_client=?", {client}).toInt(), 0);
}

class OrderCopyTest : public OrderDb {
protected:
    // A source with a value in each column the copy treats differently: numzak, bform, steps and
    // nsatzak are kept, dkoord and sform are cleared, id_server and dvers are replaced.
    int Source()
    {
        return AddOrder("zakaz", {{"nik", "K1"}, {"numzak", 5}, {"bform", "Last=4;"},
                                  {"dkoord", "0;0;0;100;"}, {"steps", 31}, {"nsatzak", 2},
                                  {"sform", 12.5}, {"id_server", 9000}, {"dvers", "a"}});
    }
};

// A label as typed and as it must be stored in dvers.
struct CopyCase {
    const char *name;
    const char *typed;
    QVariant stored; // null: no label
};

class OrderCopyLabels : public OrderCopyTest, public testing::WithParamInterface<CopyCase> {};

TEST_P(OrderCopyLabels, KeepTheNumberAndTheDrawingButNotTheComputedColumns)
{
    const int source = Source();
    const int copy = orders::CopyOrder(db, source, QString::fromUtf8(GetParam().typed));
    platform::DataSet row(db);
    row.SetSQL("select * from zakaz where id_zakaz=?", {copy});
    row.Open();
    if (GetParam().stored.isNull())
        EXPECT_TRUE(row.IsNull("dvers"));
    else
        EXPECT_EQ(row.AsString("dvers"), GetParam().stored.toString());
    EXPECT_EQ(row.AsInteger("numzak"), 5);
    // The copy gets its own key as server id. Keeping the source's 9000 would leave two orders
    // with one server id.
    EXPECT_EQ(row.AsInteger("id_server"), copy);
    EXPECT_EQ(row.AsString("bform"), "Last=4;");
    EXPECT_EQ(row.AsInteger("steps"), 31);
    EXPECT_EQ(row.AsInteger("nsatzak"), 2);
    EXPECT_TRUE(row.IsNull("dkoord"));
    EXPECT_DOUBLE_EQ(row.AsFloat("sform"), 0);
}

// Outer blanks are cut off before storing, so a label of blanks counts as none and becomes null,
// while an apostrophe inside the label stays as typed.
INSTANTIATE_TEST_SUITE_P(Orders, OrderCopyLabels,
                         testing::Values(CopyCase{"label", "b", "b"},
                                         CopyCase{"blanksOnly", "   ", QVariant()},
                                         CopyCase{"apostropheKept", " x'y ", "x'y"}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(OrderCopyTest, ACopyOfACopyKeepsTheNumberAndTakesTheNewLabel)
{
    // The inner call makes copy b of the source and the outer one copies that copy. The label c
    // replaces b instead of being added to it, and the source and both copies remain as three
    // rows.
    const int copy = orders::CopyOrder(db, orders::CopyOrder(db, Source(), "b"), "c");
    EXPECT_EQ(Value("select nik||'-'||numzak||'-'||dvers from zakaz where id_zakaz=?", {copy}),
              "K1-5-c");
    EXPECT_EQ(Count("select count(*) from zakaz"), 3);
}

TEST_F(OrderCopyTest, ACopyMakesPartOrdersOfItsOwn)
{
    // A plan with two parts, each starting after a letter. The fifth and sixth fields of a part
    // are its keys: 102 and 9102 in the first, 103 and 0 in the second. In the copy they must be
    // 0, or two orders would refer to the same part orders.
    const int source = AddOrder("zakaz", {{"nik", "K1"}, {"numzak", 5}, {"spayk", 1},
                                          {"fpoint", "10.0000;20.0000;a0;2;7;0.0300;102;9102;"
                                                     "0.0500;0;1;4;b1;2;9;0.0000;103;0;0.0000;"
                                                     "1;2;4;b"},
                                          {"fpartxy", "0.0000;0.0000;b5.0000;0.0000;b"}});
    const int copy = orders::CopyOrder(db, source, "b");
    // the copy's split lies where the original's did: an outline change shows in either
    EXPECT_EQ(Value("select fpartxy from zakaz where id_zakaz=?", {copy}),
              "0.0000;0.0000;b5.0000;0.0000;b");
    EXPECT_EQ(Value("select fpoint from zakaz where id_zakaz=?", {copy}),
              "10.0000;20.0000;a0;2;7;0.0300;0;0;0.0500;0;1;4;b1;2;9;0.0000;0;0;0.0000;1;2;4;b");
    // The first 40 characters reach just past the keys of the first part, which is enough to see
    // that copying did not clear them in the source.
    EXPECT_EQ(Value("select fpoint from zakaz where id_zakaz=?", {source}).toString().left(40),
              "10.0000;20.0000;a0;2;7;0.0300;102;9102;0");
}

// Only a part of the ceiling's texture takes its new ids; its colour only with it.
TEST(PartTextures, OnlyThePartsOfTheCeilingsTextureTakeItsIds)
{
    // Texture 1 becomes 10 and colour 2 becomes 20. The first part has both and changes both; the
    // second has colour 2 under texture 3 and stays as it is; the third has texture 1 with colour
    // 4, so it takes the new texture and keeps its colour.
    EXPECT_EQ(orders::PlanWithPartTextures("1;2;a0;1;2;0;5;6;0;1;b1;3;2;0;0;0;0;2;b2;1;4;0;0;0;0;3;b",
                                           1, 10, 2, 20),
              "1;2;a0;10;20;0;5;6;0;1;b1;3;2;0;0;0;0;2;b2;10;4;0;0;0;0;3;b");
    // The fields before the first letter are coordinates, and a 1 there must not be mistaken for
    // texture 1.
    EXPECT_EQ(orders::PlanWithPartTextures("1;1;a", 1, 10, 1, 20), "1;1;a"); // free points stay
}

// A plan and the same plan after its part keys are set to 0.
struct PartKeysCase {
    const char *name;
    const char *plan;
    const char *cleared;
};

class PartKeys : public testing::TestWithParam<PartKeysCase> {};

TEST_P(PartKeys, ClearOnlyTheKeysOfEveryPart)
{
    EXPECT_EQ(orders::PlanWithoutPartKeys(GetParam().plan), GetParam().cleared);
}

// A key is cleared just when a semicolon closes it. In a plan cut after 55 nothing changes; in one
// cut after 55;6 the 55 becomes 0 and the open 6 stays. A part numbered -1 is cleared like the
// others.
INSTANTIATE_TEST_SUITE_P(
    Orders, PartKeys,
    testing::Values(
        PartKeysCase{"noParts", "1.0000;2.0000;a", "1.0000;2.0000;a"},
        PartKeysCase{"empty", "", ""},
        // free points whose count of fields would reach the key fields stay as they are
        PartKeysCase{"manyFreePoints", "1;2;3;4;5;6;7;8;a", "1;2;3;4;5;6;7;8;a"},
        PartKeysCase{"deletedPartToo", "a-1;2;7;0;55;66;0;0;1;b0;2;7;0;77;0;0;1;2;b",
                     "a-1;2;7;0;0;0;0;0;1;b0;2;7;0;0;0;0;1;2;b"},
        PartKeysCase{"cutShortAfterTheKey", "a0;2;7;0.1;55", "a0;2;7;0.1;55"},
        PartKeysCase{"cutInTheServerId", "a0;2;7;0.1;55;6", "a0;2;7;0.1;0;6"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(OrderCopyTest, AMissingSourceCopiesNothing)
{
    // An unknown key must raise an error and not insert an empty order.
    EXPECT_THROW(orders::CopyOrder(db, 404, "b"), platform::DatabaseError);
    EXPECT_EQ(Count("select count(*) from zakaz"), 0);
}

// The four flags of the state stand, in order, for harpoon, several textures, texture and colour.
// No value in message means that nothing is missing and the header can be accepted.
struct HeaderCase {
    const char *name;
    orders::HeaderState state;
    std::optional<QString> message;
};

class HeaderMessages : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderMessages, ListTheMissingItemsInOrder)
{
    // The three texts are joined as they come, so each brings its own line break.
    EXPECT_EQ(orders::HeaderMessage(GetParam().state, "harpoon\n", "texture\n", "color\n"),
              GetParam().message);
}

// With the second flag set, texture and colour are not asked for: {false, true, false, false}
// misses just the harpoon, and {true, true, false, false} is complete.
INSTANTIATE_TEST_SUITE_P(
    Orders, HeaderMessages,
    testing::Values(HeaderCase{"allMissing", {}, "harpoon\ntexture\ncolor\n"},
                    HeaderCase{"multiTextureNeedsOnlyTheHarpoon", {false, true, false, false},
                               "harpoon\n"},
                    HeaderCase{"onlyColour", {true, false, true, false}, "color\n"},
                    HeaderCase{"complete", {true, false, true, true}, std::nullopt},
                    HeaderCase{"multiTextureComplete", {true, true, false, false},
                               std::nullopt}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(HeaderMessage, StopsAlsoWhenTheLanguageHasNoTexts)
{
    // An empty string is still a message here. If it were turned into no value, a header with
    // missing items would pass as complete whenever the texts are empty.
    EXPECT_EQ(orders::HeaderMessage({}, "", "", ""), QString());
}

TEST_F(OrderCreationTest, TheHeaderOkSetsTheFirstStageOnlyOnAFreshOrder)
{
    // The step passed to AcceptHeader decides: 0 becomes 1, 1 stays 1 but takes the later date,
    // and 7 keeps both its step and its date of 100.
    const int fresh = AddOrder("zakaz", {{"nik", "K"}, {"steps", 0}});
    const int drawn = AddOrder("zakaz", {{"nik", "K"}, {"steps", 7}, {"datenew", 100.0}});
    orders::AcceptHeader(db, fresh, 0, Noon);
    orders::AcceptHeader(db, fresh, 1, Noon.addSecs(60)); // a second press moves the date
    orders::AcceptHeader(db, drawn, 7, Noon);
    // Count reads the single integer the query returns, here the step itself and not a number of
    // rows.
    EXPECT_EQ(Count("select steps from zakaz where id_zakaz=?", {fresh}), 1);
    EXPECT_DOUBLE_EQ(Value("select datenew from zakaz where id_zakaz=?", {fresh}).toDouble(),
                     platform::DayNumber(Noon.addSecs(60)));
    EXPECT_EQ(Count("select steps from zakaz where id_zakaz=?", {drawn}), 7);
    EXPECT_DOUBLE_EQ(Value("select datenew from zakaz where id_zakaz=?", {drawn}).toDouble(), 100);
    // The order already drawn gets canupdate too, although its step and date stay.
    EXPECT_EQ(Count("select count(*) from zakaz where canupdate=1"), 2);
}

TEST_F(OrderCreationTest, ADeletedOrderStaysAndTheHiddenCodeListsIt)
{
    const int order = AddOrder("zakaz", {{"nik", "K"}, {"numzak", 3}});
    orders::DeleteOrder(db, order);
    EXPECT_EQ(Count("select count(*) from zakaz where status=1 and canupdate=1"), 1);
    // The filter asks for status 0, yet the deleted order must appear: with no search mode, the
    // hidden code lists deleted orders in place of the filtered ones.
    const orders::Statement hidden =
        orders::OrdersSearchStatement("(zakaz.status=0)", orders::OrderSearchMode::None, "pelviq315");
    platform::DataSet list(db);
    list.SetSQL(hidden.sql, hidden.params);
    list.Open();
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.AsInteger("id_zakaz"), order);
}

class ArchiveTest : public OrderDb {
protected:
    // Sets orders around the period from 1 to 10 February that the cases move: 1 lies on the day
    // before, 2 on the first day, 3 on the evening of the last, 4 on the day after, and 5 inside
    // but deleted.
    void SetUp() override
    {
        OrderDb::SetUp();
        AddOrder("zakaz", {{"nik", "A"}, {"numzak", 1}, {"zakdate", Day(2024, 1, 31, 9)}});
        AddOrder("zakaz", {{"nik", "A"}, {"numzak", 2}, {"zakdate", Day(2024, 2, 1)},
                           {"bform", "Last=3;"}, {"nsatzak", 3}});
        AddOrder("zakaz", {{"nik", "A"}, {"numzak", 3}, {"zakdate", Day(2024, 2, 10, 18)},
                           {"dvers", "b"}, {"angcurv", "1;"}}); // the last day counts whole
        AddOrder("zakaz", {{"nik", "A"}, {"numzak", 4}, {"zakdate", Day(2024, 2, 11)}});
        AddOrder("zakaz", {{"nik", "A"}, {"numzak", 5}, {"zakdate", Day(2024, 2, 5)},
                           {"status", 1}}); // deleted: removed for good
        AddOrder("zakaz", {{"status", 5}}); // the probe row of the upgrades
    }
    // Every order column but the key, row by row in a fixed order.
    QStringList Rows(const QString &table)
    {
        QStringList columns = session::OrderColumns();
        // The first column is the key, which changes when an order is restored, so rows are
        // compared without it.
        columns.removeFirst();
        platform::DataSet rows(db);
        rows.SetSQL(QString("select %1 from %2 order by numzak, status")
                        .arg(columns.join(','), table));
        rows.Open();
        QStringList out;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QStringList values;
            // Status is blanked because moving changes it; the cases check it with separate
            // counts. The comparison is case-sensitive, so the name must match the spelling in
            // session::OrderColumns.
            for (const QString &column : columns)
                values << (column == "Status" ? QString() : rows.AsString(column));
            out << values.join('|');
        }
        return out;
    }
};

TEST_F(ArchiveTest, APeriodMovesOutAndComesBackWithNothingLostOrDoubled)
{
    QStringList live = Rows("zakaz");
    // The probe row has no number and sorts first, followed by orders 1 to 5, so index 5 is the
    // deleted order.
    live.removeAt(5); // the deleted order goes for good
    const int second = Value("select id_zakaz from zakaz where numzak=2").toInt();
    // The result counts the orders 2 and 3. The deleted order 5 is removed from zakaz but neither
    // counted nor archived.
    EXPECT_EQ(orders::MoveToArchive(db, QDate(2024, 2, 1), QDate(2024, 2, 10)), 2);
    EXPECT_EQ(Count("select count(*) from zakar where id_zakaz=?", {second}), 1);
    EXPECT_EQ(Count("select count(*) from zakar where status=2"), 2);
    EXPECT_EQ(Count("select count(*) from zakaz where status=1"), 0);
    EXPECT_EQ(Count("select count(*) from zakaz where numzak in (1,4)"), 2);
    EXPECT_EQ(orders::RestoreFromArchive(db, orders::DayRange{QDate(2024, 2, 1), QDate(2024, 2, 10)},
                                      {}),
              2);
    EXPECT_EQ(Rows("zakaz"), live);
    EXPECT_EQ(Count("select count(*) from zakar"), 0);
    // Orders 1 to 4 are live again, two of them having never left.
    EXPECT_EQ(Count("select count(*) from zakaz where status=0"), 4);
    // the archive keeps the key; the restored order gets a new one
    EXPECT_EQ(Count("select count(*) from zakaz where id_zakaz=?", {second}), 0);
}

TEST_F(ArchiveTest, ARowInThePeriodAndChosenIsRestoredOnce)
{
    orders::MoveToArchive(db, QDate(2024, 1, 1), QDate(2024, 12, 31));
    const int second = Value("select id_zakaz from zakar where numzak=2").toInt();
    const int fourth = Value("select id_zakaz from zakar where numzak=4").toInt();
    // The day covers order 2, and the list names 2 and 4. Order 2 is chosen both ways but must be
    // restored and counted once, giving 2 and not 3.
    EXPECT_EQ(orders::RestoreFromArchive(db, orders::DayRange{QDate(2024, 2, 1), QDate(2024, 2, 1)},
                                      {second, fourth}),
              2);
    EXPECT_EQ(Count("select count(*) from zakaz where numzak in (2,4) and status=0"), 2);
    EXPECT_EQ(Count("select count(*) from zakar where status=2"), 2);
}

TEST_F(ArchiveTest, AFailureInTheMiddleLeavesBothTablesAsTheyWere)
{
    const QStringList live = Rows("zakaz");
    // Moving has to fill zakar and empty zakaz. Refusing the delete breaks it between the two, so
    // rows already copied or marked must be rolled back.
    platform::ExecStatement(db, "create trigger refuse before delete on zakaz "
                                "begin select raise(abort, 'disk full'); end");
    EXPECT_THROW(orders::MoveToArchive(db, QDate(2024, 2, 1), QDate(2024, 2, 10)),
                 platform::DatabaseError);
    EXPECT_EQ(Rows("zakaz"), live);
    // Rows leaves the status out, so a mark left on a live order would show only here.
    EXPECT_EQ(Count("select count(*) from zakaz where status=2"), 0);
    EXPECT_EQ(Count("select count(*) from zakar"), 0);

    // The trigger must go before the real move, and its name is used again for the one on zakar.
    platform::ExecStatement(db, "drop trigger refuse");
    orders::MoveToArchive(db, QDate(2024, 2, 1), QDate(2024, 2, 10));
    const QStringList archived = Rows("zakar");
    platform::ExecStatement(db, "create trigger refuse before delete on zakar "
                                "begin select raise(abort, 'disk full'); end");
    EXPECT_THROW(orders::RestoreFromArchive(db, orders::DayRange{QDate(2024, 1, 1), QDate(2024, 12, 1)},
                                         {}),
                 platform::DatabaseError);
    EXPECT_EQ(Rows("zakar"), archived);
    EXPECT_EQ(Count("select count(*) from zakar where status=2"), 2);
    // Restored copies left in zakaz would double the orders that are still in the archive.
    EXPECT_EQ(Count("select count(*) from zakaz where numzak in (2,3)"), 0);
}

TEST(ArchivePreview, TurnsTheFirstSideUpAndFitsThePicture)
{
    // a 100 x 50 room along x: turned, it stands 100 high and 50 wide
    const std::vector<QPoint> points =
        orders::PreviewOutline("0;0;100;0;100;50;0;50;", 110, 110);
    // The first side runs upwards from (55, 105) to (55, 5), as y grows downwards in the picture.
    // The height of 100 fits into 110 at scale 1 with 5 pixels left at each end.
    const std::vector<QPoint> expected{{55, 105}, {55, 5}, {5, 5}, {5, 105}};
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // One pixel of tolerance leaves room for rounding after the turn and the scaling.
        EXPECT_NEAR(points[i].x(), expected[i].x(), 1) << i;
        EXPECT_NEAR(points[i].y(), expected[i].y(), 1) << i;
    }
    // A single point makes no outline, so the result is empty.
    EXPECT_TRUE(orders::PreviewOutline("10;20;", 110, 110).empty());
    EXPECT_EQ(orders::PreviewOutline("0;0;0;100;7", 110, 110).size(), 2u); // x without y left out
}

} // namespace
