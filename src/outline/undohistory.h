#pragma once

// The undo history of the selected order: `UndoList` holds the state taken before each edit,
// `RedoList` the one taken after it, entry k of both belonging to the same edit; `StepIndex`
// edits are applied.

#include <optional>
#include <string>
#include <vector>

namespace outline {

// What an undo or redo step brings back.
struct HistoryState {
    std::string snapshot; // the drawing columns of the row (OrderSnapshot)
    double rotation = 0;  // the turn of the plan, radians: the rotation tool changes no column
    friend bool operator==(const HistoryState &, const HistoryState &) = default;
};

class UndoHistory {
public:
    // An edit's states. Edits undone before it are discarded, so no redo brings them back.
    void Record(HistoryState before, HistoryState after);
    // The state to bring back, stepping back or forward; none at either end.
    std::optional<HistoryState> Undo();
    std::optional<HistoryState> Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    void Clear(); // another order was selected

    int StepIndex() const { return static_cast<int>(m_stepIndex); }
    std::vector<std::string> UndoList() const; // the snapshots, in the order of the edits
    std::vector<std::string> RedoList() const;

private:
    std::vector<HistoryState> m_undoList;
    std::vector<HistoryState> m_redoList;
    std::size_t m_stepIndex = 0;
};

} // namespace outline
