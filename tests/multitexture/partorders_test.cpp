// The texts of the part orders and their writing into the database.
#include "multitexture/editordrawing.h"
#include "multitexture/partorders.h"
#include "multitexture/partorderswrite.h"

#include "platform/dataset.h"
#include "platform/errors.h"
#include "platform/sqlitedb.h"
#include "session/schema.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using multitexture::PlanPoint;

// The outline walked clockwise with y up; free points 4 to 9: the halves' seam and a square
// inside the right half.
const plan::ContourSet Outline{{{0, 0}, {0, 300}, {500, 300}, {500, 0}}};
const char *const ThreeParts =
    "250;300;250;0;300;100;300;200;400;200;400;100;a"
    "1;12;7;0.07;0;0;0.065;0;1;4;5;b2;12;9;0.07;0;0;0.065;5;4;2;3;b3;12;9;0.07;0;0;0.065;6;7;8;9;b";

TEST(PartOrders, WorkedExample)
{
    const auto plan = multitexture::ParseData(ThreeParts, Outline);
    EXPECT_FALSE(multitexture::HasUnusedPoint(plan));
    EXPECT_FALSE(multitexture::AreaShort(plan, Outline[0]));
    EXPECT_DOUBLE_EQ(multitexture::PartSignedArea(Outline[0]), 150000);
    EXPECT_DOUBLE_EQ(multitexture::PartSignedArea(plan.PartPoints[2]), 10000);
    const auto texts = multitexture::PartOrderTexts(plan, "soldering sides:");
    ASSERT_EQ(texts.size(), 3u);
    const std::string halfScript = "Last=4;0_1=300.0000;0_2=390.5125;0_3=250.0000;"
                                   "1_3=390.5125;1_2=250.0000;2_3=300.0000;3_0=250.0000;";
    EXPECT_EQ(texts[0].script, halfScript);
    EXPECT_EQ(texts[0].soldering, "soldering sides:CD ");
    EXPECT_EQ(texts[1].script,
              halfScript + "Form1(15,2,4,0,4,50.00,100.00,50.00,200.00,150.00,200.00,150.00,"
                           "100.00);");
    EXPECT_EQ(texts[1].soldering, "soldering sides:AB EF FG GH HE ");
    EXPECT_EQ(texts[2].script, "Last=4;0_1=100.0000;0_2=141.4214;0_3=100.0000;1_3=141.4214;"
                               "1_2=100.0000;2_3=100.0000;3_0=100.0000;");
    EXPECT_EQ(texts[2].soldering, "soldering sides:AB BC CD DA ");
}

// Two parts side by side inside a frame: each is cut out of the frame, so the part orders
// cover the ceiling once (the frame kept whole billed 24 m² again over its 4 + 4 m² centres).
// The side the two centres share is no side of the frame's film.
TEST(PartOrders, PartsSideBySideInsideAnotherAreCutOutOfIt)
{
    const auto plan = multitexture::ParseData(
        "100;100;100;200;250;200;250;100;400;200;400;100;a"
        "1;12;7;0.07;0;0;0.065;0;1;2;3;b2;12;9;0.07;0;0;0.065;4;5;6;7;b"
        "3;12;9;0.07;0;0;0.065;7;6;8;9;b",
        Outline);
    const auto texts = multitexture::PartOrderTexts(plan, "soldering sides:");
    ASSERT_EQ(texts.size(), 3u);
    const std::string frame = "Last=4;0_1=300.0000;0_2=583.0952;0_3=500.0000;1_3=583.0952;"
                              "1_2=500.0000;2_3=300.0000;3_0=500.0000;";
    EXPECT_EQ(texts[0].script,
              frame + "Form1(15,2,4,0,4,100.00,100.00,100.00,200.00,250.00,200.00,250.00,"
                      "100.00);Form2(15,2,4,0,4,250.00,100.00,250.00,200.00,400.00,200.00,"
                      "400.00,100.00);");
    EXPECT_EQ(texts[0].soldering, "soldering sides:EF FG HE JK KL LI ");
}

// A spot inside a centre inside the frame is cut out of the centre only: cut out of the frame
// as well, its area was taken off the ceiling twice.
TEST(PartOrders, APartInsideAnEnclosedPartIsCutOutOfThatPartAlone)
{
    const auto plan = multitexture::ParseData(
        "100;50;100;250;400;250;400;50;200;100;200;200;300;200;300;100;a"
        "1;12;7;0.07;0;0;0.065;0;1;2;3;b2;12;9;0.07;0;0;0.065;4;5;6;7;b"
        "3;12;9;0.07;0;0;0.065;8;9;10;11;b",
        Outline);
    const auto texts = multitexture::PartOrderTexts(plan, "");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].script.find("Form1(15,2,4,0,4,100.00,50.00,"), std::string::npos)
        << texts[0].script;
    EXPECT_EQ(texts[0].script.find("Form2"), std::string::npos) << texts[0].script;
    EXPECT_NE(texts[1].script.find("Form1("), std::string::npos) << texts[1].script;
}

