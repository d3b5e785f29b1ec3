/*
 * Answers repeated solves from a short list of earlier results, scanned in turn, and runs the
 * builder only on a miss. The returned reference points into the cache: a later miss or Clear can
 * invalidate it.
 */
#include "plan/sidepolygoncache.h"

#include <algorithm>

namespace plan {

namespace {

// An order rarely holds more side polygons; beyond this the least recently used one goes.
constexpr std::size_t KeptSolutions = 32;

} // namespace

const DistanceBuildResult &SidePolygonCache::Solve(const DistanceMatrix &distances,
                                                   bool noSelfCrossing,
                                                   const CornerProgress &progress)
{
    ++m_clock;
    for (Entry &entry : m_entries) {
        // A hit ignores progress, which is no part of the key.
        if (entry.noSelfCrossing == noSelfCrossing && entry.distances == distances) {
            entry.lastUse = m_clock;
            return entry.result;
        }
    }
    if (m_entries.size() >= KeptSolutions) {
        // Each call stamps at most one entry with a new clock value, so no two tie.
        const auto oldest = std::min_element(
            m_entries.begin(), m_entries.end(),
            [](const Entry &a, const Entry &b) { return a.lastUse < b.lastUse; });
        m_entries.erase(oldest);
    }
    ++m_searches;
    DistanceBuildResult result = BuildFromDistances(distances, noSelfCrossing, progress);
    if (result.cancelled) { // searched again when next asked
        // Held in a member so the reference outlives this call, until another cancelled search
        // overwrites it.
        m_cancelled = std::move(result);
        return m_cancelled;
    }
    m_entries.push_back({distances, noSelfCrossing, std::move(result), m_clock});
    return m_entries.back().result;
}

} // namespace plan
