#include "cataloguedb.h"

#include "catalogue/catalogueimport.h"
#include "platform/errors.h"

#include <QFile>

#include <algorithm>

namespace {

using namespace catalogue;

QStringList SampleLines()
{
    QFile file(SamplePath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return SplitLines(QString::fromUtf8(file.readAll()));
}

Catalogue Keyed(const QStringList &lines)
{
    ReadResult<Catalogue> read = ReadKeyed(lines);
    EXPECT_FALSE(read.error) << read.error->text.toStdString();
    return read.catalogue;
}

// The catalogue in the order of the server ids: two databases number their rows differently.
Catalogue ByServerId(Catalogue catalogue)
{
    auto sort = [](auto &rows) {
        std::sort(rows.begin(), rows.end(),
                  [](const auto &a, const auto &b) { return a.idServer < b.idServer; });
    };
    sort(catalogue.textures);
    sort(catalogue.colours);
    sort(catalogue.patterns);
    sort(catalogue.textureColours);
    return catalogue;
}

NamedCatalogue Named(const QStringList &lines)
{
    ReadResult<NamedCatalogue> read = ReadNamed(lines);
    EXPECT_FALSE(read.error) << read.error->text.toStdString();
    return read.catalogue;
}

TEST(CatalogueImport, TheSampleFileBringsInItsTexturesColoursAndLinks)
{
    TestDb db;
    std::vector<std::pair<int, int>> steps;
    ImportKeyed(db.db, Keyed(SampleLines()),
                [&steps](int done, int total) { steps.emplace_back(done, total); });
    EXPECT_EQ(db.Count("faktura"), 5);
    EXPECT_EQ(db.Count("mcolor"), 4);
    EXPECT_EQ(db.Count("mart"), 1);
    EXPECT_EQ(db.Count("faktwc"), 9);
    EXPECT_EQ(db.Rows("faktura")[1], "2|102|Lumen matt|0.065|0|<null>|0|270|0|0|0");
    // a width with decimals keeps them
    EXPECT_DOUBLE_EQ(db.Value("select sfakt from faktura where id_server=105").toDouble(), 152.5);
    EXPECT_EQ(db.Rows("mcolor")[3], "4|204|Sky blue|0|0");
    EXPECT_EQ(db.Rows("faktwc")[4], "5|405|102|204|0|0");
    ASSERT_EQ(steps.size(), 19u);
    EXPECT_EQ(steps.back(), std::make_pair(19, 19));
}

TEST(CatalogueImport, AnExportImportedIntoAFreshDatabaseGivesTheSameCatalogue)
{
    TestDb source;
    ImportKeyed(source.db, Keyed(SampleLines()));
    source.Exec("update faktura set status=1, vfakt=1 where id_server=104");
    source.Exec("update mcolor set status=1 where id_server=203");
    TestDb copy;
    copy.Exec("insert into faktura(id_server,name,kpr,sfakt) values(104,'Old name',0.1,100)");
    copy.Exec("insert into mcolor(id_server,name) values(203,'Old black')");
    ImportKeyed(copy.db, Keyed(SplitLines(QString::fromUtf8(
                             JoinLines(WriteKeyed(ReadCatalogue(source.db)))))));
    EXPECT_EQ(ByServerId(ReadCatalogue(copy.db)), ByServerId(ReadCatalogue(source.db)));
}

TEST(CatalogueImport, DeletedRowsAreMarkedWhereKnownAndNeverInserted)
{
    TestDb db;
    ImportKeyed(db.db, Keyed(SampleLines()));
    ImportKeyed(db.db, Keyed({"****", "101;Lumen gloss;0.07;320;1;False;",
                              "150;Never here;0.07;320;1;False;", "****", "250;Gone;1;", "****",
                              "****", "450;101;201;1;"}));
    EXPECT_EQ(db.Value("select status from faktura where id_server=101").toInt(), 1);
    EXPECT_EQ(db.Count("faktura"), 5);
    EXPECT_EQ(db.Count("mcolor"), 4);
    EXPECT_EQ(db.Count("faktwc"), 9);
}

TEST(CatalogueImport, ASecondImportChangesNothing)
{
    TestDb keyed;
    ImportKeyed(keyed.db, Keyed(SampleLines()));
    const QStringList once = keyed.CatalogueRows();
    ImportKeyed(keyed.db, Keyed(SampleLines()));
    EXPECT_EQ(keyed.CatalogueRows(), once);

    TestDb named;
    const QStringList lines = {"****", "Stella;0.07;320.5;0;", "****", "White;0;", "****",
                               "Plain;0;", "****", "Stella;White;0;"};
    ImportNamed(named.db, Named(lines));
    const QStringList first = named.CatalogueRows();
    ImportNamed(named.db, Named(lines));
    EXPECT_EQ(named.CatalogueRows(), first);
    EXPECT_EQ(named.Count("faktura"), 1); // the half centimetre was found again
}

TEST(CatalogueImport, ANamedRoundTripOfAShrinkBeyondFifteenDigitsAddsNothing)
{
    TestDb db;
    db.Exec("insert into faktura(id_server,name,kpr,sfakt,status) "
            "values(1,'Stella',0.07000000000000001,320.12345678901234,0)");
    const QStringList once = db.CatalogueRows();
    ImportNamed(db.db, Named(WriteNamed(ReadNamedCatalogue(db.db))));
    ImportNamed(db.db, Named(WriteNamed(ReadNamedCatalogue(db.db))));
    EXPECT_EQ(db.Count("faktura"), 1);
    EXPECT_EQ(db.CatalogueRows(), once);
}

TEST(CatalogueImport, AnUpdateKeepsPricesCodesAndLocalKeys)
{
    TestDb db;
    ImportKeyed(db.db, Keyed(SampleLines()));
    db.Exec("update faktura set price=12.5, priced=10, codfakt='LG', canupdate=1 "
            "where id_server=101");
    db.Exec("update mcolor set cod=7 where id_server=201");
    ImportKeyed(db.db, Keyed({"****", "101;Lumen gloss II;0.075;325;0;True;", "****",
                              "201;Snow;0;"}));
    EXPECT_EQ(db.Rows("faktura")[0], "1|101|Lumen gloss II|0.075|0|LG|1|325|12.5|10|1");
    EXPECT_EQ(db.Rows("mcolor")[0], "1|201|Snow|7|0");
}

TEST(CatalogueImport, AFailingStatementLeavesNothingOfTheFile)
{
    TestDb db;
    db.Exec("drop table faktwc"); // the fourth section cannot be written
    EXPECT_THROW(ImportKeyed(db.db, Keyed(SampleLines())), platform::DatabaseError);
    EXPECT_EQ(db.Count("faktura"), 0);
    EXPECT_EQ(db.Count("mcolor"), 0);
}

TEST(CatalogueImport, FieldsReachTheDatabaseAsValuesNeverAsStatements)
{
    TestDb db;
    ImportKeyed(db.db, Keyed(SampleLines()));
    const QStringList before = db.CatalogueRows();
    // a malformed id stops the file before anything runs
    EXPECT_TRUE(ReadKeyed({"****", "7 or 1=1;Hacked;0.1;100;0;False;"}).error);
    EXPECT_EQ(db.CatalogueRows(), before);
    // names are stored as they stand, quotes included
    ImportKeyed(db.db, Keyed({"****", "110;Stella d'oro' or '1'='1;0.07;320;0;False;"}));
    EXPECT_EQ(db.Value("select name from faktura where id_server=110").toString(),
              "Stella d'oro' or '1'='1");
    ImportNamed(db.db, Named({"****", "****", "White' or 1=1 --;0;"}));
    EXPECT_EQ(db.Count("mcolor"), 5);
    EXPECT_EQ(db.Value("select count(*) from mcolor where status=0").toInt(), 5);
}

TEST(CatalogueImport, NamedImportMatchesByNameAndGivesNewRowsTheirOwnServerIds)
{
    TestDb db;
    ImportKeyed(db.db, Keyed(SampleLines()));
    db.Exec("update mcolor set cod=9 where id_server=204");
    ImportNamed(db.db, Named({
        "****",
        "LUMEN GLOSS;0.07;320;1;",   // found regardless of case: only its status changes
        "Lumen gloss;0.07;330;0;",   // another width: a further texture
        "Nova;0.06;250;1;",          // deleted and unknown: nothing
        "****",
        "sky blue;1;",               // found: status only, its code stays
        "Coral;0;",
        "****",
        "Dots;0;",
        "****",
        "Lumen gloss;Coral;0;",      // the first texture of that name, the deleted one
        "Lumen matt;White;1;",       // known pair: status
        "Nova;White;0;",             // unknown texture: skipped
    }));
    EXPECT_EQ(db.Value("select status from faktura where id_server=101").toInt(), 1);
    EXPECT_EQ(db.Count("faktura"), 6);
    EXPECT_EQ(db.Rows("faktura")[5], "6|6|Lumen gloss|0.07|0|<null>|0|330|0|0|0");
    EXPECT_EQ(db.Rows("mcolor")[3], "4|204|Sky blue|9|1");
    EXPECT_EQ(db.Rows("mcolor")[4], "5|5|Coral|0|0");
    EXPECT_EQ(db.Rows("mart")[1], "2|2|Dots|0");
    EXPECT_EQ(db.Rows("faktwc")[9], "10|10|101|5|0|0");
    EXPECT_EQ(db.Value("select status from faktwc where id_server=404").toInt(), 1);
    EXPECT_EQ(db.Count("faktwc"), 10);
}

TEST(CatalogueImport, ANamedExportImportedIntoAFreshDatabaseGivesTheSameCatalogue)
{
    TestDb source;
    ImportKeyed(source.db, Keyed(SampleLines()));
    source.Exec("insert into faktwc(id_server,id_faktura,id_color) values(499,999,201)");
    const NamedCatalogue exported = ReadNamedCatalogue(source.db);
    EXPECT_EQ(exported.textureColours.size(), 9u); // the link to no texture is left out
    TestDb copy;
    ImportNamed(copy.db, Named(WriteNamed(exported)));
    EXPECT_EQ(ReadNamedCatalogue(copy.db), exported);
}

} // namespace
