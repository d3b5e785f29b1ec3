// Any text as an SVG file, through every step of the import that needs no window: the read,
// the cleaning, the preview's shift, the real-size scale and the construction script.
#include "orderfiles/svgreader.h"
#include "orderfiles/svgscript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const orderfiles::SvgContours read = orderfiles::ReadSvgContours(text);
    for (const orderfiles::SvgContour &contour : read) {
        if (contour.size() > orderfiles::SvgMaxElementPoints)
            __builtin_trap();
        for (const orderfiles::SvgPoint &point : contour)
            if (!std::isfinite(point.x) || !std::isfinite(point.y))
                __builtin_trap();
    }
    std::optional<orderfiles::SvgContours> contours = orderfiles::CleanSvgContours(read);
    if (!contours)
        return 0;
    if (contours->front().size() < 3)
        __builtin_trap();
    // the import refuses an outline of more corners than an order holds, and a drawing whose
    // script goes beyond a ceiling's, before it writes the script
    if (contours->front().size() > static_cast<std::size_t>(outline::MaxCornerCount) ||
        orderfiles::SvgScriptExcess(*contours))
        return 0;
    const orderfiles::SvgExtents extents = orderfiles::ContourExtents(contours->front());
    orderfiles::ShiftSvgContours(*contours, extents.minX, extents.minY);
    orderfiles::ScaleSvgContours(*contours, orderfiles::RealSizeFactor(*contours, "350"));
    const std::string script = orderfiles::SvgContoursToScript(*contours);
    if (!script.starts_with("Last=") || script.find("nan") != std::string::npos ||
        script.find("inf") != std::string::npos)
        __builtin_trap();
    return 0;
}
