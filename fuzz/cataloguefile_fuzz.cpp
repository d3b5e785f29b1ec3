// Any bytes as a catalogue exchange file, read both ways the import reads it: a reader takes
// the file or names the line that stops it, and what it took writes a file it reads again.
#include "catalogue/cataloguefile.h"
#include "platform/eightbittext.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QStringList lines = catalogue::SplitLines(platform::DecodeEightBitText(bytes));
    const auto keyed = catalogue::ReadKeyed(lines);
    if (!keyed.error && !catalogue::NameWithSeparator(keyed.catalogue) &&
        catalogue::ReadKeyed(catalogue::WriteKeyed(keyed.catalogue)).error)
        __builtin_trap();
    const auto named = catalogue::ReadNamed(lines);
    if (!named.error && !catalogue::NameWithSeparator(named.catalogue) &&
        catalogue::ReadNamed(catalogue::WriteNamed(named.catalogue)).error)
        __builtin_trap();
    return 0;
}
