#include "measuredroom.h"

#include "plan/builderror.h"
#include "plan/corners.h"
#include "plan/selfcrossing.h"
#include "plan/triangulationahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using plan::CornerBuildInput;
using plan::CornerBuildResult;
using plan::PlanPoint;

using namespace measuredroom;

// Rooms taped as measurers tape them: lengths with the tape's noise, rounded to 0.5 or 0.1 cm,
// the diagonals a measurer picks (only those that run inside the room), corners named from an
// inward corner or counter-clockwise, rooms of 12 m and bathrooms of a metre, walls leaning off
// the square. Whatever the room, the build places the room itself, or says what leaves it open:
// it never builds another room that keeps every length with nothing said.
namespace {

using Outline = std::vector<PlanPoint>;

class Dice {
public:
    explicit Dice(unsigned seed) : m_engine(seed) {}
    int Between(int low, int high)
    {
        return high <= low ? low : low + static_cast<int>(m_engine() % (high - low + 1));
    }
    double Real(double low, double high)
    {
        return low + (high - low) * static_cast<double>(m_engine()) / 4294967295.0;
    }
    bool OneIn(int count) { return Between(1, count) == 1; }

private:
    std::mt19937 m_engine;
};

enum class Kind { L, T, U, Z, Stairs, Bathroom };
enum class Scale { Usual, Large };
// Square walls; every wall leaning by the same few degrees; one corner set off its place, the
// walls to it 80..100° to their neighbours.
enum class Lean { None, Every, OneCorner };

struct Family {
    const char *name;
    Kind kind;
    Scale scale;
    Lean lean;
    unsigned firstSeed; // the seeds firstSeed, firstSeed + 1 ...
    unsigned rooms;
};

void PrintTo(const Family &family, std::ostream *out)
{
    *out << family.name;
}

// Clockwise in the plan's frame (x right, y up), corner A at the origin before naming.
Outline MakeRoom(const Family &family, Dice &dice)
{
    const bool large = family.scale == Scale::Large;
    const double w = large ? dice.Between(1000, 1400) : dice.Between(300, 800);
    const double h = large ? dice.Between(700, 900) : dice.Between(250, 600);
    // a part of a wall, leaving at least `rest` of it
    const auto part = [&dice](double wall, double rest) {
        return static_cast<double>(dice.Between(40, static_cast<int>(wall - rest)));
    };
    Outline room;
    switch (family.kind) {
    case Kind::L: {
        const double a = part(w, 60), b = part(h, 60);
        room = {{0, 0}, {0, h}, {w - a, h}, {w - a, h - b}, {w, h - b}, {w, 0}};
        break;
    }
    case Kind::T: {
        const double a = part(w / 2, 40), c = part(w / 2, 40), b = part(h, 60);
        room = {{a, 0}, {a, b}, {0, b}, {0, h}, {w, h}, {w, b}, {w - c, b}, {w - c, 0}};
        break;
    }
    case Kind::U: {
        const double a = part(w / 2, 40), notch = part(w - a, 40), d = part(h, 60);
        room = {{0, 0}, {0, h}, {a, h}, {a, h - d}, {a + notch, h - d}, {a + notch, h}, {w, h},
                {w, 0}};
        break;
    }
    case Kind::Z: {
        const double a1 = part(w / 2, 40), b1 = part(h / 2, 40);
        const double a2 = part(w / 2, 40), b2 = part(h / 2, 40);
        room = {{0, b1}, {0, h}, {w - a2, h}, {w - a2, h - b2}, {w, h - b2}, {w, 0}, {a1, 0},
                {a1, b1}};
        break;
    }
    case Kind::Stairs: {
        // the top right corner cut out in steps down to the right
        const int steps = dice.Between(2, 3);
        const double across = std::round(w * dice.Real(0.3, 0.7));
        const double down = std::round(h * dice.Real(0.3, 0.7));
        room = {{0, 0}, {0, h}};
        double y = h;
        for (int s = 0; s < steps; ++s) {
            const double x = w - across + std::round(s * across / steps) + dice.Between(-10, 10);
            room.push_back({x, y});
            y = h - std::round((s + 1) * down / steps) + dice.Between(-10, 10);
            room.push_back({x, y});
        }
        room.insert(room.end(), {{w, y}, {w, 0}});
        break;
    }
    case Kind::Bathroom: {
        // 1.2 x 0.9 m with a niche of 20 cm out of one wall, and at times a box in a corner
        const double bw = dice.Between(110, 130), bh = dice.Between(85, 95);
        const double at = dice.Between(20, 40), wide = dice.Between(20, 40);
        room = {{0, 0}, {0, bh}, {at, bh}, {at, bh + 20}, {at + wide, bh + 20}, {at + wide, bh}};
        if (dice.OneIn(2)) {
            room.push_back({bw, bh});
        } else {
            const double box = dice.Between(20, 30);
            room.insert(room.end(), {{bw - box, bh}, {bw - box, bh - box}, {bw, bh - box}});
        }
        room.push_back({bw, 0});
        break;
    }
    }
    if (family.lean == Lean::OneCorner) {
        // the corner moved square to the wall before it: that wall turns by a few degrees
        const std::size_t n = room.size();
        const std::size_t k = static_cast<std::size_t>(dice.Between(0, static_cast<int>(n) - 1));
        const PlanPoint &before = room[(k + n - 1) % n];
        const double wall = plan::Distance(before, room[k]);
        const double off = dice.Real(4, 8) * std::numbers::pi / 180;
        const double shift = std::min(wall, 300.0) * std::tan(off) * (dice.OneIn(2) ? 1 : -1);
        const PlanPoint square{(room[k].y - before.y) / wall, (before.x - room[k].x) / wall};
        room[k].x += shift * square.x;
        room[k].y += shift * square.y;
        if (plan::OutlineSelfCrosses(room, true))
            return {};
    }
    if (family.lean == Lean::Every) {
        // every wall leans by the same few degrees: corners of 80..100°
        const double lean = dice.Real(4, 10) * (dice.OneIn(2) ? 1 : -1) * std::numbers::pi / 180;
        for (PlanPoint &corner : room)
            corner.x += corner.y * std::tan(lean);
    }
    return room;
}

bool Inward(const Outline &room, int k)
{
    const int n = static_cast<int>(room.size());
    return plan::Cross(room[(k + n - 1) % n], room[k], room[(k + 1) % n]) > 0;
}

bool Crosses(const PlanPoint &a, const PlanPoint &b, const PlanPoint &c, const PlanPoint &d)
{
    const double abc = plan::Cross(a, b, c), abd = plan::Cross(a, b, d);
    const double cda = plan::Cross(c, d, a), cdb = plan::Cross(c, d, b);
    return ((abc > 1e-9 && abd < -1e-9) || (abc < -1e-9 && abd > 1e-9))
        && ((cda > 1e-9 && cdb < -1e-9) || (cda < -1e-9 && cdb > 1e-9));
}

bool InsideRoom(const Outline &room, const PlanPoint &p)
{
    bool inside = false;
    for (std::size_t i = 0, j = room.size() - 1; i < room.size(); j = i++)
        if ((room[i].y > p.y) != (room[j].y > p.y)
            && p.x < (room[j].x - room[i].x) * (p.y - room[i].y) / (room[j].y - room[i].y)
                    + room[i].x)
            inside = !inside;
    return inside;
}

// The tape runs inside the room from corner to corner, touching no wall on its way.
bool Tapeable(const Outline &room, int i, int j)
{
    const int n = static_cast<int>(room.size());
    if (i == j || (i + 1) % n == j || (j + 1) % n == i)
        return false;
    for (int k = 0; k < n; ++k) {
        const int l = (k + 1) % n;
        if (k == i || k == j || l == i || l == j)
            continue;
        if (Crosses(room[i], room[j], room[k], room[l]))
            return false;
    }
    for (int k = 0; k < n; ++k) // no corner on the tape
        if (k != i && k != j) {
            const double along = plan::Cross(room[i], room[j], room[k]);
            const double t = ((room[k].x - room[i].x) * (room[j].x - room[i].x)
                              + (room[k].y - room[i].y) * (room[j].y - room[i].y))
                / std::pow(plan::Distance(room[i], room[j]), 2);
            if (std::abs(along) / plan::Distance(room[i], room[j]) < 1 && t > 0 && t < 1)
                return false;
        }
    return InsideRoom(room, {(room[i].x + room[j].x) / 2, (room[i].y + room[j].y) / 2});
}

struct Way {
    std::string name;
    Pairs pairs;
};

void AddDiagonal(const Outline &room, Pairs &pairs, int i, int j)
{
    if (!Tapeable(room, i, j))
        return;
    const std::pair<int, int> pair{std::min(i, j), std::max(i, j)};
    if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
        pairs.push_back(pair);
}

// From each corner to the corners each station sees, the corner taken by the nearest station
// (by name) that sees it.
Pairs FromStations(const Outline &room, const std::vector<int> &stations)
{
    const int n = static_cast<int>(room.size());
    Pairs pairs = Sides(n);
    for (int k = 0; k < n; ++k) {
        std::vector<int> order = stations;
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const auto apart = [&](int s) { return std::min((k - s + n) % n, (s - k + n) % n); };
            return apart(a) < apart(b);
        });
        for (const int station : order)
            if (Tapeable(room, station, k)) {
                AddDiagonal(room, pairs, station, k);
                break;
            }
    }
    return pairs;
}

