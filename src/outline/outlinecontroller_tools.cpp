// The corner angle row of the angles page, and the ellipse and rotation tools of the drawings
// page.
#include "outline/outlinecontroller.h"

#include "outline/cornerangle.h"
#include "outline/cornername.h"
#include "outline/drawingrow.h"
#include "outline/measuretreeview.h"
#include "outline/outlinecontrols.h"
#include "outline/roundoutline.h"
#include "outline/tinsertform.h"
#include "plan/planstate.h"
#include "session/numformat.h"
#include "session/ordersession.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>

#include <functional>
#include <numbers>
#include <optional>

namespace {

constexpr int CircleSlot = 137;   // "figure is circle"
constexpr int NoRadiusSlot = 138; // "R1 not define"
constexpr int RadiusSlot = 144;   // "Radius must be define"
constexpr int EllipseSlot = 264;  // "figure is ellipse"

// Calls back each time the watched widget comes into view inside the window: its page was
// chosen, or the page holding it. A window restored by the window system does not count.
class ShowWatch : public QObject {
public:
    ShowWatch(QWidget *watched, std::function<void()> shown)
        : QObject(watched), m_shown(std::move(shown))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            m_shown();
        return false;
    }

private:
    std::function<void()> m_shown;
};

outline::BuiltCorners BuiltCornersOf(const plan::PlanState &plan)
{
    outline::BuiltCorners built;
    for (const plan::PlanPoint &corner : plan.Corners)
        built.points.push_back({corner.x, corner.y});
    built.placed = plan.CornerPlaced;
    built.figureReady = plan.FigureReady;
    return built;
}

} // namespace

void OutlineController::ConnectOutlineTools()
{
    const outline::OutlineControls &c = m_controls;
    auto on = [this](auto *sender, auto signal, void (OutlineController::*handler)()) {
        platform::ConnectGuarded(m_session.Dialogs(), sender, signal, this,
                                 [this, handler] { (this->*handler)(); });
    };
    on(c.UpDownAng, &QSpinBox::valueChanged, &OutlineController::UpDownAngClick);
    on(c.Button8, &QPushButton::clicked, &OutlineController::Button8Click);
    on(c.ToolButton54, &QAction::triggered, &OutlineController::ToolButton54Click);
    on(c.ToolButton53, &QAction::triggered, &OutlineController::ToolButton53Click);
    // the row sits on the angles page: it is shown exactly when that page is
    new ShowWatch(c.Panel31, [this] {
        platform::Guarded(m_session.Dialogs(), [this] { TabSheet9Show(); });
    });
}

void OutlineController::TabSheet9Show()
{
    {
        const QSignalBlocker blocker(m_controls.UpDownAng);
        m_controls.UpDownAng->setValue(0);
    }
    UpDownAngClick();
}

void OutlineController::UpDownAngClick()
{
    const outline::OutlineControls &c = m_controls;
    const int corner = c.UpDownAng->value();
    c.EditBaseAng->setText(QString::fromStdString(outline::CornerName(corner)));
    if (const std::optional<std::size_t> node = outline::CornerNode(m_outline.MeasureNodes, corner))
        SelectTreeNode(*node);
}

void OutlineController::Button8Click()
{
    const outline::OutlineControls &c = m_controls;
    if (m_outline.CornerCount <= 1 || c.ComboBoxAng->currentIndex() < 0)
        return;
    if (!m_session.Orders().OrderLocated)
        return; // the row under m_session.TableZakaz is not the order the list shows
    const double angle = session::ReadNumber(c.ComboBoxAng->currentText()) * std::numbers::pi / 180;
    const outline::OutlineState keptOutline = KeepOutline();
    const plan::PlanState keptPlan = *m_plan;
    std::string script = outline::CurrentScript(*m_session.TableZakaz);
    std::optional<outline::DrawingEdit> edit;
    std::string before;
    if (const std::optional<std::size_t> selected =
            outline::SelectedNode(c.TreeView, m_outline.MeasureNodes.size())) {
        m_links.markFigureChanged(true);
        c.EditBaseAng->clear();
        edit = outline::SetCornerAngle(script,
                                       m_session.TableZakaz->AsInteger(QStringLiteral("steps")),
                                       m_outline.CornerCount, m_outline.DistMatrix,
                                       BuiltCornersOf(*m_plan),
                                       outline::AngleNodeOf(m_outline.MeasureNodes, *selected),
                                       angle);
        if (edit) {
            before = MakeSnapshot();
            script = edit->script;
        }
    }
    // placed from the distances again, with the build rule of three corners
    m_links.dropBuiltFigure();
    m_outline.CornerCount = 3;
    m_links.askAutoBuild(true);
    RebuildWithEdit(edit ? outline::DrawingChanges(*edit) : platform::RowChanges{}, keptOutline,
                    keptPlan, script);
    if (edit)
        RecordEdit(std::move(before));
}