// Corners built with noise below the stored precision write the lengths as measured.
TEST(PartOrders, ScriptsKeepTheStoredPrecisionOfTheCorners)
{
    const plan::ContourSet noisy{
        {{0.00003, -0.00002}, {-0.00001, 300.00004}, {500.00003, 299.99998}, {499.99997, 0}}};
    const auto plan = multitexture::ParseData("a1;1;1;0;0;0;0;0;1;2;3;b", noisy);
    EXPECT_EQ(multitexture::PartOrderTexts(plan, "")[0].script,
              "Last=4;0_1=300.0000;0_2=583.0952;0_3=500.0000;1_3=583.0952;1_2=500.0000;"
              "2_3=300.0000;3_0=500.0000;");
    // 400 built as 400.00003 keeps the step of 400: 20, not 25
    EXPECT_DOUBLE_EQ(multitexture::GridFor(600, 400.00003).GridStep, 40);
    EXPECT_DOUBLE_EQ(multitexture::GridFor(600, 400).GridStep, 40);
}

TEST(PartOrders, ChecksOfTheSplit)
{
    // the right half alone leaves points unused and half the area bare
    const auto half = multitexture::ParseData("250;300;250;0;a1;1;1;0;0;0;0;5;4;2;3;b", Outline);
    EXPECT_TRUE(multitexture::HasUnusedPoint(half));
    EXPECT_TRUE(multitexture::AreaShort(half, Outline[0]));
    // a strip of 900 cm² left bare passes
    const plan::ContourSet wider{{{0, 0}, {0, 300}, {503, 300}, {503, 0}}};
    EXPECT_FALSE(multitexture::AreaShort(
        multitexture::ParseData("500;300;500;0;a1;1;1;0;0;0;0;0;1;4;5;b", wider), wider[0]));
    // turning right is a clockwise part; turning left asks
    EXPECT_LT(multitexture::ChainTurn({{0, 0}, {0, 300}, {250, 300}, {250, 0}}), 0);
    EXPECT_GT(multitexture::ChainTurn({{250, 0}, {250, 300}, {0, 300}, {0, 0}}), 0);
    // six corners: three rows of diagonals
    const auto hexagon = multitexture::ParseData(
        "a1;1;1;0;0;0;0;0;1;2;3;4;5;b",
        {{{0, 0}, {0, 100}, {100, 200}, {200, 100}, {200, 0}, {100, -50}}});
    const std::string script = multitexture::PartOrderTexts(hexagon, "")[0].script;
    std::string pairs;
    for (std::size_t at = script.find(';'); at + 1 < script.size();
         at = script.find(';', at + 1))
        pairs += script.substr(at + 1, 3) + ' ';
    EXPECT_EQ(pairs, "0_1 0_2 0_3 0_4 0_5 1_3 1_4 1_5 2_4 2_5 1_2 2_3 3_4 4_5 5_0 ");
}

struct UnbuildableCase {
    const char *name;
    const char *plan; // on Outline: corners 0 to 3, then the free points
    std::vector<std::size_t> rows;
};

class UnbuildableParts : public testing::TestWithParam<UnbuildableCase> {};

TEST_P(UnbuildableParts, AreNamedAndGetNoScript)
{
    const auto plan = multitexture::ParseData(GetParam().plan, Outline);
    EXPECT_EQ(multitexture::UnbuildableParts(plan), GetParam().rows);
    const auto texts = multitexture::PartOrderTexts(plan, "s:");
    for (std::size_t row : GetParam().rows)
        EXPECT_EQ(texts[row], multitexture::PartOrderText{}) << row;
}

INSTANTIATE_TEST_SUITE_P(
    PartOrders, UnbuildableParts,
    testing::Values(
        UnbuildableCase{"wholeOutline", "a0;1;1;0;0;0;0;0;1;2;3;b", {}},
        UnbuildableCase{"pointsBeyondThePlan",
                        "a0;1;1;0;0;0;0;40;41;42;43;b0;1;1;0;0;0;0;0;1;2;3;b", {0}},
        UnbuildableCase{"twoPointsLeft", "a0;1;1;0;0;0;0;0;1;42;b", {0}},
        UnbuildableCase{"allOnOneWall", "250;0;a0;1;1;0;0;0;0;0;4;3;b", {0}},
        UnbuildableCase{"deletedPartIsNoConcern", "a-1;1;1;0;0;0;0;40;b", {}}),
    [](const auto &row) { return std::string(row.param.name); });

