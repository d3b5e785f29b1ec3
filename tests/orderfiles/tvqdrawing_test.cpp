/*
 * Lays out small drawing files in memory and checks what ReadTvqDrawing makes of them: the script,
 * the order's texts, or the fault it reports. A test usually takes the fields of FourCorners(),
 * changes a few, and turns them into bytes with Bytes() just before reading. Damaged files are
 * made by cutting or patching those bytes afterwards, because the fixture itself writes consistent
 * ones.
 */
#include "orderfiles/tvqdrawing.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>

namespace {

using orderfiles::ReadTvqDrawing;
using orderfiles::TvqDrawing;
using orderfiles::TvqRefusal;

// A Trevnik drawing laid out byte by byte as the program writes it.
struct TvqFile {
    std::int32_t n = 3; // corners 0 to n
    std::string texts[6];
    std::int32_t a = 0;
    std::int32_t b = 1;
    std::map<std::pair<int, int>, float> entries;

    std::string Bytes() const
    {
        std::string bytes;
        const auto int32 = [&bytes](std::int32_t value) {
            const auto u = static_cast<std::uint32_t>(value);
            for (int shift = 0; shift < 32; shift += 8)
                bytes += static_cast<char>((u >> shift) & 0xff);
        };
        // One length byte comes before the characters, so a text holds at most 255 of them. The
        // 200 characters used further down already need that byte read as unsigned.
        const auto text = [&bytes](const std::string &value) {
            bytes += static_cast<char>(value.size());
            bytes += value;
        };
        int32(0x2a);
        int32(n);
        text(texts[0]);
        int32(0);
        for (int i = 1; i < 6; ++i)
            text(texts[i]);
        // The filler is not zero, so an int32 read from inside it by a wrong offset gives
        // 286331153, which cannot pass for a corner number.
        bytes += std::string(17, '\x11');
        int32(a);
        int32(b);
        bytes += std::string(12 * static_cast<std::size_t>(n) + 16, '\x22');
        // The whole square is written row by row, diagonal and both halves included; pairs missing
        // from the map become 0.
        for (int l = 0; l <= n; ++l)
            for (int m = 0; m <= n; ++m) {
                const auto found = entries.find({l, m});
                int32(std::bit_cast<std::int32_t>(found == entries.end() ? 0.0f : found->second));
            }
        return bytes;
    }
};

TvqFile FourCorners()
{
    TvqFile file;
    for (const auto &pair : {std::pair{0, 1}, {1, 2}, {2, 3}, {0, 3}, {0, 2}})
        file.entries[pair] = 350000;
    return file;
}

TEST(TvqDrawing, FixtureOfFourCornersGivesItsScript)
{
    const std::string bytes = FourCorners().Bytes();
    // 8 bytes for the first two numbers, 10 for six empty texts and the zero between them, 17 of
    // filler, 8 for a and b, 12 x 3 + 16 = 52 of filler and 16 x 4 = 64 of entries.
    ASSERT_EQ(bytes.size(), 159u);
    const std::optional<TvqDrawing> drawing = ReadTvqDrawing(bytes);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->script, "Last=4;0_1=350.0000;0_2=350.0000;0_3=350.0000;1_2=350.0000;"
                               "2_3=350.0000;Shov(0,0,0,1,0,0);");
    EXPECT_EQ(drawing->orderNumber, "0");
    EXPECT_EQ(drawing->company, "");
}

TEST(TvqDrawing, AnEntryBeyondAnyRoomRefusesTheFile)
{
    TvqFile file = FourCorners();
    // Still a finite float, so it is the size that gets it refused; infinity is tried separately
    // below.
    file.entries[{0, 2}] = 3.4e38f;
    TvqRefusal refused;
    EXPECT_FALSE(ReadTvqDrawing(file.Bytes(), &refused));
    EXPECT_EQ(refused.fault, TvqRefusal::Fault::LengthOutOfRange);
    EXPECT_EQ(refused.first, 0);
    EXPECT_EQ(refused.second, 2);
    EXPECT_FLOAT_EQ(static_cast<float>(refused.length), 3.4e35f); // thousandths of a cm
    file.entries[{0, 2}] = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(ReadTvqDrawing(file.Bytes()));
    file.entries[{0, 2}] = std::numeric_limits<float>::quiet_NaN(); // not measured
    ASSERT_TRUE(ReadTvqDrawing(file.Bytes()));
    EXPECT_EQ(ReadTvqDrawing(file.Bytes())->script.find("0_2="), std::string::npos);
    file.entries[{0, 2}] = 100000000; // 1 km
    EXPECT_TRUE(ReadTvqDrawing(file.Bytes()));
}