void OutlineController::ToolButton54Click()
{
    TInsertForm dialog(&m_window);
    m_session.ApplyDialogTexts(&dialog, QStringLiteral("outlinedialogs"));
    dialog.SetValues(m_outline.Radii);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    m_outline.Radii = dialog.Values(); // what was typed stays for the next time, as in a kept box
    if (!accepted)
        return;
    // "5O" typed for 50 was read as 5: a radius is a number as a whole or none
    // 1e300 built an outline the plan then refused: a radius lies within a room's reach
    const std::optional<double> r1 =
        session::ReadTypedValue(dialog.EditR1->text().toStdString(), session::Lengths);
    if (!r1 || *r1 <= 0) { // the circle's note named the wrong fault
        m_session.Dialogs().Message(m_session.MsgText[NoRadiusSlot]);
        return;
    }
    const QString typedR2 = dialog.EditR2->text().trimmed();
    const std::optional<double> r2 =
        session::ReadTypedValue(typedR2.toStdString(), {0, session::Lengths.max});
    if (!typedR2.isEmpty() && !r2) {
        m_session.Dialogs().Message(m_session.MsgText[RadiusSlot]);
        return;
    }
    if (!m_session.Orders().OrderLocated)
        return;
    const outline::OutlineState keptOutline = KeepOutline();
    const plan::PlanState keptPlan = *m_plan;
    m_links.markFigureChanged(true);
    std::string before = MakeSnapshot();
    const std::string script = outline::CurrentScript(*m_session.TableZakaz);
    const outline::RoundFigure figure = outline::RoundFigureOf(*r1, r2.value_or(0));
    const std::optional<outline::DrawingEdit> edit = outline::RoundOutline(
        script, *r1, r2.value_or(0), m_session.TableZakaz->AsInteger(QStringLiteral("steps")));
    platform::RowChanges changes;
    if (edit) {
        changes = outline::DrawingChanges(*edit);
        const bool ellipse = figure == outline::RoundFigure::Ellipse;
        changes.Set(QStringLiteral("prim"), m_session.MsgText[ellipse ? EllipseSlot : CircleSlot]);
    }
    // the new outline is placed at once, as after a corner count, or by "Построение" when it is
    // too large for that: a plan page left empty after the tool looked like a failure
    if (edit)
        ApplyBuildGate(outline::ReadMeasurements(edit->script).cornerCount);
    RebuildWithEdit(changes, keptOutline, keptPlan, edit ? edit->script : script);
    // the circle's step was recorded with the plan page's undo left off, out of reach
    RecordEdit(std::move(before));
}

void OutlineController::ToolButton53Click()
{
    std::string before = MakeSnapshot();
    const double rotation = m_plan->FigureRotation;
    m_links.setFigureRotation(rotation + std::numbers::pi / 2); // never brought back into a range
    try {
        m_links.rebuildPlan({});
    } catch (...) {
        m_links.setFigureRotation(rotation);
        throw;
    }
    // the turn is in no column: its step brings it back
    RecordStep(std::move(before), rotation);
}

void OutlineController::RebuildWithEdit(const platform::RowChanges &edit,
                                        const outline::OutlineState &keptOutline,
                                        const plan::PlanState &keptPlan,
                                        const std::string &script)
{
    QTreeWidget *tree = m_controls.TreeView;
    const std::optional<std::size_t> selected =
        outline::SelectedNode(tree, keptOutline.MeasureNodes.size());
    try {
        LoadMeasurementsOf(script);
        m_links.rebuildPlan(edit);
    } catch (...) {
        RestoreOutline(keptOutline);
        m_links.restorePlan(keptPlan);
        ShowTreeOfNodes();
        if (selected)
            SelectTreeNode(*selected);
        throw;
    }
}
