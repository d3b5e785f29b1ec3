/*
 * Drives the placer that decides where labels and their leaders may stand. Tests fill a placer
 * with lines, leaders, marks, rings or labels, then ask whether a box or a leader is free, or let
 * a search offer places until one is taken. The rules come in two sets of options, one for the
 * window and one for the paper, with a query builder for each. Hand-made scenes pin single rules
 * down, while seeded random ones hold the lookup by cells against a coarser or exhaustive answer
 * to the same question.
 */
#include "labels/placer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

using labels::Placer;

Placer::Options WindowOptions(int cell = 32)
{
    Placer::Options options;
    options.cell = cell;
    options.pens = Placer::Pens::Wide;
    options.ownMarkCovers = true;
    options.trimAtAnchor = 5;
    options.beside = 1.5;
    options.spokes = {8, 13, 18, 24, 29};
    return options;
}

Placer::Options PaperOptions(int cell = 32)
{
    Placer::Options options;
    options.cell = cell;
    options.pens = Placer::Pens::Hair;
    options.glyphs = true;
    options.labelCells = true;
    options.markPixels = true;
    return options;
}

// The window's query: boxes two pixels apart across, one down.
Placer::BoxQuery WindowBox(const QRect &box, QPoint anchor,
                           const std::optional<QLine> &skip = std::nullopt)
{
    const QRect spaced = box.adjusted(-2, -1, 2, 1);
    return {box, box, spaced, spaced, anchor, std::nullopt, skip, -1, nullptr};
}

// The paper's: the body a tenth in from top and bottom, a quarter of the height apart across.
Placer::BoxQuery PaperBox(const QRect &box, std::optional<QRect> own = std::nullopt)
{
    // Whole-number division: a box 20 high gets a margin of 2 and a spacing of 5, one 10 high a
    // margin of 1 and a spacing of 2. Below a height of 10 the body is as tall as the box.
    const int margin = box.height() / 10, s = box.height() / 4;
    const QRect body = box.adjusted(0, margin, 0, -margin);
    return {box, body, box.adjusted(-s, 0, s, 0), body.adjusted(-s, 0, s, 0), {}, own,
            std::nullopt, -1, nullptr};
}

TEST(Placer, TheWindowKeepsABoxOffLinesMarksAndLabelsSaveItsOwn)
{
    Placer placer(WindowOptions(), QRect(0, 0, 400, 300));
    const QLine wall(QPoint(20, 100), QPoint(300, 100));
    placer.AddLine(wall, 1);
    placer.AddMark(QPoint(150, 150), 3, QRect(QPoint(147, 147), QPoint(153, 153)));
    placer.AddLabel({QRect(200, 200, 40, 12), QRect(200, 200, 40, 12), {}, false});

    const QRect acrossWall(100, 95, 30, 12);
    EXPECT_FALSE(placer.Free(WindowBox(acrossWall, QPoint(90, 80))));
    EXPECT_TRUE(placer.Free(WindowBox(acrossWall, QPoint(115, 100), wall))) << "its own line";
    // a line ending at the anchor leaves it inside the mark: the box beside its end is free
    EXPECT_TRUE(placer.Free(WindowBox(QRect(18, 97, 3, 6), QPoint(20, 100))));
    // The same box with its anchor elsewhere. At (20, 100) the wall's first 5 pixels are trimmed,
    // so it begins near x = 25 while the spaced box ends at 22; from (60, 60) nothing is trimmed
    // and the wall's end is in the way.
    EXPECT_FALSE(placer.Free(WindowBox(QRect(18, 97, 3, 6), QPoint(60, 60))));

    const QRect overMark(145, 140, 20, 10);
    EXPECT_FALSE(placer.Free(WindowBox(overMark, QPoint(120, 120))));
    EXPECT_TRUE(placer.Free(WindowBox(overMark, QPoint(150, 150)))) << "its own point's mark";

    // The label's last column is 239 and its first row 200. This box spaced reaches left to 239
    // and down to 200, sharing that one pixel; started at 243 it reaches only 241.
    EXPECT_FALSE(placer.Free(WindowBox(QRect(241, 190, 20, 10), QPoint(260, 180))))
        << "two pixels between labels";
    EXPECT_TRUE(placer.Free(WindowBox(QRect(243, 190, 20, 10), QPoint(260, 180))));
    EXPECT_FALSE(placer.Free(WindowBox(QRect(390, 10, 20, 10), QPoint(390, 5)))) << "off bounds";
    // Clear is given no anchor, so no mark is excused as the label's own.
    EXPECT_FALSE(placer.Clear(QRect(148, 148, 2, 2)));
    EXPECT_TRUE(placer.Clear(QRect(160, 160, 2, 2)));
}

