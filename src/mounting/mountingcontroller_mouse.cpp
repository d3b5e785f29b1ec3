// The mounting elements under the mouse on the additions picture, and the preview drawn over it.
#include "mounting/mountingcontroller.h"

#include "additions/additionsstate.h"
#include "mounting/mountingpanel.h"
#include "outline/script.h"
#include "plan/assembly.h"
#include "platform/timage.h"
#include "session/numformat.h"
#include "session/ordersession.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>

using mounting::CeilingPage;
using mounting::DimensionPage;
using mounting::ElementPage;
using mounting::ElementTools;
using mounting::LampPage;
using mounting::MountElement;
using mounting::PageValues;
using mounting::SplitPage;

namespace {

constexpr int PositionSlot = 48;    // "Position"
constexpr int OffCeilingSlot = 364; // the point lies outside the ceiling

} // namespace

// A press goes to the first branch that takes it: the dimension tool, then an element tool, then
// picking an element of the list. Both tool branches return, so a press with a tool down never
// selects or arms a drag. The pixel is turned into a plan point once, and everything after works
// in plan coordinates.
void MountingController::ImageFormsMouseDown(int x, int y)
{
    const plan::PlanPoint point = Mapping().Point({x, y});
    // Writes need a located order with a row. The dimension branch tests this only at its second
    // press, so the start point can be set without one.
    const bool located = m_session.Orders().OrderLocated && m_session.HasOrderRow();
    if (m_panel.ToolRazm->isChecked()) {
        const plan::PlanPoint snapped = mounting::SnapToVertex(Contours(), point, Mapping().scale);
        // A dimension takes two presses. The first stores the snapped start, the second appends a
        // statement from DimStart to its own snapped point. The flag flips on both, so a second
        // press ends the band even when no order is located and nothing was written.
        if (!m_mounting.DimStartSet) {
            m_mounting.DimStart = snapped;
        } else if (located) {
            std::string script = Script();
            if (m_panel.PageControl2->currentIndex() == DimensionPage) {
                const int id = outline::NextFormId(plan::StatementItems(script));
                script = mounting::AppendMountStatement(
                    script, mounting::DimensionStatement(id, m_mounting.DimStart, snapped));
            }
            CommitMountChange(script, true);
            // The row count is read after the commit, so a list rebuilt by it is the one counted.
            // The appended statement is expected on the last line.
            SelectLine(m_panel.ListBoxMont->count() - 1);
        }
        m_mounting.DimStartSet = !m_mounting.DimStartSet;
        return;
    }
    const std::array<QAction *, 6> tools = m_panel.Tools();
    // Only the first ElementTools entries place elements; the dimension tool has already returned
    // above.
    if (std::any_of(tools.begin(), tools.begin() + ElementTools,
                    [](const QAction *tool) { return tool->isChecked(); })) {
        if (!located)
            return;
        if (!mounting::OnCeiling(Contours(), point)) {
            // as a typed value that cannot be taken: before, it was placed without a word
            m_session.Dialogs().Message(m_session.MsgText[OffCeilingSlot]);
            return;
        }
        const int page = m_panel.PageControl2->currentIndex();
        // The X and Y boxes are left unread because the press supplies the position, so odd text
        // in them does not stop the placing. A bad size still shows the data error.
        std::optional<PageValues> values = ReadPage(page, true, false);
        if (page >= LampPage && page <= SplitPage && !values)
            return; // a size that is no number: nothing placed
        std::string script = Script();
        double shownSize = 0;
        if (values) {
            // An absolute element stores the plan point itself. One bound to a corner stores the
            // point in that corner's frame, or a default point when the conversion gives none.
            if (values->placement == static_cast<int>(mounting::MountPlacement::Absolute)) {
                values->x = point.x;
                values->y = point.y;
            } else {
                const plan::PlanPoint across =
                    mounting::PlanToCornerFrame(Contours(), values->corner, point)
                        .value_or(plan::PlanPoint{});
                values->x = across.x;
                values->y = across.y;
            }
            const int id = outline::NextFormId(plan::StatementItems(script));
            script = mounting::AppendMountStatement(script,
                                                    mounting::PlacedElementStatement(id, *values));
            shownSize = values->size;
        }
        CommitMountChange(script, true);
        SelectLine(m_panel.ListBoxMont->count() - 1);
        // the click shown on the lamp page, whatever the kind
        ElementPage &lamp = m_panel.Pages[LampPage];
        // Here no size comes from the element, so the lamp box keeps its own number. When the box
        // yields none, 0 is taken, and the last line of this branch turns 0 into DefaultSize.
        if (!values || values->kind == static_cast<int>(mounting::FormKind::HookChandelier))
            shownSize = mounting::ReadPageNumber(lamp.Size->text().toStdString(),
                                                 mounting::PageRange)
                            .value_or(0);
        // the click as the lamp page's own position mode stores it: absolute values on a page
        // set to a corner disagreed with the line just listed, and "Accept" moved the lamp
        plan::PlanPoint shown = point;
        // Item 0 of the switch means measured from a corner, the same meaning that placement 0 has
        // in PreviewMountElement.
        if (lamp.Coordinates.ItemIndex() == 0)
            shown = mounting::PlanToCornerFrame(Contours(), lamp.Corner.UpDown->value(), point)
                        .value_or(plan::PlanPoint{});
        lamp.X->setText(Fixed(mounting::StoredValue(shown.x)));
        lamp.Y->setText(Fixed(mounting::StoredValue(shown.y)));
        lamp.Size->setText(Fixed(shownSize > 0 ? shownSize : mounting::DefaultSize));
        return;
    }
    if (m_panel.ListBoxMont->count() == 0)
        return;
    const std::vector<MountElement> elements = mounting::MountElements(Script());
    const std::optional<std::size_t> hit = mounting::HitElement(Contours(), elements, point);
    if (!hit) {
        // a press beside every element ends a selection made in the list: before, it drew that
        // selection at an old drag position and kept the press from the pictures
        m_mounting.DragActive = false;
        m_mounting.MountDragMode = 0;
        if (m_mounting.Overlay && m_mounting.Overlay->style == mounting::PreviewStyle::Selection) {
            m_mounting.Overlay.reset();
            m_image.update();
        }
        return;
    }
    // the last element in script order under the pointer is the one picked
    {
        const MountElement &element = elements[*hit];
        const auto &ids = m_mounting.MountItemIds;
        // Searching from the end picks the last list line that carries the id. The distance to
        // rend is the row plus one: with ids 4, 7, 7 and a hit on 7, rend - found is 3, so the
        // line is 2.
        const auto found = std::find(ids.rbegin(), ids.rend(), element.id);
        if (found != ids.rend()) {
            const int line = static_cast<int>(ids.rend() - found) - 1;
            // DragStart is where the pointer went down, DragOrg the element's own anchor. Moves
            // add the pointer's travel to the anchor, so the element does not jump to the pointer:
            // anchor (100, 50), press at (103, 52) and pointer at (113, 52) give (110, 50).
            m_mounting.DragStart = point;
            m_mounting.DragOrg = mounting::ShownAnchor(Contours(), element).point;
            LoadPage(element);
            // a press on the element already selected arms its drag
            m_mounting.MountDragMode = line == m_panel.ListBoxMont->currentRow()
                                           ? std::min(m_mounting.MountDragMode + 1, 2)
                                           : 1;
            SelectLine(line);
            m_mounting.DragActive = true;
        }
    }
    // The preview call replaces the whole overlay, so the position text is set after it. It names
    // the anchor, not the pointer.
    if (m_mounting.DragActive) {
        PreviewMountElement(m_mounting.DragOrg.x, m_mounting.DragOrg.y);
        m_mounting.Overlay->position = m_mounting.DragOrg;
        m_image.update();
    }
}

