#pragma once
// Drawings of other programs as their files hold them, for the window tests of the import.

#include "platform/dataset.h"

#include <QSqlDatabase>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

// What a drawing's import picks from: the texture Matt with its colour White; "svg" is the
// client of every SVG order.
inline void FillDrawingCatalogue(QSqlDatabase db)
{
    platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr) "
                                "values(11, 'Matt', 320, 0.07)");
    platform::ExecStatement(db, "insert into mcolor(id_server, name) values(21, 'White')");
    platform::ExecStatement(db, "insert into faktwc(id_faktura, id_color) values(11, 21)");
    platform::ExecStatement(db, "insert into client(id_server, nik) values(77, 'svg')");
}

// A Trevnik drawing of a room of four corners 350 cm apart, measured on the diagonal AC.
inline std::string TvqFixture(const std::string &shortName, float diagonalLength = 494975.0f)
{
    std::string bytes;
    const auto int32 = [&bytes](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((value >> shift) & 0xff);
    };
    int32(0);
    int32(3);
    bytes += '\0';
    int32(0);
    for (const std::string &text : {std::string("12"), std::string("note"),
                                    std::string("Company"), shortName, std::string("Street")}) {
        bytes += static_cast<char>(text.size());
        bytes += text;
    }
    bytes += std::string(17, '\0');
    int32(0);
    int32(1);
    bytes += std::string(52, '\0');
    for (int l = 0; l < 4; ++l)
        for (int m = 0; m < 4; ++m) {
            const bool side = m == l + 1 || (l == 0 && m == 3);
            const bool diagonal = l == 0 && m == 2;
            int32(std::bit_cast<std::uint32_t>(side       ? 350000.0f
                                               : diagonal ? diagonalLength
                                                          : 0.0f));
        }
    return bytes;
}

// A Trevnik drawing of n corners 100 cm from one another, every pair measured both ways.
inline std::string TvqEveryPairFixture(int n)
{
    const std::string room = TvqFixture("x"); // its head, without the four corners' bytes
    std::string bytes = room.substr(0, room.size() - (12 * 3 + 16) - 4 * 4 * 4);
    bytes.replace(4, 4, std::string{static_cast<char>(n - 1), '\0', '\0', '\0'});
    bytes += std::string(12 * (n - 1) + 16, '\0');
    for (int l = 0; l < n; ++l)
        for (int m = 0; m < n; ++m) {
            const std::uint32_t length = std::bit_cast<std::uint32_t>(l == m ? 0.0f : 100000.0f);
            for (int shift = 0; shift < 32; shift += 8)
                bytes += static_cast<char>((length >> shift) & 0xff);
        }
    return bytes;
}

// A Dorvik drawing of four corners and that many measurements of the side AB.
inline std::string DorvikMeasurementsFixture(int count)
{
    std::string text;
    for (int line = 0; line < 50; ++line)
        text += line == 37 ? "4\n" : line == 38 ? std::to_string(count) + "\n"
                                    : line == 40 ? "0\n" : "\n";
    for (int k = 0; k < count; ++k)
        text += "0\n1\n300\nx\n";
    return text + "1\n1\n3\n0\n";
}

// A Dorvik drawing of a room of four corners, measured all round and on the diagonal AC, whose
// length stands on line 69.
inline std::string DorvikFixture(const char *diagonal)
{
    std::vector<std::string> lines(50);
    lines[11] = "05.03.2024";
    lines[12] = "Rossi";
    lines[17] = "first";
    lines[27] = "second";
    lines[37] = "4";
    lines[38] = "5";
    lines[40] = "0";
    for (const char *record :
         {"0\n1\n420,5\nx", "1\n2\n300\nx", "2\n3\n420,5\nx", "0\n3\n300\nx"})
        lines.push_back(record);
    lines.push_back("0\n2\n" + std::string(diagonal) + "\nx");
    lines.push_back("1\n1\n3\n0");
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}