TEST(Placer, ThePaperLetsALengthStandOnItsLineAndKeepsLabelsOffRings)
{
    Placer placer(PaperOptions());
    placer.AddLine(QLine(QPoint(0, 50), QPoint(300, 50)));
    placer.AddRing(QPoint(200, 200), 40, 2);
    placer.AddMark(QPoint(100, 150), 4, QRect(QPoint(96, 146), QSize(8, 8)));

    // The line at y = 50 may lie in a box's margin but not in its body. This box spans rows 50 to
    // 59 with its body from 51 to 58, the next ends at row 49, and the third has its body from 46
    // to 53, across the line.
    EXPECT_TRUE(placer.Free(PaperBox(QRect(100, 50, 30, 10)))) << "along its top";
    EXPECT_TRUE(placer.Free(PaperBox(QRect(100, 39, 30, 11)))) << "along its bottom";
    EXPECT_FALSE(placer.Free(PaperBox(QRect(100, 45, 30, 10)))) << "through it";

    EXPECT_TRUE(placer.Free(PaperBox(QRect(190, 195, 20, 10)))) << "inside the ring";
    EXPECT_FALSE(placer.Free(PaperBox(QRect(230, 195, 20, 10)))) << "on its line";
    EXPECT_TRUE(placer.Free(PaperBox(QRect(250, 195, 20, 10)))) << "outside it";

    // The box overlaps the mark's rows 146 to 149. It is excused only when the query's own
    // rectangle holds the mark's centre (100, 150), so a label without a point, or with another
    // point, is refused.
    const QRect byMark(95, 140, 20, 10);
    EXPECT_FALSE(placer.Free(PaperBox(byMark))) << "a label of no point";
    EXPECT_FALSE(placer.Free(PaperBox(byMark, QRect(10, 10, 1, 1)))) << "another point's name";
    EXPECT_TRUE(placer.Free(PaperBox(byMark, QRect(100, 150, 1, 1)))) << "its own point's name";
}

TEST(Placer, APaperLabelHidesNoGlyphsButMayCoverABlank)
{
    Placer placer(PaperOptions());
    const QRect first(100, 100, 40, 20); // body 102..117 down
    const int id = placer.AddLabel({first, first.adjusted(0, 2, 0, -2), {}, false});
    // a box over the other's blank rows above its glyphs, then over their first row
    EXPECT_TRUE(placer.Free(PaperBox(QRect(100, 82, 40, 20))));
    // This box ends at row 102, the first glyph row of the label. Its own body ends at row 100, so
    // it is the whole box, not just the body, that must stay off the other's glyphs.
    EXPECT_FALSE(placer.Free(PaperBox(QRect(100, 83, 40, 20))));
    EXPECT_TRUE(placer.Free(PaperBox(QRect(160, 100, 40, 20))));
    EXPECT_FALSE(placer.Free(PaperBox(QRect(141, 100, 40, 20)))) << "too close to read as two";
    Placer::BoxQuery apart = PaperBox(QRect(141, 100, 40, 20));
    apart.except = id;
    EXPECT_TRUE(placer.Free(apart)) << "judged apart from the label it grows from";
    // Growing replaces the box and body under the same id. The label now reaches column 219, so
    // the box at 190 is refused, where the old end at 139 would have left it free.
    placer.GrowLabel(id, QRect(100, 100, 120, 20), QRect(100, 102, 120, 16));
    EXPECT_FALSE(placer.Free(PaperBox(QRect(190, 100, 20, 20))));
}

struct LeaderCase {
    const char *name;
    bool paper;
    QLine leader;
    double reach;
    bool acrossLines;
    bool clear;
};

class PlacerLeaderTest : public testing::TestWithParam<LeaderCase> {};

// A wall from (0,100) to (300,100), a label at (200,20), the anchor at (50,50).
TEST_P(PlacerLeaderTest, KeepsItsReachCrossesNothingAndRunsBesideNoLine)
{
    const LeaderCase &c = GetParam();
    Placer placer(c.paper ? PaperOptions() : WindowOptions());
    placer.AddLine(QLine(QPoint(0, 100), QPoint(300, 100)), 1);
    placer.AddLabel({QRect(200, 20, 40, 20), QRect(200, 20, 40, 20), {}, false});
    // Each leader starts at its own anchor, and the 3 is the stretch about that anchor in which
    // crossings do not count.
    EXPECT_EQ(placer.LeaderClear({c.leader, c.leader.p1(), 3, c.acrossLines, std::nullopt,
                                  nullptr, c.reach}),
              c.clear);
}

