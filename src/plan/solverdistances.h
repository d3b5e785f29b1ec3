#pragma once

#include "outline/measurements.h"

#include <QString>

#include <memory>
#include <vector>

namespace plan {

using outline::DistanceMatrix;

struct MeasuredPair {
    int i = 0; // i < j
    int j = 0;
    double length = 0;
};

// The measured distances of an outline of n corners as the build reads them: n x n, row-major,
// symmetric, diagonal 0, every entry either > 0 or 0.
struct SolverDistances {
    int cornerCount = 0;
    std::vector<double> distance;
    std::vector<MeasuredPair> pairs;          // i < j, in row order: the order of every error sum
    std::vector<std::vector<int>> neighbours; // measured partners of each corner, ascending

    double At(int i, int j) const
    {
        return distance[static_cast<std::size_t>(i) * cornerCount + j];
    }
};

// Reads the window's matrix for n corners. Missing rows or entries, negative or non-finite
// values and a diagonal entry count as not measured; an entry measured on one side of the
// diagonal only is taken for both. Each damage found adds a line to problems.
SolverDistances SolverDistancesOf(const DistanceMatrix &matrix, int cornerCount,
                              std::vector<QString> &problems);
// The same reading, shared with the other readers of the same matrix instead of copied.
std::shared_ptr<const SolverDistances> SharedSolverDistances(const DistanceMatrix &matrix,
                                                             int cornerCount,
                                                             std::vector<QString> &problems);

// Whether the two matrices hold the same values bit for bit: the same reading, whatever it is.
bool SameDistances(const DistanceMatrix &a, const DistanceMatrix &b);

// The relative error of one measured pair in per cent.
double PairErrorPercent(double measured, double built);

} // namespace plan