TEST(TvqDrawing, PairInBothHalvesIsWrittenTwiceAndSmallEntriesAreNot)
{
    // Entries come out in row order with the lower corner first, so (2,0) follows 1_2 as a second
    // 0_2. The values 0.9, -5000 and NaN leave nothing behind, and 1_3 is absent although both of
    // its halves are filled.
    TvqFile file = FourCorners();
    file.entries[{2, 0}] = 400000;
    file.entries[{3, 1}] = 0.9f;
    file.entries[{1, 3}] = -5000;
    file.entries[{3, 2}] = std::bit_cast<float>(0x7fc00000); // NaN
    const std::optional<TvqDrawing> drawing = ReadTvqDrawing(file.Bytes());
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->script, "Last=4;0_1=350.0000;0_2=350.0000;0_3=350.0000;1_2=350.0000;"
                               "0_2=400.0000;2_3=350.0000;Shov(0,0,0,1,0,0);");
}

TEST(TvqDrawing, TextsAreFoundWhateverTheirLengths)
{
    TvqFile file = FourCorners();
    file.texts[0] = "ignored";
    // The order number is the leading digits without their zeros; a text with no digits gives "0",
    // as the first test shows.
    file.texts[1] = "0012abc";
    file.texts[2] = "line one\r\nline two";
    file.texts[3] = "O'Neil Ltd";
    file.texts[4] = "ON";
    file.texts[5] = std::string(200, 's');
    file.a = 1;
    file.b = 3;
    const std::optional<TvqDrawing> drawing = ReadTvqDrawing(file.Bytes());
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->orderNumber, "12");
    EXPECT_EQ(drawing->note, "line oneline two");
    EXPECT_EQ(drawing->company, "O'Neil Ltd");
    EXPECT_EQ(drawing->shortName, "ON");
    EXPECT_EQ(drawing->street, std::string(200, 's'));
    EXPECT_TRUE(drawing->script.ends_with("Shov(0,0,6,1,0,0);"));
}

TEST(TvqDrawing, SeamLinesOfFourCorners)
{
    const std::pair<std::pair<int, int>, int> cases[] = {
        {{0, 1}, 0}, {{1, 2}, 1}, {{2, 3}, 2}, {{0, 2}, 4}, {{0, 3}, 5}, {{1, 3}, 6}, {{1, 0}, 0},
        {{-1, 0}, 0}, {{2, 9}, 0}};
    for (const auto &[pair, line] : cases)
        EXPECT_EQ(orderfiles::TvqSeamLine(3, pair.first, pair.second), line)
            << pair.first << "," << pair.second;
    EXPECT_EQ(orderfiles::TvqSeamLine(1, 0, 1), 1); // both sides of a two-corner outline
}

TEST(TvqDrawing, EveryTruncationIsRefused)
{
    TvqFile file = FourCorners();
    file.texts[3] = "client";
    const std::string bytes = file.Bytes();
    // Every proper prefix is tried, the empty one included, so a cut inside a length byte, a text
    // or the last float must give the same fault.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        TvqRefusal refused;
        EXPECT_FALSE(ReadTvqDrawing(bytes.substr(0, size), &refused)) << size;
        EXPECT_EQ(refused.fault, TvqRefusal::Fault::CutShort) << size;
    }
    EXPECT_TRUE(ReadTvqDrawing(bytes));
}

TEST(TvqDrawing, CornerCountsTheFileCannotHoldAreRefused)
{
    // The lowest int32 is written as a subtraction because its literal would not fit an int. With
    // 100000 the entries alone would need about 40 GB.
    for (std::int32_t n : {-1, -2147483647 - 1, 2147483647, 100000}) {
        TvqFile file = FourCorners();
        const std::string good = file.Bytes();
        std::string bytes = good;
        const auto u = static_cast<std::uint32_t>(n);
        // Only the count at bytes 4 to 7 is replaced, low byte first; the rest still belongs to
        // four corners.
        for (int i = 0; i < 4; ++i)
            bytes[4 + static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xff);
        TvqRefusal refused;
        EXPECT_FALSE(ReadTvqDrawing(bytes, &refused)) << n;
        EXPECT_EQ(refused.fault, n < 0 ? TvqRefusal::Fault::NegativeCount
                                       : TvqRefusal::Fault::CutShort)
            << n;
        if (n < 0) {
            EXPECT_EQ(refused.count, n);
        }
    }
}

} // namespace