// The corner nearest to a corner of the room's bounding box.
int Extreme(const Outline &room, double sx, double sy)
{
    int best = 0;
    for (int k = 1; k < static_cast<int>(room.size()); ++k)
        if (sx * room[k].x + sy * room[k].y > sx * room[best].x + sy * room[best].y)
            best = k;
    return best;
}

std::vector<Way> Ways(const Outline &room, Dice &dice)
{
    const int n = static_cast<int>(room.size());
    std::vector<Way> ways;
    // each inward corner to both corners of the wall it faces across the room
    Pairs facing = Sides(n);
    for (int r = 0; r < n; ++r) {
        if (!Inward(room, r))
            continue;
        const PlanPoint &before = room[(r + n - 1) % n], &after = room[(r + 1) % n];
        const double ix = (room[r].x - before.x) / plan::Distance(before, room[r])
            - (after.x - room[r].x) / plan::Distance(room[r], after);
        const double iy = (room[r].y - before.y) / plan::Distance(before, room[r])
            - (after.y - room[r].y) / plan::Distance(room[r], after);
        const PlanPoint far{room[r].x + ix * 1e5, room[r].y + iy * 1e5};
        double nearest = 1e300;
        int wall = -1;
        for (int k = 0; k < n; ++k) {
            const int l = (k + 1) % n;
            if (k == r || l == r || !Crosses(room[r], far, room[k], room[l]))
                continue;
            const double mid = plan::Distance(room[r], {(room[k].x + room[l].x) / 2,
                                                        (room[k].y + room[l].y) / 2});
            if (mid < nearest) {
                nearest = mid;
                wall = k;
            }
        }
        if (wall >= 0) {
            AddDiagonal(room, facing, r, wall);
            AddDiagonal(room, facing, r, (wall + 1) % n);
        }
    }
    ways.push_back({"inward corners to the walls they face", facing});
    // ... and the two long diagonals across the room
    Pairs crossing = facing;
    AddDiagonal(room, crossing, Extreme(room, -1, -1), Extreme(room, 1, 1));
    AddDiagonal(room, crossing, Extreme(room, -1, 1), Extreme(room, 1, -1));
    ways.push_back({"inward corners and the long diagonals", crossing});
    const int first = dice.Between(0, n - 1);
    ways.push_back({"from two corners", FromStations(room, {first, (first + n / 2) % n})});
    Pairs three = FromStations(room, {first, (first + n / 3) % n, (first + 2 * n / 3) % n});
    ways.push_back({"from three corners", three});
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::size_t before = three.size();
        AddDiagonal(room, three, dice.Between(0, n - 1), dice.Between(0, n - 1));
        if (three.size() > before)
            break;
    }
    ways.push_back({"from three corners and one more", three});
    return ways;
}