// An in-memory style database file with the real schema and the order that is split.
class PartOrderWriting : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        db = platform::CreateDatabaseFile(m_dir.path() + "/kvdb.sqlite", "part orders");
        session::CreateSchema(db);
        platform::ExecStatement(db, "insert into zakaz(id_client, numzak, nik, cod, name, fpoint) "
                                    "values(5, 17, 'O''Neil', 125, '', ?)",
                                {QString(ThreeParts)});
        order.idZakaz = platform::QueryValue(db, "select max(id_zakaz) from zakaz").toInt();
        order.idClient = 5;
        order.numzak = 17;
        order.client = {{"cod", 125}, {"nik", "O'Neil"}, {"name", ""}};
        order.zakDate = 45000.5;
        platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, status) "
                                    "values(12, 'Satin', 320, 0)");
        layout.offcut = {100, 0, false}; // no offcut paid: the area to pay is the area
    }
    void TearDown() override
    {
        db.close();
        db = {};
        QSqlDatabase::removeDatabase("part orders");
    }
    std::string Write(const multitexture::MultiPlan &plan, const std::vector<int> &former = {})
    {
        return multitexture::WritePartOrders(
            db, order, plan, multitexture::PartOrderTexts(plan, "soldering sides:"),
            multitexture::LivePartOrders(db, plan), "Part ", layout, former);
    }
    double Value(const char *column, int idZakaz)
    {
        return platform::QueryValue(
                   db, QString("select %1 from zakaz where id_zakaz=?").arg(column), {idZakaz})
            .toDouble();
    }
    int Count(const QString &where = "1=1")
    {
        return platform::QueryValue(db, "select count(*) from zakaz where " + where).toInt();
    }

    QTemporaryDir m_dir;
    QSqlDatabase db;
    multitexture::SplitOrder order;
    cutting::LayoutSettings layout;
};

// Laid out as they are made, the parts hold the ceiling whole: the halves of 250 x 300, the
// right one less the 100 x 100 square inside it, and the square. A part without a texture to
// lay it out on keeps no figures of its earlier outline.
TEST_F(PartOrderWriting, PartOrdersAreLaidOutWhenMade)
{
    auto plan = multitexture::ParseData(Write(multitexture::ParseData(ThreeParts, Outline)),
                                        Outline);
    const double areas[] = {7.5, 6.5, 1};
    double total = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const int id = plan.Parts[i].idZakaz;
        EXPECT_DOUBLE_EQ(Value("sform", id), areas[i]) << i;
        EXPECT_DOUBLE_EQ(Value("sopl", id), areas[i]) << i;
        EXPECT_GT(Value("splen", id), 0) << i;
        EXPECT_EQ(Value("steps", id), 31) << i; // its seams are not accepted by anyone yet
        total += Value("sopl", id);
    }
    EXPECT_DOUBLE_EQ(total, 15);
    // the square's texture, not in the catalogue: its figures go with the texture
    plan.Parts[2].idFaktura = 99;
    Write(plan);
    const QVariant gone = platform::QueryValue(db, "select sopl from zakaz where id_zakaz=?",
                                               {plan.Parts[2].idZakaz});
    EXPECT_TRUE(gone.isNull());
    EXPECT_DOUBLE_EQ(Value("sopl", plan.Parts[1].idZakaz), 6.5);
}

TEST_F(PartOrderWriting, InsertsThenUpdatesTheSameRows)
{
    const std::string stored = Write(multitexture::ParseData(ThreeParts, Outline));
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(platform::QueryValue(db, "select fpoint from zakaz where id_zakaz=?", {order.idZakaz})
                  .toString()
                  .toStdString(),
              stored);
    const auto plan = multitexture::ParseData(stored, Outline);
    for (std::size_t i = 0; i < 3; ++i) {
        const int id = plan.Parts[i].idZakaz;
        ASSERT_GT(id, order.idZakaz);
        const QVariantList key{id};
        EXPECT_EQ(platform::QueryValue(db, "select dvers from zakaz where id_zakaz=?", key),
                  QString("Part %1").arg(i + 1));
        EXPECT_EQ(platform::QueryValue(db, "select steps from zakaz where id_zakaz=?", key), 31);
        EXPECT_EQ(platform::QueryValue(db, "select numzak from zakaz where id_zakaz=?", key), 17);
        EXPECT_EQ(platform::QueryValue(db, "select nik from zakaz where id_zakaz=?", key),
                  "O'Neil");
        EXPECT_EQ(platform::QueryValue(db, "select cod from zakaz where id_zakaz=?", key), 125);
        EXPECT_TRUE(
            platform::QueryValue(db, "select name from zakaz where id_zakaz=?", key).isNull());
    }
    EXPECT_EQ(platform::QueryValue(db, "select prim from zakaz where id_zakaz=?",
                                   {plan.Parts[2].idZakaz}),
              "soldering sides:AB BC CD DA ");
    // a second run finds the three rows again and writes over them
    EXPECT_EQ(Write(plan), stored);
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(Count("canupdate=1"), 3);
}

