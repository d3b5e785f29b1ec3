#include "readback.h"
#include "reportsdb.h"
#include "reports/totals.h"

using reports::KeyTotal;
using reports::TotalsKey;

namespace {

class TotalsTest : public ReportsDb {
protected:
    void SetUp() override
    {
        ReportsDb::SetUp();
        Add("faktura", {{"id_server", 10}, {"name", "Satin"}});
        Add("faktura", {{"id_server", 20}, {"name", "Gloss"}});
        Add("faktura", {{"id_server", 30}, {"name", "Matt"}});
        Add("mcolor", {{"id_server", 1}, {"name", "White"}});
        Add("mcolor", {{"id_server", 2}, {"name", "Ivory"}});
    }
    void Order(QVariant texture, QVariant colour, double area, int status = 0)
    {
        Add("zakaz", {{"id_faktura", texture}, {"id_color", colour}, {"sform", area}, {"status", status}});
    }
};

} // namespace

// Areas summed per key, largest first, ties in the order their keys were first met; deleted
// orders left out; orders without a key or with one the catalogue lacks give a blank name with
// no area, last.
TEST_F(TotalsTest, SumsLiveOrdersPerKeyLargestFirst)
{
    Order(20, 1, 4.0);
    Order(10, 2, 6.5);
    Order(20, 1, 2.5);
    Order(30, 1, 6.5);           // ties Satin, met later
    Order(10, 2, 100, 1);        // deleted
    Order(QVariant(), QVariant(), 1.25); // no texture, no colour
    Order(99, 7, 0.5);           // a texture and colour the catalogue lacks
    Order(99, 7, 9.0);           // as big as it is, it stays last
    const std::vector<KeyTotal> textures = reports::ReadKeyTotals(db, TotalsKey::Texture);
    const std::vector<KeyTotal> expectedTextures = {
        {"Gloss", 6.5}, {"Satin", 6.5}, {"Matt", 6.5}, {"", 0}, {"", 0}};
    EXPECT_EQ(textures, expectedTextures);
    const std::vector<KeyTotal> colours = reports::ReadKeyTotals(db, TotalsKey::Colour);
    const std::vector<KeyTotal> expectedColours = {
        {"White", 13.0}, {"Ivory", 6.5}, {"", 0}, {"", 0}};
    EXPECT_EQ(colours, expectedColours);
}

TEST_F(TotalsTest, NoLiveOrdersNoRows)
{
    Order(10, 1, 5, 1);
    EXPECT_TRUE(reports::ReadKeyTotals(db, TotalsKey::Texture).empty());
}

// Rows from 25 down, framed, three decimals, the total after them; the template above stays.
TEST_F(TotalsTest, FilledRowsReadBackFromRow25)
{
    reports::Workbook book = reports::Workbook::Open(TEMPLATES_DIR "/Шаблоны/фактуры.xlsx");
    reports::FillKeyTotals(book, {{"Gloss", 6.5004}, {"", 1.25}, {"2011", 0.0005}});
    const QString saved = Dir() + "/totals.xlsx";
    book.Save(saved);
    READ_BACK_OR_SKIP(cells, saved,
                      (QStringList{"1!A24", "1!A25", "1!B25", "1!A26", "1!B26", "1!A27", "1!B27",
                                   "1!A28", "1!B28", "1!A29"}));
    EXPECT_EQ(cells.at("1!A24").value, "'Texture'");
    EXPECT_EQ(cells.at("1!A25").value, "'Gloss'");
    EXPECT_EQ(cells.at("1!B25").value, "6.5");
    EXPECT_EQ(cells.at("1!B25").format, "0.000");
    EXPECT_TRUE(cells.at("1!A25").framed && cells.at("1!B25").framed);
    EXPECT_FALSE(cells.at("1!A25").bold);
    EXPECT_EQ(cells.at("1!A26").value, "' '");
    EXPECT_EQ(cells.at("1!A27").value, "'2011'"); // a name that looks like a number stays text
    EXPECT_EQ(cells.at("1!B27").value, "0.001");
    EXPECT_EQ(cells.at("1!A28").value, "'Итого'");
    EXPECT_EQ(cells.at("1!B28").value, "7.751");
    EXPECT_EQ(cells.at("1!A29").value, "None");
}