// The corners renamed: the measurer starts at an inward corner, or goes round counter-clockwise.
Outline Named(const Outline &room, Dice &dice, std::string &how)
{
    const int n = static_cast<int>(room.size());
    std::vector<int> inward;
    for (int k = 0; k < n; ++k)
        if (Inward(room, k))
            inward.push_back(k);
    Outline named = room;
    const int start = inward.empty() || dice.OneIn(3)
        ? dice.Between(0, n - 1)
        : inward[dice.Between(0, static_cast<int>(inward.size()) - 1)];
    std::rotate(named.begin(), named.begin() + start, named.end());
    how = "A at " + std::string(Inward(room, start) ? "an inward" : "a") + " corner";
    if (dice.OneIn(2)) {
        std::reverse(named.begin() + 1, named.end());
        how += ", counter-clockwise";
    }
    return named;
}

// What the tape reads: the length off by up to `noise` either way, read to the step.
void Taped(CornerBuildInput &input, Dice &dice, double noise, double step)
{
    for (int i = 0; i < input.cornerCount; ++i)
        for (int j = i + 1; j < input.cornerCount; ++j)
            if (input.distMatrix[i][j] > 0) {
                const double read =
                    std::round((input.distMatrix[i][j] + dice.Real(-noise, noise)) / step) * step;
                input.distMatrix[i][j] = input.distMatrix[j][i] = read;
            }
}