TEST_F(PartOrderWriting, ADeletedPartOrderIsMadeAgainWithoutItsServerId)
{
    Write(multitexture::ParseData(ThreeParts, Outline));
    auto plan = multitexture::ParseData(
        platform::QueryValue(db, "select fpoint from zakaz where id_zakaz=?", {order.idZakaz})
            .toString()
            .toStdString(),
        Outline);
    const int gone = plan.Parts[1].idZakaz;
    platform::ExecStatement(db, "update zakaz set status=1, id_server=88 where id_zakaz=?",
                            {gone});
    plan.Parts[1].idServer = 88; // the server had numbered it before it was deleted
    const auto live = multitexture::LivePartOrders(db, plan);
    EXPECT_EQ(live[0], plan.Parts[0].idZakaz);
    EXPECT_EQ(live[1], 0);
    const auto after = multitexture::ParseData(Write(plan), Outline);
    EXPECT_GT(after.Parts[1].idZakaz, gone);
    EXPECT_EQ(after.Parts[1].idServer, 0);
    EXPECT_EQ(after.Parts[0].idZakaz, plan.Parts[0].idZakaz);
    EXPECT_EQ(Count("status=0"), 4);
}

TEST_F(PartOrderWriting, APartThatCannotBeBuiltMakesNoOrder)
{
    const auto plan =
        multitexture::ParseData("a0;1;1;0;0;0;0;40;41;42;43;b1;1;1;0;0;0;0;0;1;2;3;b", Outline);
    const auto stored = multitexture::ParseData(Write(plan), Outline);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Count("coalesce(bform,'')=''"), 1); // the split order itself
    EXPECT_EQ(stored.Parts[0].idZakaz, 0);
    EXPECT_GT(stored.Parts[1].idZakaz, order.idZakaz);
}

// Only the orders whose link this ceiling stored are retired: a part deleted in the editor goes
// with its order, while an order that merely carries a part's label, in any language, is the
// user's own (one made by hand, or the order of a part deleted in an earlier session, whose link
// went with it) and stays.
TEST_F(PartOrderWriting, OnlyTheOrdersThisCeilingLinkedAreRetired)
{
    const auto first = multitexture::ParseData(Write(multitexture::ParseData(ThreeParts, Outline)),
                                               Outline);
    const int deleted = first.Parts[0].idZakaz;
    std::vector<int> handMade;
    for (const char *label : {"Part 1", "Parte 1", "Часть 2", "1"}) {
        platform::ExecStatement(db, "insert into zakaz(id_client, numzak, dvers) values(5, 17, ?)",
                                {QString::fromUtf8(label)});
        handMade.push_back(platform::QueryValue(db, "select max(id_zakaz) from zakaz").toInt());
    }
    std::vector<int> former;
    for (const auto &part : first.Parts)
        former.push_back(part.idZakaz);
    Write(multitexture::ParseData(multitexture::DeletePart(first, 0), Outline), former);
    EXPECT_EQ(platform::QueryValue(db, "select status from zakaz where id_zakaz=?", {deleted}), 1);
    for (const int id : handMade)
        EXPECT_EQ(platform::QueryValue(db, "select status from zakaz where id_zakaz=?", {id}), 0)
            << id;
    EXPECT_EQ(Count("status=0 and dvers like 'Part %' and bform is not null"), 2);
}

TEST_F(PartOrderWriting, AFailureHalfWayLeavesNothingWritten)
{
    platform::ExecStatement(db, "create trigger refuse before insert on zakaz "
                                "when new.dvers = 'Part 2' begin select raise(abort, 'full'); end");
    EXPECT_THROW(Write(multitexture::ParseData(ThreeParts, Outline)), platform::DatabaseError);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(platform::QueryValue(db, "select fpoint from zakaz").toString(), ThreeParts);
}

} // namespace
