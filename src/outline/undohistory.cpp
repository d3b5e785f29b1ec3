/*
 * Two parallel lists share one index as a cursor: recording cuts both there and appends, while
 * undo and redo only move the index and return a copy, so a step back can be taken forward again.
 */
#include "outline/undohistory.h"

namespace outline {

void UndoHistory::Record(HistoryState before, HistoryState after)
{
    // an edit after undo used to be appended after the undone ones, which redo then replayed
    m_undoList.resize(m_stepIndex);
    m_redoList.resize(m_stepIndex);
    m_undoList.push_back(std::move(before));
    m_redoList.push_back(std::move(after));
    m_stepIndex = m_redoList.size();
}

std::optional<HistoryState> UndoHistory::Undo()
{
    // At zero the decrement below would wrap the unsigned index round.
    if (!CanUndo())
        return std::nullopt;
    --m_stepIndex;
    return m_undoList[m_stepIndex];
}

std::optional<HistoryState> UndoHistory::Redo()
{
    if (!CanRedo())
        return std::nullopt;
    ++m_stepIndex;
    // With 2 of 3 edits applied, the index becomes 3 and entry 2, the third edit's after state, is
    // returned; Undo then reads entry 2 of the other list.
    return m_redoList[m_stepIndex - 1];
}

bool UndoHistory::CanUndo() const
{
    return m_stepIndex > 0 && m_stepIndex <= m_undoList.size();
}

bool UndoHistory::CanRedo() const
{
    return m_stepIndex < m_redoList.size();
}

namespace {

std::vector<std::string> Snapshots(const std::vector<HistoryState> &states)
{
    std::vector<std::string> snapshots;
    for (const HistoryState &state : states)
        snapshots.push_back(state.snapshot);
    return snapshots;
}

} // namespace

std::vector<std::string> UndoHistory::UndoList() const
{
    return Snapshots(m_undoList);
}

std::vector<std::string> UndoHistory::RedoList() const
{
    return Snapshots(m_redoList);
}

void UndoHistory::Clear()
{
    m_undoList.clear();
    m_redoList.clear();
    m_stepIndex = 0;
}

} // namespace outline