// The leader to (60, 40) is about 14 long and keeps a reach of 30, the one to (80, 30) is about 36
// and does not; a reach of 0 sets no limit. The leader within its mark meets the wall 2 from its
// anchor, inside the 3 left out. On paper a leader may end 1 pixel past the wall, and permission
// to cross lines still does not let it run beside one. Names become test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Labels, PlacerLeaderTest,
    testing::Values(
        LeaderCase{"windowShort", false, {50, 50, 60, 40}, 30, false, true},
        LeaderCase{"windowTooLong", false, {50, 50, 80, 30}, 30, false, false},
        LeaderCase{"windowAcrossTheWall", false, {50, 90, 55, 110}, 30, false, false},
        LeaderCase{"windowBesideTheWall", false, {50, 98, 70, 99}, 30, false, false},
        LeaderCase{"windowThroughALabel", false, {190, 30, 215, 30}, 30, false, false},
        // the part about the anchor is the mark's: a leader that short crosses nothing
        LeaderCase{"windowWithinItsMark", false, {50, 98, 50, 102}, 30, false, true},
        LeaderCase{"paperShort", true, {50, 50, 60, 40}, 30, false, true},
        LeaderCase{"paperTooLong", true, {50, 50, 80, 30}, 30, false, false},
        LeaderCase{"paperAcrossTheWall", true, {50, 90, 55, 110}, 30, false, false},
        LeaderCase{"paperAcrossTheWallAllowed", true, {50, 90, 55, 110}, 30, true, true},
        LeaderCase{"paperEndingOnTheWall", true, {50, 80, 50, 101}, 30, false, true},
        LeaderCase{"paperBesideTheWall", true, {50, 98, 70, 99}, 30, true, false},
        LeaderCase{"paperThroughAGlyph", true, {190, 30, 215, 30}, 30, false, false},
        LeaderCase{"paperAnyLength", true, {50, 50, 150, 10}, 0, false, true}),
    [](const auto &row) { return std::string(row.param.name); });

// Lines, leaders, marks, rings and labels strewn from a seed over a picture of 600 x 400.
void Strew(Placer &placer, std::mt19937 &random)
{
    // The ranges pass the picture's edges by 20 on each side, so things partly or wholly outside
    // it are strewn too.
    std::uniform_int_distribution<int> x(-20, 620), y(-20, 420), small(0, 60), radius(0, 8);
    for (int k = 0; k < 25; ++k) {
        // Braces fix the order of evaluation from left to right, so x is drawn before y in every
        // build. Parentheses would leave that order open.
        const QPoint from{x(random), y(random)};
        // drawn one at a time: a call's arguments are evaluated in an order each compiler
        // chooses, and the picture would differ between builds
        const QLine line(from, from + QPoint{small(random) * 3 - 90, small(random) * 3 - 90});
        placer.AddLine(line, 1 + radius(random) / 3);
    }
    for (int k = 0; k < 10; ++k) {
        const QPoint from{x(random), y(random)};
        placer.AddLeader(QLine(from, from + QPoint{small(random) - 30, small(random) - 30}));
    }
    for (int k = 0; k < 30; ++k) {
        const QPoint centre{x(random), y(random)};
        const int r = radius(random);
        placer.AddMark(centre, r, QRect(centre - QPoint(r, r), QSize(2 * r, 2 * r)));
    }
    for (int k = 0; k < 3; ++k) {
        const QPoint centre{x(random), y(random)};
        const int r = 10 + small(random);
        placer.AddRing(centre, r, radius(random) / 2);
    }
    for (int k = 0; k < 30; ++k) {
        const QRect box{x(random), y(random), 10 + small(random), 8 + radius(random)};
        // Every second label sets the last flag, which the other tests here leave false, so both
        // kinds are strewn.
        placer.AddLabel({box, box.adjusted(0, 1, 0, -1), box.center(), k % 2 == 0});
    }
}

