#pragma once

#include <string>
#include <vector>

namespace contours {

// The editor's undo history as one line of states: an edit after an undo discards the states
// that were undone, so undo and redo always walk the states the user saw in order.
class ContourHistory {
public:
    explicit ContourHistory(std::string opening = {}) : m_states{std::move(opening)} {}
    // The state after an edit.
    void Record(std::string after)
    {
        m_states.resize(m_position + 1);
        m_states.push_back(std::move(after));
        ++m_position;
    }
    bool CanUndo() const { return m_position > 0; }
    bool CanRedo() const { return m_position + 1 < m_states.size(); }
    const std::string &Undo()
    {
        if (CanUndo())
            --m_position;
        return m_states[m_position];
    }
    const std::string &Redo()
    {
        if (CanRedo())
            ++m_position;
        return m_states[m_position];
    }
    // Edits applied since the opening or the last save.
    int StepIndex() const { return static_cast<int>(m_position); }
    // After a save: the saved state is the new start.
    void Reset(std::string current)
    {
        m_states = {std::move(current)};
        m_position = 0;
    }

private:
    std::vector<std::string> m_states;
    std::size_t m_position = 0;
};

} // namespace contours
