#include "session/upgrades.h"

#include "platform/dataset.h"
#include "platform/sqlitedb.h"
#include "session/schema.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Texts an earlier build stored beyond their columns are cut to them once: the next start
// finds nothing to cut. A text as long as its column, and the orders' own rows, stay.
TEST(CutOverlongTexts, CutsEachTextToItsColumnOnce)
{
    QTemporaryDir folder;
    QSqlDatabase db = platform::CreateDatabaseFile(folder.filePath("kvdb.sqlite"), "cut");
    session::CreateSchema(db);
    const QString texture = "Matt " + QString(1000000, QChar(0x0416));
    platform::ExecStatement(db, "insert into faktura(id_faktura, name, codfakt) values(3, ?, ?)",
                            {texture, QString(50, 'c')});
    platform::ExecStatement(db, "insert into client(id_client, nik) values(7, ?)",
                            {QString(51, 'k')});
    platform::ExecStatement(db, "update printpar set namefont=? where id_par=2",
                            {QString(101, 'f')});
    platform::ExecStatement(db, "insert into zakaz(prim) values(?)", {QString(151, 'p')});

    const std::vector<session::CutText> cut = session::CutOverlongTexts(db);
    const std::vector<session::CutText> expected = {
        {"client", "Nik", 7, 51, 50, QString(30, 'k')},
        {"faktura", "Name", 3, 1000005, 50, "Matt " + QString(25, QChar(0x0416))},
        {"printpar", "namefont", 2, 101, 100, QString(30, 'f')},
    };
    EXPECT_EQ(cut, expected);
    EXPECT_EQ(platform::QueryValue(db, "select name from faktura").toString(), texture.left(50));
    EXPECT_EQ(platform::QueryValue(db, "select codfakt from faktura").toString(), QString(50, 'c'));
    EXPECT_EQ(platform::QueryValue(db, "select nik from client").toString(), QString(50, 'k'));
    EXPECT_EQ(platform::QueryValue(db, "select namefont from printpar where id_par=2").toString(),
              QString(100, 'f'));
    EXPECT_EQ(platform::QueryValue(db, "select length(prim) from zakaz").toInt(), 151);
    EXPECT_TRUE(session::CutOverlongTexts(db).empty());

    std::vector<QString> texts(400);
    texts[392] = "Cut:\n%1";
    texts[393] = "\"%1...\" (%2, row %3): %4 characters, now %5";
    std::vector<session::CutText> many(11, {"mcolor", "name", 1, 60, 50, "100%2 %5 red"});
    EXPECT_EQ(session::CutTextsText(many, texts),
              "Cut:\n" + QString("\"100%2 %5 red...\" (mcolor.name, row 1): 60 characters, now "
                                 "50\n").repeated(10) + "…");
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("cut");
}

} // namespace
