/*
 * Streams a zip archive in one forward pass, without seeking back in the device. For each entry
 * Begin puts a local header, Write deflates bytes as they come, and End puts a descriptor with the
 * checksum and sizes that were unknown at the start. Finish then lists the collected entries in
 * the directory and must be the last call. Every byte goes through Put, whose running position
 * supplies the offsets.
 */
#include "reports/zipwriter.h"

#include "reports/workbook.h"

#include <QDateTime>

#include <zlib.h>

#include <cstring>
#include <limits>

namespace reports {

namespace {

// Both headers of an entry carry these same flags: names are UTF-8, and checksum and sizes stand
// behind the data.
constexpr std::uint16_t Utf8Names = 0x0800, SizesAfterData = 0x0008;
constexpr std::uint16_t Deflated = 8, Version = 20;

// Appends the value with its lowest byte first, as zip fields need: 0x0800 in 2 bytes becomes 00
// 08. Higher bytes that do not fit are dropped.
void Little(std::string &out, std::uint64_t value, int bytes)
{
    // zero runs longer than eight bytes shifted a 64-bit value by 64 or more: undefined
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(i < 8 ? (value >> (8 * i)) & 0xFF : 0);
}

[[noreturn]] void Fail(const QString &what)
{
    throw WorkbookError(what.toStdString());
}

} // namespace

// State of the entry being written; m_stream is set only while one is open. It stays at one heap
// address because zlib's internal state points back to its z_stream.
struct ZipWriter::Stream {
    z_stream z{};
    Entry entry;
    std::vector<char> buffer = std::vector<char>(1 << 16);
};

ZipWriter::ZipWriter(QIODevice &device) : m_device(device)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate day = now.date();
    const QTime time = now.time();
    m_date = static_cast<std::uint16_t>(
        ((std::max(day.year(), 1980) - 1980) << 9) | (day.month() << 5) | day.day());
    // Hours, minutes and seconds are packed in 5, 6 and 5 bits, so seconds are halved to fit:
    // 13:45:30 gives 26624 + 1440 + 15 = 28079.
    m_time = static_cast<std::uint16_t>(
        (time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
}

ZipWriter::~ZipWriter()
{
    // An entry is still open here when a failure threw in the middle of it; the compressor's
    // memory is zlib's own and has to be released by hand.
    if (m_stream)
        deflateEnd(&m_stream->z);
}

void ZipWriter::Put(const char *data, std::size_t size)
{
    if (m_device.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
        Fail(QStringLiteral("Writing the workbook: %1").arg(m_device.errorString()));
    // Offsets are stored in four bytes: a position that wrapped would record later entries at
    // wrong places.
    if (m_position > std::numeric_limits<std::uint32_t>::max() - size)
        Fail(QStringLiteral("The workbook grows past 4 GB"));
    m_position += static_cast<std::uint32_t>(size);
}

void ZipWriter::Begin(const std::string &name)
{
    if (m_stream)
        End();
    m_stream = std::make_unique<Stream>();
    // raw deflate at its fastest: sheets of repeated markup pack well all the same
    if (deflateInit2(&m_stream->z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        Fail(QStringLiteral("Packing the workbook: no memory for the compressor"));
    m_stream->entry.name = name;
    // Taken before the header is put, because the directory must point at the header and not at
    // the data.
    m_stream->entry.offset = m_position;
    m_stream->entry.crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    std::string header;
    Little(header, 0x04034b50, 4);
    Little(header, Version, 2);
    Little(header, Utf8Names | SizesAfterData, 2);
    Little(header, Deflated, 2);
    Little(header, m_time, 2);
    Little(header, m_date, 2);
    Little(header, 0, 12); // crc and sizes follow the data
    Little(header, name.size(), 2);
    Little(header, 0, 2);
    header += name;
    Put(header.data(), header.size());
}

void ZipWriter::Deflate(const char *data, std::size_t size)
{
    z_stream &z = m_stream->z;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    z.avail_in = static_cast<uInt>(size);
    do { // until the compressor leaves room in its output: it has taken all the input
        z.next_out = reinterpret_cast<Bytef *>(m_stream->buffer.data());
        z.avail_out = static_cast<uInt>(m_stream->buffer.size());
        // Only a stream error is fatal. When the last round filled the buffer exactly, one more
        // round may find nothing to do and report a buffer error, which ends the loop harmlessly.
        if (deflate(&z, Z_NO_FLUSH) == Z_STREAM_ERROR)
            Fail(QStringLiteral("Packing the workbook failed"));
        const std::size_t made = m_stream->buffer.size() - z.avail_out;
        Put(m_stream->buffer.data(), made);
        m_stream->entry.compressed += static_cast<std::uint32_t>(made);
    } while (z.avail_out == 0);
}

void ZipWriter::Write(const char *data, std::size_t size)
{
    if (!m_stream || size == 0)
        return;
    // The checksum and size cover the bytes before compression; Deflate counts the compressed
    // ones.
    m_stream->entry.crc = static_cast<std::uint32_t>(crc32(
        m_stream->entry.crc, reinterpret_cast<const Bytef *>(data), static_cast<uInt>(size)));
    m_stream->entry.size += static_cast<std::uint32_t>(size);
    Deflate(data, size);
}

void ZipWriter::End()
{
    if (!m_stream)
        return;
    // finish the compressed stream: deflate until it says the end is out
    z_stream &z = m_stream->z;
    // Deflate has already consumed all the input; what remains is output held back inside the
    // compressor, which may need several buffers.
    z.next_in = nullptr;
    z.avail_in = 0;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef *>(m_stream->buffer.data());
        z.avail_out = static_cast<uInt>(m_stream->buffer.size());
        const int result = deflate(&z, Z_FINISH);
        if (result == Z_STREAM_ERROR)
            Fail(QStringLiteral("Packing the workbook failed"));
        const std::size_t made = m_stream->buffer.size() - z.avail_out;
        Put(m_stream->buffer.data(), made);
        m_stream->entry.compressed += static_cast<std::uint32_t>(made);
        if (result == Z_STREAM_END)
            break;
    }
    deflateEnd(&z);
    // Copied out first, since the entry lives inside the stream that the reset destroys.
    const Entry entry = m_stream->entry;
    m_stream.reset();
    std::string descriptor;
    Little(descriptor, 0x08074b50, 4);
    Little(descriptor, entry.crc, 4);
    Little(descriptor, entry.compressed, 4);
    Little(descriptor, entry.size, 4);
    Put(descriptor.data(), descriptor.size());
    m_entries.push_back(entry);
}

void ZipWriter::Finish()
{
    // The last entry's descriptor must be out before the directory's start is taken.
    End();
    const std::uint32_t start = m_position;
    std::string directory;
    for (const Entry &entry : m_entries) {
        Little(directory, 0x02014b50, 4);
        Little(directory, Version, 2); // made by
        Little(directory, Version, 2); // needed
        Little(directory, Utf8Names | SizesAfterData, 2);
        Little(directory, Deflated, 2);
        Little(directory, m_time, 2);
        Little(directory, m_date, 2);
        Little(directory, entry.crc, 4);
        Little(directory, entry.compressed, 4);
        Little(directory, entry.size, 4);
        Little(directory, entry.name.size(), 2);
        Little(directory, 0, 2 + 2 + 2 + 2 + 4); // extra, comment, disk, attributes
        Little(directory, entry.offset, 4);
        directory += entry.name;
    }
    Put(directory.data(), directory.size());
    std::string end;
    Little(end, 0x06054b50, 4);
    Little(end, 0, 4);
    // The count appears twice, for this disk and for the whole archive; with a single disk they
    // are equal.
    Little(end, m_entries.size(), 2);
    Little(end, m_entries.size(), 2);
    Little(end, directory.size(), 4);
    Little(end, start, 4);
    Little(end, 0, 2);
    Put(end.data(), end.size());
}

} // namespace reports
