// The corner count, the measurement tree, entering a measurement, and undo and redo of the
// drawing edits.
#include "outline/outlinecontroller.h"

#include "outline/cornername.h"
#include "outline/drawingrow.h"
#include "outline/measurements.h"
#include "outline/measuretreeview.h"
#include "outline/ordersnapshot.h"
#include "outline/outlinecontrols.h"
#include "outline/script.h"
#include "plan/planstate.h"
#include "session/numformat.h"
#include "session/ordersession.h"
#include "session/stagebits.h"

#include <QAccessible>
#include <QDebug>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

namespace {

constexpr int RefusedWholeSlot = 443; // "%1": "%2" is no whole number from %3 to %4

using outline::CurrentScript;
using outline::DrawingChanges;
using outline::SelectedNode;
using outline::SelectNode;

const QString StepsField = QStringLiteral("steps");

QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

// Captions set together: each caption the model told its views alone, and a shown tree looked
// the item up among all its rows, for thousands of captions an edit. The tree is repainted once
// instead. A screen reader still hears of each item.
class OutlineController::CaptionBatch {
public:
    explicit CaptionBatch(QTreeWidget *tree)
        : m_tree(tree), m_blocker(QAccessible::isActive() ? nullptr : tree->model())
    {
    }
    CaptionBatch(const CaptionBatch &) = delete;
    CaptionBatch &operator=(const CaptionBatch &) = delete;
    ~CaptionBatch()
    {
        m_blocker.unblock();
        if (m_set)
            m_tree->viewport()->update();
    }
    void Set(QTreeWidgetItem *item, const QString &caption)
    {
        item->setText(0, caption);
        m_set = true;
    }

private:
    QTreeWidget *m_tree;
    QSignalBlocker m_blocker;
    bool m_set = false;
};

OutlineController::OutlineController(session::OrderSession &session, QWidget &window,
                                     outline::OutlineControls &controls,
                                     outline::CurvedSidesControls &curves,
                                     std::vector<HistoryTools> otherHistoryTools)
    : m_session(session), m_window(window), m_controls(controls), m_curves(curves)
{
    m_undoTools.push_back(controls.ToolUndo);
    m_redoTools.push_back(controls.ToolRedo);
    for (const HistoryTools &tools : otherHistoryTools) {
        m_undoTools.push_back(tools.undo);
        m_redoTools.push_back(tools.redo);
    }
    ShowHistoryTools();
    ConnectOutlineInput();
    ConnectOutlineTools();
    ConnectCurvedSides();
    // whatever empties the tree or takes items out of it, the items of the nodes are gone
    const auto forgetItems = [this] {
        m_treeItems.clear();
        m_refreshedAll = false;
        if (m_shownBefore)
            m_shownBefore->clear(); // nothing of them is left to restore
    };
    QAbstractItemModel *model = controls.TreeView->model();
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, forgetItems);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, forgetItems);
}

void OutlineController::Link(Links links)
{
    m_links = std::move(links);
}

