#pragma once

// Where the measurements leave the room open: another outline fits every measurement with as many
// right angles as the one built, but encloses another area. The build takes one; the user hears
// of the other with the measurement that tells them apart.

#include "plan/planpoint.h"
#include "plan/solverdistances.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace plan {

struct OutlineTie {
    double area = 0;                // m², of the outline built
    std::vector<double> otherAreas; // m², of the others found, the first the one named below
    std::vector<int> corners;       // those standing elsewhere in the first other, ascending
    int i = 0;                      // the distance that tells the two apart, i < j
    int j = 0;
    double length = 0;              // cm, between them in the outline built
    double otherLength = 0;         // cm, in the other
    bool more = false; // more areas fit than are named: the smallest and the largest are
    friend bool operator==(const OutlineTie &, const OutlineTie &) = default;
};

// Areas closer than this share of the larger one read as the same room.
constexpr double TieAreaShare = 0.005;

// The tie between the outline built and the others (any frame), those whose area stands apart
// from it; none where none does. The distance named is one not measured that differs most
// between the built outline and the first other, one running inside both rooms where there is.
std::optional<OutlineTie> TieOf(const SolverDistances &measured, std::span<const PlanPoint> built,
                                const std::vector<std::vector<PlanPoint>> &others,
                                bool more = false);

// The note: text holds %1 this area, %2 the others', %3 the corners, %4 the pair, %5 its length
// here and %6 in the other.
QString TieText(const OutlineTie &tie, const QString &text, int decimals);

} // namespace plan