// Whatever size of cell the lookup keeps, a place and a leader are judged alike: nothing that
// bears on a rule is missed for lying in a cell not looked at.
TEST(Placer, JudgesAlikeWhateverTheCells)
{
    for (const bool paper : {false, true})
        for (unsigned seed = 1; seed <= 150; ++seed) {
            Placer fine(paper ? PaperOptions(8) : WindowOptions(8), QRect(0, 0, 600, 400));
            // A cell of 1 << 20 is far larger than the picture, so hardly anything can be passed
            // over by cell. This placer gives the answer that the one with cells of 8 must match.
            Placer whole(paper ? PaperOptions(1 << 20) : WindowOptions(1 << 20),
                         QRect(0, 0, 600, 400));
            // Two generators with one seed strew the same picture into both placers. The queries
            // below draw from a third, so both placers are asked exactly the same.
            std::mt19937 strewFine(seed), strewWhole(seed);
            Strew(fine, strewFine);
            Strew(whole, strewWhole);
            std::mt19937 random(seed * 7919U);
            std::uniform_int_distribution<int> x(0, 600), y(0, 400), off(-30, 30), size(6, 40);
            for (int k = 0; k < 60; ++k) {
                const QPoint anchor{x(random), y(random)};
                const QRect box{anchor + QPoint{off(random), off(random)},
                               QSize{size(random), 6 + size(random) / 4}};
                const std::optional<QRect> own =
                    k % 3 == 0 ? std::nullopt : std::optional(QRect(anchor, QSize(1, 1)));
                Placer::BoxQuery query = paper ? PaperBox(box, own) : WindowBox(box, anchor);
                // PaperBox leaves the anchor at its default; WindowBox has already set this one.
                query.anchor = anchor;
                ASSERT_EQ(fine.Free(query), whole.Free(query)) << "seed " << seed << " box " << k;
                const QLine leader(anchor, anchor + QPoint{off(random), off(random)});
                // The closing 0 sets no limit on length, so the answers turn on what the leader
                // meets rather than on how long it is.
                const Placer::LeaderQuery lead{leader, anchor, 3, k % 2 == 0, std::nullopt,
                                               nullptr, 0};
                ASSERT_EQ(fine.LeaderClear(lead), whole.LeaderClear(lead))
                    << "seed " << seed << " leader " << k;
                if (paper) {
                    ASSERT_EQ(fine.FitOf(leader, anchor, 3), whole.FitOf(leader, anchor, 3))
                        << "seed " << seed << " leader " << k;
                }
            }
        }
}

// The nearest crossing past a reach is the one a look at every crossing finds, the first of
// equally near ones, though the look stops short of the cells past it: rays out of small rings of
// chords (cut-outs) and through the corners where lines meet.
TEST(Placer, TheNearestCrossingIsTheOneEveryCrossingShows)
{
    for (unsigned seed = 1; seed <= 150; ++seed) {
        Placer placer(PaperOptions(8), QRect(0, 0, 600, 400));
        std::mt19937 strew(seed);
        Strew(placer, strew);
        std::mt19937 random(seed * 7919U);
        std::uniform_int_distribution<int> x(0, 600), y(0, 400), off(-120, 120), r(4, 30);
        std::vector<QPoint> centres;
        for (int k = 0; k < 12; ++k) {
            const QPoint centre{x(random), y(random)};
            const int radius = r(random);
            centres.push_back(centre);
            // The sixteenth point falls back on this one after rounding, which closes the ring.
            // Neighbouring chords share an end exactly, so a ray through a corner can meet two
            // lines at the same distance.
            QPoint last = centre + QPoint(radius, 0);
            for (int i = 1; i <= 16; ++i) {
                const double a = 2 * std::numbers::pi * i / 16;
                const QPoint next = centre + QPointF(radius * std::cos(a), radius * std::sin(a))
                                                 .toPoint();
                placer.AddLine(QLine(last, next));
                last = next;
            }
        }
        for (int k = 0; k < 80; ++k) {
            // Even rays start at the middle of a ring, cycling through the twelve centres, and odd
            // ones anywhere. Every fourth ray uses a past of 0, the rest 0.9.
            const QPoint from = k % 2 == 0 ? centres[k / 2 % centres.size()]
                                           : QPoint{x(random), y(random)};
            const QPoint to = from + QPoint{off(random), off(random)};
            const QLineF ray(from, to);
            const double past = k % 4 == 1 ? 0.0 : 0.9;
            std::optional<QPointF> first;
            // The reference answer: a look at every crossing, keeping the first of equally near
            // ones because the comparison is strict. Turning it to <= would keep the last and
            // break the match on ties.
            placer.EachCrossing(ray, [&](QPointF at) {
                if (QLineF(ray.p1(), at).length() > past &&
                    (!first || QLineF(ray.p1(), at).length() < QLineF(ray.p1(), *first).length()))
                    first = at;
            });
            const std::optional<QPointF> nearest = placer.NearestCrossing(ray, past);
            ASSERT_EQ(first.has_value(), nearest.has_value()) << "seed " << seed << " ray " << k;
            if (first) {
                // Compared exactly, without tolerance: NearestCrossing must choose the same
                // crossing and compute it to the same bits.
                ASSERT_EQ(first->x(), nearest->x()) << "seed " << seed << " ray " << k;
                ASSERT_EQ(first->y(), nearest->y()) << "seed " << seed << " ray " << k;
            }
        }
    }
}