// A dimension waiting for its second point holds the mouse too, even if its tool button is no
// longer checked. All six tools count here, unlike the element range in the press handler.
bool MountingController::HoldsMouse() const
{
    const std::array<QAction *, 6> tools = m_panel.Tools();
    return m_mounting.DragActive || m_mounting.DimStartSet ||
           std::any_of(tools.begin(), tools.end(),
                       [](const QAction *tool) { return tool->isChecked(); });
}

// With a tool down the preview follows the pointer itself. Without one, only an armed drag moves
// anything, and the outline goes to the anchor plus the pointer's travel. Nothing is written to
// the order until the button is released.
void MountingController::ImageFormsMouseMove(int x, int y)
{
    const plan::PlanPoint point = Mapping().Point({x, y});
    plan::PlanPoint at = point;
    const bool toolDown = std::any_of(m_mounting.MountToolDown.begin(),
                                      m_mounting.MountToolDown.end(), [](bool down) { return down; });
    if (!toolDown) {
        m_image.unsetCursor();
        if (!m_mounting.DragActive || m_mounting.MountDragMode != 2)
            return;
        at = {m_mounting.DragOrg.x + point.x - m_mounting.DragStart.x,
              m_mounting.DragOrg.y + point.y - m_mounting.DragStart.y};
    }
    PreviewMountElement(at.x, at.y);
    // PreviewMountElement returns early when the plan has no contours, so there may be no overlay
    // to give a position to.
    if (m_mounting.Overlay) {
        m_mounting.Overlay->position = at;
        m_image.update();
    }
}

