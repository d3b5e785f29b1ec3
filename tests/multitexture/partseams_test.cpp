// Where each part's own seams fall on the split, and the sides a part is soldered along.
#include "multitexture/multipagestate.h"
#include "multitexture/partseams.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using multitexture::PlanPoint;
using multitexture::SeamSegment;

// Both ends to a hundredth of a centimetre, lower x (then lower y) first.
std::vector<SeamSegment> Rounded(std::vector<SeamSegment> segments)
{
    for (SeamSegment &s : segments) {
        for (PlanPoint *p : {&s.first, &s.second})
            *p = {std::round(p->x * 100) / 100, std::round(p->y * 100) / 100};
        if (std::tie(s.second.x, s.second.y) < std::tie(s.first.x, s.first.y))
            std::swap(s.first, s.second);
    }
    std::ranges::sort(segments, [](const SeamSegment &l, const SeamSegment &r) {
        return std::tie(l.first.x, l.first.y) < std::tie(r.first.x, r.first.y);
    });
    return segments;
}

struct SeamCase {
    const char *name;
    std::vector<PlanPoint> part;
    const char *seam; // the part order's seam statement
    double roll;
    double kusad;
    std::vector<SeamSegment> expected;
};

class PartSeamTest : public testing::TestWithParam<SeamCase> {};

TEST_P(PartSeamTest, LaysTheOrdersStripsOverThePart)
{
    const SeamCase &c = GetParam();
    double alpha = 0;
    const auto segments = multitexture::PartSeamSegments(
        c.part, {std::string("Last=4;") + c.seam, c.kusad, c.roll}, alpha);
    EXPECT_EQ(Rounded(segments), Rounded(c.expected));
}

const std::vector<PlanPoint> Rect500x300{{0, 0}, {500, 0}, {500, 300}, {0, 300}};
// Clockwise, its two legs 100 cm wide reaching up to 300 from a base 100 high.
const std::vector<PlanPoint> U{{0, 0},     {0, 300},   {100, 300}, {100, 100},
                               {200, 100}, {200, 300}, {300, 300}, {300, 0}};

INSTANTIATE_TEST_SUITE_P(
    MultiTexture, PartSeamTest,
    testing::Values(
        SeamCase{"parallelFromTheMiddle", Rect500x300, "Shov(0,1,0,1,0,0);", 320, 0,
                 {{{0, 150}, {500, 150}}}},
        SeamCase{"oneCentredStrip", Rect500x300, "Shov(0,2,0,1,0,0);", 320, 0, {}},
        SeamCase{"perpendicularFromTheLeftLessTen", Rect500x300, "Shov(1,3,0,1,0,10);", 320, 0,
                 {{{310, 0}, {310, 300}}}},
        SeamCase{"noSeamStatement", Rect500x300, "", 200, 0,
                 {{{0, 200}, {500, 200}}}},
        SeamCase{"uShapeCutInTwoPieces", U, "Shov(1,3,0,1,0,0);", 200, 0,
                 {{{0, 200}, {100, 200}}, {{200, 200}, {300, 200}}}},
        SeamCase{"shrinkWidensTheStrip", {{0, 0}, {0, 700}, {100, 700}, {100, 0}},
                 "Shov(1,3,0,1,0,0);", 320, 0.05,
                 {{{0, 336.84}, {100, 336.84}}, {{0, 673.68}, {100, 673.68}}}},
        // a texture of no width is cut in strips of 100 cm: seams at 50, 150 and 250
        SeamCase{"noRollWidth", Rect500x300, "Shov(0,1,0,1,0,0);", 0, 0,
                 {{{0, 50}, {500, 50}}, {{0, 150}, {500, 150}}, {{0, 250}, {500, 250}}}},
        SeamCase{"negativeRollWidth", Rect500x300, "Shov(0,1,0,1,0,0);", -320, 0,
                 {{{0, 50}, {500, 50}}, {{0, 150}, {500, 150}}, {{0, 250}, {500, 250}}}},
        SeamCase{"shrinkOfOneOrMore", Rect500x300, "Shov(0,1,0,1,0,0);", 320, 1.5,
                 {{{0, 150}, {500, 150}}}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(SolderedSides, SharedSidesIslandsAndEnclosingParts)
{
    // P1 the left half, P2 the right half sharing E-F, P3 a square alone inside P1
    const plan::ContourSet outline{{{0, 0}, {0, 300}, {500, 300}, {500, 0}}};
    const auto plan = multitexture::ParseData(
        "250;300;250;0;50;100;50;200;150;200;150;100;a"
        "1;1;1;0;0;0;0;0;1;4;5;b2;1;1;0;0;0;0;5;4;2;3;b3;1;1;0;0;0;0;6;7;8;9;b",
        outline);
    EXPECT_EQ(multitexture::SolderedSides(plan, 0), "EF GH HI IJ JG ");
    EXPECT_EQ(multitexture::SolderedSides(plan, 1), "FE ");
    EXPECT_EQ(multitexture::SolderedSides(plan, 2), "GH HI IJ JG ");
}

// The area of a ceiling is said to be in part as long as a part's order adds nothing to it.
TEST(AreaWithheld, NamesThePartsTheTotalsLack)
{
    multitexture::MultiPageState state;
    const QString lacking = "unknown, no cutting for %1";
    EXPECT_EQ(multitexture::AreaWithheld(state, lacking, "Orders not created"),
              "Orders not created");
    for (const char *caption : {"Part 1", "Part 2", "Part 3"})
        state.rows.push_back({caption});
    state.rowLaidOut = {true, false, false};
    EXPECT_EQ(multitexture::AreaWithheld(state, lacking, "-"),
              "unknown, no cutting for Part 2, Part 3");
    state.rowLaidOut = {true, true, true};
    EXPECT_TRUE(multitexture::AreaWithheld(state, lacking, "-").isEmpty());
}

} // namespace