TEST(Placer, SpokesAreLookedAtNearestFirstAndAWayGivenUpStaysSo)
{
    Placer placer(WindowOptions());
    const QPoint anchor(200, 200);
    const QSize size(20, 10);
    std::vector<std::pair<int, QLine>> looked;
    // The reach of 30 lets in even the longest spoke of 29, and the closing 0 sets no bound on
    // tries. Every place is reported free, so only the verdicts steer the search: Block gives up a
    // way for good, Next lets it come again at the next reach.
    const bool took = placer.Search(
        {anchor, size, 0, 0, 30, 0}, [](const QRect &) { return true; },
        [&](const QRect &box, const QLine &leader, int way) {
            looked.emplace_back(way, leader);
            EXPECT_TRUE(QRect(box).adjusted(-1, -1, 1, 1).contains(leader.p2()))
                << "the box stands at its leader's end";
            return way % 2 == 0 ? Placer::Verdict::Block : Placer::Verdict::Next;
        });
    EXPECT_FALSE(took);
    // the even ways once, at the first reach; the odd ones at each of the five
    ASSERT_EQ(looked.size(), 8U + 8U * 5U);
    EXPECT_EQ(looked.front().second, QLine(anchor, anchor + QPoint(0, -8))) << "straight up";
    double last = 0;
    for (const auto &[way, leader] : looked) {
        // Leaders end on whole pixels, so lengths at one reach differ slightly: a diagonal for
        // reach 8 that ends 6 across and 6 down is 8.49 long. The slack of 1 takes this up.
        EXPECT_GE(QLineF(leader).length() + 1, last) << "nearest first";
        last = QLineF(leader).length();
    }
    // The count belongs to the placer and carries over into later searches. That is why the next
    // one, bounded at 48, finds nothing although it would take any place.
    EXPECT_EQ(placer.Tries(), 48);

    // past the bound of places this placer tried, nothing more is found
    const bool bounded = placer.Search(
        {anchor, size, 0, 0, 30, 48}, [](const QRect &) { return true; },
        [](const QRect &, const QLine &, int) { return Placer::Verdict::Take; });
    EXPECT_FALSE(bounded);
}

TEST(Placer, RingsTakeTheNearestFreePlaceWithALeaderWithinReach)
{
    Placer placer(PaperOptions());
    const QPoint anchor(300, 300);
    const QSize size(30, 12);
    // the first ring's places all taken but one far side
    std::optional<std::pair<QRect, QLine>> found;
    const auto look = [&](const QRect &box, const QLine &leader, int way) {
        // Places on rings belong to no spoke and carry the way -1.
        EXPECT_EQ(way, -1);
        found = std::pair(box, leader);
        return Placer::Verdict::Take;
    };
    ASSERT_TRUE(placer.Search({anchor, size, 4, 3, 0, 0},
                              [](const QRect &box) { return box.left() > 300; }, look));
    // Both names refer into found, which look overwrites, so they must be read before another
    // search takes a place.
    const auto &[box, leader] = *found;
    EXPECT_GT(box.left(), 300);
    // QRect's right() and bottom() name the last pixel inside, so the outer edge is one further.
    // Clamping the anchor to these edges gives the box's nearest point.
    EXPECT_EQ(QLineF(leader).p2(),
              QPointF(std::clamp(anchor.x(), box.left(), box.right() + 1),
                      std::clamp(anchor.y(), box.top(), box.bottom() + 1)))
        << "the leader ends at the box's nearest point";
    // The tolerance of 1 allows for a start rounded to whole pixels. The last search then asks for
    // a reach of 2, less than the clearance of 3, and finds nothing.
    EXPECT_NEAR(QLineF(anchor, leader.p1()).length(), 3, 1) << "and leaves the clearance";
    // a reach no leader keeps to
    EXPECT_FALSE(placer.Search({anchor, size, 4, 3, 2, 0}, [](const QRect &) { return true; },
                               look));
}

} // namespace
