#pragma once

#include <string>
#include <vector>

namespace multitexture {

// The editor's plan text with its undo and redo. Entries are only appended: an edit made after
// undos keeps the undone steps, so redo goes on through every later edit, of either branch.
struct EditHistory {
    std::string PlanText;
    std::vector<std::string> UndoList; // the text before each edit
    std::vector<std::string> RedoList; // the text after each edit
    int StepIndex = 0;                 // edits applied since opening or saving

    void Edit(std::string next);
    bool CanUndo() const { return StepIndex > 0; }
    bool CanRedo() const { return StepIndex < static_cast<int>(RedoList.size()); }
    void Undo();
    void Redo();
    void Saved(); // the stored text is the current one: nothing to undo
};

} // namespace multitexture
