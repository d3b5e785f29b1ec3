// Any text as a Dorvik drawing: the reader refuses or reads, never past its last line, and
// writes no number a script cannot hold.
#include "orderfiles/newdrawing.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    if (const auto drawing = orderfiles::ReadNewDrawing(text))
        if (drawing->script.find("nan") != std::string::npos)
            __builtin_trap();
    return 0;
}
