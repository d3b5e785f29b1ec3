/*
 * Converts the side columns between stored text and vectors of corners, indices and cuts. The
 * readers share one splitter, which yields only items closed by a separator. The writers close
 * every item the same way, so the last entry survives being read back.
 */
#include "outline/sidecolumns.h"

#include "outline/script.h"
#include "session/numformat.h"

namespace outline {

namespace {

// The views point into text and must not outlive it. Adjacent separators yield an empty item:
// "1;;2;" gives "1", "" and "2".
std::vector<std::string_view> SplitItems(std::string_view text, char separator)
{
    std::vector<std::string_view> items;
    std::size_t start = 0;
    for (std::size_t k = 0; k < text.size(); ++k)
        if (text[k] == separator) {
            items.push_back(text.substr(start, k - start));
            start = k + 1;
        }
    return items;
}

} // namespace

std::vector<CornerPoint> ReadCornerCoordinates(std::string_view text)
{
    const std::vector<std::string_view> items = SplitItems(text, ';');
    std::vector<CornerPoint> corners;
    // Testing k + 1 keeps both halves of a pair in range: three items give one corner and the
    // third is left out.
    for (std::size_t k = 0; k + 1 < items.size(); k += 2)
        corners.push_back({session::ReadNumber(items[k]), session::ReadNumber(items[k + 1])});
    return corners;
}

std::string WriteCornerCoordinates(const std::vector<CornerPoint> &corners)
{
    std::string text;
    for (const CornerPoint &corner : corners)
        text += session::FloatToFixed(corner.x, 4) + ";" + session::FloatToFixed(corner.y, 4) + ";";
    return text;
}

std::vector<int> ReadIndexList(std::string_view text, char separator)
{
    std::vector<int> indices;
    // An empty item becomes 0 instead of being skipped, so later indices keep their places.
    for (std::string_view item : SplitItems(text, separator))
        indices.push_back(ReadInteger(item));
    return indices;
}

std::string WriteIndexList(const std::vector<int> &indices, char separator)
{
    std::string text;
    for (int index : indices)
        text += std::to_string(index) + separator;
    return text;
}

std::vector<ManualCut> ReadManualCuts(std::string_view text)
{
    const std::vector<std::string_view> items = SplitItems(text, ';');
    std::vector<ManualCut> cuts;
    for (std::size_t k = 0; k + 1 < items.size(); k += 2)
        cuts.push_back({ReadInteger(items[k]), ReadInteger(items[k + 1])});
    return cuts;
}

// No cuts give an empty text, which ReadManualCuts turns back into no cuts.
std::string WriteManualCuts(const std::vector<ManualCut> &cuts)
{
    std::string text;
    for (const ManualCut &cut : cuts)
        text += std::to_string(cut.texture) + ";" + std::to_string(cut.color) + ";";
    return text;
}

} // namespace outline