// Corners within 1° of 90 or 270.
int RightAngles(const Outline &outline)
{
    int count = 0;
    for (int k = 0; k < static_cast<int>(outline.size()); ++k)
        if (std::abs(plan::CornerAngle(outline, k) - 90) <= 1)
            ++count;
    return count;
}

// The turn at each corner, degrees, left positive.
double SignedTurn(const Outline &outline, std::size_t k)
{
    const std::size_t n = outline.size();
    const PlanPoint &before = outline[(k + n - 1) % n], &at = outline[k];
    const PlanPoint &after = outline[(k + 1) % n];
    const double ax = at.x - before.x, ay = at.y - before.y;
    const double bx = after.x - at.x, by = after.y - at.y;
    return std::atan2(ax * by - ay * bx, ax * bx + ay * by) * 180 / std::numbers::pi;
}

// Two outlines of one room, either mirrored: each corner turns the same way, within the few
// degrees the tape's noise tilts a wall placed far down a chain. A part placed on its other side
// turns some corner the other way or by tens of degrees more.
bool SameRoom(const Outline &a, const Outline &b)
{
    for (const double mirror : {1.0, -1.0}) {
        bool same = true;
        for (std::size_t k = 0; k < a.size() && same; ++k)
            same = std::abs(mirror * SignedTurn(a, k) - SignedTurn(b, k)) <= 10;
        if (same)
            return true;
    }
    return false;
}

double WorstShare(const CornerBuildInput &input, const Outline &corners)
{
    double worst = 0;
    for (int i = 0; i < input.cornerCount; ++i)
        for (int j = i + 1; j < input.cornerCount; ++j)
            if (input.distMatrix[i][j] > 0)
                worst = std::max(worst, std::abs(plan::Distance(corners[i], corners[j])
                                                 - input.distMatrix[i][j])
                                     / input.distMatrix[i][j]);
    return worst;
}

CornerBuildInput ForTheProbe(const Outline &room, const Pairs &pairs)
{
    CornerBuildInput input = Measured(room, pairs);
    input.texts.noOutline = QStringLiteral("no outline: %1");
    input.texts.noOutlineFound = QStringLiteral("not found within the bound: %1");
    input.texts.notFixed = QStringLiteral("not fixed: %1");
    input.texts.tie = QStringLiteral("tie %1 %2 %3 %4 %5 %6");
    input.texts.missing = QStringLiteral("%1 lacks");
    input.texts.stopped = QStringLiteral("stopped");
    return input;
}

bool SaysWhy(const CornerBuildResult &built)
{
    return !built.missingText.isEmpty() || !built.noOutlineText.isEmpty() || built.fault
        || built.searchStopped;
}

// The room as the tape places it: each corner from the two placed corners it was measured to
// that meet it at the widest angle, on the side it stands in the room. Where the tape's lengths
// meet at a narrow angle their noise moves a corner by more than itself: the build is held to
// this outline, not to the room drawn.
std::optional<Outline> TapedFrom(const Outline &room, const CornerBuildInput &input, int first)
{
    const int n = input.cornerCount;
    const int second = (first + 1) % n;
    const auto at = [&input](int i, int j) { return input.distMatrix[i][j]; };
    Outline taped(n);
    std::vector<bool> placed(n, false);
    taped[first] = {0, 0};
    taped[second] = {0, at(first, second)};
    placed[first] = placed[second] = true;
    for (int count = 2; count < n; ++count) {
        int corner = -1, from = -1, to = -1;
        double widest = -1; // a corner on the line through the two it is placed from lies flat
        for (int c = 0; c < n; ++c)
            for (int a = 0; a < n && !placed[c]; ++a)
                for (int b = a + 1; b < n; ++b) {
                    if (!placed[a] || !placed[b] || at(c, a) <= 0 || at(c, b) <= 0)
                        continue;
                    const double sine = std::abs(plan::Cross(room[a], room[c], room[b]))
                        / (plan::Distance(room[a], room[c]) * plan::Distance(room[b], room[c]));
                    if (sine > widest) {
                        widest = sine;
                        corner = c;
                        from = a;
                        to = b;
                    }
                }
        if (corner < 0)
            return std::nullopt;
        const PlanPoint a = taped[from], b = taped[to];
        const double d = plan::Distance(a, b), ra = at(corner, from), rb = at(corner, to);
        const double along = (d * d + ra * ra - rb * rb) / (2 * d);
        const double h = std::sqrt(std::max(0.0, ra * ra - along * along));
        const double ux = (b.x - a.x) / d, uy = (b.y - a.y) / d;
        const double side = plan::Cross(room[from], room[to], room[corner]) > 0 ? 1 : -1;
        taped[corner] = {a.x + along * ux - side * h * uy, a.y + along * uy + side * h * ux};
        placed[corner] = true;
    }
    return taped;
}

