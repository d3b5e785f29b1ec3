/*
 * Turns the bytes of a binary drawing into a construction script and a few order texts.
 * ReadTvqDrawing goes through the file once, front to back, with a ByteReader whose position moves
 * on at each successful read, so the order of reads and skips is the file layout itself. The
 * distances form a square matrix over the corners, and the usable ones become assignments in the
 * script; TvqSeamLine turns the seam's pair of corners into the line number in the closing
 * statement. A failed read or an unacceptable length gives up the whole drawing, not just a part
 * of it.
 */
#include "orderfiles/tvqdrawing.h"

#include "session/numformat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace orderfiles {

namespace {

constexpr double ThousandthsPerUnit = 0.001; // distances are stored in thousandths of a cm
constexpr std::size_t TextsAfterCount = 5;    // texts 2 to 6 follow text 1 and four bytes

// A bounds-checked little-endian reader over the file's bytes.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : m_bytes(bytes) {}

    bool Skip(std::uint64_t count)
    {
        // Compared with what is left, since m_pos + count could wrap around for a huge count.
        // m_pos does not pass the size, so the subtraction stays at 0 or above.
        if (count > m_bytes.size() - m_pos)
            return false;
        m_pos += static_cast<std::size_t>(count);
        return true;
    }
    std::optional<std::int32_t> Int32()
    {
        std::uint32_t value = 0;
        if (!Raw(&value, 4))
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    std::optional<float> Float()
    {
        std::uint32_t value = 0;
        if (!Raw(&value, 4))
            return std::nullopt;
        return std::bit_cast<float>(value);
    }
    std::optional<std::string> Text()
    {
        // A text is one length byte and that many bytes, so 255 at most; a length of 0 is an empty
        // text, not a failure. At the end of the data this test also keeps the subtraction below
        // from wrapping.
        if (m_pos >= m_bytes.size())
            return std::nullopt;
        const auto length = static_cast<unsigned char>(m_bytes[m_pos]);
        if (length > m_bytes.size() - m_pos - 1)
            return std::nullopt;
        std::string text(m_bytes.substr(m_pos + 1, length));
        m_pos += 1 + static_cast<std::size_t>(length);
        return text;
    }
    std::size_t Left() const { return m_bytes.size() - m_pos; }

private:
    bool Raw(std::uint32_t *value, std::size_t size)
    {
        if (size > m_bytes.size() - m_pos)
            return false;
        unsigned char bytes[4] = {};
        // Copied out and put together by shifts, so alignment and the machine's byte order do not
        // matter: 01 02 00 00 gives 513.
        std::memcpy(bytes, m_bytes.data() + m_pos, size);
        *value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                 static_cast<std::uint32_t>(bytes[2]) << 16 |
                 static_cast<std::uint32_t>(bytes[3]) << 24;
        m_pos += size;
        return true;
    }

    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

// Leading blanks, an optional sign, digits; 0 without digits. Saturates instead of overflowing.
std::int64_t LeadingWhole(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    constexpr std::int64_t Limit = INT32_MAX;
    // Cut to the limit at each digit, so value * 10 + 9 stays far inside 64 bits however long the
    // text is: 99999999999 ends as 2147483647.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), Limit);
    return negative ? -value : value;
}

} // namespace

std::int64_t TvqSeamLine(std::int64_t n, std::int64_t a, std::int64_t b)
{
    if (n < 1 || a < 0)
        return 0;
    // Row l holds n - l - 1 such pairs, so the rows before a hold a * (n - 1) - a * (a - 1) / 2.
    // With n = 4, row 0 gives (0,2), (0,3), (0,4) the numbers 5, 6, 7, and (1,3) becomes 5 + 3 =
    // 8.
    if (b >= a + 2 && b <= n) // the pairs of the second group come last
        return n + 1 + a * (n - 1) - a * (a - 1) / 2 + (b - a - 2);
    // Matches only for n = 1; with more corners the pair (0, n) was already numbered above as a
    // pair of the second group.
    if (a == 0 && b == n)
        return n; // the closing side
    if (b == a + 1 && a <= n - 1)
        return a;
    return 0;
}

std::optional<TvqDrawing> ReadTvqDrawing(std::string_view bytes, TvqRefusal *refused)
{
    using Fault = TvqRefusal::Fault;
    const auto refuse = [refused](TvqRefusal why) -> std::optional<TvqDrawing> {
        if (refused)
            *refused = why;
        return std::nullopt;
    };
    const TvqRefusal cutShort{Fault::CutShort};
    ByteReader reader(bytes);
    if (!reader.Skip(4))
        return refuse(cutShort);
    const std::optional<std::int32_t> n = reader.Int32();
    if (!n)
        return refuse(cutShort);
    if (*n < 0)
        return refuse({Fault::NegativeCount, -1, -1, 0, *n});
    if (!reader.Text() || !reader.Skip(4))
        return refuse(cutShort);
    std::string texts[TextsAfterCount];
    for (std::string &text : texts) {
        std::optional<std::string> read = reader.Text();
        if (!read)
            return refuse(cutShort);
        text = std::move(*read);
    }
    if (!reader.Skip(17))
        return refuse(cutShort);
    const std::optional<std::int32_t> a = reader.Int32();
    // b is read only after a succeeded, so the one test of b below covers both.
    const std::optional<std::int32_t> b = a ? reader.Int32() : std::nullopt;
    // Widened before the 1 is added, because the largest 32-bit count would overflow.
    const std::uint64_t corners = static_cast<std::uint64_t>(*n) + 1;
    if (!b || !reader.Skip(12 * static_cast<std::uint64_t>(*n) + 16))
        return refuse(cutShort);
    // Tested before the matrix is allocated, so a short file with a huge count costs no memory.
    // corners is at most 2^31 and its square fits in 64 bits; for n = 3 the 16 entries need 64
    // bytes.
    if (corners * corners > reader.Left() / 4)
        return refuse(cutShort); // the matrix does not fit in what is left of the file
    std::vector<float> matrix(corners * corners);
    // Dereferenced without a test, as the check above makes sure that this many floats are left.
    for (float &entry : matrix)
        entry = *reader.Float();

    TvqDrawing drawing;
    drawing.script = "Last=" + std::to_string(corners) + ";";
    for (std::uint64_t l = 0; l < corners; ++l)
        for (std::uint64_t m = 0; m < corners; ++m) {
            // An entry of 125500 stands for 125.5 cm, and one of 0.9 truncates to 0 and is
            // skipped. Both halves of the matrix are visited and named with the smaller corner
            // first, so a pair filled in both is written twice, the lower half's value last.
            const double value = matrix[l * corners + m];
            // nan and -inf are not measured; +inf is, and beyond any room
            if (l == m || std::isnan(value) || std::trunc(value) <= 0)
                continue;
            if (!session::Lengths.Contains(value * ThousandthsPerUnit))
                // a length beyond any room went into the script
                return refuse({Fault::LengthOutOfRange, static_cast<std::int64_t>(std::min(l, m)),
                               static_cast<std::int64_t>(std::max(l, m)),
                               value * ThousandthsPerUnit});

            drawing.script += std::to_string(std::min(l, m)) + "_" +
                              std::to_string(std::max(l, m)) + "=" +
                              session::FloatToFixed(value * ThousandthsPerUnit, 4) + ";";
        }
    drawing.script += "Shov(0,0," + std::to_string(TvqSeamLine(*n, *a, *b)) + ",1,0,0);";
    // texts[0] is the file's second text, the first having been read and dropped. Going through a
    // number normalises it: "007" becomes "7".
    drawing.orderNumber = std::to_string(LeadingWhole(texts[0]));
    for (char c : texts[1])
        if (c != '\r' && c != '\n')
            drawing.note += c;
    drawing.company = texts[2];
    drawing.shortName = texts[3];
    drawing.street = texts[4];
    return drawing;
}

} // namespace orderfiles
