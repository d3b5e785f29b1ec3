/*
 * Steps a plan text back and forth through two lists that grow together, one entry in each per
 * edit.
 */
#include "multitexture/edithistory.h"

namespace multitexture {

void EditHistory::Edit(std::string next)
{
    UndoList.push_back(std::move(PlanText));
    PlanText = std::move(next);
    RedoList.push_back(PlanText);
    ++StepIndex;
}

void EditHistory::Undo()
{
    if (!CanUndo())
        return;
    // Decremented before the read: after one edit StepIndex is 1 and the text before it is entry
    // 0.
    --StepIndex;
    PlanText = UndoList[static_cast<std::size_t>(StepIndex)];
}

void EditHistory::Redo()
{
    if (!CanRedo())
        return;
    PlanText = RedoList[static_cast<std::size_t>(StepIndex)];
    ++StepIndex;
}

void EditHistory::Saved()
{
    StepIndex = 0;
    UndoList.clear();
    RedoList.clear();
}

} // namespace multitexture
