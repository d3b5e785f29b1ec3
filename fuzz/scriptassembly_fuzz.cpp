// Any construction script through the plan's rebuild: its measurements read, the corners built
// and every statement applied. Nothing may crash, hang or build a corner that is not a number.
#include "outline/measurements.h"
#include "plan/assembly.h"
#include "plan/corners.h"
#include "plan/sidepolygoncache.h"
#include "session/stagebits.h"

#include <QString>

#include <sched.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // one core: the searches run in a single worker, so coverage counters stay uncontended;
    // the first the caller allows, since core 0 may be outside the set it was given (taskset)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return 0; // left as the caller set it
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string script(reinterpret_cast<const char *>(data), size);
    outline::Measurements measured = outline::ReadMeasurements(script);
    const std::vector<QString> msgText(300, QStringLiteral("message"));

    plan::CornerBuildInput input;
    input.cornerCount = measured.cornerCount;
    input.distMatrix = std::move(measured.distances);
    input.steps = session::BitValue(session::StepBit::GeometryEntered);
    input.autoBuild = true;
    input.figureChanged = true;
    input.noSelfCrossing = true;
    const plan::CornerBuildResult built = plan::BuildCorners(input);
    if (!built.attempted || !built.figureReady.value_or(false))
        return 0;

    plan::AssemblyInput assembly;
    assembly.corners = built.corners;
    assembly.script = script;
    assembly.steps = input.steps;
    assembly.msgText = msgText;
    plan::SidePolygonCache cache;
    const plan::AssemblyResult assembled = plan::AssembleContours(assembly, cache);
    for (const auto &contour : assembled.contours)
        for (const plan::PlanPoint &point : contour)
            if (!std::isfinite(point.x) || !std::isfinite(point.y))
                __builtin_trap(); // a statement beyond the number range is left out, never drawn
    return 0;
}
