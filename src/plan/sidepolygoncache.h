#pragma once

#include "plan/corners.h"
#include "plan/distancebuilder.h"
#include "plan/solverdistances.h"

#include <cstddef>
#include <vector>

namespace plan {

// Side polygons solved by earlier rebuilds, by their distances and the crossing setting: a
// rebuild for a zoom or a grid click must not search every polygon again. The window holds one
// for the current order; nothing in it is shared otherwise.
class SidePolygonCache {
public:
    // The solution of these distances: the remembered one, else a new search (kept unless it
    // was cancelled).
    const DistanceBuildResult &Solve(const DistanceMatrix &distances, bool noSelfCrossing,
                                     const CornerProgress &progress = {});
    std::size_t Size() const { return m_entries.size(); }
    std::size_t Searches() const { return m_searches; } // how many misses ran the builder
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        DistanceMatrix distances;
        bool noSelfCrossing = false;
        DistanceBuildResult result;
        unsigned long long lastUse = 0;
    };
    std::vector<Entry> m_entries;
    unsigned long long m_clock = 0;
    std::size_t m_searches = 0;
    DistanceBuildResult m_cancelled; // the last search stopped on request
};

} // namespace plan
