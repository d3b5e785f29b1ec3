#include "measuredroom.h"

#include "plan/corners.h"
#include "plan/selfcrossing.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

using plan::CornerBuildInput;
using plan::CornerBuildResult;
using plan::PlanPoint;

using namespace measuredroom;

// Rooms generated from fixed seeds, each measured in the ways measurers measure: whatever the
// room and the way, the build keeps every measurement, takes an outline with no fewer right
// angles than the room, and where it builds another area says the tie with the room's among
// the areas it names.
namespace {

using Outline = std::vector<PlanPoint>;

constexpr double ShortestWall = 20; // cm
constexpr double LongestWall = 800; // cm
constexpr double Clearance = 20;    // cm between walls that do not meet
// rooms whose every outline the test tries: 2^11 ways to place their corners at most
constexpr std::size_t SmallRoom = 14;

// mt19937's numbers are fixed by the standard; the library's distributions are not.
class Dice {
public:
    explicit Dice(unsigned seed) : m_engine(seed) {}
    int Between(int low, int high)
    {
        return high <= low ? low : low + static_cast<int>(m_engine() % (high - low + 1));
    }
    bool OneIn(int count) { return Between(1, count) == 1; }

private:
    std::mt19937 m_engine;
};

struct Direction {
    double x = 0;
    double y = 0;
};

PlanPoint Step(const PlanPoint &from, const Direction &d, double length)
{
    return {from.x + d.x * length, from.y + d.y * length};
}

Direction Along(const PlanPoint &from, const PlanPoint &to)
{
    const double length = plan::Distance(from, to);
    return {(to.x - from.x) / length, (to.y - from.y) / length};
}

bool AxisParallel(const PlanPoint &a, const PlanPoint &b)
{
    return a.x == b.x || a.y == b.y;
}

double SignedTwiceArea(const Outline &outline)
{
    double twice = 0;
    for (std::size_t k = 0; k < outline.size(); ++k) {
        const PlanPoint &a = outline[k];
        const PlanPoint &b = outline[(k + 1) % outline.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice;
}

double PointToSide(const PlanPoint &p, const PlanPoint &a, const PlanPoint &b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return plan::Distance(p, {a.x + t * dx, a.y + t * dy});
}

bool SidesCross(const PlanPoint &a, const PlanPoint &b, const PlanPoint &c, const PlanPoint &d)
{
    const double abc = plan::Cross(a, b, c), abd = plan::Cross(a, b, d);
    const double cda = plan::Cross(c, d, a), cdb = plan::Cross(c, d, b);
    return ((abc > 0 && abd < 0) || (abc < 0 && abd > 0))
        && ((cda > 0 && cdb < 0) || (cda < 0 && cdb > 0));
}

double SideToSide(const PlanPoint &a, const PlanPoint &b, const PlanPoint &c, const PlanPoint &d)
{
    if (SidesCross(a, b, c, d))
        return 0;
    return std::min({PointToSide(a, c, d), PointToSide(b, c, d), PointToSide(c, a, b),
                     PointToSide(d, a, b)});
}

// The angle between the two walls at the corner, 0..180: 90 at a right corner in or out.
double Turn(const Outline &outline, std::size_t k)
{
    const std::size_t n = outline.size();
    const PlanPoint &before = outline[(k + n - 1) % n];
    const PlanPoint &at = outline[k];
    const PlanPoint &after = outline[(k + 1) % n];
    const double ax = before.x - at.x, ay = before.y - at.y;
    const double bx = after.x - at.x, by = after.y - at.y;
    const double cosine = (ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by));
    return std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / std::numbers::pi;
}

// Corners within 1° of 90 or 270.
int RightAngles(const Outline &outline)
{
    int count = 0;
    for (std::size_t k = 0; k < outline.size(); ++k)
        if (std::abs(Turn(outline, k) - 90) <= 1)
            ++count;
    return count;
}

// A room as a measurer finds them: clockwise, walls 20 to 800 cm, walls that do not meet at
// least 20 cm apart (so none crosses or touches another), no corner on a straight wall.
bool Sound(const Outline &room)
{
    const std::size_t n = room.size();
    if (n < 4 || SignedTwiceArea(room) >= 0)
        return false;
    for (std::size_t k = 0; k < n; ++k) {
        const double wall = plan::Distance(room[k], room[(k + 1) % n]);
        if (wall < ShortestWall || wall > LongestWall)
            return false;
        const double turn = Turn(room, k);
        if (turn < 30 || turn > 179)
            return false;
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            if (SideToSide(room[i], room[i + 1], room[j], room[(j + 1) % n]) < Clearance)
                return false;
        }
    return true;
}

// The features rooms are made of, each changing a wall or a corner of a room; none where the
// room has no wall or corner to take it.
class RoomMaker {
public:
    explicit RoomMaker(unsigned seed) : m_dice(seed), m_grid(seed % 2 == 0 ? 5 : 1) {}

    Dice &Roll() { return m_dice; }

    // cm on the room's grid: every 5 cm for half the seeds, every cm for the rest
    int Size(int low, int high)
    {
        const int first = (low + m_grid - 1) / m_grid;
        return m_dice.Between(first, std::max(first, high / m_grid)) * m_grid;
    }

    Outline Rectangle()
    {
        const double width = Size(300, 800), height = Size(250, 700);
        return {{0, 0}, {0, height}, {width, height}, {width, 0}};
    }

    // A rectangle whose right wall leans at 45° down to a sharp corner at the floor.
    Outline Wedge()
    {
        const int height = Size(200, 350);
        const double width = Size(250, 800 - height);
        return {{0, 0}, {0, double(height)}, {width, double(height)}, {width + height, 0}};
    }

    // A rectangular bump out of a wall (a niche) or into the room (a column; a U's notch when
    // deep), or one out with 45° sides (a bay).
    std::optional<Outline> Bump(const Outline &room, bool inward, int deepest, bool slanted)
    {
        const std::size_t n = room.size();
        std::vector<std::size_t> walls;
        for (std::size_t k = 0; k < n; ++k)
            if (AxisParallel(room[k], room[(k + 1) % n])
                && plan::Distance(room[k], room[(k + 1) % n]) >= (slanted ? 120 : 60))
                walls.push_back(k);
        if (walls.empty())
            return std::nullopt;
        const std::size_t k = walls[m_dice.Between(0, static_cast<int>(walls.size()) - 1)];
        const PlanPoint &from = room[k];
        const PlanPoint &to = room[(k + 1) % n];
        const int wall = static_cast<int>(plan::Distance(from, to));
        const Direction d = Along(from, to);
        // clockwise: the room lies right of its walls
        const Direction out = inward ? Direction{d.y, -d.x} : Direction{-d.y, d.x};
        const int depth = Size(20, deepest);
        const int width = Size(slanted ? 2 * depth + 20 : 20, std::min(wall - 40, 400));
        if (width > wall - 40)
            return std::nullopt;
        const int offset = Size(20, wall - width - 20);
        const PlanPoint start = Step(from, d, offset);
        const double slant = slanted ? depth : 0;
        Outline bumped(room.begin(), room.begin() + static_cast<long>(k) + 1);
        bumped.push_back(start);
        bumped.push_back(Step(Step(start, out, depth), d, slant));
        bumped.push_back(Step(Step(start, out, depth), d, width - slant));
        bumped.push_back(Step(start, d, width));
        bumped.insert(bumped.end(), room.begin() + static_cast<long>(k) + 1, room.end());
        return bumped;
    }

    // A right corner of the room (the one given, else any) cut out in `steps` steps: one is an
    // L's, more a stair.
    std::optional<Outline> Stairs(const Outline &room, int steps,
                                  std::optional<std::size_t> corner = std::nullopt)
    {
        const std::optional<std::size_t> k =
            RightCornerOut(room, 2 * steps * ShortestWall, corner);
        if (!k)
            return std::nullopt;
        const std::size_t n = room.size();
        const PlanPoint &before = room[(*k + n - 1) % n];
        const PlanPoint &at = room[*k];
        const PlanPoint &after = room[(*k + 1) % n];
        const Direction in = Along(before, at), out = Along(at, after);
        // at most three quarters of each wall: no arm of the room thinner than a quarter
        const int across = Size(20 * steps, static_cast<int>(plan::Distance(before, at)) * 3 / 4);
        const int along = Size(20 * steps, static_cast<int>(plan::Distance(at, after)) * 3 / 4);
        const std::vector<int> ups = Split(along, steps), backs = Split(across, steps);
        Outline stair{Step(at, in, -across)};
        for (int s = 0; s < steps; ++s) {
            stair.push_back(Step(stair.back(), out, ups[s]));
            stair.push_back(Step(stair.back(), in, backs[s]));
        }
        return Replaced(room, *k, stair);
    }

    // A right corner cut at 45°.
    std::optional<Outline> Chamfer(const Outline &room)
    {
        const std::optional<std::size_t> k = RightCornerOut(room, 2 * ShortestWall);
        if (!k)
            return std::nullopt;
        const std::size_t n = room.size();
        const PlanPoint &before = room[(*k + n - 1) % n];
        const PlanPoint &at = room[*k];
        const PlanPoint &after = room[(*k + 1) % n];
        const int shorter =
            static_cast<int>(std::min(plan::Distance(before, at), plan::Distance(at, after)));
        const int cut = Size(20, std::min(shorter - 20, 250));
        return Replaced(room, *k,
                        {Step(at, Along(before, at), -cut), Step(at, Along(at, after), cut)});
    }

private:
    // A corner of 90° inside whose walls run along the axes, each at least `walls` and a
    // shortest wall long.
    std::optional<std::size_t> RightCornerOut(const Outline &room, double walls,
                                              std::optional<std::size_t> only = std::nullopt)
    {
        const std::size_t n = room.size();
        std::vector<std::size_t> corners;
        for (std::size_t k = 0; k < n; ++k) {
            const PlanPoint &before = room[(k + n - 1) % n];
            const PlanPoint &after = room[(k + 1) % n];
            if ((!only || k == *only) && AxisParallel(before, room[k])
                && AxisParallel(room[k], after)
                && plan::Cross(before, room[k], after) < 0 // turns right: 90° inside
                && plan::Distance(before, room[k]) >= walls + ShortestWall
                && plan::Distance(room[k], after) >= walls + ShortestWall)
                corners.push_back(k);
        }
        if (corners.empty())
            return std::nullopt;
        return corners[m_dice.Between(0, static_cast<int>(corners.size()) - 1)];
    }

    // `total` in `parts` sizes of 20 cm or more on the grid
    std::vector<int> Split(int total, int parts)
    {
        std::vector<int> sizes;
        int left = total;
        for (int p = parts; p > 1; --p) {
            const int size = Size(20, left - 20 * (p - 1));
            sizes.push_back(size);
            left -= size;
        }
        sizes.push_back(left);
        return sizes;
    }

    static Outline Replaced(const Outline &room, std::size_t k, const Outline &corners)
    {
        Outline replaced(room.begin(), room.begin() + static_cast<long>(k));
        replaced.insert(replaced.end(), corners.begin(), corners.end());
        replaced.insert(replaced.end(), room.begin() + static_cast<long>(k) + 1, room.end());
        return replaced;
    }

    Dice m_dice;
    int m_grid;
};

enum class Kind { L, T, U, Z, Niches, Columns, Stairs, Combined, Cut45, Bay45, Wedge45, Mixed45 };

const char *KindName(Kind kind)
{
    switch (kind) {
    case Kind::L: return "L";
    case Kind::T: return "T";
    case Kind::U: return "U";
    case Kind::Z: return "Z";
    case Kind::Niches: return "niches";
    case Kind::Columns: return "columns";
    case Kind::Stairs: return "stairs";
    case Kind::Combined: return "combined";
    case Kind::Cut45: return "cut45";
    case Kind::Bay45: return "bay45";
    case Kind::Wedge45: return "wedge45";
    case Kind::Mixed45: return "mixed45";
    }
    return "";
}

bool Slanted(Kind kind)
{
    return kind == Kind::Cut45 || kind == Kind::Bay45 || kind == Kind::Wedge45
        || kind == Kind::Mixed45;
}

struct GeneratedRoom {
    Outline corners; // empty: the seed gave no room of its kind
    int rightAngles = 0;
    double area = 0; // cm²
};

// One feature tried on the room until the room stays sound, a few times at most.
template <typename Feature>
bool Add(Outline &room, Feature feature)
{
    for (int attempt = 0; attempt < 30; ++attempt) {
        const std::optional<Outline> changed = feature();
        if (changed && Sound(*changed)) {
            room = *changed;
            return true;
        }
    }
    return false;
}

// Features of any sort added until the room has about `corners` corners, 30 at most.
void Grow(RoomMaker &maker, Outline &room, int corners, bool slanted)
{
    for (int attempt = 0; attempt < 40 && static_cast<int>(room.size()) < corners; ++attempt) {
        Outline grown = room;
        const int feature = maker.Roll().Between(0, slanted ? 6 : 4);
        const int steps = maker.Roll().Between(2, 3);
        const bool added = Add(grown, [&]() -> std::optional<Outline> {
            switch (feature) {
            case 0: return maker.Bump(grown, false, 150, false);
            case 1: return maker.Bump(grown, true, 120, false);
            case 2: return maker.Stairs(grown, 1);
            case 3: return maker.Stairs(grown, steps);
            case 4: return maker.Bump(grown, true, 250, false);
            case 5: return maker.Chamfer(grown);
            default: return maker.Bump(grown, false, 100, true);
            }
        });
        if (added && grown.size() <= 30)
            room = grown;
    }
}

GeneratedRoom MakeRoom(Kind kind, unsigned seed)
{
    RoomMaker maker(seed);
    Outline room = kind == Kind::Wedge45 ? maker.Wedge() : maker.Rectangle();
    bool made = true;
    const auto stairs = [&](int steps) {
        made = made && Add(room, [&] { return maker.Stairs(room, steps); });
    };
    // two corners cut out together, the second counted after the first cut
    const auto twoCuts = [&](std::size_t first, std::size_t second) {
        made = made && Add(room, [&]() -> std::optional<Outline> {
                   const std::optional<Outline> cut = maker.Stairs(room, 1, first);
                   return cut ? maker.Stairs(*cut, 1, second) : std::nullopt;
               });
    };
    const auto bump = [&](bool inward, int deepest, bool slanted) {
        made = made && Add(room, [&] { return maker.Bump(room, inward, deepest, slanted); });
    };
    switch (kind) {
    case Kind::L:
        stairs(1);
        break;
    case Kind::T:
        // both corners of the floor wall: the rectangle's fourth corner is the sixth after a cut
        twoCuts(0, 5);
        break;
    case Kind::U:
        bump(true, 450, false);
        break;
    case Kind::Z:
        // opposite corners: the rectangle's third corner is the fifth after a cut
        twoCuts(0, 4);
        break;
    case Kind::Niches:
        for (int k = maker.Roll().Between(1, 4); k > 0; --k)
            bump(false, 200, false);
        break;
    case Kind::Columns:
        for (int k = maker.Roll().Between(1, 3); k > 0; --k)
            bump(true, 100, false);
        break;
    case Kind::Stairs:
        stairs(maker.Roll().Between(2, 4));
        if (maker.Roll().OneIn(2))
            stairs(maker.Roll().Between(2, 3));
        break;
    case Kind::Combined:
        Grow(maker, room, maker.Roll().Between(10, 30), false);
        break;
    case Kind::Cut45:
        for (int k = maker.Roll().Between(2, 3); k > 0; --k)
            made = made && Add(room, [&] { return maker.Chamfer(room); });
        if (maker.Roll().OneIn(2))
            stairs(1);
        break;
    case Kind::Bay45:
        bump(false, 120, true);
        if (maker.Roll().OneIn(2))
            bump(false, 150, false);
        break;
    case Kind::Wedge45:
        Grow(maker, room, maker.Roll().Between(6, 14), true);
        break;
    case Kind::Mixed45:
        Grow(maker, room, maker.Roll().Between(10, 30), true);
        break;
    }
    if (!made || room.size() < 6 || room.size() > 30)
        return {};
    // the measurer starts anywhere: A is any corner
    const int shift = maker.Roll().Between(0, static_cast<int>(room.size()) - 1);
    std::rotate(room.begin(), room.begin() + shift, room.end());
    return {room, RightAngles(room), Area(room)};
}

// A ... Z, then A1 ... Z1, as the plan names them.
std::string CornerName(int corner)
{
    std::string name(1, static_cast<char>('A' + corner % 26));
    if (corner >= 26)
        name += std::to_string(corner / 26);
    return name;
}

// Ears cut off one after another from `first` on: n - 3 diagonals, every one inside the room.
Pairs Triangulated(const Outline &room, int first)
{
    std::vector<int> left(room.size());
    for (std::size_t k = 0; k < room.size(); ++k)
        left[k] = static_cast<int>(k);
    Pairs diagonals;
    std::size_t at = static_cast<std::size_t>(first) % left.size();
    while (left.size() > 3) {
        bool cut = false;
        for (std::size_t tried = 0; tried < left.size() && !cut; ++tried) {
            const std::size_t k = (at + tried) % left.size();
            const int before = left[(k + left.size() - 1) % left.size()];
            const int after = left[(k + 1) % left.size()];
            const PlanPoint &a = room[before], &b = room[left[k]], &c = room[after];
            if (plan::Cross(a, b, c) >= 0)
                continue; // turns left: no ear
            const bool empty = std::none_of(left.begin(), left.end(), [&](int other) {
                const PlanPoint &p = room[other];
                return other != before && other != left[k] && other != after
                    && plan::Cross(a, b, p) <= 1e-9 && plan::Cross(b, c, p) <= 1e-9
                    && plan::Cross(c, a, p) <= 1e-9;
            });
            if (!empty)
                continue;
            diagonals.push_back({std::min(before, after), std::max(before, after)});
            left.erase(left.begin() + static_cast<long>(k));
            at = k % left.size();
            cut = true;
        }
        if (!cut)
            return {}; // a simple outline always has an ear
    }
    return diagonals;
}

struct Way {
    std::string name;
    Pairs pairs;
};

// From three corners (A, another turning outward where there is one, any), by a triangulation
// inside the room, and as chains of n - 3 and of n - 2 diagonals.
std::vector<Way> Ways(const Outline &room, unsigned seed)
{
    const int n = static_cast<int>(room.size());
    Dice dice(seed * 7919U);
    std::vector<int> corners{0};
    std::vector<int> reflex;
    for (int k = 1; k < n; ++k)
        if (plan::Cross(room[(k + n - 1) % n], room[k], room[(k + 1) % n]) > 0)
            reflex.push_back(k);
    if (!reflex.empty())
        corners.push_back(reflex[dice.Between(0, static_cast<int>(reflex.size()) - 1)]);
    for (int attempt = 0; attempt < 10 && corners.size() < 3; ++attempt) {
        const int corner = dice.Between(1, n - 1);
        if (std::find(corners.begin(), corners.end(), corner) == corners.end())
            corners.push_back(corner);
    }
    std::vector<Way> ways;
    for (const int corner : corners)
        ways.push_back({"from corner " + CornerName(corner), FromCorner(n, corner)});
    const int earFrom = dice.Between(0, n - 1);
    ways.push_back(
        {"triangulated from " + CornerName(earFrom), With(n, Triangulated(room, earFrom))});
    ways.push_back({"chain of n-3", ChainOf(n, n - 3)});
    ways.push_back({"chain of n-2", ChainOf(n, n - 2)});
    return ways;
}

CornerBuildInput MeasuredForTheRule(const Outline &room, const Pairs &pairs)
{
    CornerBuildInput input = Measured(room, pairs);
    input.texts.noOutline = QStringLiteral("no outline: %1");
    input.texts.noOutlineFound = QStringLiteral("not found within the bound: %1");
    input.texts.notFixed = QStringLiteral("not fixed: %1");
    input.texts.tie = QStringLiteral("tie %1 %2 %3 %4 %5 %6");
    input.texts.missing = QStringLiteral("%1 lacks");
    return input;
}

std::string SquareMetres(double cm2)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f m²", cm2 / 1e4);
    return text;
}

bool SameArea(double a, double b)
{
    return std::abs(a - b) <= plan::TieAreaShare * std::max(a, b);
}

// What the build of the measured room breaks of the rule, one clause each; empty where it keeps
// it.
std::string Breaches(const GeneratedRoom &room, const CornerBuildInput &input,
                     const CornerBuildResult &built)
{
    // a chain of more corners than this may stop the search at its bound: it must say so
    constexpr std::size_t SearchedWhole = 20;
    const bool stopped = room.corners.size() > SearchedWhole
        && (built.searchStopped || built.noOutlineText.startsWith("not found within the bound"));
    if (built.figureReady != true)
        return stopped ? std::string() : "not built " + built.noOutlineText.toStdString();
    if (built.searchStopped && room.corners.size() <= SearchedWhole)
        return "the search stopped at its bound";
    const Outline &outline = built.corners;
    if (outline.size() != room.corners.size())
        return "built " + std::to_string(outline.size()) + " corners";
    std::string breaches;
    const auto breach = [&breaches](const std::string &text) {
        breaches += (breaches.empty() ? "" : "; ") + text;
    };
    if (plan::OutlineSelfCrosses(outline, true))
        breach("crosses itself");
    const int n = input.cornerCount;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const double measured = input.distMatrix[i][j];
            const double miss = std::abs(plan::Distance(outline[i], outline[j]) - measured);
            if (measured > 0 && miss > std::max(1.0, 0.01 * measured))
                breach(CornerName(i) + CornerName(j) + " missed by " + std::to_string(miss));
        }
    const int rightAngles = RightAngles(outline);
    const double area = Area(outline);
    const std::string told = "built " + SquareMetres(area) + " with "
        + std::to_string(rightAngles) + " right angles, the room " + SquareMetres(room.area)
        + " with " + std::to_string(room.rightAngles);
    if (rightAngles < room.rightAngles && !stopped)
        breach("fewer right angles: " + told);
    // an outline with more right angles than the room is the rule's choice, and no tie
    if (rightAngles == room.rightAngles && !SameArea(area, room.area) && !stopped) {
        const auto theRoom = [&room](double other) { return SameArea(other * 1e4, room.area); };
        if (!built.tie) {
            breach("another area, no tie said: " + told);
        } else if (std::none_of(built.tie->otherAreas.begin(), built.tie->otherAreas.end(),
                                theRoom)
                   && !built.tie->more) {
            breach("the tie does not name the room's area: " + told);
        }
    }
    if (built.tie) {
        const plan::OutlineTie &tie = *built.tie;
        if (!SameArea(tie.area * 1e4, area))
            breach("the tie's area " + std::to_string(tie.area) + " m² is not the built one");
        if (tie.i < 0 || tie.i >= tie.j || tie.j >= n) {
            breach("the tie's pair " + std::to_string(tie.i) + "," + std::to_string(tie.j));
        } else {
            const std::string pair = CornerName(tie.i) + CornerName(tie.j);
            if (input.distMatrix[tie.i][tie.j] > 0)
                breach("the tie names " + pair + ", measured");
            if (std::abs(plan::Distance(outline[tie.i], outline[tie.j]) - tie.length) > 0.5)
                breach("the tie's " + pair + " is not its length built");
            if (std::abs(tie.length - tie.otherLength) <= 1)
                breach("the tie's " + pair + " does not tell the outlines apart");
            // where the other it names is the room, its length is the room's
            if (!stopped && !tie.otherAreas.empty()
                && SameArea(tie.otherAreas.front() * 1e4, room.area) && !SameArea(area, room.area)
                && std::abs(plan::Distance(room.corners[tie.i], room.corners[tie.j])
                            - tie.otherLength)
                    > 1)
                breach("the tie's " + pair + " is not the room's");
        }
    }
    return breaches;
}

