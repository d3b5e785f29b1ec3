#pragma once

// The mounting list of the additions page: one line per mounting statement in script order,
// and beside it the statement id of each line.

#include "mounting/mountelements.h"

#include <functional>
#include <string>
#include <vector>

namespace mounting {

struct MountList {
    std::vector<std::string> lines;
    std::vector<int> MountItemIds; // entry i: the id of line i, one entry per line
};

// The message text of a slot in the interface language.
using SlotText = std::function<std::string(int slot)>;

// The line of one element; number is the element number (dimensions take none), decimals
// those of shown lengths.
std::string MountLine(const MountElement &element, int number, const SlotText &text, int decimals);
// The lines of all elements, numbered 1, 2, ... over every kind but the dimensions.
MountList ListMountElements(const std::vector<MountElement> &elements, const SlotText &text,
                            int decimals);

} // namespace mounting