// ... from the first side that places every corner
std::optional<Outline> TapedRoom(const Outline &room, const CornerBuildInput &input)
{
    for (int first = 0; first < input.cornerCount; ++first)
        if (std::optional<Outline> taped = TapedFrom(room, input, first))
            return taped;
    return std::nullopt;
}

// Whether the corners the measurements leave open would keep the build silent on this input:
// two or more corners with no diagonal whose neighbours are not measured to each other.
bool LeftUntriangulated(const CornerBuildInput &input)
{
    const int n = input.cornerCount;
    int loose = 0;
    for (int k = 0; k < n; ++k) {
        int diagonals = 0;
        for (int j = 0; j < n; ++j)
            if (j != k && j != (k + 1) % n && j != (k + n - 1) % n && input.distMatrix[k][j] > 0)
                ++diagonals;
        if (diagonals == 0 && input.distMatrix[(k + n - 1) % n][(k + 1) % n] <= 0)
            ++loose;
    }
    return loose >= 2;
}

// What the build of the taped room breaks of the rule; empty where it keeps it.
std::string Breaches(const Outline &room, const CornerBuildInput &input,
                     const CornerBuildResult &built)
{
    if (built.figureReady != true)
        return SaysWhy(built) || LeftUntriangulated(input) ? std::string()
                                                            : "not built, nothing said";
    const Outline &outline = built.corners;
    if (outline.size() != room.size())
        return "built " + std::to_string(outline.size()) + " corners";
    std::string breaches;
    if (plan::OutlineSelfCrosses(outline, true))
        breaches += "crosses itself; ";
    // the build error is what the plan misses of the lengths
    plan::BuildErrorInput check;
    check.distMatrix = input.distMatrix;
    check.corners = outline;
    check.errorMode = 1;
    const double largest = plan::CheckBuildError(check).largest;
    const double share = WorstShare(input, outline);
    if (std::abs(largest - 100 * share) > 0.01)
        breaches += "build error " + std::to_string(largest) + " % for a miss of "
            + std::to_string(100 * share) + " %; ";
    const std::optional<Outline> taped = TapedRoom(room, input);
    if (!taped)
        return breaches + "built from measurements that place no room";
    // the room as the tape places it is the room too: a niche's short walls, read to 5 mm, turn
    // a corner by more than the few degrees a wall far down a chain is let tilt
    if (SameRoom(outline, room) || SameRoom(outline, *taped) || built.searchStopped
        || share > 0.01)
        return breaches;
    // another room at no error worth telling: the rule's choice where it has more right angles
    // than the room, a tie said where as many and another area, the open corners listed where
    // the same area
    const int builtRight = RightAngles(outline), roomRight = RightAngles(*taped);
    const std::string told = "another room of " + std::to_string(Area(outline) / 1e4)
        + " m² for " + std::to_string(Area(*taped) / 1e4) + " m², "
        + std::to_string(builtRight) + " right angles for " + std::to_string(roomRight) + ", at "
        + std::to_string(100 * share) + " %";
    if (builtRight > roomRight)
        return breaches;
    if (builtRight < roomRight)
        return breaches + told + ": fewer right angles";
    const bool sameArea =
        std::abs(Area(outline) - Area(*taped)) <= plan::TieAreaShare * Area(*taped);
    if (sameArea ? built.turnList.empty() : !built.tie)
        breaches += told + ", nothing said";
    return breaches;
}

// One room of the family taped one way: the dice drawn as a measurer's day would draw them.
struct Taping {
    unsigned seed = 0;
    Outline room;
    std::string how;  // where A stands and which way the names run
    std::string way;  // the diagonals taken
    double step = 0;  // cm the lengths are read to
    CornerBuildInput input;
    std::string Name(const Family &family) const
    {
        return "seed " + std::to_string(seed) + ", " + family.name + " of "
            + std::to_string(room.size()) + " corners, " + how + ", " + way + ", read to "
            + std::to_string(step) + " cm";
    }
};

