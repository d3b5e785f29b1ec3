#pragma once

#include <optional>
#include <string>
#include <vector>

namespace contours {

// The editor's undo history of whole contour texts. Entries are only appended, never dropped:
// entry k of `UndoList` is the text before edit k and entry k of `RedoList` the text after it,
// so after an undo and a new edit, redo walks on through the later edits of either branch.
struct ContourHistory {
    std::vector<std::string> UndoList;
    std::vector<std::string> RedoList;
    int StepIndex = 0; // recorded edits applied now; 0 at opening and after a save

    void Record(std::string before, std::string after)
    {
        UndoList.push_back(std::move(before));
        RedoList.push_back(std::move(after));
        ++StepIndex;
    }
    bool CanUndo() const { return StepIndex > 0; }
    bool CanRedo() const { return StepIndex < static_cast<int>(RedoList.size()); }
    // The text to show, or nothing when there is no step to take.
    std::optional<std::string> Undo()
    {
        if (!CanUndo())
            return std::nullopt;
        --StepIndex;
        return UndoList[static_cast<std::size_t>(StepIndex)];
    }
    std::optional<std::string> Redo()
    {
        if (!CanRedo())
            return std::nullopt;
        return RedoList[static_cast<std::size_t>(StepIndex++)];
    }
    // After a save the stored text is the start: nothing left to undo or redo.
    void Saved()
    {
        UndoList.clear();
        RedoList.clear();
        StepIndex = 0;
    }
};

} // namespace contours
