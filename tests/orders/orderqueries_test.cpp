/*
 * Runs the statements built for the order list, the archive and the colours of a texture, and
 * compares the rows they return with the expected ones. The fixture fills zakaz with short names,
 * numbers and companies that differ in just the detail a search could get wrong. Titles executes a
 * statement with its bound parameters and turns each row into a title, so both the choice of rows
 * and their order are checked. Cases for the archive, rights and colours add or change rows
 * themselves before they query.
 */
#include "orders/orderqueries.h"

#include "orderdb.h"


#include <QStringList>

namespace {

using orders::OrderSearchMode;

const QString LiveOnly = "(zakaz.status=0)";

// Orders of several clients; the titles the list would show are what the cases compare.
class OrdersSearchTest : public OrderDb {
protected:
    void SetUp() override
    {
        OrderDb::SetUp();
        int day = 1;
        // Takes the extra columns by value, so each call can add the name, number and date to its
        // own copy.
        auto add = [&](const QString &nik, int number, QVariantMap more = {}) {
            more["nik"] = nik;
            more["numzak"] = number;
            // Each row is dated one day after the one before, so a list sorted newest first
            // returns them in reverse order of insertion.
            if (!more.contains("zakdate"))
                more["zakdate"] = Day(2024, 1, 1) + day++; // later rows are newer
            AddOrder("zakaz", more);
        };
        // For the search text 12, the numbers 12, 120, 129, 1200 and 1299 must match, while 112
        // contains it in the wrong place and 2 and 13 do not begin with it.
        for (int number : {2, 12, 13, 112, 120, 129, 1200, 1299})
            add("K1", number);
        add("K12", 5);
        add("Ёлка", 1, {{"company", "Ёлочка"}});
        add("Élan", 1, {{"company", "Élan SA"}, {"ulica", "Rue d'Été"}});
        add("P", 1, {{"company", "O'Brien"}, {"dvers", "b"}});
        add("P", 2, {{"company", "50% off"}, {"dvers", "bis"}});
        add("P", 3, {{"company", "50 cents"}});
        add("P", 4, {{"company", "5_x"}});
        add("P", 5, {{"company", "5ax"}});
        add("K1", 77, {{"status", 1}}); // deleted
    }

