/*
 * Lowers the largest relative error between the corners' distances and the measured lengths by a
 * greedy search that writes straight into the caller's corners. Each iteration takes the pair
 * furthest off, tries one of its corners on a small grid around where it stands, and keeps the
 * position with the smallest largest error. Iterations repeat within a pass, and passes repeat
 * until nothing moves, the error grows, the limit is reached or the caller cancels. The work
 * distances only set the step size; errors come from the measurements alone.
 */
#include "plan/minimiser.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace plan {

namespace {

// A squared percentage, like the values compared with it: about 316 % off. A first iteration still
// above it ends its pass after one move.
constexpr double NoError = 100000;
// With IterationCount this bounds a call to 10000 moves.
constexpr int PassCount = 100;
constexpr int IterationCount = 100;
constexpr double StepShare = 0.0005; // of the worst corner's next side
constexpr double GoodEnough = 2;     // summed relative error in thousandths

// Measured 200 and built 201 give 0.5 %, so 0.25. Squaring drops the sign and keeps the order of
// sizes; measured divides, so it must not be zero.
double SquaredPercent(double measured, double built)
{
    const double error = (built - measured) * 100 / measured;
    return error * error;
}

double LargestSquaredPercent(const std::vector<PlanPoint> &corners,
                             const SolverDistances &measurements)
{
    double largest = 0;
    for (const MeasuredPair &pair : measurements.pairs) {
        const double value = SquaredPercent(
            pair.length, Distance(corners[static_cast<std::size_t>(pair.i)],
                                  corners[static_cast<std::size_t>(pair.j)]));
        if (value > largest)
            largest = value;
    }
    return largest;
}

} // namespace

// True means only that the run was not cancelled: input of mismatched sizes, left untouched, and a
// spent pass limit return it too.
bool MinimiseError(std::vector<PlanPoint> &corners, const SolverDistances &measurements,
                   std::span<const double> work, const MinimiserProgress &progress,
                   const MinimiserCancel &cancel)
{
    const int n = measurements.cornerCount;
    if (n < 2 || static_cast<int>(corners.size()) != n
        || work.size() != static_cast<std::size_t>(n) * n)
        return true;
    const auto at = [&](int i) -> PlanPoint & { return corners[static_cast<std::size_t>(i)]; };
    double sum = 0;
    for (const MeasuredPair &pair : measurements.pairs)
        sum += std::abs(Distance(at(pair.i), at(pair.j)) - pair.length) / pair.length;
    // Truncation makes this a limit below 0.002: a sum of 0.0019 gives 1 and stops, 0.002 gives 2
    // and goes on.
    if (std::trunc(sum * 1000) < GoodEnough)
        return true;
    double previousLargest = 0;
    for (int pass = 0; pass < PassCount; ++pass) {
        if (progress)
            progress(pass);
        bool moved = false;
        double bestOfPass = NoError;
        for (int iteration = 0; iteration < IterationCount; ++iteration) {
            // Asked before anything is written, so a cancelled run holds whole moves only.
            if (cancel && cancel())
                return false;
            int worst = 1;
            double worstError = 0;
            for (const MeasuredPair &pair : measurements.pairs) {
                const double error =
                    std::abs((Distance(at(pair.i), at(pair.j)) - pair.length) / pair.length) * 100;
                // Strictly greater, so the first of equally bad pairs wins, and its corner i is
                // the one moved, not j.
                if (error > worstError) {
                    worstError = error;
                    worst = pair.i;
                }
            }
            if (worst >= n)
                return true;
            const std::size_t row = static_cast<std::size_t>(worst) * static_cast<std::size_t>(n);
            // the last corner takes the closing side, entry [0][n - 1]
            const double side = worst == n - 1 ? work[static_cast<std::size_t>(n - 1)]
                                               : work[row + static_cast<std::size_t>(worst) + 1];
            // A side of 400 gives a step of 0.2, so the grid reaches 0.4 each way along x and y.
            const double step = StepShare * side;
            // pairs without the moving corner keep their error over the 25 trial positions
            double fixedLargest = 0;
            for (const MeasuredPair &pair : measurements.pairs) {
                if (pair.i == worst || pair.j == worst)
                    continue;
                const double value = SquaredPercent(pair.length, Distance(at(pair.i), at(pair.j)));
                if (value > fixedLargest)
                    fixedLargest = value;
            }
            const PlanPoint origin = at(worst);
            std::array<std::array<double, 5>, 5> trial{};
            for (int a = 0; a < 5; ++a) {
                for (int b = 0; b < 5; ++b) {
                    const PlanPoint trialPoint{origin.x + (a - 2) * step,
                                               origin.y + (b - 2) * step};
                    // Starting from the other pairs' error, a position wins only by lowering the
                    // overall largest; an equally bad pair elsewhere blocks every move.
                    double largest = fixedLargest;
                    for (int k : measurements.neighbours[static_cast<std::size_t>(worst)]) {
                        const double value =
                            SquaredPercent(measurements.At(worst, k), Distance(trialPoint, at(k)));
                        if (value > largest)
                            largest = value;
                    }
                    trial[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = largest;
                }
            }
            // The centre is the corner where it stands. Ties leave bestA at -1, so the corner does
            // not drift between equal positions.
            double smallest = trial[2][2];
            int bestA = -1;
            int bestB = -1;
            for (int a = 0; a < 5; ++a) {
                for (int b = 0; b < 5; ++b) {
                    const double value =
                        trial[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
                    if (value < smallest) {
                        smallest = value;
                        bestA = a;
                        bestB = b;
                    }
                }
            }
            if (bestA >= 0) {
                at(worst) = {origin.x + (bestA - 2) * step, origin.y + (bestB - 2) * step};
                moved = true;
            }
            // Ends the pass only; the move just made stays.
            if (smallest > bestOfPass)
                break;
            bestOfPass = smallest;
            // an iteration that moved nothing leaves the corners as they were, so every later
            // one would weigh the same grid again and end the same way
            if (bestA < 0)
                break;
        }
        // a pass that moved nothing is repeated by every later pass
        if (!moved)
            return true;
        const double largest = LargestSquaredPercent(corners, measurements);
        // The first two passes are exempt, as previousLargest starts at 0 and any error would look
        // like growth. The corners are not put back to the pass before.
        if (largest > previousLargest && pass >= 2)
            return true;
        previousLargest = largest;
    }
    return true;
}

} // namespace plan
