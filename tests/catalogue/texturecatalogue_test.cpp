/*
 * Checks the texture catalogue's functions against a small test database: reading typed values,
 * adding, changing and deleting textures and their colours, the colour list's lines and file name,
 * and the marks of textures in use. Each database test starts from the rows SetUp inserts, calls
 * one or two functions and reads the tables back as joined text. Links name textures and colours
 * by server id while some functions take a row's own key, so the two kinds of number are kept
 * apart in the data to make a mix-up fail.
 */
#include "cataloguedb.h"

#include "catalogue/texturecatalogue.h"

namespace {

using namespace catalogue;

// Two textures as an import leaves them (server ids unlike their keys), with two colours each
// and one colour shared.
class TextureCatalogueTest : public testing::Test {
protected:
    // The keys follow the order of insertion: Lumen, Aster and Old are textures 1 to 3, White and
    // Black colours 1 and 2, and the links 1 to 4. Old and link 403 carry status 1, the mark of a
    // deleted row, so that listings can be seen to skip them. Aster's vfakt is emptied by a
    // separate update to cover a texture without a value.
    void SetUp() override
    {
        for (const char *sql :
             {"insert into faktura(id_server,name,kpr,sfakt,vfakt) values(101,'Lumen',0.07,320,0)",
              "insert into faktura(id_server,name,kpr,sfakt) values(102,'Aster',0.08,200)",
              "update faktura set vfakt=null where id_server=102",
              "insert into faktura(id_server,name,kpr,sfakt,status) values(103,'Old',0.08,200,1)",
              "insert into mcolor(id_server,name,cod) values(201,'White',5)",
              "insert into mcolor(id_server,name) values(202,'Black')",
              "insert into faktwc(id_server,id_faktura,id_color) values(401,101,201)",
              "insert into faktwc(id_server,id_faktura,id_color) values(402,101,202)",
              "insert into faktwc(id_server,id_faktura,id_color,status) values(403,101,201,1)",
              "insert into faktwc(id_server,id_faktura,id_color) values(404,102,201)"})
            db.Exec(sql);
    }
    TestDb db;
};

struct BoxCase {
    const char *name;
    const char *texts[5]; // name, width, shrink, price, dealer price
    // No value means the boxes must be refused as a whole, even if only one of the five is wrong.
    std::optional<TextureValues> values;
};
class TextureBoxesTest : public testing::TestWithParam<BoxCase> {};
TEST_P(TextureBoxesTest, ReadsWholeNumbersWithinTheirRanges)
{
    const auto &t = GetParam().texts;
    EXPECT_EQ(ReadTextureBoxes(t[0], t[1], t[2], t[3], t[4]), GetParam().values);
}
// A blank box reads as 0, and both comma and point serve as the decimal sign, so "120,5" gives
// 120.5. Text after the number refuses the input instead of being cut off: "12abc" is not 12. The
// "nan" row matters because every ordering comparison with NaN is false, so a check that only asks
// "too small or too large" would let it pass.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, TextureBoxesTest,
    testing::Values(BoxCase{"plain",
                            {"Satin", "320", "0.07", "99.9", "80"},
                            TextureValues{"Satin", 320, 0.07, 99.9, 80}},
                    BoxCase{"widthKeepsDecimalsBlankIsNought",
                            {"S", "120.5", ".05", "", " "},
                            TextureValues{"S", 120.5, 0.05, 0, 0}},
                    BoxCase{"decimalComma",
                            {"S", "120,5", "0,07", "12,50", "10"},
                            TextureValues{"S", 120.5, 0.07, 12.5, 10}},
                    BoxCase{"pastedApostrophes", {"d'oro'", "320", " 0.1", "12", "3"},
                            TextureValues{"doro", 320, 0.1, 12, 3}},
                    BoxCase{"widthWithUnit", {"S", "320cm", "0.1", "12", "3"}, std::nullopt},
                    BoxCase{"letterOForNought", {"S", "32O", "0.1", "12", "3"}, std::nullopt},
                    BoxCase{"priceTypo", {"S", "320", "0.1", "12abc", "3"}, std::nullopt},
                    BoxCase{"negativePrice", {"S", "320", "0.1", "12", "-3"}, std::nullopt},
                    BoxCase{"hugePrice", {"S", "320", "0.1", "1e300", "3"}, std::nullopt},
                    BoxCase{"shrinkBeyondHalf", {"S", "320", "0.7", "12", "3"}, std::nullopt},
                    BoxCase{"notANumber", {"S", "nan", "0.1", "12", "3"}, std::nullopt}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(Catalogue, CodesAreWholeNumbersAndNamesCannotHoldTheSeparator)
{
    EXPECT_EQ(ReadCodeBox("12"), 12);
    EXPECT_EQ(ReadCodeBox(""), 0);
    // A fraction is refused, not rounded or cut to 12, and so is a number too large for a code.
    // The last one ends in the letter O.
    for (const char *refused : {"12.9", "abc", "1e20", "5O"})
        EXPECT_EQ(ReadCodeBox(refused), std::nullopt) << refused;
    EXPECT_TRUE(HoldsSeparator("Red;blue"));
    EXPECT_FALSE(HoldsSeparator("Red blue"));
}

TEST_F(TextureCatalogueTest, ANewTextureTakesItsKeyAsServerIdAndKeepsItsWidth)
{
    // Three textures exist, the deleted one included, so the new key is 4, and the same number is
    // stored as its server id in the second column.
    const qint64 key = AddTexture(db.db, {"Nova", 120.5, 0.05, 99.9, 80});
    EXPECT_EQ(key, 4);
    EXPECT_EQ(db.Rows("faktura")[3], "4|4|Nova|0.05|0|<null>|1|120.5|99.9|80|0");
}

TEST_F(TextureCatalogueTest, AnEditKeepsTheServerIdTheColoursAndOrdersReferTo)
{
    // The texture is named by its key, 1, while its colours are read by its server id, 101. Had
    // the edit replaced 101 with the key, the two links would no longer be found.
    UpdateTexture(db.db, 1, {"Lumen II", 330, 0.075, 10, 9});
    EXPECT_EQ(db.Rows("faktura")[0], "1|101|Lumen II|0.075|0|<null>|1|330|10|9|0");
    EXPECT_EQ(ReadTextureColours(db.db, 101).size(), 2u);
}

TEST_F(TextureCatalogueTest, DeletingATextureMarksItAndRemovesItsLinksOnly)
{
    // All three links of texture 101 go, the one already marked deleted among them, and only
    // Aster's link 404 stays. The texture's own row is kept with both marks set, and the colours
    // stay because another texture may share them, as Aster shares White.
    DeleteTexture(db.db, 1);
    EXPECT_EQ(db.Value("select status||'-'||canupdate from faktura where id_faktura=1").toString(),
              "1-1");
    EXPECT_EQ(db.Rows("faktwc"), QStringList({"4|404|102|201|0|0"}));
    EXPECT_EQ(db.Count("mcolor"), 2);
}

TEST_F(TextureCatalogueTest, TheColourListShowsTheLiveLinksByName)
{
    const std::vector<ColourRow> colours = ReadTextureColours(db.db, 101);
    // Each row holds the link's key, the colour's server id, its name and its code. Black comes
    // first by name although its link was added second, and the marked link 403 does not bring
    // White in twice.
    const std::vector<ColourRow> expected = {{2, 202, "Black", 0}, {1, 201, "White", 5}};
    EXPECT_EQ(colours, expected);
    // Every colour takes three lines: its code, its name with a blank after it, and a line of a
    // single blank.
    EXPECT_EQ(ColourListLines(colours), QStringList({"0", "Black ", " ", "5", "White ", " "}));
    EXPECT_TRUE(ColourListLines({}).isEmpty());
}

TEST_F(TextureCatalogueTest, AnAddedColourIsANewColourWithItsOwnLink)
{
    // The result 5 is the key of the new link, not of the colour, which became row 3. The link
    // refers to the colour by that 3, the server id it was given.
    EXPECT_EQ(AddTextureColour(db.db, 102, "White", 0), 5);
    EXPECT_EQ(db.Rows("mcolor")[2], "3|3|White|0|0"); // a second White: no lookup by name
    EXPECT_EQ(db.Rows("faktwc")[4], "5|5|102|3|0|1");
}

TEST_F(TextureCatalogueTest, DeletingAColourMarksItsLinkAndRenamingReachesEveryTexture)
{
    // The argument is the link's key, so texture 101 loses Black while the colour's own row stays
    // as it was. That leaves White at index 0 for the check after the renaming. UpdateColour takes
    // the colour's server id, and both textures show the new name because they link to the same
    // row.
    DeleteTextureColour(db.db, 2);
    EXPECT_EQ(db.Rows("faktwc")[1], "2|402|101|202|1|1");
    EXPECT_EQ(db.Rows("mcolor")[1], "2|202|Black|0|0");
    UpdateColour(db.db, 201, "Snow", 7);
    EXPECT_EQ(ReadTextureColours(db.db, 101)[0].name, "Snow");
    EXPECT_EQ(ReadTextureColours(db.db, 102)[0].name, "Snow");
    EXPECT_EQ(db.Rows("mcolor")[0], "1|201|Snow|7|0");
}

TEST(Catalogue, ColourListFileNamesHoldNoPathOrReservedCharacters)
{
    EXPECT_EQ(ColourListFileName("Lumen gloss"), "faktura-Lumen gloss.txt");
    // Each refused character becomes one underscore, so the seven after "d", the tab included,
    // give seven. Dots stay, which is harmless to the path once the slashes are gone.
    EXPECT_EQ(ColourListFileName("../a/b\\c:d*?\"<>|\t"), "faktura-.._a_b_c_d_______.txt");
}

TEST_F(TextureCatalogueTest, UseMarksListTheLiveTexturesAndWriteEveryOne)
{
    const std::vector<TextureUse> use = ReadTextureUse(db.db);
    const std::vector<TextureUse> expected = {{2, "Aster", true}, {1, "Lumen", true}};
    EXPECT_EQ(use, expected); // no value counts as in use
    // The stored value is the reverse of the flag: Lumen, not in use, becomes 1 and Aster, in use,
    // becomes 0, replacing its null. The last 0 is Old, which the list does not contain.
    WriteTextureUse(db.db, {{2, "Aster", true}, {1, "Lumen", false}});
    EXPECT_EQ(db.Value("select group_concat(vfakt) from faktura").toString(), "1,0,0");
}

} // namespace
