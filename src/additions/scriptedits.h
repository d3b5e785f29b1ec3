#pragma once

// The changes of the construction script that adding, editing and deleting a shape make. Items
// keep their characters exactly: what is not changed comes back byte for byte, including text
// after the last ";". Item 0, the corner count, is never examined.

#include "outline/script.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace additions {

// A Form statement of the script with the id looked for.
struct ShapeItem {
    std::size_t index = 0;     // among the items of the script
    outline::FormTokens tokens;
    std::size_t writtenValues = 0; // the values the statement itself holds
};
std::vector<ShapeItem> ShapesWithId(const std::string &script, int id);

// The id a new statement gets: one above the largest of all Form statements, mounting elements
// included; 1 when there are none.
int NewStatementId(const std::string &script);

// Every shape (kinds 0 to 19) with the id replaced by what rewrite gives for it; a shape for
// which rewrite gives nothing keeps its text. None when nothing was replaced.
std::optional<std::string> ReplaceShapes(
    const std::string &script, int id,
    const std::function<std::optional<std::string>(const ShapeItem &)> &rewrite);

// The script without the last Form statement of that id (its ";" goes with it); none when no
// statement has it.
std::optional<std::string> DeleteShape(const std::string &script, int id);

} // namespace additions