// Seeds beyond the families' runs whose rooms the build once got wrong.
struct FoundSeed {
    const char *family;
    unsigned seed;
};
const FoundSeed FoundSeeds[] = {
    {"T", 50229}, // the triangulation's T, one corner 1° off, left for another with nothing said
    {"T", 70209}, // ... and its arm turned, the T itself missing a length by 5 mm: no rival
    // a Z bent where a corner hung on a short wall far off, kept at 2.6 tape readings for the Z
    {"Z", 60411},
    {"largeZ", 90618}, // ... a fold of 5 right angles for the Z of 6, both placed at wide angles
    // a corner on the line through the two placed corners it was measured to: the probe (not the
    // build) placed no room
    {"oneCornerOffT", 61528},
    {"oneCornerOffT", 71523},
    // the placing order took a corner early from a narrow triangle: every outline placed at wide
    // angles from the order's own pairs missed a length there, and the Z was left bent
    {"largeZ", 70607},
    {"largeZ", 90608},
    {"oneCornerOffStairs", 71825},
    {"oneCornerOffZ", 41709},
    {"stairs", 100522},
    {"bathroom", 40938},
    {"bathroom", 10902},
    {"bathroom", 10910},
    {"bathroom", 30929},
    {"bathroom", 130920},
    {"leaningBathroom", 31323},
    {"leaningBathroom", 161313},
    // a niche tilted by its placing within a reading, kept with a right angle less unweighed; or
    // placed at wide angles from a diagonal, missing more than a fold of fewer right angles
    {"oneCornerOffStairs", 131823},
    {"bathroom", 70938},
    {"bathroom", 50922},
    {"bathroom", 110907},
    {"bathroom", 130924},
    {"bathroom", 10932},
    {"bathroom", 10937},
    // every outline, the one kept too, missing a short wall by more than a centimetre: the search
    // at wide angles stopped at the centimetre, where the kept one missed by more
    {"leaningBathroom", 61307},
    // the outline kept, placed at wide angles, squares a corner more; or placed so it misses by
    // more than it does, where a room of more right angles fits as well
    {"bathroom", 10938},
    {"bathroom", 140900},
    {"T", 40238},
    {"T", 150222},
    {"U", 170323},
    {"oneCornerOffT", 71517},
    {"leaningBathroom", 111303},
    // a room of most corners square, kept with one built off the square within a reading: the
    // searches at wide angles not run; and, run, a corner between two long diagonals placed from
    // them missed its short wall where placed from that wall it fit
    {"largeZ", 130610},
    {"bathroom", 140919},
    {"oneCornerOffStairs", 11826},
    {"oneCornerOffU", 141602},
    {"oneCornerOffT", 151512},
    // the T placed at wide angles missing a length by exactly what the outline kept, bent, missed:
    // more right angles were sought only below it
    {"T", 100209},
    {"T", 170201},
    // the room placed as the tape places it, 12° off the square at a niche: the probe held the
    // build to the room drawn
    {"bathroom", 130915},
};

std::vector<unsigned> SeedsOf(const Family &family)
{
    std::vector<unsigned> seeds;
    for (unsigned seed = family.firstSeed; seed < family.firstSeed + family.rooms; ++seed)
        seeds.push_back(seed);
    for (const FoundSeed &found : FoundSeeds)
        if (std::string(found.family) == family.name)
            seeds.push_back(found.seed);
    return seeds;
}

std::vector<Taping> Tapings(const Family &family)
{
    std::vector<Taping> tapings;
    for (const unsigned seed : SeedsOf(family)) {
        Dice dice(seed);
        const Outline made = MakeRoom(family, dice);
        if (made.empty())
            continue;
        std::string how;
        const Outline room = Named(made, dice, how);
        const double noise = dice.Real(0.2, 0.5);
        const double step = dice.OneIn(2) ? 0.5 : 0.1;
        for (const Way &way : Ways(room, dice)) {
            CornerBuildInput input = ForTheProbe(room, way.pairs);
            Taped(input, dice, noise, step);
            tapings.push_back({seed, room, how, way.name, step, std::move(input)});
        }
    }
    return tapings;
}

class TapedRoomTest : public testing::TestWithParam<Family> {};

TEST_P(TapedRoomTest, BuildsTheRoomOrSaysWhatLeavesItOpen)
{
    const Family &family = GetParam();
    for (const Taping &taping : Tapings(family)) {
        const Outline &room = taping.room;
        // the truth: a simple outline, square unless it leans
        ASSERT_FALSE(plan::OutlineSelfCrosses(room, true)) << "seed " << taping.seed;
        const int square = RightAngles(room), n = static_cast<int>(room.size());
        ASSERT_TRUE(family.lean == Lean::None ? square == n
                        : family.lean == Lean::Every ? square == 0
                                                     : square < n && square >= n - 3)
            << "seed " << taping.seed << ": " << square << " right of " << n;
        const CornerBuildResult built = plan::BuildCorners(taping.input);
        const std::string breaches = Breaches(room, taping.input, built);
        EXPECT_TRUE(breaches.empty()) << breaches << "\n  " << taping.Name(family);
    }
}

