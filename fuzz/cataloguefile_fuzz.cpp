// Any bytes as a catalogue exchange file, read both ways the import reads it: the keyed reader
// takes the lines it can and refuses the others, the name-keyed one takes the file or names the
// line that stops it; what either took writes a file it reads again without a fault.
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
    if (!catalogue::NameWithSeparator(keyed.catalogue) &&
        !catalogue::ReadKeyed(catalogue::WriteKeyed(keyed.catalogue)).refused.empty())
        __builtin_trap();
    const auto named = catalogue::ReadNamed(lines);
    if (!named.error && !catalogue::NameWithSeparator(named.catalogue) &&
        catalogue::ReadNamed(catalogue::WriteNamed(named.catalogue)).error)
        __builtin_trap();
    return 0;
}