struct Family {
    const char *name;
    Kind kind;
    unsigned firstSeed; // the seeds firstSeed, firstSeed + 1 ... each a room of the kind
    unsigned rooms;
};

void PrintTo(const Family &family, std::ostream *out)
{
    *out << family.name;
}

class GeneratedRoomTest : public testing::TestWithParam<Family> {};

TEST_P(GeneratedRoomTest, BuildsNoFewerRightAnglesAndSaysATie)
{
    const Family &family = GetParam();
    for (unsigned seed = family.firstSeed; seed < family.firstSeed + family.rooms; ++seed) {
        const GeneratedRoom room = MakeRoom(family.kind, seed);
        ASSERT_FALSE(room.corners.empty()) << "seed " << seed << " " << KindName(family.kind);
        for (const Way &way : Ways(room.corners, seed)) {
            const CornerBuildInput input = MeasuredForTheRule(room.corners, way.pairs);
            const CornerBuildResult built = plan::BuildCorners(input);
            const std::string breaches = Breaches(room, input, built);
            EXPECT_TRUE(breaches.empty())
                << breaches << "\n  seed " << seed << ", " << KindName(family.kind) << " of "
                << room.corners.size() << " corners, " << way.name;
        }
    }
}

// Where the rooms are small enough to try every outline the measurements allow: the build takes
// the most right angles among them, and says a tie just where another with as many encloses
// another area, naming areas of those.
TEST_P(GeneratedRoomTest, TakesTheMostRightAnglesOfEveryFitAndSaysEachTie)
{
    const Family &family = GetParam();
    for (unsigned seed = family.firstSeed; seed < family.firstSeed + family.rooms; ++seed) {
        const GeneratedRoom room = MakeRoom(family.kind, seed);
        if (room.corners.size() > SmallRoom)
            continue;
        for (const Way &way : Ways(room.corners, seed)) {
            const CornerBuildInput input = MeasuredForTheRule(room.corners, way.pairs);
            const CornerBuildResult built = plan::BuildCorners(input);
            if (built.figureReady != true || WorstMiss(input, built.corners) > 1)
                continue; // the test above tells
            const std::string name = "seed " + std::to_string(seed) + ", "
                + KindName(family.kind) + " of " + std::to_string(room.corners.size())
                + " corners, " + way.name;
            const EveryFit fits(input);
            int most = 0;
            for (const Outline &fit : fits.Shapes())
                most = std::max(most, RightAngles(fit));
            const int rightAngles = RightAngles(built.corners);
            EXPECT_EQ(rightAngles, most) << name;
            const double area = Area(built.corners);
            std::string rivals;
            for (const Outline &fit : fits.Shapes())
                if (RightAngles(fit) == most && !SameArea(Area(fit), area))
                    rivals += " " + SquareMetres(Area(fit));
            EXPECT_EQ(built.tie.has_value(), !rivals.empty())
                << name << ": built " << SquareMetres(area) << ", others with " << most
                << " right angles:" << rivals;
            if (!built.tie)
                continue;
            for (const double other : built.tie->otherAreas)
                EXPECT_TRUE(std::any_of(fits.Shapes().begin(), fits.Shapes().end(),
                                        [&](const Outline &fit) {
                                            return RightAngles(fit) >= rightAngles
                                                && SameArea(Area(fit), other * 1e4);
                                        }))
                    << name << ": no outline of " << other << " m²";
        }
    }
}

