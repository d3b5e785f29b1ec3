// The corner count, the measurement tree, entering a measurement, and undo and redo of the
// drawing edits.
#include "app/tformmain.h"

#include "app/numformat.h"
#include "app/stagebits.h"
#include "outline/cornername.h"
#include "outline/measurements.h"
#include "outline/ordersnapshot.h"
#include "outline/script.h"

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

const QString StepsField = QStringLiteral("steps");
const QString FormField = QStringLiteral("BForm");

// The numeric work-order columns are emptied to null, the texts to an empty text.
bool NullWhenEmptied(const std::string &column)
{
    return column == "DAng" || column == "DCut" || column == "DScut";
}

QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

std::string CurrentScript(const TFormMain &form)
{
    return outline::DecodeFormText(form.TableZakaz->AsString(FormField).toStdString());
}

// One edit of the drawing columns, posted in one go.
void WriteDrawingEdit(TFormMain &form, const outline::DrawingEdit &edit)
{
    platform::DataSet &row = *form.TableZakaz;
    row.Edit();
    for (const std::string &column : edit.emptied)
        row.SetField(Q(column), NullWhenEmptied(column) ? QVariant() : QVariant(QString()));
    row.SetField(FormField, Q(outline::EncodeFormText(edit.script)));
    row.SetField(StepsField, edit.steps);
    row.Post();
}

// Outlines of more than 41 corners are built only on the "Построение" button.
void ApplyBuildGate(TFormMain &form)
{
    const bool atOnce = outline::AutoBuildAfterCornerCount(form.UpDown->value() + 1);
    form.Control<QWidget>("ButtonReDraw")->setVisible(!atOnce);
    AutoBuild = atOnce;
}

QTreeWidgetItem *NodeItem(QTreeWidget *tree, std::size_t index)
{
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toULongLong() == index)
            return *it;
    return nullptr;
}

std::optional<std::size_t> SelectedNode(const TFormMain &form)
{
    const QTreeWidgetItem *item = form.Control<QTreeWidget>("TreeView")->currentItem();
    if (!item)
        return std::nullopt;
    const std::size_t index = item->data(0, Qt::UserRole).toULongLong();
    if (index >= form.MeasureNodes.size())
        return std::nullopt;
    return index;
}

void SelectNode(TFormMain &form, std::size_t index)
{
    auto *tree = form.Control<QTreeWidget>("TreeView");
    if (QTreeWidgetItem *item = NodeItem(tree, index))
        tree->setCurrentItem(item);
}

void SetTools(TFormMain &form, std::initializer_list<const char *> names, bool on)
{
    for (const char *name : names)
        form.Control<QAction>(name)->setEnabled(on);
}

// The plan page's pair after one of its edits: there is something to undo, nothing to redo.
void EditedOnPlanPage(TFormMain &form)
{
    form.Control<QAction>("ToolUndo")->setEnabled(true);
    form.Control<QAction>("ToolRedo")->setEnabled(false);
}

// The frame's lists show the history as it stands.
void MirrorHistory(TFormMain &form)
{
    const auto toList = [](const std::vector<std::string> &entries) {
        QStringList list;
        for (const std::string &entry : entries)
            list << Q(entry);
        return list;
    };
    if (!form.UndoList || !form.RedoList)
        return;
    *form.UndoList = toList(form.EditHistory.UndoList());
    *form.RedoList = toList(form.EditHistory.RedoList());
    form.StepIndex = form.EditHistory.StepIndex();
}

// After undo or redo: a drawing shown on the plan page is placed from the distances again
// unless the restored row keeps its stored coordinates.
void ReloadAfterHistoryStep(TFormMain &form)
{
    if (form.PageControl1->currentWidget() == form.TabBaseForm && form.TableZakaz->Active() &&
        form.TableZakaz->RecordCount() > 0)
        form.FigureChanged = !app::TestBit(form.TableZakaz->AsInteger(StepsField),
                                           app::StepBit::StoredCoordinatesKept);
    form.LoadOrder();
}

} // namespace

