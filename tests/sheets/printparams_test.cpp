/*
 * Checks that print parameter rows are read from and stored into a real SQLite file, and that
 * typed sizes and widths turn into values or are refused. The fixture builds a new database for
 * each test, so nothing one test stores reaches another. The database tests compare with the rows
 * that are there once the schema is created, so a change to those rows breaks them too.
 */
#include "sheets/printparams.h"

#include "platform/sqlitedb.h"
#include "session/schema.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PrintParamsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        db = platform::CreateDatabaseFile(m_dir.path() + "/kvdb.sqlite", "printparams");
        session::CreateSchema(db);
    }
    void TearDown() override
    {
        // Qt keeps connections by name and warns when one is removed while a QSqlDatabase still
        // refers to it, so the member is emptied before removeDatabase. Closing also lets go of
        // the file before m_dir, destroyed after TearDown, deletes the directory.
        db.close();
        db = {};
        QSqlDatabase::removeDatabase("printparams");
    }
    QSqlDatabase db;

private:
    QTemporaryDir m_dir;
};

TEST_F(PrintParamsTest, TheNewDatabasesRows)
{
    const std::vector<sheets::PrintParRow> rows = sheets::ReadPrintParams(db);
    std::vector<int> ids;
    for (const sheets::PrintParRow &row : rows)
        ids.push_back(row.id);
    // The ids have a gap at 8, so an id is not a place in the list: 9 is the eighth row.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9, 10, 11}));
    const sheets::PrintParRow warranty = *sheets::FindPrintPar(rows, 9);
    EXPECT_EQ(warranty.namefont, "Courier New");
    EXPECT_EQ(warranty.fstyle[0], 10);
    EXPECT_FALSE(warranty.datatxt.isEmpty());
    const sheets::PrintParRow mounting = *sheets::FindPrintPar(rows, 10);
    EXPECT_EQ(mounting.namefont, "Arial");
    EXPECT_EQ(mounting.fstyle[0], 10);
    EXPECT_EQ(mounting.fstyle[1], 8);
    EXPECT_EQ(mounting.fstyle[2], 10);
    EXPECT_EQ(mounting.fstyle[3], std::nullopt);
    EXPECT_EQ(sheets::WidthText(mounting.line[0]), "0.7 mm");
    EXPECT_EQ(sheets::WidthText(mounting.line[3]), "");
    EXPECT_EQ(sheets::FindPrintPar(rows, 8), std::nullopt);
}

TEST_F(PrintParamsTest, StoresWhatIsAboveZeroAndReadsItBack)
{
    sheets::PrintParEdit fax;
    fax.id = 1;
    fax.namefont = "O'Neil Sans"; // an apostrophe is a letter of the name, not the end of a text
    // Storing takes the leading number, so 12abc is stored as 12, although SizeAccepted refuses
    // the same text.
    fax.sizes = {QString("0"), QString("12abc")};
    fax.lines = {QString("1.5 mm"), QString("")};
    sheets::PrintParEdit warranty;
    warranty.id = 9;
    warranty.namefont = "Arial";
    warranty.sizes = {QString("-3")};
    warranty.datatxt = "It's guaranteed";
    sheets::PrintParEdit mounting;
    mounting.id = 10;
    mounting.namefont = "Arial";
    // Text without a number keeps the stored 0.7; the unit in Cyrillic letters does not hinder the
    // 0.1.
    mounting.lines = {QString("abc"), QString("0.1 мм")};
    mounting.datatxt = QString(); // an empty memo keeps the stored terms
    sheets::StorePrintParams(db, {fax, warranty, mounting});

    const std::vector<sheets::PrintParRow> rows = sheets::ReadPrintParams(db);
    const sheets::PrintParRow storedFax = *sheets::FindPrintPar(rows, 1);
    EXPECT_EQ(storedFax.namefont, "O'Neil Sans");
    EXPECT_EQ(storedFax.fstyle[0], 10); // 0 keeps the stored size
    EXPECT_EQ(storedFax.fstyle[1], 12);
    EXPECT_EQ(sheets::WidthText(storedFax.line[0]), "1.5 mm");
    EXPECT_EQ(storedFax.line[1], 0.3); // the empty item keeps the stored width
    const sheets::PrintParRow storedWarranty = *sheets::FindPrintPar(rows, 9);
    EXPECT_EQ(storedWarranty.fstyle[0], 10);
    EXPECT_EQ(storedWarranty.datatxt, "It's guaranteed");
    const sheets::PrintParRow storedMounting = *sheets::FindPrintPar(rows, 10);
    EXPECT_EQ(storedMounting.line[0], 0.7);
    EXPECT_EQ(storedMounting.line[1], 0.1);
}