// The truth the build is held to: every room is sound and of its kind, every way is as many
// measurements as it should be, and where the rooms are small enough to try every outline, each
// way lets the room itself through, with its right angles and its area.
TEST_P(GeneratedRoomTest, RoomsAreSoundAndFitTheirMeasurements)
{
    const Family &family = GetParam();
    for (unsigned seed = family.firstSeed; seed < family.firstSeed + family.rooms; ++seed) {
        const GeneratedRoom room = MakeRoom(family.kind, seed);
        const std::string name = "seed " + std::to_string(seed) + " " + KindName(family.kind);
        ASSERT_FALSE(room.corners.empty()) << name;
        const int n = static_cast<int>(room.corners.size());
        EXPECT_TRUE(Sound(room.corners)) << name;
        EXPECT_FALSE(plan::OutlineSelfCrosses(room.corners, true)) << name;
        int slanted = 0;
        for (int k = 0; k < n; ++k) {
            const double turn = Turn(room.corners, k);
            EXPECT_TRUE(std::abs(turn - 90) < 1e-6 || std::abs(turn - 45) < 1e-6
                        || std::abs(turn - 135) < 1e-6)
                << name << " corner " << CornerName(k) << " " << turn;
            slanted += std::abs(turn - 90) > 1e-6;
        }
        if (family.kind != Kind::Mixed45) {
            EXPECT_EQ(slanted > 0, Slanted(family.kind)) << name;
        }
        for (const Way &way : Ways(room.corners, seed)) {
            const CornerBuildInput input = Measured(room.corners, way.pairs);
            EXPECT_EQ(static_cast<int>(way.pairs.size()),
                      way.name == "chain of n-2" ? 2 * n - 2 : 2 * n - 3)
                << name << " " << way.name;
            if (n > static_cast<int>(SmallRoom))
                continue;
            const EveryFit fits(input);
            EXPECT_TRUE(std::any_of(
                fits.Shapes().begin(), fits.Shapes().end(),
                [&room](const Outline &fit) { return !OtherShape(fit, room.corners); }))
                << name << " " << way.name;
        }
    }
}

