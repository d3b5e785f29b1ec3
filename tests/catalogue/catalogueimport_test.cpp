/*
 * Runs catalogue imports against real databases and checks the rows they leave. Lines go through a
 * reader into a catalogue, an import writes it to a TestDb, and the tables are compared with
 * expected text, with another database or with a snapshot taken before. The keyed import finds
 * rows by server id; the named one finds them by name without regard to case, and textures by
 * shrink and width as well. Further tests use the simpler loops in namespace plain as the
 * reference, and the last one stops imports midway to show that nothing of them stays.
 */
#include "cataloguedb.h"
#include "plaincatalogueimport.h"

#include "catalogue/catalogueimport.h"
#include "platform/errors.h"

#include <QFile>

#include <algorithm>
#include <random>

namespace {

using namespace catalogue;

QStringList SampleLines()
{
    QFile file(SamplePath());
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which a function
    // with a result does not allow. If the sample cannot be opened, the failure shows here and the
    // list is empty.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return SplitLines(QString::fromUtf8(file.readAll()));
}

Catalogue Keyed(const QStringList &lines)
{
    KeyedRead read = ReadKeyed(lines);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(read.refused.empty()) << read.refused.front().text.toStdString();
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
    // The callback returns true to let the import go on; false would stop it and undo its work.
    ImportKeyed(db.db, Keyed(SampleLines()),
                [&steps](int done, int total) {
                    steps.emplace_back(done, total);
                    return true;
                });
    EXPECT_EQ(db.Count("faktura"), 5);
    EXPECT_EQ(db.Count("mcolor"), 4);
    EXPECT_EQ(db.Count("mart"), 1);
    EXPECT_EQ(db.Count("faktwc"), 9);
    // Rows come in the order of the local key, so index 1 is the second texture. Its key 2 was
    // given by this database, while 102 came from the file.
    EXPECT_EQ(db.Rows("faktura")[1], "2|102|Lumen matt|0.065|0|<null>|0|270|0|0|0");
    // a width with decimals keeps them
    EXPECT_DOUBLE_EQ(db.Value("select sfakt from faktura where id_server=105").toDouble(), 152.5);
    EXPECT_EQ(db.Rows("mcolor")[3], "4|204|Sky blue|0|0");
    // Links store the server ids 102 and 204, not the local keys 2 and 4.
    EXPECT_EQ(db.Rows("faktwc")[4], "5|405|102|204|0|0");
    ASSERT_EQ(steps.size(), 19u);
    // One call for each row over all sections, 5 + 4 + 1 + 9 = 19, and the total is that of the
    // whole file.
    EXPECT_EQ(steps.back(), std::make_pair(19, 19));
}

TEST(CatalogueImport, AnExportImportedIntoAFreshDatabaseGivesTheSameCatalogue)
{
    TestDb source;
    ImportKeyed(source.db, Keyed(SampleLines()));
    source.Exec("update faktura set status=1, vfakt=1 where id_server=104");
    source.Exec("update mcolor set status=1 where id_server=203");
    TestDb copy;
    // Deleted rows travel in the file, but an import does not insert them. The copy therefore
    // needs 104 and 203 beforehand, under old names; without them the deleted texture and colour
    // would be missing from it and the comparison would fail.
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
    // Status 1 means deleted. Texture 101 is known and takes the mark; 150, 250 and 450 are
    // unknown, so the counts stay at 5, 4 and 9.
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
    // In the file these become 0.07 and 320.123456789012, and neither equals the stored number.
    // The import has to match to the precision the file can carry, as an exact comparison would
    // add a second Stella. The stored digits must survive too, which is why whole rows are
    // compared and not just the count.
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
    // The file has no field for the columns set just above, so an update must name its columns and
    // leave these alone. The leading 1 in both expected rows is the local key, which has to stay
    // as well.
    ImportKeyed(db.db, Keyed({"****", "101;Lumen gloss II;0.075;325;0;True;", "****",
                              "201;Snow;0;"}));
    EXPECT_EQ(db.Rows("faktura")[0], "1|101|Lumen gloss II|0.075|0|LG|1|325|12.5|10|1");
    EXPECT_EQ(db.Rows("mcolor")[0], "1|201|Snow|7|0");
}

TEST(CatalogueImport, AFailingStatementLeavesNothingOfTheFile)
{
    TestDb db;
    db.Exec("drop table faktwc"); // the fourth section cannot be written
    // An import that committed section by section would leave 5 textures and 4 colours behind.
    // Zero in both tables shows that the file is undone as a whole.
    EXPECT_THROW(ImportKeyed(db.db, Keyed(SampleLines())), platform::DatabaseError);
    EXPECT_EQ(db.Count("faktura"), 0);
    EXPECT_EQ(db.Count("mcolor"), 0);
}

TEST(CatalogueImport, FieldsReachTheDatabaseAsValuesNeverAsStatements)
{
    TestDb db;
    ImportKeyed(db.db, Keyed(SampleLines()));
    const QStringList before = db.CatalogueRows();
    // a malformed id is refused before anything runs
    const KeyedRead hacked = ReadKeyed({"****", "7 or 1=1;Hacked;0.1;100;0;False;"});
    EXPECT_EQ(hacked.refused.size(), 1u);
    ImportKeyed(db.db, hacked.catalogue);
    EXPECT_EQ(db.CatalogueRows(), before);
    // names are stored as they stand, quotes included
    ImportKeyed(db.db, Keyed({"****", "110;Stella d'oro' or '1'='1;0.07;320;0;False;"}));
    EXPECT_EQ(db.Value("select name from faktura where id_server=110").toString(),
              "Stella d'oro' or '1'='1");
    ImportNamed(db.db, Named({"****", "****", "White' or 1=1 --;0;"}));
    // The four colours of the sample and the new one, all with status 0: the quote and the dashes
    // stayed part of the name.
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
    // A new row takes its local key as its server id, hence 6|6 here and 5|5 for Coral. The new
    // link stores that 5 next to the texture's 101, which gives 10|10|101|5.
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
    // No texture has the id 999, so this link has no texture name to be written with: ten links in
    // the table, nine in the export.
    source.Exec("insert into faktwc(id_server,id_faktura,id_color) values(499,999,201)");
    const NamedCatalogue exported = ReadNamedCatalogue(source.db);
    EXPECT_EQ(exported.textureColours.size(), 9u); // the link to no texture is left out
    TestDb copy;
    ImportNamed(copy.db, Named(WriteNamed(exported)));
    // Compared without sorting, so the order of the rows has to survive the trip too.
    EXPECT_EQ(ReadNamedCatalogue(copy.db), exported);
}

// The imports against the plain loops they replace: the same rows, column by column, local
// keys included, over databases holding what a file does not expect.
struct SameAsPlainCase {
    const char *name;
    bool sampleFirst;    // the sample catalogue in the database before the setup
    QStringList setup;   // statements run on both databases
    bool named;          // the lines are of the name-keyed layout
    QStringList lines;
};

class SameAsPlainTest : public testing::TestWithParam<SameAsPlainCase> {};

TEST_P(SameAsPlainTest, LeavesEveryTableAsThePlainLoopsDo)
{
    const SameAsPlainCase &c = GetParam();
    TestDb fast;
    TestDb plain;
    // The sample goes into both databases through the plain loops, so a mistake in the import
    // under test cannot already be in the rows it starts from.
    for (TestDb *db : {&fast, &plain}) {
        if (c.sampleFirst)
            plain::ImportKeyed(db->db, Keyed(SampleLines()));
        for (const QString &statement : c.setup)
            db->Exec(statement);
    }
    const QStringList before = fast.CatalogueRows();
    if (c.named) {
        EXPECT_TRUE(ImportNamed(fast.db, Named(c.lines)));
        plain::ImportNamed(plain.db, Named(c.lines));
    } else {
        EXPECT_TRUE(ImportKeyed(fast.db, Keyed(c.lines)));
        plain::ImportKeyed(plain.db, Keyed(c.lines));
    }
    // Equal local keys mean that new rows were also inserted in the same order.
    EXPECT_EQ(fast.CatalogueRows(), plain.CatalogueRows());
    EXPECT_NE(fast.CatalogueRows(), before); // the case did change something
}

// What the plain loops do is the measure for data a file does not expect. Server ids repeat in the
// tables or within the file, where 151 comes first as deleted and then as present. The last case
// works on names: É against é and ß against SS test how case is folded, Nuovo and NUOVO meet
// within one file when the tables hold neither, and links 80 and 81 share one pair. Close sizes,
// such as 0.07 and 0.0700000000000001, test how nearly numbers must agree.
INSTANTIATE_TEST_SUITE_P(CatalogueImport, SameAsPlainTest, testing::Values(
    SameAsPlainCase{"sampleIntoEmpty", false, {}, false, SampleLines()},
    SameAsPlainCase{"rowsSharingAServerIdAllTakeTheFile", false,
        {"insert into faktura(id_server,name,kpr,sfakt) values(101,'One',0.1,100)",
         "insert into faktura(id_server,name,kpr,sfakt) values(101,'Two',0.1,100)",
         "insert into faktura(id_server,name) values(null,'No id')",
         "insert into faktura(id_server,name) values('x102','Text id')",
         "insert into faktura(id_server,name) values(103.0,'Whole real id')",
         "insert into faktura(id_server,name) values(104.5,'Broken real id')",
         "insert into mcolor(id_server,name) values(201,'A')",
         "insert into mcolor(id_server,name) values(201,'B')",
         "insert into faktwc(id_server,id_faktura,id_color) values(405,1,1)",
         "insert into faktwc(id_server,id_faktura,id_color) values(405,2,2)"},
        false, SampleLines()},
    SameAsPlainCase{"aServerIdTwiceInTheFile", false, {}, false,
        {"****", "150;First;0.07;320;0;False;", "150;Second;0.08;330.5;0;True;",
         "151;Gone;0.07;320;1;False;", "151;Back;0.07;320;0;;", "****", "9;Red;0;", "9;Rosso;1;",
         "9;Rouge;;", "****", "3;Plain;0;", "3;Dots;0;", "****", "7;150;9;0;", "7;150;10;1;",
         "8;151;9;;"}},
    SameAsPlainCase{"deletedRowsKnownAndUnknown", true,
        {"update faktura set price=5, codfakt='K' where id_server=103"}, false,
        {"****", "101;Lumen gloss;0.07;320;1;False;", "103;Renamed;0.06;250;0;True;",
         "150;Never here;0.07;320;1;False;", "****", "250;Gone;1;", "204;Sky;1;", "****",
         "****", "450;101;201;1;", "405;103;203;0;"}},
    SameAsPlainCase{"namedOverTheSample", true, {"update mcolor set cod=9 where id_server=204"},
        true,
        {"****", "LUMEN GLOSS;0.07;320;1;", "Lumen gloss;0.07;330;0;", "Nova;0.06;250;1;",
         "****", "sky blue;1;", "Coral;0;", "****", "Dots;0;", "****",
         "Lumen gloss;Coral;0;", "Lumen matt;White;1;", "Nova;White;0;"}},
    SameAsPlainCase{"namedFoldsCaseAndTakesTheFirstRowOfAName", false,
        {"insert into faktura(id_server,name,kpr,sfakt,status) "
         "values(50,'Écru',0.07,320,1)",
         "insert into faktura(id_server,name,kpr,sfakt) values(51,'ÉCRU',0.07,320)",
         "insert into faktura(id_server,name,kpr,sfakt) values(null,'écru',0.07,330)",
         "insert into faktura(id_server,name,kpr,sfakt) "
         "values(52,'Long',0.07000000000000001,320.12345678901234)",
         "insert into faktura(id_server,name) values(53,null)",
         "insert into mcolor(id_server,name) values(60,null)",
         "insert into mcolor(id_server,name) values(null,'ivory')",
         "insert into mcolor(id_server,name) values(61,'IVORY')",
         "insert into mcolor(id_server,name) values(62,'Straße')",
         "insert into mcolor(id_server,name) values(63,'Avorio')",
         "insert into mart(id_server,name) values(70,'Plain')",
         "insert into faktwc(id_server,id_faktura,id_color) values(80,50,63)",
         "insert into faktwc(id_server,id_faktura,id_color) values(81,50,63)",
         "insert into faktwc(id_server,id_faktura,id_color) values(82,null,63)"},
        true,
        {"****", "ÉCRU;0.07;320;0;", "écru;0.07;330;1;", "Nuovo;0.07;320;0;",
         "NUOVO;0.07;320;1;", "nuovo;0.0700000000000001;320;0;", "Long;0.07;320.123456789012;1;",
         "****", "Ivory;0;", "STRASSE;0;", "straße;1;", "Nuovo colore;0;", "nuovo COLORE;1;",
         "****", "plain;1;", "Dots;0;", "DOTS;1;", "****", "écru;Ivory;0;",
         "Nuovo;Nuovo colore;0;", "NUOVO;nuovo colore;1;", "écru;Straße;0;", "Écru;STRASSE;1;", "Écru;Avorio;1;",
         "Nuovo;Avorio;;", "Nessuno;Avorio;0;"}}),
    [](const auto &row) { return std::string(row.param.name); });

// Lines of both layouts over a few names and ids, so that repeats, case variants, deleted rows
// and unknown references meet often.
QStringList GeneratedLines(std::mt19937 &random, bool named)
{
    // Eleven spellings of six names once case is ignored. Ëcru and ëCRU need folding beyond ASCII,
    // which SQLite's built-in lower() does not do.
    const QStringList names = {"Raso", "RASO", "raso", "Lucido", "LUCIDO", "Opaco", "Ëcru",
                               "ëCRU", "Bianco", "BIANCO", "Nero"};
    auto pick = [&random](int count) {
        // Gives 0 to count - 1. The standard fixes the sequence of mt19937 but not that of the
        // distribution, so a seed may give other lines with another standard library.
        return std::uniform_int_distribution<int>(0, count - 1)(random);
    };
    auto name = [&] { return names[pick(static_cast<int>(names.size()))]; };
    auto status = [&] { return QString::number(pick(4) == 0 ? 1 : 0); };
    // 300, 310 or 320: a name often returns with another width, which makes it another texture for
    // the named import.
    auto width = [&] { return QStringLiteral("%1").arg(300 + 10 * pick(3)); };
    auto id = [&] { return QString::number(1 + pick(12)); };
    QStringList lines{"****"};
    // Braces evaluate their items from left to right, so the random draws come in a fixed order.
    // With twelve possible ids, 25 keyed rows hold at least 13 repeats. The semicolon added after
    // join closes the last field, which would otherwise be no field.
    for (int i = 0; i < 25; ++i)
        lines << (named ? QStringList{name(), "0.07", width(), status()}
                        : QStringList{id(), name(), "0.07", width(), status(), "False"})
                             .join(';') + ';';
    // Colours and patterns have rows of the same shape, so one loop fills both sections.
    for (int section = 0; section < 2; ++section) {
        lines << "****";
        for (int i = 0; i < 15; ++i)
            lines << (named ? QStringList{name(), status()} : QStringList{id(), name(), status()})
                                 .join(';') + ';';
    }
    lines << "****";
    // References are drawn without looking at the rows above, so some may point to a texture or
    // colour that is deleted or was not generated.
    for (int i = 0; i < 40; ++i)
        lines << (named ? QStringList{name(), name(), status()}
                        : QStringList{id(), id(), id(), status()})
                             .join(';') + ';';
    return lines;
}

TEST(CatalogueImport, GeneratedFilesOfBothLayoutsLeaveWhatThePlainLoopsLeave)
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        TestDb fast;
        TestDb plain;
        // The databases are kept from round to round, keyed in 0 and 2, named in 1 and 3, so later
        // files meet rows that the other layout left.
        for (int round = 0; round < 4; ++round) {
            const bool named = round % 2 == 1;
            const QStringList lines = GeneratedLines(random, named);
            if (named) {
                ImportNamed(fast.db, Named(lines));
                plain::ImportNamed(plain.db, Named(lines));
            } else {
                ImportKeyed(fast.db, Keyed(lines));
                plain::ImportKeyed(plain.db, Keyed(lines));
            }
            // ASSERT ends the test at the first difference, as later rounds would build on it and
            // report its consequences.
            ASSERT_EQ(fast.CatalogueRows(), plain.CatalogueRows()) << "round " << round;
        }
    }
}

