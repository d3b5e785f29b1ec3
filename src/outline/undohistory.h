#pragma once

// The undo history of the selected order: `UndoList` holds the snapshot taken before each edit,
// `RedoList` the one taken after it, entry k of both belonging to the same edit; `StepIndex`
// edits are applied.

#include <optional>
#include <string>
#include <vector>

namespace outline {

class UndoHistory {
public:
    // An edit's snapshots. Edits undone before it are discarded, so no redo brings them back.
    void Record(std::string before, std::string after);
    // The snapshot to write back into the row, stepping back or forward; none at either end.
    std::optional<std::string> Undo();
    std::optional<std::string> Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    void Clear(); // another order was selected

    int StepIndex() const { return static_cast<int>(m_stepIndex); }
    const std::vector<std::string> &UndoList() const { return m_undoList; }
    const std::vector<std::string> &RedoList() const { return m_redoList; }

private:
    std::vector<std::string> m_undoList;
    std::vector<std::string> m_redoList;
    std::size_t m_stepIndex = 0;
};

} // namespace outline