// Ends a press. Only an armed drag that really moved rewrites its element, as a single change of
// the order; each path through here clears DragActive.
void MountingController::ImageFormsMouseUp(int x, int y)
{
    ReleaseMountTools();
    if (m_mounting.DragActive && m_mounting.MountDragMode == 2) {
        // Back to selected but not armed: the next press on the same element raises the mode to 2
        // again, so it can be dragged repeatedly without a new selection.
        m_mounting.MountDragMode = 1;
        const int row = m_panel.ListBoxMont->currentRow();
        const plan::PlanPoint point = Mapping().Point({x, y});
        const plan::PlanPoint moved{m_mounting.DragOrg.x + point.x - m_mounting.DragStart.x,
                                    m_mounting.DragOrg.y + point.y - m_mounting.DragStart.y};
        // a press and release without a move leaves the order as it was
        const bool still = point == m_mounting.DragStart;
        // currentRow() is -1 when no line is current, and the row must also have an id before it
        // may serve as an index.
        if (row >= 0 && row < static_cast<int>(m_mounting.MountItemIds.size()) && !still &&
            m_session.Orders().OrderLocated && m_session.HasOrderRow()) {
            const int id = m_mounting.MountItemIds[static_cast<std::size_t>(row)];
            // Stays empty when the callback refuses the element or is not reached, and then
            // nothing is committed. Otherwise it keeps the new values in the element's own frame
            // for the page boxes below.
            std::optional<plan::PlanPoint> written;
            const std::string next = mounting::RewriteElement(
                Script(), id, [&](const MountElement &element) -> std::optional<std::string> {
                    if (element.kind == static_cast<int>(mounting::FormKind::SettingOutDimension))
                        return std::nullopt; // a dimension is never dragged
                    plan::PlanPoint values = moved;
                    // The element keeps its placement: one bound to a corner is converted back
                    // into that corner's frame, since the drag was reckoned in plan coordinates.
                    if (!element.Absolute())
                        values = mounting::PlanToCornerFrame(Contours(), element.corner, moved)
                                     .value_or(plan::PlanPoint{});
                    written = values;
                    return mounting::MovedElementStatement(element, values.x, values.y);
                });
            if (written) {
                CommitMountChange(next, true);
                // DragActive is still true here, so the outline keeps its selection style. The
                // boxes are filled last because the preview writes unrounded live values into them
                // on an absolute page, and leaves them alone on a dragged corner element.
                PreviewMountElement(moved.x, moved.y);
                SelectLine(row);
                const int page = m_panel.PageControl2->currentIndex();
                if (page >= LampPage && page <= SplitPage) {
                    const ElementPage &controls = m_panel.Pages[static_cast<std::size_t>(page)];
                    controls.X->setText(Fixed(mounting::StoredValue(written->x)));
                    controls.Y->setText(Fixed(mounting::StoredValue(written->y)));
                }
            }
        }
    }
    m_mounting.DragActive = false;
}

// Builds the outline from the shown page and the current state, then replaces the old overlay with
// it. Callers who want the position text must set it after this call. Without contours the
// previous overlay stays as it is.
void MountingController::PreviewMountElement(double x, double y)
{
    if (Contours().empty())
        return;
    mounting::PreviewOverlay overlay;
    overlay.at = {x, y};
    overlay.dimensionStart = m_mounting.DimStart;
    // A started dimension wins over a drag, and a drag over placing: with both DimStartSet and
    // DragActive true the band is drawn.
    overlay.style = m_mounting.DimStartSet ? mounting::PreviewStyle::DimensionBand
                    : m_mounting.DragActive ? mounting::PreviewStyle::Selection
                                            : mounting::PreviewStyle::Placement;
    const int page = m_panel.PageControl2->currentIndex();
    overlay.shape.page = page;
    if (page >= LampPage && page <= SplitPage &&
        overlay.style != mounting::PreviewStyle::DimensionBand) {
        const PageValues values = *ReadPage(page, false);
        const ElementPage &controls = m_panel.Pages[static_cast<std::size_t>(page)];
        // Shape 1 means round on the ceiling page only; the other pages are outlined as not round
        // whatever the value.
        overlay.shape.round = page == CeilingPage && values.shape == 1;
        overlay.shape.size = values.size;
        overlay.shape.length = values.length;
        overlay.shape.angle = values.angle;
        overlay.shape.fromCorner = values.placement == 0;
        const std::optional<mounting::CornerSide> side =
            mounting::FindCornerSide(Contours(), values.corner);
        overlay.shape.sideDirection = side ? side->direction : 0;
        // the page shows the live position: absolute, or from its corner while placing
        if (!overlay.shape.fromCorner) {
            controls.X->setText(Fixed(x));
            controls.Y->setText(Fixed(y));
        } else if (overlay.style == mounting::PreviewStyle::Placement) {
            // A dragged corner element does not come here, so its boxes keep the stored numbers
            // until ImageFormsMouseUp writes the new ones.
            const plan::PlanPoint across =
                mounting::PlanToCornerFrame(Contours(), values.corner, {x, y})
                    .value_or(plan::PlanPoint{});
            controls.X->setText(Fixed(across.x));
            controls.Y->setText(Fixed(across.y));
        }
    }
    m_mounting.Overlay = overlay;
    m_image.update();
}

// The overlay is held in plan coordinates and mapped at each paint, so it follows the current
// frame and scale. The position text appears only when a mouse handler has set it.
void MountingController::PaintOverlay(QPainter &painter) const
{
    if (!m_mounting.Overlay)
        return;
    const mounting::PreviewOverlay &overlay = *m_mounting.Overlay;
    mounting::DrawPreview(painter, Mapping(), overlay.style, overlay.shape, overlay.at,
                          overlay.dimensionStart);
    if (overlay.position)
        mounting::DrawPositionText(painter, m_session.MsgText[PositionSlot], overlay.position->x,
                                   overlay.position->y);
}
