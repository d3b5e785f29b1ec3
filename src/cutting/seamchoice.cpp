/*
 * Checks and collects what the seam page offers and what accepting it stores. AcceptanceColumns
 * only builds the list of column writes, in order; applying them is left to the caller. It relies
 * on ShrinkInRange to keep unusable shrink factors out of that list.
 */
#include "cutting/seamchoice.h"

#include "cutting/storedtexts.h"
#include "session/stagebits.h"
#include "session/valueranges.h"

namespace cutting {

namespace {

constexpr int FirstAcrossSlot = 28; // seven modes across the pair
constexpr int LastAcrossSlot = 34;
constexpr int FirstAlongSlot = 37;  // three along it
constexpr int LastAlongSlot = 39;

} // namespace

bool ShrinkInRange(double shrink)
{
    return session::Shrinks.Contains(shrink);
}

// The index in the list is the slot less the first slot, so across the pair index 2 is slot 30. A
// slot beyond the message table gives an empty item, which keeps the later indexes in place.
QStringList SeamModeItems(bool perpendicular, const std::vector<QString> &msgText)
{
    const int first = perpendicular ? FirstAcrossSlot : FirstAlongSlot;
    const int last = perpendicular ? LastAcrossSlot : LastAlongSlot;
    QStringList items;
    for (int slot = first; slot <= last; ++slot)
        items << (slot < static_cast<int>(msgText.size()) ? msgText[static_cast<std::size_t>(slot)]
                                                          : QString());
    return items;
}

std::optional<std::vector<ColumnWrite>> AcceptanceColumns(const AcceptanceRow &row,
                                                          const AcceptedChoice &choice)
{
    if (row.script.empty())
        return std::nullopt;
    std::vector<ColumnWrite> writes;
    if (row.dAngNull)
        writes.push_back({"DAng", row.withoutHarpoon ? 0 : choice.cornerCount});
    // The value comes from the row's own PCut, not from the page's choice.
    if (row.dCutNull)
        writes.push_back({"DCut", row.pCut});
    if (row.dScutNull)
        writes.push_back({"DScut", row.pDug});
    const std::string script =
        ReplaceSeamStatement(row.script, outline::WriteShovStatement(choice.seam));
    writes.push_back({"BForm", QString::fromStdString(outline::EncodeFormText(script))});
    // Written only while the bit is clear, so accepting a second time leaves the column alone.
    if (!session::TestBit(row.steps, session::StepBit::SeamsAccepted))
        writes.push_back({"steps", session::SetIfClear(row.steps, session::StepBit::SeamsAccepted)});
    // A factor out of range is left out, and the row keeps the one it has.
    if (ShrinkInRange(choice.shrinkX))
        writes.push_back({"Kusad", choice.shrinkX});
    if (ShrinkInRange(choice.shrinkY))
        writes.push_back({"kusady", choice.shrinkY});
    writes.push_back({"shovshift", choice.seamShift});
    return writes;
}

} // namespace cutting