// The seeds stay as they are: a room that fails gets a comment, never a new seed. Where a seed
// failed first, from the build that took the first outline its side search reached:
const Family Families[] = {
    {"L", Kind::L, 100, 15},
    {"T", Kind::T, 200, 15},
    // 300 from A: 44.25 m² for 36.75, as many right angles and nothing said; 13 of the 15
    {"U", Kind::U, 300, 15},
    // 400 from A: 3 right angles for 8, 42.95 m² for 29.90 (a Z measured from one corner)
    {"Z", Kind::Z, 400, 15},
    // 504 from L: the niches turned in, 44.96 m² for 58.64, nothing said
    {"niches", Kind::Niches, 500, 20},
    // every seed: the columns fit standing out as well (600 as a chain: 25.23 m² for 23.19)
    {"columns", Kind::Columns, 600, 15},
    // 700 from A: 3 right angles for 8
    {"stairs", Kind::Stairs, 700, 15},
    // every seed; 802 and 811 (30 corners) as chains not built, the search stopped at its bound
    {"combined", Kind::Combined, 800, 20},
    // 904 from C and from I: 1 right angle for 3
    {"cut45", Kind::Cut45, 900, 15},
    // 1000 from A: 4 right angles for 8
    {"bay45", Kind::Bay45, 1000, 15},
    // 1100 as a chain: 16.66 m² for 12.66, nothing said; from E 4 right angles for 6
    {"wedge45", Kind::Wedge45, 1100, 15},
    // 1205 (27 corners) and 1211 (30) as chains not built, the search stopped at its bound
    {"mixed45", Kind::Mixed45, 1200, 15},
};

