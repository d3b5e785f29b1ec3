/*
 * Turns mounting elements into the text lines of a list and keeps the id of each line's element
 * beside them. ListMountElements walks the elements in the order given, holds the running number
 * and calls MountLine once per element. MountLine picks the wording by kind, by absolute or
 * corner-relative coordinates and, for ceiling chandeliers, by shape. Fixed texts come through the
 * caller's slot function, so the language is not decided here.
 */
#include "mounting/mountlist.h"

#include "outline/cornername.h"
#include "session/numformat.h"

namespace mounting {

namespace {

constexpr int LampSlot = 40;        // "Lamp="
constexpr int RelativeSlot = 41;    // "Relative to "
constexpr int CeilingSlot = 42;     // "Luster of ceiling fastening"
constexpr int HookSlot = 43;        // "Luster on a hook"
constexpr int PipeSlot = 44;        // "Edging of the pipe"
constexpr int SplitSlot = 45;       // "Split"
constexpr int DimensionSlot = 46;   // "Fitting dimensions"
constexpr int RoundCeilingSlot = 49; // "Luster of ceiling fastening(circle)"

} // namespace

std::string MountLine(const MountElement &element, int number, const SlotText &text, int decimals)
{
    // Indexes 0 and 1 are the position; 2 is a radius or a width, depending on the kind. The
    // rectangle string below is put together before the kind is looked at, so Value is called with
    // 0 to 4 for every element, dimensions included.
    const auto value = [&](std::size_t k) { return ShownValue(element.Value(k), decimals); };
    const std::string n = std::to_string(number);
    const std::string name = outline::CornerName(element.corner);
    const bool absolute = element.Absolute();
    const std::string relative = text(RelativeSlot);
    const std::string position = "X=" + value(0) + ",Y=" + value(1);
    // Already ends with the closing bracket, so the cases that use it append nothing more.
    const std::string rectangle =
        position + ",Width=" + value(2) + ",Height=" + value(3) + ",Rotation=" + value(4) + "]";
    switch (static_cast<FormKind>(element.kind)) {
    case FormKind::Lamp:
        if (absolute)
            return n + ": " + text(LampSlot) + " =[" + position + ",R=" + value(2) + "]";
        return n + ":" + text(LampSlot) + " =[" + relative + name + " " + position +
               ",R=" + value(2) + "]";
    case FormKind::CeilingChandelier:
        if (element.Round()) {
            if (absolute)
                return n + ": " + text(RoundCeilingSlot) + " =[" + position + ",R=" + value(2) +
                       "]";
            return n + ": " + text(RoundCeilingSlot) + " " + relative + " " + name + "  =[" +
                   position + ",R=" + value(2) + "]";
        }
        if (absolute)
            return n + ": " + text(CeilingSlot) + "  =[" + rectangle;
        return n + ": " + text(CeilingSlot) + " " + relative + " " + name + "  =[" + rectangle;
    case FormKind::HookChandelier:
        if (absolute)
            return n + ": " + text(HookSlot) + " =[" + position + "]";
        return n + ": " + text(HookSlot) + " " + relative + " " + name + " =[" + position + "]";
    case FormKind::PipeBypass:
        if (absolute)
            return n + ": " + text(PipeSlot) + " =[" + position + ",R=" + value(2) + "]";
        return n + ": " + text(PipeSlot) + " " + relative + " " + name + " =[" + position +
               ",R=" + value(2) + "]";
    case FormKind::SplitUnit:
        if (absolute)
            return n + ": " + text(SplitSlot) + "  =[" + rectangle;
        return n + ": " + text(SplitSlot) + " " + relative + " " + name + "  =[" + rectangle;
    case FormKind::SettingOutDimension:
        return text(DimensionSlot) + "[L=" + ShownValue(DimensionLength(element), decimals) +
               "]";
    // An unknown kind gives an empty line; ListMountElements still stores it with its id, so lines
    // and ids stay the same length.
    default:
        return {};
    }
}

MountList ListMountElements(const std::vector<MountElement> &elements, const SlotText &text,
                            int decimals)
{
    MountList list;
    int number = 1;
    for (const MountElement &element : elements) {
        list.lines.push_back(MountLine(element, number, text, decimals));
        list.MountItemIds.push_back(element.id);
        // A lamp, a dimension and a pipe bypass are thus listed as 1, unnumbered and 2.
        if (element.kind != static_cast<int>(FormKind::SettingOutDimension))
            ++number;
    }
    return list;
}

} // namespace mounting
