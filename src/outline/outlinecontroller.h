#pragma once

#include "outline/outlinestate.h"
#include "platform/dataset.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QWidget;
class QTreeWidgetItem;
namespace session {
class OrderSession;
}
namespace plan {
struct PlanState;
}
namespace outline {
struct CurvedSidesControls;
struct OutlineControls;
} // namespace outline

// The outline input: the corner count, the measurements and their tree, the corner angle, the
// ellipse and the rotation tools, the curved sides, and the undo history of the drawing edits,
// which the other pages' edits record too.
class OutlineController : public QObject {
    Q_OBJECT
public:
    // An undo and redo pair of another page: they step through the same history.
    struct HistoryTools {
        QAction *undo = nullptr;
        QAction *redo = nullptr;
    };

    // window: the parent of the radii dialog
    OutlineController(session::OrderSession &session, QWidget &window,
                      outline::OutlineControls &controls, outline::CurvedSidesControls &curves,
                      std::vector<HistoryTools> otherHistoryTools);
    // The plan, read only: the plan owns it, and is made after the outline whose state it reads.
    void ReadPlan(const plan::PlanState &plan) { m_plan = &plan; }

    // The steps of the other subsystems that the outline's edits set off, set once by the window.
    struct Links {
        // the plan built again; pending values join the row write of the build
        std::function<void(const platform::RowChanges &pending)> rebuildPlan;
        // a measurement entered whose rebuild follows: what it places starts at once
        std::function<void(const platform::RowChanges &pending)> placeAhead;
        // the placement started for an edit that failed, stopped: the lengths are still its own
        std::function<void()> dropPlaceAhead;
        std::function<void()> rebuildCutLayout;
        std::function<void()> loadOrder; // undo and redo show the restored row
        std::function<bool()> planPageShown;
        std::function<void()> showLengthsPage;
        std::function<void(bool shown)> showBuildButton; // "Построение"
        // the plan's build flags: the measurements changed, the next build places the corners
        // without asking
        std::function<void(bool changed)> markFigureChanged;
        std::function<void(bool atOnce)> askAutoBuild;
        std::function<void()> dropBuiltFigure; // the next build places it from the distances
        std::function<void(double rotation)> setFigureRotation;
        std::function<void(const plan::PlanState &kept)> restorePlan; // after a refused write
    };
    void Link(Links links);

    const outline::OutlineState &State() const { return m_outline; }

    // ---- loading the current order ----
    void ForgetCornerCount();  // the order changes: no outline until it loads
    void ResetForOrder();      // the default corner count, and no history
    // The history of the same order loaded again (its texts in another language): its edits
    // stay undoable.
    void RestoreHistory(outline::UndoHistory history);
    void LoadForOrder();       // the tree and the distances of the row
    void LoadCurvesMode(bool on); // the panel shown when the row marks curved sides

    // ---- the undo history, for every page's edits ----
    std::string MakeSnapshot() const;
    void RecordEdit(std::string before); // an undoable edit whose row is posted

    // ---- the corner count, the measurements and the history ----
    void UpDownClick();
    void ButtonApplyAngClick(); // the corner count's "Ok"
    void LoadMeasurements();
    // the tree's error captions the last build of the plan gave
    void ShowMeasureCaptions(const std::vector<std::optional<QString>> &captions);
    void TreeViewClick();
    void ButtonExpTreeClick();
    void ButtonCollapTreeClick();
    void ButtonApplyClick(); // a measurement for the selected or the typed pair
    void RestoreSnapshot(const std::string &snapshot);
    void ToolUndoClick();
    void ToolRedoClick();

    // ---- corner angle, ellipse and rotation ----
    void TabSheet9Show();     // the angles page shown: back to corner A
    void UpDownAngClick();    // a corner chosen for the angle
    void Button8Click();      // the chosen angle applied at that corner
    void ToolButton54Click(); // elliptic form
    void ToolButton53Click(); // rotation by a quarter turn

    // ---- curved sides ----
    // the sides of the cut layout, checked where the row marks them
    void ShowCurvedSides(const QStringList &sideNames, const std::vector<bool> &checked);
    void ToolCurvClick();
    void CheckCurvClickCheck();
    void Button25Click(); // "Все"
    void Button24Click(); // "Сброс"
    void CheckCurvMouseUp(bool shift);

private:
    void ConnectOutlineInput();
    void ConnectOutlineTools();
    void ConnectCurvedSides();
    void ApplyBuildGate(int cornerCount);
    // An undoable step: the row and the plan's turn before it, and as they are now.
    void RecordStep(std::string before, double rotationBefore);
    void ShowHistoryTools();
    void LoadMeasurementsOf(const std::string &script);
    void RefreshMeasureTree(platform::RowChanges pending);
    class CaptionBatch;
    void RefreshCaption(CaptionBatch &batch, QTreeWidgetItem *item, std::size_t node);
    void ShowTreeOfNodes();
    void SelectTreeNode(std::size_t node);
    void ReloadAfterHistoryStep();
    // The outline as a failed edit brings it back, and bringing it back. The undo history is no
    // part of it: no rebuild changes it, and copying it made every edit slower than the last.
    outline::OutlineState KeepOutline();
    void RestoreOutline(const outline::OutlineState &kept);
    // An edit posted with the rebuild it causes; a refused write restores the outline and plan.
    void RebuildWithEdit(const platform::RowChanges &edit,
                         const outline::OutlineState &keptOutline, const plan::PlanState &keptPlan,
                         const std::string &script);
    void StoreCurvedSides(const std::vector<int> &sides, bool changed, bool rebuildPlan);

    session::OrderSession &m_session;
    QWidget &m_window;
    outline::OutlineControls &m_controls;
    outline::CurvedSidesControls &m_curves;
    const plan::PlanState *m_plan = nullptr; // read only: the plan owns it
    std::vector<QAction *> m_undoTools; // the plan page's first, then the other pages'
    std::vector<QAction *> m_redoTools;
    Links m_links;
    outline::OutlineState m_outline;
    // while a measurement's rebuild may still be refused: the captions it replaced, in order,
    // and the texts the tree showed before
    std::vector<std::pair<std::size_t, std::string>> *m_captionsBefore = nullptr;
    std::vector<std::pair<QTreeWidgetItem *, QString>> *m_shownBefore = nullptr;
    // The item of each node while the tree holds them (emptied when the tree loses any), and
    // what the tree showed after the last refresh of its captions: every item the plain caption
    // of its node from these distances, but the nodes a build captioned since. A refresh then
    // reads only the nodes that can change, not 20,000 items at 200 corners.
    std::vector<QTreeWidgetItem *> m_treeItems;
    bool m_refreshedAll = false;
    int m_refreshedDigits = 0;
    outline::DistanceMatrix m_refreshedDistances;
    std::vector<std::size_t> m_captionedSinceRefresh;
    std::vector<char> m_captioned; // per node: in that list
};