INSTANTIATE_TEST_SUITE_P(Plan, GeneratedRoomTest, testing::ValuesIn(Families),
                         [](const auto &row) { return std::string(row.param.name); });

// An L with its sides and two of the three diagonals it needs: not built, and the build names a
// corner that no two placed corners reach.
struct MissingCase {
    const char *name;
    Pairs diagonals;
    std::set<std::string> lacking; // the corners any start leaves with one measurement
};

void PrintTo(const MissingCase &c, std::ostream *out)
{
    *out << c.name;
}

class MissingMeasurementTest : public testing::TestWithParam<MissingCase> {};

TEST_P(MissingMeasurementTest, NamesACornerThatLacksOne)
{
    const MissingCase &c = GetParam();
    // 500 x 400 with 200 x 200 cut out of its top right corner: D turns outward
    const Outline lShape{{0, 0}, {0, 400}, {300, 400}, {300, 200}, {500, 200}, {500, 0}};
    const CornerBuildInput input = MeasuredForTheRule(lShape, With(6, c.diagonals));
    const CornerBuildResult built = plan::BuildCorners(input);
    EXPECT_NE(built.figureReady, true);
    const QString text = built.missingText;
    ASSERT_TRUE(text.endsWith(QStringLiteral(" lacks"))) << text.toStdString();
    const QStringList named = text.chopped(6).split(QRegularExpression(QStringLiteral("[, ]+")),
                                                    Qt::SkipEmptyParts);
    ASSERT_FALSE(named.isEmpty()) << text.toStdString();
    for (const QString &corner : named)
        EXPECT_TRUE(c.lacking.count(corner.toStdString())) << text.toStdString();
}

const MissingCase MissingCases[] = {
    // from A, AE left out: E and F each reach only one placed corner
    {"fromAWithoutAE", {{0, 2}, {0, 3}}, {"E", "F"}},
    // from A, AC left out: placed from A and F on, B and C are left
    {"fromAWithoutAC", {{0, 3}, {0, 4}}, {"B", "C"}},
    // from D, inside the room, DF left out
    {"fromDWithoutDF", {{0, 3}, {1, 3}}, {"E", "F"}},
};

INSTANTIATE_TEST_SUITE_P(Plan, MissingMeasurementTest, testing::ValuesIn(MissingCases),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
