// Any text as a Dorvik drawing: the reader refuses or reads, never past its last line, and
// writes no number a script cannot hold.
#include "orderfiles/newdrawing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    // the file's own texts go into the script as they stand: only a computed "nan" is a fault
    if (const auto drawing = orderfiles::ReadNewDrawing(text))
        if (drawing->script.find("nan") != std::string::npos &&
            text.find("nan") == std::string_view::npos)
            __builtin_trap();
    return 0;
}
