// Any bytes as a Trevnik drawing: the reader refuses or reads, never past the file's end.
#include "orderfiles/tvqdrawing.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    if (const auto drawing = orderfiles::ReadTvqDrawing(bytes))
        if (drawing->script.find("nan") != std::string::npos ||
            drawing->script.find("inf") != std::string::npos)
            __builtin_trap(); // a number the script cannot hold
    return 0;
}