    // Builds short name, number and, if there is one, label, as in P-1-b, in the order in which
    // the statement returns the rows.
    QStringList Titles(const orders::Statement &statement)
    {
        platform::DataSet list(db);
        list.SetSQL(statement.sql, statement.params);
        list.Open();
        QStringList titles;
        for (list.First(); !list.Eof(); list.Next()) {
            QString title = list.AsString("nik") + "-" + list.AsString("numzak");
            if (!list.AsString("dvers").isEmpty())
                title += "-" + list.AsString("dvers");
            titles << title;
        }
        return titles;
    }
};

// A search mode, the typed text and the titles it must find.
struct SearchCase {
    const char *name;
    OrderSearchMode mode;
    const char *typed;
    QStringList titles; // newest first
};

class OrdersSearchModes : public OrdersSearchTest,
                          public testing::WithParamInterface<SearchCase> {};

TEST_P(OrdersSearchModes, MatchTheBeginningAndFoldCase)
{
    const SearchCase &c = GetParam();
    EXPECT_EQ(Titles(orders::OrdersSearchStatement(LiveOnly, c.mode, QString::fromUtf8(c.typed))),
              c.titles);
}

// The pairs of similar rows show what a wrong match would add: 50% must find "50% off" but not "50
// cents", and 5_ must find "5_x" but not "5ax", so the wildcards of LIKE have to be escaped. The
// text k12 finds K12-5 but not K1-12, because the hyphen is part of the title. The hidden code
// works in its exact spelling and without a mode; otherwise it is ordinary text.
INSTANTIATE_TEST_SUITE_P(
    Orders, OrdersSearchModes,
    testing::Values(
        SearchCase{"numberPrefix", OrderSearchMode::Number, "12",
                   {"K1-1299", "K1-1200", "K1-129", "K1-120", "K1-12"}},
        SearchCase{"titlePrefix", OrderSearchMode::Title, "K1-12",
                   {"K1-1299", "K1-1200", "K1-129", "K1-120", "K1-12"}},
        SearchCase{"titleOfTheShortName", OrderSearchMode::Title, "k12",
                   {"K12-5"}},
        SearchCase{"noModeSearchesByTitle", OrderSearchMode::None, "k12", {"K12-5"}},
        SearchCase{"cyrillicCaseFolded", OrderSearchMode::Company, "ёЛО", {"Ёлка-1"}},
        SearchCase{"accentedCaseFolded", OrderSearchMode::Title, "éLAN", {"Élan-1"}},
        SearchCase{"apostropheKept", OrderSearchMode::Company, "O'B", {"P-1-b"}},
        SearchCase{"blankIsNoApostrophe", OrderSearchMode::Company, "O B", {}},
        SearchCase{"percentIsLiteral", OrderSearchMode::Company, "50%", {"P-2-bis"}},
        SearchCase{"underscoreIsLiteral", OrderSearchMode::Company, "5_", {"P-4"}},
        SearchCase{"versionLabel", OrderSearchMode::Version, "b", {"P-2-bis", "P-1-b"}},
        SearchCase{"street", OrderSearchMode::Street, "RUE D", {"Élan-1"}},
        SearchCase{"streetWithApostrophe", OrderSearchMode::Street, "rue d'é", {"Élan-1"}},
        SearchCase{"deletedStayHidden", OrderSearchMode::Number, "77", {}},
        SearchCase{"hiddenCodeWithAModeIsText", OrderSearchMode::Title, "pelviq315", {}},
        SearchCase{"hiddenCodeListsTheDeleted", OrderSearchMode::None, "pelviq315",
                   {"K1-77"}},
        SearchCase{"hiddenCodeIsCaseSensitive", OrderSearchMode::None, "PELVIQ315", {}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(OrdersSearchTest, AnEmptyTextRestoresTheListUnderTheFilter)
{
    const orders::Statement statement =
        orders::OrdersSearchStatement(LiveOnly, OrderSearchMode::Number, "");
    // An empty text adds no condition, so the statement equals the plain list and returns the 16
    // live orders without the deleted one.
    EXPECT_EQ(statement.sql, orders::OrdersQueryText(LiveOnly));
    EXPECT_EQ(Titles(statement).size(), 16);
}

TEST_F(OrdersSearchTest, TheTypedTextIsBoundNeverPasted)
{
    // Pasted into the SQL, this text would close the condition and let each row through. Bound as
    // a parameter it is just a company name that nobody has.
    const orders::Statement statement =
        orders::OrdersSearchStatement(LiveOnly, OrderSearchMode::Company, "x') or (1=1");
    EXPECT_FALSE(statement.sql.contains("1=1"));
    EXPECT_TRUE(Titles(statement).isEmpty());
}

TEST_F(OrdersSearchTest, TheClientsFilterShowsTheManagersAndTheDealersClientsOrders)
{
    // Starts with the same manager and group on each order, then singles out K12 by manager 0 and
    // Ёлка by group 5. K12 shows with both flags off, the clients flag adds Ёлка, and the orders
    // left at manager 3 and group 2 stay out.
    platform::ExecStatement(db, "update zakaz set id_man=3, id_group=2");
    platform::ExecStatement(db, "update zakaz set id_man=0 where nik='K12'");
    platform::ExecStatement(db, "update zakaz set id_group=5 where nik='Ёлка'");
    const auto titles = [&](bool group, bool clients) {
        return Titles({orders::OrdersQueryText(orders::RightsFilter(group, clients, 0, 0)), {}});
    };
    EXPECT_EQ(titles(false, true), QStringList({"Ёлка-1", "K12-5"}));
    EXPECT_EQ(titles(false, false), QStringList({"K12-5"}));
    // Group 0 equals the group given to the filter, so Élan now shows when the group flag is set.
    platform::ExecStatement(db, "update zakaz set id_group=0 where nik='Élan'");
    EXPECT_EQ(titles(true, false), QStringList({"Élan-1", "K12-5"}));
    EXPECT_EQ(titles(true, true), QStringList({"Élan-1", "Ёлка-1", "K12-5"}));
}

TEST_F(OrdersSearchTest, TheArchiveSearchesTitlesByNumberThenNewest)
{
    // The rows separate the two orders of sorting. A search sorts by number and puts the newer
    // first among equal numbers, so AB-1 precedes ab-3-c and AB-3; the full list goes by date
    // alone. ABC has status 0 and appears in neither, and XA does not begin with the text.
    AddOrder("zakar", {{"nik", "AB"}, {"numzak", 3}, {"zakdate", Day(2023, 1, 1)}, {"status", 2}});
    AddOrder("zakar", {{"nik", "ab"}, {"numzak", 3}, {"zakdate", Day(2023, 2, 1)}, {"status", 2},
                       {"dvers", "c"}});
    AddOrder("zakar", {{"nik", "AB"}, {"numzak", 1}, {"zakdate", Day(2022, 1, 1)}, {"status", 2}});
    AddOrder("zakar", {{"nik", "ABC"}, {"numzak", 9}, {"zakdate", Day(2022, 1, 1)}, {"status", 0}});
    AddOrder("zakar", {{"nik", "XA"}, {"numzak", 2}, {"zakdate", Day(2024, 1, 1)}, {"status", 2}});
    AddOrder("zakar", {{"nik", "O'Brien"}, {"numzak", 4}, {"zakdate", Day(2021, 1, 1)},
                       {"status", 2}});
    EXPECT_EQ(Titles(orders::ArchiveSearchStatement("AB")), QStringList({"AB-1", "ab-3-c", "AB-3"}));
    EXPECT_EQ(Titles(orders::ArchiveSearchStatement("o'b")), QStringList({"O'Brien-4"}));
    EXPECT_EQ(Titles({orders::ArchiveListStatement(), {}}),
              QStringList({"XA-2", "ab-3-c", "AB-3", "AB-1", "O'Brien-4"}));
    EXPECT_EQ(Titles(orders::ArchiveSearchStatement("")), Titles({orders::ArchiveListStatement(), {}}));
}

TEST_F(OrdersSearchTest, TheArchiveNumberSearchGoesThroughTheClient)
{
    AddClient("Rossi", "Rossi srl", 40);
    // The orders carry the short name "old", but the search and the title use the name of the
    // client whose server id is in id_client. The 5 is a lower bound for the number, so order 8 is
    // found and order 3 is not.
    AddOrder("zakar", {{"nik", "old"}, {"numzak", 3}, {"id_client", 40}, {"status", 2}});
    AddOrder("zakar", {{"nik", "old"}, {"numzak", 8}, {"id_client", 40}, {"status", 2}});
    AddClient("D'Arco", "D'Arco snc", 41);
    AddOrder("zakar", {{"nik", "old"}, {"numzak", 6}, {"id_client", 41}, {"status", 2}});
    EXPECT_EQ(Titles(orders::ArchiveNumberStatement("ros", 5)), QStringList({"Rossi-8"}));
    EXPECT_EQ(Titles(orders::ArchiveNumberStatement("d'a", 5)), QStringList({"D'Arco-6"}));
}

// Colours of two textures, one colour and one link of them deleted.
class TextureColorsTest : public OrderDb {};

TEST_F(TextureColorsTest, ListTheLiveColoursOfTheTextureByName)
{
    // Red is deleted as a colour. The server ids differ from the local keys of a new table, so a
    // join over the wrong column would find nothing.
    for (const auto &[server, name, status] :
         {std::tuple{101, "white", 0}, {102, "black", 0}, {103, "red", 1}, {104, "blue", 0}})
        platform::ExecStatement(db, "insert into mcolor(id_server,name,status) values(?,?,?)",
                                {server, name, status});
    // Links refer to a colour by its server id. Texture 5 loses 103 because the colour is deleted
    // and 104 because the link is; the live link of 104 belongs to texture 6 and must not bring it
    // back.
    for (const auto &[texture, color, status] :
         {std::tuple{5, 101, 0}, {5, 102, 0}, {5, 103, 0}, {5, 104, 1}, {6, 104, 0}})
        platform::ExecStatement(db, "insert into faktwc(id_faktura,id_color,status) values(?,?,?)",
                                {texture, color, status});
    const orders::Statement statement = orders::TextureColorsStatement(5);
    EXPECT_EQ(statement.params, QVariantList{5});
    platform::DataSet colours(db);
    colours.SetSQL(statement.sql, statement.params);
    colours.Open();
    QStringList names;
    // Reading starts at the row on which Open leaves the data set.
    for (; !colours.Eof(); colours.Next())
        names << colours.AsString("name") + "/" + colours.AsString("Id_color");
    // White was inserted before black, so this order shows that the statement sorts by name, and
    // the numbers show that Id_color holds the server id.
    EXPECT_EQ(names, QStringList({"black/102", "white/101"}));
}

} // namespace
