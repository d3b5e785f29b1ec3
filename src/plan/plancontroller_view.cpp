// The view controls of the plan page: zoom, grid and grid step; and the guard that keeps a
// build from starting inside another while its progress window takes events.
#include "plan/plancontroller.h"

#include "plan/planpage.h"
#include "platform/design.h"
#include "platform/errors.h"
#include "platform/timage.h"
#include "session/numformat.h"
#include "session/ordersession.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>

#include <cmath>

namespace {

constexpr int ImageMargin = 20;        // the picture is this much smaller than its bitmap

} // namespace

void PlanController::ConnectView()
{
    const PlanPage &page = m_page;
    const auto on = [this](auto *sender, auto signal, void (PlanController::*handler)()) {
        platform::ConnectGuarded(m_session.Dialogs(), sender, signal, this,
                                 [this, handler] { (this->*handler)(); });
    };
    on(page.ComboBoxMash, &QComboBox::textActivated, &PlanController::ComboBoxMashChange);
    // textEdited comes from typing alone, so text set by code starts no rebuild here.
    on(page.ComboBoxMash->lineEdit(), &QLineEdit::textEdited, &PlanController::ComboBoxMashChange);
    on(page.ToolButton33, &QAction::triggered, &PlanController::ToolButton33Click);
    platform::ConnectGuarded(m_session.Dialogs(), page.EditStep, &QLineEdit::returnPressed, this,
                             [this] { EditStepKeyUp(Qt::Key_Return); });
}

// Typing reaches this at each keystroke. At 150 percent the factor is 1.5, and a scroll box 800
// wide gives a bitmap 1200 wide with a picture of 1180.
void PlanController::ComboBoxMashChange()
{
    const PlanPage &page = m_page;
    const double percent = session::ReadNumber(page.ComboBoxMash->currentText());
    // Written as a negation so that NaN is turned away too; a refused text leaves zoom and picture
    // as they were.
    if (!(percent > 0) || percent > session::MaxZoomFactor * 100)
        return;
    // Has to come before the sizes below, which read the factor back from the settings.
    m_links.setZoomFactor(percent * 0.01);
    const int width = static_cast<int>(page.ScrollBox->width() * m_session.Settings().ZoomFactor);
    const int height = static_cast<int>(page.ScrollBox->height() * m_session.Settings().ZoomFactor);
    page.Image->SetSizes(width - ImageMargin, height - ImageMargin, width, height);
    RebuildPlan();
}

void PlanController::ScrollBoxResize()
{
    ComboBoxMashChange();
}

void PlanController::ToolButton33Click()
{
    PlanPage &page = m_page;
    const bool on = !m_plan.GridOnPlan;
    m_plan.GridOnPlan = on;
    // Qt ignores setChecked on an action that is not checkable, and setChecked does not emit
    // triggered, so this handler is not entered again.
    page.ToolButton33->setCheckable(true);
    page.ToolButton33->setChecked(on);
    page.Panel4->setVisible(on);
    if (!on)
        page.EditStep->clear(); // the next grid starts from the computed step
    RebuildPlan();
}

void PlanController::EditStepKeyUp(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const PlanPage &page = m_page;
    if (m_session.TakeGridStep(*page.EditStep, design::GridStepCaption(page.Panel4), m_plan.GridStep))
        RebuildPlan();
}

bool PlanController::BeginPlanBuild(const platform::RowChanges &pending)
{
    if (m_planBuilding) {
        // only a resize reaches here: the progress window keeps every other window from input
        if (!pending.Empty())
            throw platform::ProgramError("The plan is being built: the change was not stored.");
        // A flag, not a count: several resizes during one build end in a single rebuild, which
        // carries no pending values.
        m_planRebuildAsked = true;
        return false;
    }
    m_planBuilding = true;
    return true;
}

// Being a destructor, it also frees the guard when the build throws.
PlanController::PlanBuildEnd::~PlanBuildEnd()
{
    controller.m_planBuilding = false;
    if (!controller.m_planRebuildAsked)
        return;
    // Cleared before the rebuild is queued, or each build's end would ask for another.
    controller.m_planRebuildAsked = false;
    PlanController *owner = &controller;
    // Runs from the event loop once the finished build has left the stack. The lambda holds the
    // controller because this guard object is gone by then, and as the timer's context the
    // controller cancels the call if destroyed first.
    QTimer::singleShot(0, owner, [owner] {
        platform::Guarded(owner->m_session.Dialogs(), [owner] { owner->RebuildPlan(); });
    });
}
