#pragma once

// `OrderSnapshot`: the drawing columns of an order row as one text, kept by undo and redo.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace outline {

// The columns of a snapshot, in their order.
inline constexpr std::array<std::string_view, 6> SnapshotColumns{"steps",  "BForm", "MShov",
                                                                 "DKoord", "QAng",  "prim"};
using SnapshotFields = std::array<std::string, 6>; // the values in SnapshotColumns order

// Every field followed by "&". When a field holds "&" itself (a note may), the text starts with
// "#" and each field is written as its length, ":", the field and "&".
std::string EncodeSnapshot(const SnapshotFields &fields);
// The fields a snapshot holds, in column order, at most six; a field counts only when its "&"
// is there. Reads both forms; empty for an empty text.
std::vector<std::string> DecodeSnapshot(std::string_view snapshot);

} // namespace outline