TEST_F(PrintParamsTest, AFailureStoresNothing)
{
    sheets::PrintParEdit fax;
    fax.id = 1;
    fax.namefont = "Liberation Serif";
    sheets::PrintParEdit broken;
    broken.id = 2;
    broken.namefont = "Arial";
    broken.sizes = {QString("11")};
    // SQLite runs this trigger for an update that sets fstyle1, whatever the value. The abort
    // undoes only the failing statement, so a font already stored for row 1 goes back to the old
    // one only if both rows share a transaction that is rolled back.
    QSqlQuery(db).exec("create trigger refuse before update of fstyle1 on printpar "
                       "begin select raise(abort, 'refused'); end");
    EXPECT_ANY_THROW(sheets::StorePrintParams(db, {fax, broken}));
    EXPECT_EQ(sheets::FindPrintPar(sheets::ReadPrintParams(db), 1)->namefont, "Courier New");
}

TEST(PrintParTexts, LeadingNumbers)
{
    EXPECT_EQ(sheets::StoredSize("12"), 12);
    EXPECT_EQ(sheets::StoredSize(" 9 pt"), 9);
    EXPECT_EQ(sheets::StoredSize("0"), std::nullopt);
    EXPECT_EQ(sheets::StoredSize("pt"), std::nullopt);
    // what a sheet can print: 500 gave a few letters to a line
    EXPECT_EQ(sheets::StoredSize("3"), std::nullopt);
    EXPECT_EQ(sheets::StoredSize("4"), 4);
    EXPECT_EQ(sheets::StoredSize("72"), 72);
    EXPECT_EQ(sheets::StoredSize("500"), std::nullopt);
    // the dialog closes on an empty box (the stored value stays) or one that is stored
    for (const auto &[typed, accepted] : {std::pair{"", true}, {" ", true}, {"8", true},
                                          {"abc", false}, {"0", false}, {"500", false},
                                          {"12abc", false}, {"7.5", false}, {" 12 ", true}})
        EXPECT_EQ(sheets::SizeAccepted(typed), accepted) << typed;
    // Point and comma both work, and the unit may be left out but not misspelt. 3 still passes,
    // while 3.5 and 0.05 fall outside the range.
    for (const auto &[typed, accepted] :
         {std::pair{"", true}, {"0.3 mm", true}, {"thick", false}, {"0 mm", false},
          {"0.7 мм", true}, {"1.5", true}, {"0.7abc", false}, {"0,7 mm", true}, {"1,5", true},
          {"2 mmm", false}, {"3", true}, {"3.5", false}, {"99", false}, {"0.05", false}})
        EXPECT_EQ(sheets::WidthAccepted(typed), accepted) << typed;
    // The doubles are compared exactly, so the text must parse to the very value the literal
    // gives; a rounding step on the way could break this.
    EXPECT_EQ(sheets::StoredWidth("0.3 мм"), 0.3);
    EXPECT_EQ(sheets::StoredWidth("0,7 mm"), 0.7); // the comma is a decimal one, as elsewhere
    EXPECT_EQ(sheets::StoredWidth("1e300 mm"), std::nullopt); // no sheet draws such a pen
    EXPECT_EQ(sheets::StoredWidth("99"), std::nullopt); // the fax turned to black blocks
    // No size shows as an empty box, which SizeAccepted takes and storing leaves alone.
    EXPECT_EQ(sheets::SizeText(std::nullopt), "");
}

} // namespace