// "Построение" from a run ahead, and again from the result kept, builds what the build alone
// builds: the squaring and rivals carried with the side choice are those of its outline.
TEST_P(TapedRoomTest, ABuildFromARunAheadOrAResultKeptIsTheBuildAlone)
{
    const Family &family = GetParam();
    for (const Taping &taping : Tapings(family)) {
        const CornerBuildResult alone = plan::BuildCorners(taping.input);
        plan::TriangulationAhead ahead;
        CornerBuildInput input = taping.input;
        input.triangulations = &ahead;
        input.autoBuild = false;
        plan::StartTriangulationAhead(input); // (none below 21 corners: the build runs it)
        input.autoBuild = true;
        for (const char *how : {"taken", "kept"}) {
            const CornerBuildResult built = plan::BuildCorners(input);
            const std::string name = taping.Name(family) + ", " + how;
            EXPECT_EQ(built.figureReady, alone.figureReady) << name;
            EXPECT_EQ(built.corners, alone.corners) << name;
            EXPECT_EQ(built.dKoord, alone.dKoord) << name;
            EXPECT_EQ(built.qAngList, alone.qAngList) << name;
            EXPECT_EQ(built.turnList, alone.turnList) << name;
            EXPECT_EQ(built.tieText, alone.tieText) << name;
            EXPECT_EQ(built.turnableText, alone.turnableText) << name;
            EXPECT_EQ(built.noOutlineText, alone.noOutlineText) << name;
        }
    }
}

// The order as stored with a tick and loaded again: triangulated anew from its lengths, or from
// its stored corners, it is the outline the tick gave.
TEST_P(TapedRoomTest, ATickStoredLoadsAsTheOutlineItGave)
{
    const Family &family = GetParam();
    for (const Taping &taping : Tapings(family)) {
        const CornerBuildInput &input = taping.input;
        const CornerBuildResult built = plan::BuildCorners(input);
        if (built.figureReady != true || built.turnList.empty())
            continue;
        const std::string name = taping.Name(family);
        for (const int corner : {built.turnList.front(), built.turnList.back()}) {
            CornerBuildInput ticked = input;
            ticked.qAng = plan::TurnedCornersText({corner});
            const CornerBuildResult turned = plan::BuildCorners(ticked);
            ASSERT_EQ(turned.figureReady, true) << name;
            ASSERT_TRUE(turned.qAng && turned.dKoord) << name;
            CornerBuildInput anew = input;
            anew.qAng = *turned.qAng;
            const CornerBuildResult again = plan::BuildCorners(anew);
            ASSERT_EQ(again.figureReady, true) << name;
            EXPECT_TRUE(SameRoom(again.corners, turned.corners))
                << name << ", corner " << corner << " ticked, triangulated anew";
            CornerBuildInput stored = anew;
            stored.dKoord = *turned.dKoord;
            stored.figureChanged = false;
            stored.autoBuild = false;
            const CornerBuildResult loaded = plan::BuildCorners(stored);
            ASSERT_EQ(loaded.figureReady, true) << name;
            EXPECT_TRUE(SameRoom(loaded.corners, turned.corners))
                << name << ", corner " << corner << " ticked, from its stored corners";
        }
    }
}

const Family Families[] = {
    {"L", Kind::L, Scale::Usual, Lean::None, 100, 40},
    {"T", Kind::T, Scale::Usual, Lean::None, 200, 40},
    {"U", Kind::U, Scale::Usual, Lean::None, 300, 40},
    {"Z", Kind::Z, Scale::Usual, Lean::None, 400, 40},
    {"stairs", Kind::Stairs, Scale::Usual, Lean::None, 500, 40},
    {"largeZ", Kind::Z, Scale::Large, Lean::None, 600, 30},
    {"largeU", Kind::U, Scale::Large, Lean::None, 700, 30},
    {"largeStairs", Kind::Stairs, Scale::Large, Lean::None, 800, 30},
    {"bathroom", Kind::Bathroom, Scale::Usual, Lean::None, 900, 40},
    {"leaningL", Kind::L, Scale::Usual, Lean::Every, 1000, 30},
    {"leaningZ", Kind::Z, Scale::Usual, Lean::Every, 1100, 30},
    {"leaningU", Kind::U, Scale::Usual, Lean::Every, 1200, 30},
    {"leaningBathroom", Kind::Bathroom, Scale::Usual, Lean::Every, 1300, 30},
    {"oneCornerOffL", Kind::L, Scale::Usual, Lean::OneCorner, 1400, 30},
    {"oneCornerOffT", Kind::T, Scale::Usual, Lean::OneCorner, 1500, 30},
    {"oneCornerOffU", Kind::U, Scale::Usual, Lean::OneCorner, 1600, 30},
    {"oneCornerOffZ", Kind::Z, Scale::Usual, Lean::OneCorner, 1700, 30},
    {"oneCornerOffStairs", Kind::Stairs, Scale::Usual, Lean::OneCorner, 1800, 30},
};

