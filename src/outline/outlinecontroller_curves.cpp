// The curved sides of the seams page: the panel, the marks in `angcurv` and the Shift range.
#include "outline/outlinecontroller.h"

#include "outline/curvedsidescontrols.h"
#include "outline/sidecolumns.h"
#include "session/ordersession.h"

#include <QAction>
#include <QEvent>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Mouse releases over the list, with the Shift state of each.
class ReleaseWatch : public QObject {
public:
    ReleaseWatch(QObject *parent, std::function<void(bool shift)> released)
        : QObject(parent), m_released(std::move(released))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            m_released(static_cast<QMouseEvent *>(event)->modifiers() & Qt::ShiftModifier);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> m_released;
};

} // namespace

void OutlineController::ConnectCurvedSides()
{
    const outline::CurvedSidesControls &page = m_curves;
    platform::ConnectGuarded(m_session.Dialogs(), page.ToolCurv, &QAction::triggered, this,
                             [this] { ToolCurvClick(); });
    platform::ConnectGuarded(m_session.Dialogs(), page.CheckCurv, &QListWidget::itemChanged, this,
                             [this] { CheckCurvClickCheck(); });
    platform::ConnectGuarded(m_session.Dialogs(), page.Button25, &QPushButton::clicked, this,
                             [this] { Button25Click(); });
    platform::ConnectGuarded(m_session.Dialogs(), page.Button24, &QPushButton::clicked, this,
                             [this] { Button24Click(); });
    // after the list's own handling, so that the released item is the selected one
    page.CheckCurv->viewport()->installEventFilter(new ReleaseWatch(this, [this](bool shift) {
        QMetaObject::invokeMethod(this, [this, shift] {
            platform::Guarded(m_session.Dialogs(), [this, shift] { CheckCurvMouseUp(shift); });
        }, Qt::QueuedConnection);
    }));
}

void OutlineController::LoadCurvesMode(bool on)
{
    m_outline.CurvesMode = on;
    m_curves.ToolCurv->setCheckable(true);
    m_curves.ToolCurv->setChecked(m_outline.CurvesMode);
    m_curves.PanelAng->setVisible(m_outline.CurvesMode);
}

void OutlineController::ShowCurvedSides(const QStringList &sideNames,
                                        const std::vector<bool> &checked)
{
    QListWidget *list = m_curves.CheckCurv;
    const QSignalBlocker blocker(list); // filling is no click of the user
    const auto checkState = [&checked](int k) {
        return static_cast<std::size_t>(k) < checked.size() && checked[static_cast<std::size_t>(k)]
                   ? Qt::Checked
                   : Qt::Unchecked;
    };
    bool sameSides = list->count() == sideNames.size();
    for (int k = 0; sameSides && k < sideNames.size(); ++k)
        sameSides = list->item(k)->text() == sideNames[k];
    if (sameSides) {
        // every edit lists the same 1,000 sides of a large room: the items stay, and the
        // list loses its choice as a refilled one does
        for (int k = 0; k < sideNames.size(); ++k)
            if (list->item(k)->checkState() != checkState(k))
                list->item(k)->setCheckState(checkState(k));
        list->selectionModel()->reset();
        list->viewport()->update();
        return;
    }
    list->clear();
    // each item made whole before it joins the list: one made in the list looked itself up
    // among all the items before it at every setting, 10,000 sides took a tenth of the start
    for (int k = 0; k < sideNames.size(); ++k) {
        auto *item = new QListWidgetItem(sideNames[k]);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checkState(k));
        list->addItem(item);
    }
}

void OutlineController::ToolCurvClick()
{
    m_outline.CurvesMode = !m_outline.CurvesMode;
    const outline::CurvedSidesControls &page = m_curves;
    page.ToolCurv->setCheckable(true);
    page.ToolCurv->setChecked(m_outline.CurvesMode);
    page.PanelAng->setVisible(m_outline.CurvesMode);
    m_links.rebuildCutLayout(); // the marks stay: hiding the panel unmarks no side
}

// The marks as i ";" per side, the work-order values emptied, one write with the rebuild.
void OutlineController::StoreCurvedSides(const std::vector<int> &sides, bool changed,
                                         bool rebuildPlan)
{
    if (!m_session.Orders().OrderLocated || !m_session.TableZakaz->Active() ||
        m_session.TableZakaz->RecordCount() == 0)
        return;
    platform::RowChanges changes;
    changes.Set(QStringLiteral("angcurv"), QString::fromStdString(outline::WriteIndexList(
                                               sides, outline::CurvedSidesSeparator)));
    for (const char *column : {"DAng", "DCut", "DScut"})
        changes.Set(QLatin1String(column), QVariant());
    if (changed)
        changes.Set(QStringLiteral("CanUpdate"), true);
    if (rebuildPlan) {
        m_links.rebuildPlan(changes);
    } else {
        m_session.TableZakaz->PostChanges(changes);
    }
    m_links.rebuildCutLayout();
}

void OutlineController::CheckCurvClickCheck()
{
    const QListWidget *list = m_curves.CheckCurv;
    std::vector<int> sides;
    for (int k = 0; k < list->count(); ++k)
        if (list->item(k)->checkState() == Qt::Checked)
            sides.push_back(k);
    StoreCurvedSides(sides, true, true);
}

void OutlineController::Button25Click()
{
    std::vector<int> sides(static_cast<std::size_t>(m_curves.CheckCurv->count()));
    for (std::size_t k = 0; k < sides.size(); ++k)
        sides[k] = static_cast<int>(k);
    StoreCurvedSides(sides, false, true);
}

void OutlineController::Button24Click()
{
    StoreCurvedSides({}, false, true);
}

// Releases count in pairs: the first sets the start of a range, the second with Shift marks
// the range from there to the item released on, whatever was marked before.
void OutlineController::CheckCurvMouseUp(bool shift)
{
    const QListWidget *list = m_curves.CheckCurv;
    ++m_outline.CurveClickCount;
    const int selected = list->currentRow();
    if (m_outline.CurveClickCount == 1) {
        if (selected >= 0)
            m_outline.CurveRangeStart = selected;
        return;
    }
    m_outline.CurveClickCount = 0;
    if (!shift || selected < 0)
        return;
    std::vector<int> sides;
    for (int k = std::min(m_outline.CurveRangeStart, selected);
         k <= std::max(m_outline.CurveRangeStart, selected) && k < list->count(); ++k)
        sides.push_back(k);
    if (!sides.empty())
        StoreCurvedSides(sides, false, false);
}
