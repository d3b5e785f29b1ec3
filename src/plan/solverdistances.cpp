/*
 * Turns the raw distance matrix into a symmetric reading with its pair list and partner lists, and
 * keeps the last few readings per thread so that the same input is not read again. A request is
 * first compared with the kept matrices; a miss cleans the values, builds the reading and stores
 * it along with the problem texts found on the way. Those texts are appended on a hit as well, so
 * the caller's list comes out the same either way. The result is shared and constant: code that
 * wants its own copy goes through SolverDistancesOf, which uses the same kept readings.
 */
#include "plan/solverdistances.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace plan {

namespace {

// An entry outside the matrix gives 0 and raises the flag, which is not cleared here, so one flag
// gathers a whole pass. The row is checked before its length, as rows may differ in length.
double Entry(const DistanceMatrix &matrix, int i, int j, bool &missing)
{
    if (static_cast<std::size_t>(i) >= matrix.size()
        || static_cast<std::size_t>(j) >= matrix[static_cast<std::size_t>(i)].size()) {
        missing = true;
        return 0;
    }
    return matrix[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
}


SolverDistances ReadDistances(const DistanceMatrix &matrix, int cornerCount,
                              std::vector<QString> &problems)
{
    SolverDistances result;
    // A negative count is read as no corners, which gives an empty reading.
    const int n = cornerCount > 0 ? cornerCount : 0;
    result.cornerCount = n;
    result.distance.assign(static_cast<std::size_t>(n) * n, 0.0);
    result.neighbours.resize(static_cast<std::size_t>(n));
    bool missing = false;
    bool invalid = false;
    bool oneSided = false;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            double upper = Entry(matrix, i, j, missing);
            double lower = Entry(matrix, j, i, missing);
            // Cleaning comes before the two sides are compared: a NaN differs even from itself and
            // would otherwise be reported as an asymmetry too.
            if (!std::isfinite(upper) || upper < 0) {
                invalid = true;
                upper = 0;
            }
            if (!std::isfinite(lower) || lower < 0) {
                invalid = true;
                lower = 0;
            }
            if (upper != lower)
                oneSided = true;
            // The upper value wins when both are positive: 300 above and 302 below give 300, while
            // 0 above and 302 below give 302.
            const double length = upper > 0 ? upper : lower;
            if (length > 0) {
                result.distance[static_cast<std::size_t>(i) * n + j] = length;
                result.distance[static_cast<std::size_t>(j) * n + i] = length;
                // Pushed while i and then j ascend, which is what keeps the pairs in row order
                // with i < j.
                result.pairs.push_back({i, j, length});
            }
        }
    }
    // each list made once: at 200 corners the growing lists took a few hundred allocations
    std::vector<std::size_t> partners(static_cast<std::size_t>(n), 0);
    for (const MeasuredPair &pair : result.pairs) {
        ++partners[static_cast<std::size_t>(pair.i)];
        ++partners[static_cast<std::size_t>(pair.j)];
    }
    for (std::size_t c = 0; c < partners.size(); ++c)
        result.neighbours[c].reserve(partners[c]);
    for (const MeasuredPair &pair : result.pairs) {
        result.neighbours[static_cast<std::size_t>(pair.i)].push_back(pair.j);
        result.neighbours[static_cast<std::size_t>(pair.j)].push_back(pair.i);
    }
    for (std::vector<int> &list : result.neighbours)
        std::sort(list.begin(), list.end());
    if (missing)
        problems.push_back(QStringLiteral("The distance matrix is smaller than the corner count "
                                          "(%1): missing distances count as not measured.")
                               .arg(n));
    if (invalid)
        problems.push_back(QStringLiteral("The distance matrix holds negative or invalid "
                                          "distances: they count as not measured."));
    if (oneSided)
        problems.push_back(QStringLiteral("The distance matrix is not symmetric: the distance "
                                          "above the diagonal was used."));
    return result;
}

} // namespace

std::shared_ptr<const SolverDistances> SharedSolverDistances(const DistanceMatrix &matrix,
                                                             int cornerCount,
                                                             std::vector<QString> &problems)
{
    // a build reads the same matrix for its corners, its error check and its drawing, and an
    // edit of an addition leaves it as it was: read once while it stays. The last few readings
    // are kept, so that a length typed back or undone is the same reading again, which the kept
    // triangulations know at once.
    struct Reading {
        DistanceMatrix matrix;
        int cornerCount = -1;
        std::shared_ptr<const SolverDistances> distances;
        std::vector<QString> problems;
    };
    constexpr std::size_t KeptReadings = 3;
    // One list per thread, so no lock is needed, and a reading made on one thread is not found by
    // another.
    thread_local std::vector<Reading> kept; // the newest first
    auto found = std::find_if(kept.begin(), kept.end(), [&](const Reading &reading) {
        return reading.cornerCount == cornerCount && SameDistances(reading.matrix, matrix);
    });
    if (found == kept.end()) {
        std::vector<QString> read;
        auto distances =
            std::make_shared<const SolverDistances>(ReadDistances(matrix, cornerCount, read));
        // The list grows by one empty slot until it holds three; after that the last slot is
        // reused.
        if (kept.size() < KeptReadings)
            kept.emplace_back();
        // Set again after emplace_back, which may move the vector and invalidate the earlier
        // iterator.
        found = kept.end() - 1; // the oldest goes, its rows taken for the copy
        found->cornerCount = -1; // matches nothing until it is whole
        found->matrix.resize(matrix.size());
        std::copy(matrix.begin(), matrix.end(), found->matrix.begin());
        found->cornerCount = cornerCount;
        found->distances = std::move(distances);
        found->problems = std::move(read);
    }
    // Moves the reading used to the front and shifts those before it back by one: A, B, C with C
    // used becomes C, A, B. The last one is therefore the least recently used.
    std::rotate(kept.begin(), found, found + 1);
    const Reading &last = kept.front();
    problems.insert(problems.end(), last.problems.begin(), last.problems.end());
    // The caller shares ownership, so the distances outlive the slot being reused.
    return last.distances;
}

bool SameDistances(const DistanceMatrix &a, const DistanceMatrix &b)
{
    // compared as bytes: a rebuild compares the 40,000 distances at 200 corners three times
    const auto sameRow = [](const std::vector<double> &x, const std::vector<double> &y) {
        // The empty case is split off because data() of an empty vector may be null, which memcmp
        // must not be given.
        return x.size() == y.size()
            && (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0);
    };
    // The row counts are compared first, since this form of std::equal reads as many rows from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameRow);
}

SolverDistances SolverDistancesOf(const DistanceMatrix &matrix, int cornerCount,
                                  std::vector<QString> &problems)
{
    return *SharedSolverDistances(matrix, cornerCount, problems);
}

double PairErrorPercent(double measured, double built)
{
    // The measured length must not be 0; a listed pair meets this, as only lengths above 0 are
    // listed. Measured 200 and built 201 give 0.5.
    return std::abs(measured - built) * 100 / measured;
}

} // namespace plan