INSTANTIATE_TEST_SUITE_P(Plan, TapedRoomTest, testing::ValuesIn(Families),
                         [](const auto &row) { return std::string(row.param.name); });

// Rooms stored as built and loaded again tell the tie their build told, in its words, and none
// it did not. Seeds beyond the families' runs are drawn as their family draws them.
TEST(TapedRoomFound, AStoredOrderLoadsWithTheTieItsBuildTold)
{
    const FoundSeed tied[] = {
        {"T", 50229},
        {"T", 70209},
        {"leaningBathroom", 1315}, // told a tie on loading only: rivals hung on the base
        // the triangulation's outline kept, a length missed beyond the tape: the tie its turns
        // give was told by the build only
        {"bathroom", 912},
        {"bathroom", 916},
        {"bathroom", 920},
        {"leaningBathroom", 1320},
        {"leaningBathroom", 1322},
        {"leaningBathroom", 1328},
        {"leaningBathroom", 51317},
        {"leaningBathroom", 51326},
        {"leaningBathroom", 61321},
        // the search's outline: a part mirrored, missing a length as it does, was told on
        // loading only
        {"bathroom", 50908},
        {"bathroom", 50909},
        {"bathroom", 50929},
        {"leaningBathroom", 51313},
        {"bathroom", 60906},
        {"bathroom", 60910},
        {"bathroom", 60938},
        // the same tie told in other words: the others in another order, another named first,
        // the "more" left out
        {"U", 306},
        {"bathroom", 906},
        {"bathroom", 911},
        {"leaningZ", 1103},
        {"bathroom", 50900},
        {"bathroom", 50901},
        // the Z placed at wide angles, stored and loaded
        {"Z", 60411},
        {"largeZ", 90618},
        {"largeZ", 70607},
        {"largeZ", 90608},
        {"oneCornerOffStairs", 71825},
        {"bathroom", 50922},
        {"bathroom", 70938},
        {"bathroom", 110907},
        {"bathroom", 10932},
        // placed at wide angles beyond the centimetre the kept outline missed by
        {"leaningBathroom", 61307},
        {"bathroom", 10938},
        {"bathroom", 140900},
        {"T", 40238},
        {"U", 170323},
        {"oneCornerOffT", 71517},
        {"leaningBathroom", 111303},
        {"largeZ", 130610},
        {"bathroom", 140919},
        {"oneCornerOffStairs", 11826},
        {"oneCornerOffU", 141602},
        {"oneCornerOffT", 151512},
    };
    for (const FoundSeed &found : tied) {
        const auto family =
            std::find_if(std::begin(Families), std::end(Families),
                         [&](const Family &f) { return std::string(f.name) == found.family; });
        ASSERT_NE(family, std::end(Families)) << found.family;
        Family one = *family;
        one.firstSeed = found.seed;
        one.rooms = 1;
        for (const Taping &taping : Tapings(one)) {
            if (taping.seed != found.seed)
                continue;
            const CornerBuildResult built = plan::BuildCorners(taping.input);
            if (built.figureReady != true)
                continue;
            ASSERT_TRUE(built.dKoord);
            CornerBuildInput stored = taping.input;
            stored.dKoord = *built.dKoord;
            stored.figureChanged = false;
            stored.autoBuild = false;
            const CornerBuildResult loaded = plan::BuildCorners(stored);
            ASSERT_EQ(loaded.figureReady, true) << taping.Name(one);
            EXPECT_EQ(loaded.tie.has_value(), built.tie.has_value()) << taping.Name(one);
            EXPECT_EQ(loaded.tieText, built.tieText) << taping.Name(one);
        }
    }
}

} // namespace
