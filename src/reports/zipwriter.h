#pragma once

#include <QByteArray>
#include <QIODevice>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace reports {

// Writes a zip archive to a device as it goes: each entry deflated as its bytes come, so that
// a part of any size never stands whole in memory. Throws WorkbookError when the device fails.
class ZipWriter {
public:
    explicit ZipWriter(QIODevice &device);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    void Begin(const std::string &name);
    void Write(const char *data, std::size_t size);
    void Write(const std::string &text) { Write(text.data(), text.size()); }
    void End();
    // The directory of the entries; the archive is whole after it.
    void Finish();

private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0, compressed = 0, size = 0, offset = 0;
    };
    void Put(const char *data, std::size_t size);
    void Deflate(const char *data, std::size_t size);

    QIODevice &m_device;
    std::vector<Entry> m_entries;
    struct Stream;
    std::unique_ptr<Stream> m_stream;
    std::uint32_t m_position = 0;
    std::uint16_t m_time = 0, m_date = 0;
};

} // namespace reports