void OutlineController::ConnectOutlineInput()
{
    const outline::OutlineControls &c = m_controls;
    auto on = [this](auto *sender, auto signal, void (OutlineController::*handler)()) {
        platform::ConnectGuarded(m_session.Dialogs(), sender, signal, this,
                                 [this, handler] { (this->*handler)(); });
    };
    on(c.UpDown, &QSpinBox::valueChanged, &OutlineController::UpDownClick);
    on(c.ButtonApplyAng, &QPushButton::clicked, &OutlineController::ButtonApplyAngClick);
    on(c.TreeView, &QTreeWidget::itemClicked, &OutlineController::TreeViewClick);
    on(c.ButtonExpTree, &QPushButton::clicked, &OutlineController::ButtonExpTreeClick);
    on(c.ButtonCollapTree, &QPushButton::clicked, &OutlineController::ButtonCollapTreeClick);
    on(c.ButtonApply, &QPushButton::clicked, &OutlineController::ButtonApplyClick);
    // "Ok" is the window's default button: Enter in either box presses it
    for (QLineEdit *box : {c.EditOrtView, c.EditOrt})
        on(box, &QLineEdit::returnPressed, &OutlineController::ButtonApplyClick);
    // the pair box shows upper case, the length box takes "," for "."
    QLineEdit *pairBox = c.EditOrtView;
    connect(pairBox, &QLineEdit::textEdited, pairBox, [pairBox](const QString &text) {
        if (text != text.toUpper()) {
            const int cursor = pairBox->cursorPosition();
            pairBox->setText(text.toUpper());
            pairBox->setCursorPosition(cursor);
        }
    });
    QLineEdit *lengthBox = c.EditOrt;
    connect(lengthBox, &QLineEdit::textEdited, lengthBox, [lengthBox](const QString &text) {
        if (text.contains(QLatin1Char(','))) {
            const int cursor = lengthBox->cursorPosition();
            lengthBox->setText(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
            lengthBox->setCursorPosition(cursor);
        }
    });
    for (QAction *undo : m_undoTools)
        on(undo, &QAction::triggered, &OutlineController::ToolUndoClick);
    for (QAction *redo : m_redoTools)
        on(redo, &QAction::triggered, &OutlineController::ToolRedoClick);
}

void OutlineController::ForgetCornerCount()
{
    m_outline.CornerCount = 0;
}

void OutlineController::ResetForOrder()
{
    m_controls.UpDown->setValue(m_session.Settings().DefaultCornerCount - 1);
    UpDownClick();
    m_outline.EditHistory.Clear();
    ShowHistoryTools();
}

void OutlineController::RestoreHistory(outline::UndoHistory history)
{
    m_outline.EditHistory = std::move(history);
    ShowHistoryTools();
}

void OutlineController::LoadForOrder()
{
    const outline::OutlineControls &c = m_controls;
    m_outline.CornerCount = 3;
    // an order without a script must not be built from the previous order's distances
    m_outline.DistMatrix.assign(m_outline.CornerCount + 1,
                                std::vector<double>(m_outline.CornerCount + 1, 0.0));
    c.TreeView->clear();
    m_outline.MeasureNodes.clear();
    c.EditOrtView->clear();
    c.EditOrt->clear();
    c.UpDown->setValue(m_session.Settings().DefaultCornerCount - 1);
    UpDownClick();

    LoadMeasurements();
    ApplyBuildGate(c.UpDown->value() + 1);
    UpDownClick();
}

// Larger outlines are built only on the "Построение" button.
void OutlineController::ApplyBuildGate(int cornerCount)
{
    const bool atOnce = outline::BuildsAtOnce(cornerCount);
    m_links.showBuildButton(!atOnce);
    m_links.askAutoBuild(atOnce);
}

// The undo or the redo buttons of the plan, additions and seams pages.
// Every page's pair follows the one history, whichever page made the edit: before, only the
// pair of the page that edited changed, so the other pages offered steps that were not there.
void OutlineController::ShowHistoryTools()
{
    for (QAction *tool : m_undoTools)
        tool->setEnabled(m_outline.EditHistory.CanUndo());
    for (QAction *tool : m_redoTools)
        tool->setEnabled(m_outline.EditHistory.CanRedo());
}

void OutlineController::UpDownClick()
{
    const outline::OutlineControls &c = m_controls;
    c.EditUD->setText(QString::number(c.UpDown->value() + 1));
    c.Label85->setText(m_session.MsgText[20] + Q(outline::CornerName(c.UpDown->value())));
}

void OutlineController::ButtonApplyAngClick()
{
    const outline::OutlineControls &c = m_controls;
    m_links.showLengthsPage();
    // out of range: the count shown by the up-down applies
    if (!outline::CornerCountInRange(c.EditUD->text().toStdString())) {
        const std::optional<double> typedCount = session::ReadTypedValue(c.EditUD->text(),
                                                                         session::Counts);
        if (typedCount && *typedCount != std::trunc(*typedCount))
            m_session.Dialogs().Message(m_session.MsgText[RefusedWholeSlot].arg(
                c.LabelSAng->text().simplified(), c.EditUD->text(),
                QString::number(outline::MinCornerCount),
                QString::number(outline::MaxTypedCornerCount)));
        else
            m_session.Dialogs().Message(m_session.MsgText[282]);
    }
    const int typed =
        outline::TypedCornerCount(c.EditUD->text().toStdString(), c.UpDown->value() + 1);
    c.UpDown->setValue(typed - 1);
    if (!m_session.Orders().OrderLocated)
        return; // the row under m_session.TableZakaz is not the order the list shows
    m_links.markFigureChanged(true);
    const int cornerCount = c.UpDown->value() + 1;
    const outline::DrawingEdit edit =
        outline::ApplyCornerCount(CurrentScript(*m_session.TableZakaz), cornerCount,
                                  m_session.TableZakaz->AsInteger(StepsField));
    if (!edit.undoable) {
        m_session.TableZakaz->PostChanges(DrawingChanges(edit));
        LoadMeasurements();
        ApplyBuildGate(c.UpDown->value() + 1);
        m_links.rebuildPlan({});
    } else {
        std::string before = MakeSnapshot();
        m_session.TableZakaz->PostChanges(DrawingChanges(edit));
        LoadMeasurements();
        ApplyBuildGate(c.UpDown->value() + 1);
        if (m_plan->FigureReady)
            m_links.loadOrder();
        else
            m_links.rebuildPlan({});
        RecordEdit(std::move(before));
    }
    if (!m_outline.MeasureNodes.empty()) {
        SelectTreeNode(0);
        TreeViewClick();
    }
}

void OutlineController::LoadMeasurements()
{
    if (!m_session.TableZakaz->Active() || m_session.TableZakaz->RecordCount() == 0)
        return;
    LoadMeasurementsOf(CurrentScript(*m_session.TableZakaz));
}

void OutlineController::LoadMeasurementsOf(const std::string &script)
{
    if (script.empty())
        return; // the tree keeps its nodes
    const outline::OutlineControls &c = m_controls;
    c.TreeView->clear();
    m_outline.MeasureNodes.clear();
    if (outline::SplitStatements(script).empty())
        return;
    const outline::Measurements measurements = outline::ReadMeasurements(script);
    m_outline.CornerCount = measurements.cornerCount;
    const int n = m_outline.CornerCount;
    if (n <= 0)
        return;
    c.UpDown->setValue(n - 1);
    c.UpDownAng->setMaximum(n - 1);
    // one row and one column more than the corners, as the plan build expects
    m_outline.DistMatrix.assign(static_cast<std::size_t>(n) + 1,
                                std::vector<double>(static_cast<std::size_t>(n) + 1, 0.0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m_outline.DistMatrix[i][j] = measurements.distances[i][j];

    m_outline.MeasureNodes =
        outline::BuildMeasureTree(measurements, m_session.Settings().DecimalDigits);
    ShowTreeOfNodes();
}

void OutlineController::ShowTreeOfNodes()
{
    m_treeItems = outline::ShowMeasureTree(m_controls.TreeView, m_outline.MeasureNodes);
    m_refreshedAll = false; // the items show the captions the nodes were built with
    m_captionedSinceRefresh.clear();
    m_captioned.assign(m_outline.MeasureNodes.size(), 0);
}

void OutlineController::SelectTreeNode(std::size_t node)
{
    if (node < m_treeItems.size())
        m_controls.TreeView->setCurrentItem(m_treeItems[node]);
    else
        outline::SelectNode(m_controls.TreeView, node);
}

// A caption set tells the views even when it stays the same: of 20,000 nodes at 200 corners an
// edit changes a few.
void OutlineController::RefreshCaption(CaptionBatch &batch, QTreeWidgetItem *item,
                                       std::size_t node)
{
    const std::string caption =
        outline::RefreshedCaption(m_outline.MeasureNodes[node].Rec, m_outline.DistMatrix,
                                  m_session.Settings().DecimalDigits);
    if (item->text(0) == QLatin1StringView(caption.data(), caption.size()))
        return;
    if (m_shownBefore)
        m_shownBefore->emplace_back(item, item->text(0));
    batch.Set(item, Q(caption));
}

void OutlineController::RefreshMeasureTree(platform::RowChanges pending)
{
    const std::vector<outline::MeasureNode> &nodes = m_outline.MeasureNodes;
    const outline::DistanceMatrix &distances = m_outline.DistMatrix;
    const int digits = m_session.Settings().DecimalDigits;
    const bool sameDistances = m_refreshedDistances.size() == distances.size()
        && std::equal(distances.begin(), distances.end(), m_refreshedDistances.begin(),
                      [](const auto &a, const auto &b) { return a.size() == b.size(); });
    std::optional<CaptionBatch> batch(std::in_place, m_controls.TreeView);
    if (m_refreshedAll && m_treeItems.size() == nodes.size() && digits == m_refreshedDigits
        && sameDistances) {
        // the nodes a build captioned, and those whose distance changed
        for (const std::size_t k : m_captionedSinceRefresh)
            if (k < nodes.size())
                RefreshCaption(*batch, m_treeItems[k], k);
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            const outline::TreeRec &rec = nodes[k].Rec;
            if (rec.I < 0 || rec.J < 0 || static_cast<std::size_t>(rec.I) >= distances.size()
                || static_cast<std::size_t>(rec.J) >= distances[rec.I].size())
                continue;
            if (distances[rec.I][rec.J] != m_refreshedDistances[rec.I][rec.J])
                RefreshCaption(*batch, m_treeItems[k], k);
        }
        for (std::size_t i = 0; i < distances.size(); ++i)
            std::copy(distances[i].begin(), distances[i].end(), m_refreshedDistances[i].begin());
    } else {
        for (QTreeWidgetItemIterator it(m_controls.TreeView); *it; ++it) {
            const std::size_t k = (*it)->data(0, Qt::UserRole).toULongLong();
            if (k < nodes.size())
                RefreshCaption(*batch, *it, k);
        }
        m_refreshedDistances = distances;
    }
    m_refreshedDigits = digits;
    for (const std::size_t k : m_captionedSinceRefresh)
        m_captioned[k] = 0;
    m_captionedSinceRefresh.clear();
    m_refreshedAll = m_treeItems.size() == nodes.size();
    batch.reset();
    m_links.rebuildPlan(pending);
}

void OutlineController::ShowMeasureCaptions(const std::vector<std::optional<QString>> &captions)
{
    CaptionBatch batch(m_controls.TreeView);
    const auto show = [&](QTreeWidgetItem *item, std::size_t k) {
        if (k >= captions.size() || k >= m_outline.MeasureNodes.size() || !captions[k])
            return;
        if (m_shownBefore)
            m_shownBefore->emplace_back(item, item->text(0));
        batch.Set(item, *captions[k]);
        if (m_captioned.size() != m_outline.MeasureNodes.size()) {
            m_captioned.assign(m_outline.MeasureNodes.size(), 0);
            m_captionedSinceRefresh.clear();
            m_refreshedAll = false;
        }
        if (!m_captioned[k]) { // each build captions every measured node again
            m_captioned[k] = 1;
            m_captionedSinceRefresh.push_back(k);
        }
        std::string &caption = m_outline.MeasureNodes[k].Caption;
        if (m_captionsBefore)
            m_captionsBefore->emplace_back(k, std::move(caption));
        caption = captions[k]->toStdString();
    };
    // the items are in the nodes' order
    if (m_treeItems.size() == m_outline.MeasureNodes.size()) {
        for (std::size_t k = 0; k < m_treeItems.size(); ++k)
            show(m_treeItems[k], k);
        return;
    }
    for (QTreeWidgetItemIterator it(m_controls.TreeView); *it; ++it)
        show(*it, (*it)->data(0, Qt::UserRole).toULongLong());
}

void OutlineController::TreeViewClick()
{
    const outline::OutlineControls &c = m_controls;
    const std::optional<std::size_t> selected =
        SelectedNode(c.TreeView, m_outline.MeasureNodes.size());
    if (!selected)
        return;
    const outline::TreeRec &rec = m_outline.MeasureNodes[*selected].Rec;
    c.EditOrtView->setText(Q(rec.Name));
    c.EditOrt->setText(Q(outline::EntryLengthText(rec)));
    c.EditOrt->setFocus();
    c.EditOrt->selectAll(); // typing replaces the length shown
}

void OutlineController::ButtonExpTreeClick()
{
    m_controls.TreeView->expandAll();
}

void OutlineController::ButtonCollapTreeClick()
{
    m_controls.TreeView->collapseAll();
}

void OutlineController::ButtonApplyClick()
{
    const outline::OutlineControls &c = m_controls;
    const QString typed = c.EditOrtView->text();
    if (typed.compare(QStringLiteral("0")) > 0) { // an empty box names no pair
        if (const auto found =
                outline::FindNodeByPairName(m_outline.MeasureNodes, typed.toStdString()))
            SelectTreeNode(*found);
    }
    const std::optional<std::size_t> selected =
        SelectedNode(c.TreeView, m_outline.MeasureNodes.size());
    if (!selected || !m_session.Orders().OrderLocated)
        return;
    const QString typedLength = c.EditOrt->text();
    const outline::TypedLength length = outline::ReadTypedLength(typedLength.toStdString());
    if (length.kind != outline::TypedLength::Kind::Length) {
        // nothing changes: the measurement stays as it was
        const bool negative = length.kind == outline::TypedLength::Kind::Negative;
        m_session.Dialogs().Message(
            m_session.MsgText[negative ? 281 : 280].arg(typedLength.trimmed()));
        c.EditOrt->setFocus();
        c.EditOrt->selectAll();
        return;
    }
    // a rebuild whose row write fails leaves the outline as it was: the entered length, and the
    // captions the rebuild gave the nodes (the whole outline, thousands of nodes at 100 corners,
    // took a millisecond to copy)
    const bool figureChanged = m_plan->FigureChanged;
    const bool autoBuild = m_plan->AutoBuild;
    m_links.markFigureChanged(true);
    m_links.askAutoBuild(outline::BuildsAtOnce(m_outline.CornerCount));
    outline::TreeRec &rec = m_outline.MeasureNodes[*selected].Rec;
    const double value = length.value;
    outline::DistanceMatrix &matrix = m_outline.DistMatrix;
    // a node outside the matrix would come from a stale tree: its value goes nowhere
    if (rec.I < 0 || rec.J < 0 ||
        static_cast<std::size_t>(std::max(rec.I, rec.J)) >= matrix.size())
        return;
    const double keptLength = rec.Length;
    const double keptIJ = matrix[rec.I][rec.J];
    const double keptJI = matrix[rec.J][rec.I];
    matrix[rec.I][rec.J] = value;
    matrix[rec.J][rec.I] = value;
    rec.Length = value;
    // the placement reads only the lengths: it starts before the script is edited (the call
    // below, with the edit's row, finds it under way, and meets again what fails here)
    if (m_links.placeAhead) {
        try {
            m_links.placeAhead({});
        } catch (const std::exception &error) {
            qWarning("Placing ahead: %s", error.what());
        }
    }

    const std::optional<outline::DrawingEdit> edit =
        outline::EnterMeasurement(CurrentScript(*m_session.TableZakaz), rec.I, rec.J, value,
                                  m_session.TableZakaz->AsInteger(StepsField));
    if (!edit)
        return; // no corner count yet: the value lives in the matrix until the next parse
    std::string before;
    std::vector<std::pair<std::size_t, std::string>> captionsBefore;
    std::vector<std::pair<QTreeWidgetItem *, QString>> shownBefore;
    try {
        const platform::RowChanges changes = DrawingChanges(*edit);
        // the placement runs on other threads while the edit is recorded and the tree refreshed
        if (m_links.placeAhead)
            m_links.placeAhead(changes);
        before = MakeSnapshot();
        m_captionsBefore = &captionsBefore;
        m_shownBefore = &shownBefore;
        RefreshMeasureTree(changes); // the edit and its rebuild are one post
        m_captionsBefore = nullptr;
        m_shownBefore = nullptr;
    } catch (...) {
        m_captionsBefore = nullptr;
        m_shownBefore = nullptr;
        try {
            if (m_links.dropPlaceAhead)
                m_links.dropPlaceAhead();
        } catch (...) { // the next build stops it, as before
        }
        std::vector<outline::MeasureNode> &nodes = m_outline.MeasureNodes;
        for (auto it = captionsBefore.rbegin(); it != captionsBefore.rend(); ++it)
            if (it->first < nodes.size())
                nodes[it->first].Caption = std::move(it->second);
        nodes[*selected].Rec.Length = keptLength;
        m_outline.DistMatrix[rec.I][rec.J] = keptIJ;
        m_outline.DistMatrix[rec.J][rec.I] = keptJI;
        m_links.markFigureChanged(figureChanged);
        m_links.askAutoBuild(autoBuild);
        // the captions as shown: the nodes' own are those of the last parse or build
        for (auto it = shownBefore.rbegin(); it != shownBefore.rend(); ++it)
            it->first->setText(0, it->second);
        m_refreshedAll = false;
        throw;
    }
    SelectTreeNode(outline::NextNodeAfterEntry(m_outline.MeasureNodes, *selected));
    TreeViewClick();
    RecordEdit(std::move(before));
}

outline::OutlineState OutlineController::KeepOutline()
{
    outline::UndoHistory history = std::exchange(m_outline.EditHistory, {});
    outline::OutlineState kept = m_outline;
    m_outline.EditHistory = std::move(history);
    return kept;
}

void OutlineController::RestoreOutline(const outline::OutlineState &kept)
{
    outline::UndoHistory history = std::exchange(m_outline.EditHistory, {});
    m_outline = kept;
    m_outline.EditHistory = std::move(history);
}

std::string OutlineController::MakeSnapshot() const
{
    outline::SnapshotFields fields;
    for (std::size_t k = 0; k < outline::SnapshotColumns.size(); ++k)
        fields[k] = m_session.TableZakaz->AsString(Q(std::string(outline::SnapshotColumns[k])))
                        .toStdString();
    return outline::EncodeSnapshot(fields);
}

void OutlineController::RestoreSnapshot(const std::string &snapshot)
{
    if (snapshot.empty())
        return;
    const std::vector<std::string> fields = outline::DecodeSnapshot(snapshot);
    platform::RowChanges changes;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const QString column = Q(std::string(outline::SnapshotColumns[k]));
        if (column == StepsField)
            changes.Set(column, outline::ReadInteger(fields[k]));
        else
            changes.Set(column, Q(fields[k]));
    }
    m_session.TableZakaz->PostChanges(changes);
}

void OutlineController::RecordEdit(std::string before)
{
    RecordStep(std::move(before), m_plan->FigureRotation);
}

void OutlineController::RecordStep(std::string before, double rotationBefore)
{
    m_outline.EditHistory.Record({std::move(before), rotationBefore},
                                 {MakeSnapshot(), m_plan->FigureRotation});
    ShowHistoryTools();
}

// After undo or redo: a drawing shown on the plan page is placed from the distances again
// unless the restored row keeps its stored coordinates.
void OutlineController::ReloadAfterHistoryStep()
{
    if (m_links.planPageShown() && m_session.TableZakaz->Active() &&
        m_session.TableZakaz->RecordCount() > 0)
        m_links.markFigureChanged(!session::TestBit(m_session.TableZakaz->AsInteger(StepsField),
                                                session::StepBit::StoredCoordinatesKept));
    m_links.loadOrder();
}

void OutlineController::ToolUndoClick()
{
    if (const std::optional<outline::HistoryState> state = m_outline.EditHistory.Undo()) {
        RestoreSnapshot(state->snapshot);
        m_links.setFigureRotation(state->rotation);
    }
    ShowHistoryTools();
    ReloadAfterHistoryStep();
}

void OutlineController::ToolRedoClick()
{
    if (const std::optional<outline::HistoryState> state = m_outline.EditHistory.Redo()) {
        RestoreSnapshot(state->snapshot);
        m_links.setFigureRotation(state->rotation);
    }
    ShowHistoryTools();
    ReloadAfterHistoryStep();
}
