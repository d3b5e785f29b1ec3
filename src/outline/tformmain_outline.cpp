// The corner count, the measurement tree, entering a measurement, and undo and redo of the
// drawing edits.
#include "app/tformmain.h"

#include "app/numformat.h"
#include "app/stagebits.h"
#include "outline/cornername.h"
#include "outline/drawingrow.h"
#include "outline/measurements.h"
#include "outline/measuretreeview.h"
#include "outline/ordersnapshot.h"
#include "outline/script.h"
#include "additions/additionspage.h"
#include "cutting/seamspage.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <optional>

namespace {

using outline::CurrentScript;
using outline::DrawingChanges;
using outline::SelectedNode;
using outline::SelectNode;

// The one snapshot column restored as an integer; the edits also read it as one.
const QString StepsField = QStringLiteral("steps");

QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

// The shared helper drops whatever the signal carries, such as the new spin value or the clicked
// item. Each handler therefore reads the controls itself, which also lets other methods call it
// directly.
void TFormMain::ConnectOutlineInput()
{
    const outline::OutlineControls &c = TabBaseForm->Outline;
    auto on = [this](auto *sender, auto signal, void (TFormMain::*handler)()) {
        platform::ConnectGuarded(m_session.Dialogs(), sender, signal, this, [this, handler] { (this->*handler)(); });
    };
    // This signal also comes when code sets a new value, so loading an order's measurements
    // refreshes the count box and the corner label through UpDownClick.
    on(c.UpDown, &QSpinBox::valueChanged, &TFormMain::UpDownClick);
    on(c.ButtonApplyAng, &QPushButton::clicked, &TFormMain::ButtonApplyAngClick);
    on(c.TreeView, &QTreeWidget::itemClicked, &TFormMain::TreeViewClick);
    on(c.ButtonExpTree, &QPushButton::clicked, &TFormMain::ButtonExpTreeClick);
    on(c.ButtonCollapTree, &QPushButton::clicked, &TFormMain::ButtonCollapTreeClick);
    on(c.ButtonApply, &QPushButton::clicked, &TFormMain::ButtonApplyClick);
    // "Ok" is the window's default button: Enter in either box presses it
    for (QLineEdit *box : {c.EditOrtView, c.EditOrt})
        on(box, &QLineEdit::returnPressed, &TFormMain::ButtonApplyClick);
    // the pair box shows upper case, the length box takes "," for "."
    QLineEdit *pairBox = c.EditOrtView;
    // textEdited is raised by the user's typing and not by setText, so the correction does not
    // call itself. setText moves the cursor to the end, hence the saved position: without it,
    // typing in the middle of a name would jump.
    connect(pairBox, &QLineEdit::textEdited, pairBox, [pairBox](const QString &text) {
        if (text != text.toUpper()) {
            const int cursor = pairBox->cursorPosition();
            pairBox->setText(text.toUpper());
            pairBox->setCursorPosition(cursor);
        }
    });
    QLineEdit *lengthBox = c.EditOrt;
    connect(lengthBox, &QLineEdit::textEdited, lengthBox, [lengthBox](const QString &text) {
        // One character replaces one, so the cursor position still fits: "12,5" becomes "12.5".
        if (text.contains(QLatin1Char(','))) {
            const int cursor = lengthBox->cursorPosition();
            lengthBox->setText(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
            lengthBox->setCursorPosition(cursor);
        }
    });
    // The undo buttons of three pages lead to one handler and one history, so an edit can be
    // undone from whichever page is open.
    for (QAction *undo : {c.ToolUndo, TabForms->ToolUndo1, TabSquare->ToolUndo2})
        on(undo, &QAction::triggered, &TFormMain::ToolUndoClick);
    for (QAction *redo : {c.ToolRedo, TabForms->ToolRedo1, TabSquare->ToolRedo2})
        on(redo, &QAction::triggered, &TFormMain::ToolRedoClick);
}

// Larger outlines are built only on the "Построение" button.
void TFormMain::ApplyBuildGate(int cornerCount)
{
    // The button and automatic building are exact opposites: an outline that is not built at once
    // has the button to build it.
    const bool atOnce = outline::BuildsAtOnce(cornerCount);
    TabBaseForm->ButtonReDraw->setVisible(!atOnce);
    m_plan->SetAutoBuild(atOnce);
}

// The undo or the redo buttons of the plan, additions and seams pages.
void TFormMain::ShowHistoryTools(bool undo, bool on)
{
    const std::initializer_list<QAction *> undos = {TabBaseForm->Outline.ToolUndo,
                                                    TabForms->ToolUndo1, TabSquare->ToolUndo2};
    const std::initializer_list<QAction *> redos = {TabBaseForm->Outline.ToolRedo,
                                                    TabForms->ToolRedo1, TabSquare->ToolRedo2};
    // The first argument picks which set of buttons, the second whether they are enabled: (false,
    // true) enables redo on all three pages.
    for (QAction *tool : undo ? undos : redos)
        tool->setEnabled(on);
}

void TFormMain::UpDownClick()
{
    const outline::OutlineControls &c = TabBaseForm->Outline;
    // The up-down holds the count less one. At value 3 the box shows 4 and the label names the
    // corner with index 3, the last one.
    c.EditUD->setText(QString::number(c.UpDown->value() + 1));
    c.Label85->setText(m_session.MsgText[20] + Q(outline::CornerName(c.UpDown->value())));
}

void TFormMain::ButtonApplyAngClick()
{
    const outline::OutlineControls &c = TabBaseForm->Outline;
    TabBaseForm->PageControlBaseForm->setCurrentIndex(0);
    if (!outline::CornerCountInRange(c.EditUD->text().toStdString()))
        m_session.Dialogs().Message(m_session.MsgText[282]); // then the count shown by the up-down applies
    const int typed =
        outline::TypedCornerCount(c.EditUD->text().toStdString(), c.UpDown->value() + 1);
    // Stores the accepted count less one, so 6 typed gives 5. The lines below read the count back
    // from the up-down, not from the text.
    c.UpDown->setValue(typed - 1);
    if (!m_session.Orders().OrderLocated)
        return; // the row under m_session.TableZakaz is not the order the list shows
    m_plan->SetFigureChanged(true);
    const int cornerCount = c.UpDown->value() + 1;
    const outline::DrawingEdit edit = outline::ApplyCornerCount(
        CurrentScript(*m_session.TableZakaz), cornerCount, m_session.TableZakaz->AsInteger(StepsField));
    // An edit that is not undoable is posted without a snapshot and leaves the history untouched.
    if (!edit.undoable) {
        m_session.TableZakaz->PostChanges(DrawingChanges(edit));
        LoadMeasurements();
        ApplyBuildGate(c.UpDown->value() + 1);
        m_plan->RebuildPlan();
    } else {
        // The snapshot reads the table's current row, so it must be taken before the changes are
        // posted; afterwards the old state is gone.
        std::string before = MakeSnapshot();
        m_session.TableZakaz->PostChanges(DrawingChanges(edit));
        LoadMeasurements();
        // The count is read again because LoadMeasurements may have set the up-down from the
        // stored script.
        ApplyBuildGate(c.UpDown->value() + 1);
        if (m_plan->State().FigureReady)
            LoadOrder();
        else
            m_plan->RebuildPlan();
        // Recorded last, since RecordEdit reads the row again for the state after the edit,
        // including anything the reload or rebuild stored there.
        RecordEdit(std::move(before));
    }
    if (!m_outline.MeasureNodes.empty()) {
        // Selecting a node in code raises no itemClicked, so the click handler is called by hand
        // to fill the entry boxes.
        SelectNode(c.TreeView, 0);
        TreeViewClick();
    }
}

void TFormMain::LoadMeasurements()
{
    if (!m_session.TableZakaz->Active() || m_session.TableZakaz->RecordCount() == 0)
        return;
    LoadMeasurementsOf(CurrentScript(*m_session.TableZakaz));
}

// An empty script leaves everything as it was, while a script without statements empties the tree.
// With a corner count of zero or less the tree is empty too, the count is stored, and the distance
// matrix keeps its earlier contents.
void TFormMain::LoadMeasurementsOf(const std::string &script)
{
    if (script.empty())
        return; // the tree keeps its nodes
    const outline::OutlineControls &c = TabBaseForm->Outline;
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
    // Only the corners' own cells are copied: for 4 corners the matrix is 5 by 5, rows and columns
    // 0 to 3 are filled, and index 4 stays at 0.0.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m_outline.DistMatrix[i][j] = measurements.distances[i][j];

    m_outline.MeasureNodes = outline::BuildMeasureTree(measurements, m_session.Settings().DecimalDigits);
    outline::ShowMeasureTree(c.TreeView, m_outline.MeasureNodes);
}

// Each tree item carries the index of its node, so captions are found by that index and not by
// position in the tree. The new texts come from the distance matrix, which must hold the entered
// value before the call.
void TFormMain::RefreshMeasureTree(platform::RowChanges pending)
{
    for (QTreeWidgetItemIterator it(TabBaseForm->Outline.TreeView); *it; ++it) {
        const std::size_t k = (*it)->data(0, Qt::UserRole).toULongLong();
        if (k < m_outline.MeasureNodes.size())
            (*it)->setText(0, Q(outline::RefreshedCaption(m_outline.MeasureNodes[k].Rec,
                                                          m_outline.DistMatrix,
                                                          m_session.Settings().DecimalDigits)));
    }
    // The caller's unsaved row changes travel with the rebuild, so the edit is not posted
    // separately here.
    m_plan->RebuildPlan(pending);
}

void TFormMain::ShowMeasureCaptions(const std::vector<std::optional<QString>> &captions)
{
    for (QTreeWidgetItemIterator it(TabBaseForm->Outline.TreeView); *it; ++it) {
        const std::size_t k = (*it)->data(0, Qt::UserRole).toULongLong();
        // An empty entry means that the caption stays. The index is checked against both lists, as
        // they may differ in length.
        if (k >= captions.size() || k >= m_outline.MeasureNodes.size() || !captions[k])
            continue;
        (*it)->setText(0, *captions[k]);
        // The node keeps the text too, because ButtonApplyClick restores the tree from these
        // captions when an entry fails.
        m_outline.MeasureNodes[k].Caption = captions[k]->toStdString();
    }
}

void TFormMain::TreeViewClick()
{
    const outline::OutlineControls &c = TabBaseForm->Outline;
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

void TFormMain::ButtonExpTreeClick()
{
    TabBaseForm->Outline.TreeView->expandAll();
}

void TFormMain::ButtonCollapTreeClick()
{
    TabBaseForm->Outline.TreeView->collapseAll();
}

void TFormMain::ButtonApplyClick()
{
    const outline::OutlineControls &c = TabBaseForm->Outline;
    const QString typed = c.EditOrtView->text();
    // This is a text comparison: "AB" sorts after "0" and is looked up, an empty box does not and
    // is skipped. A name that matches no node leaves the current selection in place.
    if (typed.compare(QStringLiteral("0")) > 0) { // an empty box names no pair
        if (const auto found =
                outline::FindNodeByPairName(m_outline.MeasureNodes, typed.toStdString()))
            SelectNode(c.TreeView, *found);
    }
    // Read after the lookup, so a pair typed in the box wins over the row clicked earlier.
    const std::optional<std::size_t> selected =
        SelectedNode(c.TreeView, m_outline.MeasureNodes.size());
    if (!selected || !m_session.Orders().OrderLocated)
        return;
    const QString typedLength = c.EditOrt->text();
    const outline::TypedLength length = outline::ReadTypedLength(typedLength.toStdString());
    if (length.kind != outline::TypedLength::Kind::Length) {
        // nothing changes: the measurement stays as it was
        m_session.Dialogs().Message((length.kind == outline::TypedLength::Kind::Negative ? m_session.MsgText[281]
                                                                              : m_session.MsgText[280])
                              .arg(typedLength.trimmed()));
        c.EditOrt->setFocus();
        c.EditOrt->selectAll();
        return;
    }
    // a rebuild whose row write fails leaves the outline as it was
    const outline::OutlineState kept = m_outline;
    // These two settings belong to the plan controller and are not part of the copied outline
    // state, so they are saved separately for the failure path.
    const bool figureChanged = m_plan->State().FigureChanged;
    const bool autoBuild = m_plan->State().AutoBuild;
    m_plan->SetFigureChanged(true);
    m_plan->SetAutoBuild(outline::BuildsAtOnce(m_outline.CornerCount));
    outline::TreeRec &rec = m_outline.MeasureNodes[*selected].Rec;
    const double value = length.value;
    outline::DistanceMatrix &matrix = m_outline.DistMatrix;
    // a node outside the matrix would come from a stale tree: its value goes nowhere
    if (rec.I < 0 || rec.J < 0 || static_cast<std::size_t>(std::max(rec.I, rec.J)) >= matrix.size())
        return;
    // The distance is written both ways round because the pair has no direction: 150 between
    // corners 0 and 2 goes to [0][2] and [2][0].
    matrix[rec.I][rec.J] = value;
    matrix[rec.J][rec.I] = value;
    rec.Length = value;

    const std::optional<outline::DrawingEdit> edit = outline::EnterMeasurement(
        CurrentScript(*m_session.TableZakaz), rec.I, rec.J, value, m_session.TableZakaz->AsInteger(StepsField));
    if (!edit)
        return; // no corner count yet: the value lives in the matrix until the next parse
    // Taken while the row still holds the old script; the refresh below posts the new one.
    std::string before = MakeSnapshot();
    try {
        RefreshMeasureTree(DrawingChanges(*edit)); // the edit and its rebuild are one post
    } catch (...) {
        m_outline = kept;
        m_plan->SetFigureChanged(figureChanged);
        m_plan->SetAutoBuild(autoBuild);
        // The tree widget is not part of the restored state and may already show the new length,
        // so its texts are written again from the restored nodes.
        for (QTreeWidgetItemIterator it(c.TreeView); *it; ++it) {
            const std::size_t k = (*it)->data(0, Qt::UserRole).toULongLong();
            if (k < m_outline.MeasureNodes.size())
                (*it)->setText(0, Q(m_outline.MeasureNodes[k].Caption));
        }
        // Passing the failure on also skips the lines below: the selection does not advance and no
        // undo step is recorded.
        throw;
    }
    // Moving on and selecting the next length lets a whole series be typed with Enter after each
    // value.
    SelectNode(c.TreeView, outline::NextNodeAfterEntry(m_outline.MeasureNodes, *selected));
    TreeViewClick();
    RecordEdit(std::move(before));
}

std::string TFormMain::MakeSnapshot() const
{
    outline::SnapshotFields fields;
    // The fields are stored by position, so RestoreSnapshot depends on the same column order.
    for (std::size_t k = 0; k < outline::SnapshotColumns.size(); ++k)
        fields[k] = m_session.TableZakaz->AsString(Q(std::string(outline::SnapshotColumns[k])))
                        .toStdString();
    return outline::EncodeSnapshot(fields);
}

void TFormMain::RestoreSnapshot(const std::string &snapshot)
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

void TFormMain::RecordEdit(std::string before)
{
    // The state after the edit is read from the row here, so the caller must have posted its
    // changes already.
    m_outline.EditHistory.Record(std::move(before), MakeSnapshot());
    // the plan page's pair: there is something to undo, nothing to redo
    TabBaseForm->Outline.ToolUndo->setEnabled(true);
    TabBaseForm->Outline.ToolRedo->setEnabled(false);
}

// After undo or redo: a drawing shown on the plan page is placed from the distances again
// unless the restored row keeps its stored coordinates.
void TFormMain::ReloadAfterHistoryStep()
{
    // On another page the flag is left as it is. On the plan page a set bit gives false, and the
    // stored coordinates are used.
    if (PageControl1->currentWidget() == TabBaseForm && m_session.TableZakaz->Active() &&
        m_session.TableZakaz->RecordCount() > 0)
        m_plan->SetFigureChanged(!app::TestBit(m_session.TableZakaz->AsInteger(StepsField),
                                               app::StepBit::StoredCoordinatesKept));
    LoadOrder();
}

void TFormMain::ToolUndoClick()
{
    // With nothing to undo no row is written and redo stays as it was, though the reload below
    // still runs.
    if (const std::optional<std::string> snapshot = m_outline.EditHistory.Undo()) {
        RestoreSnapshot(*snapshot);
        ShowHistoryTools(false, true);
    }
    // Checked after the step was taken, so undoing the first edit disables undo on all three
    // pages.
    if (m_outline.EditHistory.StepIndex() <= 0)
        ShowHistoryTools(true, false);
    ReloadAfterHistoryStep();
}

void TFormMain::ToolRedoClick()
{
    if (const std::optional<std::string> snapshot = m_outline.EditHistory.Redo()) {
        RestoreSnapshot(*snapshot);
        ShowHistoryTools(true, true);
    }
    // Asked after the redo, so taking the last step forward switches the redo buttons off.
    if (!m_outline.EditHistory.CanRedo())
        ShowHistoryTools(false, false);
    ReloadAfterHistoryStep();
}