// A stop asked by the progress at any row leaves every table as it was, updates included.
TEST(CatalogueImport, AStopAtAnyRowLeavesTheCatalogueAsItWas)
{
    const QStringList named = {"****", "LUMEN GLOSS;0.07;320;1;", "Nova;0.06;250;0;", "****",
                               "Coral;0;", "****", "Dots;0;", "****", "Nova;Coral;0;"};
    for (const bool isNamed : {false, true}) {
        for (const int stopAt : {1, 2, 0}) { // 0: at the last row
            SCOPED_TRACE(testing::Message() << (isNamed ? "named" : "keyed") << " at " << stopAt);
            TestDb db;
            ImportKeyed(db.db, Keyed(SampleLines()));
            // The sample gives 101 its old name back with its first row, so an update that was not
            // undone shows up even when the import stops at once.
            db.Exec("update faktura set name='Changed', status=1 where id_server=101");
            const QStringList before = db.CatalogueRows();
            int calls = 0;
            int rows = 0;
            const ImportProgress stop = [&](int done, int total) {
                ++calls;
                rows = total;
                // False asks for the stop. With stopAt 2 the first call sees 1 and goes on, the
                // second sees 2 and stops. With 0 the limit is the total, 19 for the sample and 5
                // for the named lines, so the stop comes when all rows are done and must still
                // undo them.
                return done < (stopAt > 0 ? stopAt : total);
            };
            const bool imported = isNamed ? ImportNamed(db.db, Named(named), stop)
                                          : ImportKeyed(db.db, Keyed(SampleLines()), stop);
            EXPECT_FALSE(imported);
            EXPECT_EQ(calls, stopAt > 0 ? stopAt : rows); // nothing more is done once stopped
            EXPECT_EQ(db.CatalogueRows(), before);
        }
    }
}

} // namespace