void TFormMain::ConnectOutlineInput()
{
    const auto guarded = [this](void (TFormMain::*handler)()) {
        return [this, handler] { platform::Guarded(m_dialogs, [this, handler] { (this->*handler)(); }); };
    };
    connect(UpDown, &QSpinBox::valueChanged, this, guarded(&TFormMain::UpDownClick));
    connect(ButtonApplyAng, &QPushButton::clicked, this, guarded(&TFormMain::ButtonApplyAngClick));
    auto *tree = Control<QTreeWidget>("TreeView");
    tree->setTextElideMode(Qt::ElideNone); // the captions' trailing blanks only widen a node
    connect(tree, &QTreeWidget::itemClicked, this, guarded(&TFormMain::TreeViewClick));
    connect(Control<QPushButton>("ButtonExpTree"), &QPushButton::clicked, this,
            guarded(&TFormMain::ButtonExpTreeClick));
    connect(Control<QPushButton>("ButtonCollapTree"), &QPushButton::clicked, this,
            guarded(&TFormMain::ButtonCollapTreeClick));
    connect(Control<QPushButton>("ButtonApply"), &QPushButton::clicked, this,
            guarded(&TFormMain::ButtonApplyClick));
    // "Ok" is the window's default button: Enter in either box presses it
    auto *pairBox = Control<QLineEdit>("EditOrtView");
    for (QLineEdit *box : {pairBox, Control<QLineEdit>("EditOrt")})
        connect(box, &QLineEdit::returnPressed, this, guarded(&TFormMain::ButtonApplyClick));
    // the pair box shows upper case, the length box takes "," for "."
    connect(pairBox, &QLineEdit::textEdited, pairBox, [pairBox](const QString &text) {
        if (text != text.toUpper()) {
            const int cursor = pairBox->cursorPosition();
            pairBox->setText(text.toUpper());
            pairBox->setCursorPosition(cursor);
        }
    });
    auto *lengthBox = Control<QLineEdit>("EditOrt");
    connect(lengthBox, &QLineEdit::textEdited, lengthBox, [lengthBox](const QString &text) {
        if (text.contains(QLatin1Char(','))) {
            const int cursor = lengthBox->cursorPosition();
            lengthBox->setText(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
            lengthBox->setCursorPosition(cursor);
        }
    });
    for (const char *name : {"ToolUndo", "ToolUndo1", "ToolUndo2"})
        connect(Control<QAction>(name), &QAction::triggered, this,
                guarded(&TFormMain::ToolUndoClick));
    for (const char *name : {"ToolRedo", "ToolRedo1", "ToolRedo2"})
        connect(Control<QAction>(name), &QAction::triggered, this,
                guarded(&TFormMain::ToolRedoClick));
}

void TFormMain::UpDownClick()
{
    EditUD->setText(QString::number(UpDown->value() + 1));
    Label85->setText(MsgText[20] + Q(outline::CornerName(UpDown->value())));
}

void TFormMain::ButtonApplyAngClick()
{
    Control<QTabWidget>("PageControlBaseForm")->setCurrentIndex(0);
    const int typed = outline::TypedCornerCount(EditUD->text().toStdString(), UpDown->value() + 1);
    UpDown->setValue(typed - 1);
    if (!OrderLocated)
        return; // the row under TableZakaz is not the order the list shows
    FigureChanged = true;
    const int cornerCount = UpDown->value() + 1;
    const std::string script = CurrentScript(*this);
    const outline::DrawingEdit edit =
        outline::ApplyCornerCount(script, cornerCount, TableZakaz->AsInteger(StepsField));
    if (!edit.undoable) {
        WriteDrawingEdit(*this, edit);
        LoadMeasurements();
        ApplyBuildGate(*this);
        RebuildPlan();
    } else {
        std::string before = MakeSnapshot();
        EditedOnPlanPage(*this);
        WriteDrawingEdit(*this, edit);
        LoadMeasurements();
        ApplyBuildGate(*this);
        if (FigureReady)
            LoadOrder();
        else
            RebuildPlan();
        RecordEdit(std::move(before));
    }
    if (!MeasureNodes.empty()) {
        SelectNode(*this, 0);
        TreeViewClick();
    }
}

void TFormMain::LoadMeasurements()
{
    if (!TableZakaz->Active() || TableZakaz->RecordCount() == 0)
        return;
    const std::string script = CurrentScript(*this);
    if (script.empty())
        return; // the tree keeps its nodes
    auto *tree = Control<QTreeWidget>("TreeView");
    tree->clear();
    MeasureNodes.clear();
    if (outline::SplitStatements(script).empty())
        return;
    const outline::Measurements measurements = outline::ReadMeasurements(script);
    CornerCount = measurements.cornerCount;
    const int n = CornerCount;
    if (n <= 0)
        return;
    UpDown->setValue(n - 1);
    if (auto *angles = findChild<QSpinBox *>(QStringLiteral("UpDownAng")))
        angles->setMaximum(n - 1);
    // one row and one column more than the corners, as the plan build expects
    DistMatrix.assign(static_cast<std::size_t>(n) + 1,
                      std::vector<double>(static_cast<std::size_t>(n) + 1, 0.0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            DistMatrix[i][j] = measurements.distances[i][j];

    MeasureNodes = outline::BuildMeasureTree(measurements, DecimalDigits);
    QTreeWidgetItem *side = nullptr;
    for (std::size_t k = 0; k < MeasureNodes.size(); ++k) {
        const outline::MeasureNode &node = MeasureNodes[k];
        QTreeWidgetItem *item = node.child && side ? new QTreeWidgetItem(side)
                                                   : new QTreeWidgetItem(tree);
        if (!node.child)
            side = item;
        item->setText(0, Q(node.Caption));
        item->setData(0, Qt::UserRole, static_cast<qulonglong>(k));
    }
}

void TFormMain::RefreshMeasureTree()
{
    for (QTreeWidgetItemIterator it(Control<QTreeWidget>("TreeView")); *it; ++it) {
        const std::size_t k = (*it)->data(0, Qt::UserRole).toULongLong();
        if (k < MeasureNodes.size())
            (*it)->setText(0, Q(outline::RefreshedCaption(MeasureNodes[k].Rec, DistMatrix,
                                                          DecimalDigits)));
    }
    RebuildPlan();
}

void TFormMain::TreeViewClick()
{
    const std::optional<std::size_t> selected = SelectedNode(*this);
    if (!selected)
        return;
    const outline::TreeRec &rec = MeasureNodes[*selected].Rec;
    Control<QLineEdit>("EditOrtView")->setText(Q(rec.Name));
    auto *lengthBox = Control<QLineEdit>("EditOrt");
    lengthBox->setText(Q(outline::EntryLengthText(rec)));
    lengthBox->setFocus();
}

void TFormMain::ButtonExpTreeClick()
{
    Control<QTreeWidget>("TreeView")->expandAll();
}

void TFormMain::ButtonCollapTreeClick()
{
    Control<QTreeWidget>("TreeView")->collapseAll();
}

void TFormMain::ButtonApplyClick()
{
    const QString typed = Control<QLineEdit>("EditOrtView")->text();
    if (typed.compare(QStringLiteral("0")) > 0) { // an empty box names no pair
        if (const auto found = outline::FindNodeByPairName(MeasureNodes, typed.toStdString()))
            SelectNode(*this, *found);
    }
    const std::optional<std::size_t> selected = SelectedNode(*this);
    if (!selected || !OrderLocated)
        return;
    FigureChanged = true;
    AutoBuild = outline::AutoBuildAfterMeasurement(CornerCount);
    outline::TreeRec &rec = MeasureNodes[*selected].Rec;
    const double value = app::ReadNumber(Control<QLineEdit>("EditOrt")->text());
    // a node outside the matrix would come from a stale tree: its value goes nowhere
    if (rec.I < 0 || rec.J < 0 || static_cast<std::size_t>(std::max(rec.I, rec.J)) >=
                                      DistMatrix.size())
        return;
    DistMatrix[rec.I][rec.J] = value;
    DistMatrix[rec.J][rec.I] = value;
    rec.Length = value;

    const std::optional<outline::DrawingEdit> edit = outline::EnterMeasurement(
        CurrentScript(*this), rec.I, rec.J, value, TableZakaz->AsInteger(StepsField));
    if (!edit)
        return; // no corner count yet: the value lives in the matrix until the next parse
    std::string before = MakeSnapshot();
    EditedOnPlanPage(*this);
    WriteDrawingEdit(*this, *edit);
    SelectNode(*this, outline::NextNodeAfterEntry(MeasureNodes, *selected));
    RefreshMeasureTree();
    TreeViewClick();
    RecordEdit(std::move(before));
}

std::string TFormMain::MakeSnapshot() const
{
    outline::SnapshotFields fields;
    for (std::size_t k = 0; k < outline::SnapshotColumns.size(); ++k)
        fields[k] = TableZakaz->AsString(Q(std::string(outline::SnapshotColumns[k])))
                        .toStdString();
    return outline::EncodeSnapshot(fields);
}

void TFormMain::RestoreSnapshot(const std::string &snapshot)
{
    if (snapshot.empty())
        return;
    const std::vector<std::string> fields = outline::DecodeSnapshot(snapshot);
    TableZakaz->Edit();
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const QString column = Q(std::string(outline::SnapshotColumns[k]));
        if (column == StepsField)
            TableZakaz->SetField(column, outline::ReadInteger(fields[k]));
        else
            TableZakaz->SetField(column, Q(fields[k]));
    }
    TableZakaz->Post();
}

void TFormMain::RecordEdit(std::string before)
{
    EditHistory.Record(std::move(before), MakeSnapshot());
    MirrorHistory(*this);
}

void TFormMain::ToolUndoClick()
{
    if (const std::optional<std::string> snapshot = EditHistory.Undo()) {
        RestoreSnapshot(*snapshot);
        SetTools(*this, {"ToolRedo", "ToolRedo1", "ToolRedo2"}, true);
    }
    MirrorHistory(*this);
    if (EditHistory.StepIndex() <= 0)
        SetTools(*this, {"ToolUndo", "ToolUndo1", "ToolUndo2"}, false);
    ReloadAfterHistoryStep(*this);
}

void TFormMain::ToolRedoClick()
{
    if (const std::optional<std::string> snapshot = EditHistory.Redo()) {
        RestoreSnapshot(*snapshot);
        SetTools(*this, {"ToolUndo", "ToolUndo1", "ToolUndo2"}, true);
    }
    MirrorHistory(*this);
    if (!EditHistory.CanRedo())
        SetTools(*this, {"ToolRedo", "ToolRedo1", "ToolRedo2"}, false);
    ReloadAfterHistoryStep(*this);
}
