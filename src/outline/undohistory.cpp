#include "outline/undohistory.h"

namespace outline {

void UndoHistory::Record(std::string before, std::string after)
{
    // an edit after undo used to be appended after the undone ones, which redo then replayed
    m_undoList.resize(m_stepIndex);
    m_redoList.resize(m_stepIndex);
    m_undoList.push_back(std::move(before));
    m_redoList.push_back(std::move(after));
    m_stepIndex = m_redoList.size();
}

std::optional<std::string> UndoHistory::Undo()
{
    if (!CanUndo())
        return std::nullopt;
    --m_stepIndex;
    return m_undoList[m_stepIndex];
}

std::optional<std::string> UndoHistory::Redo()
{
    if (!CanRedo())
        return std::nullopt;
    ++m_stepIndex;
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

void UndoHistory::Clear()
{
    m_undoList.clear();
    m_redoList.clear();
    m_stepIndex = 0;
}

} // namespace outline
