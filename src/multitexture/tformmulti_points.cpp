// The free points, the tool modes and the mouse on the multi-texture editor's drawing.
#include "multitexture/tformmulti.h"

#include "multitexture/tformponline.h"
#include "outline/cornername.h"
#include "platform/timage.h"
#include "session/numformat.h"
#include "session/ordersession.h"
#include "texts/textapply.h"

#include <QListWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr int InformationSlot = 52;
constexpr int DeleteSlot = 85; // "Delete?"
constexpr int DatasErrorSlot = 18;
// Pixels between the picture's left and bottom edges and the plan's origin. PlanPosition takes
// them off, so the value must agree with where the plan is drawn, or clicks land beside the
// points.
constexpr int Margin = 50;
constexpr int HitPixels = 5; // a point is picked within 5 pixels each way

// Keeps the order in which the numbers arrived, which a set would lose; the order of a chain is
// the order of the part's points.
void AppendOnce(std::vector<int> &numbers, int number)
{
    if (std::ranges::find(numbers, number) == numbers.end())
        numbers.push_back(number);
}

} // namespace

// Switches the placing of free points on or off. Entering it leaves the picking of parts, because
// one mouse release would otherwise place a point and extend the chain.
void TFormMulti::ToolLineClick()
{
    m_view.ChainPoints.clear();
    DrawParts();
    ImageForms->setToolTip(QString());
    PointsMode = !PointsMode;
    if (PointsMode)
        PartsMode = false;
    ToolLine->setChecked(PointsMode);
    if (PointsMode) {
        // Needed only on entering: leaving this mode does not touch PartsMode, so the other button
        // is already right.
        ToolOtrez->setChecked(PartsMode);
        ImageForms->setCursor(Qt::CrossCursor);
    } else {
        ImageForms->unsetCursor();
    }
}

// The counterpart of ToolLineClick: entering the picking of parts leaves the placing of points.
// The chain starts empty on every switch, whichever way it goes.
void TFormMulti::ToolOtrezClick()
{
    ImageForms->setToolTip(QString());
    PartsMode = !PartsMode;
    if (PartsMode)
        PointsMode = false;
    ToolOtrez->setChecked(PartsMode);
    m_view.ChainPoints.clear();
    if (PartsMode) {
        ToolLine->setChecked(false);
        ImageForms->setCursor(Qt::CrossCursor);
    } else {
        ImageForms->unsetCursor();
    }
}

void TFormMulti::ToolLine2Click()
{
    PointsMode = false;
    PartsMode = false;
    ToolLine->setChecked(false);
    ToolOtrez->setChecked(false);
    RulerOn = !RulerOn;
    ToolLine2->setChecked(RulerOn);
    // Each switch of the ruler starts a new measurement. The toggle goes back together with the
    // picks, since it tells whether a pair is half open.
    m_view.RulerPicks.clear();
    m_view.RulerPickToggle = false;
    PanelLine2->setVisible(RulerOn);
    if (!RulerOn)
        DrawParts();
}

// Converts a pixel of the picture to plan units. Pixels count downwards and the plan upwards, so y
// is measured from the bottom. With scale 2 and height 500, the pixel (250, 350) gives x = (250 -
// 50) / 2 = 100 and y = (500 - 50 - 350) / 2 = 50. Without a positive scale there is no position,
// which also keeps the division from zero.
std::optional<multitexture::PlanPoint> TFormMulti::PlanPosition(int x, int y) const
{
    if (m_view.PickScale <= 0)
        return std::nullopt;
    return multitexture::PlanPoint{(x - Margin) / m_view.PickScale,
                                   (ImageForms->height() - Margin - y) / m_view.PickScale};
}

// Gives the numbers of all points near the position, lowest first. It divides by the scale
// unchecked, so call it only with a position that PlanPosition returned.
std::vector<int> TFormMulti::HitPoints(multitexture::PlanPoint position) const
{
    std::vector<int> hits;
    const double reach = HitPixels / m_view.PickScale;
    for (std::size_t i = 0; i < m_plan.AllPoints.size(); ++i) {
        const multitexture::PlanPoint &point = m_plan.AllPoints[i];
        // The window is cut to whole plan units. At scale 2 the reach is 2.5, so a point at x =
        // 100 is hit from 97 to 102.
        if (std::trunc(point.x - reach) <= position.x && position.x <= std::trunc(point.x + reach)
            && std::trunc(point.y - reach) <= position.y
            && position.y <= std::trunc(point.y + reach))
            hits.push_back(static_cast<int>(i));
    }
    return hits;
}

void TFormMulti::ImageFormsMouseMove(int x, int y)
{
    if (!PointsMode && !RulerOn)
        return;
    // While no scale is set, the position (-5, -5) stands in for the mouse.
    const multitexture::PlanPoint position =
        PlanPosition(x, y).value_or(multitexture::PlanPoint{-5, -5});
    ImageForms->setCursor(Qt::CrossCursor);
    m_view.Mouse = position;
    if (PointsMode) {
        const QString hint = QStringLiteral("x=") + session::FloatToFixedQ(position.x, 2)
                             + QLatin1Char('\n') + QStringLiteral("y=")
                             + session::FloatToFixedQ(position.y, 2);
        ImageForms->setToolTip(hint);
        QToolTip::showText(ImageForms->mapToGlobal(QPoint(x + 15, y + 35)), hint, ImageForms);
        // Placing points needs only the coordinates beside the cursor, so the parts are not
        // redrawn on every move.
        return;
    }
    DrawParts(); // the open ruler pair follows the mouse
}

void TFormMulti::ImageFormsMouseDown(int x, int y)
{
    if (!RulerOn)
        return;
    const std::optional<multitexture::PlanPoint> position = PlanPosition(x, y);
    if (!position) {
        // This press picks nothing, but with a scale of 1 later ones can be converted to a
        // position.
        m_view.PickScale = 1;
        return;
    }
    const std::vector<int> hits = HitPoints(*position);
    if (hits.empty())
        return;
    // True after the first point of a pair and false after the second, because it flips only when
    // a point was really hit.
    m_view.RulerPickToggle = !m_view.RulerPickToggle;
    // One press adds one point even where several lie close together, as a second one would shift
    // the pairing of all later picks.
    m_view.RulerPicks.push_back(hits.front());
}

// Does the work of a click for whichever modes are on: places a free point, extends the chain, or
// lists the measured distances. The ruler's picks were already made by ImageFormsMouseDown.
void TFormMulti::ImageFormsMouseUp(int x, int y, Qt::KeyboardModifiers modifiers)
{
    const std::optional<multitexture::PlanPoint> position = PlanPosition(x, y);
    if (PointsMode && position)
        ApplyEdit(multitexture::InsertFreePoint(m_history.PlanText, *position));
    if (PartsMode && position) {
        std::vector<int> &chain = m_view.ChainPoints;
        // Read before the loop, so it tells whether the chain was empty when the click came. On an
        // empty chain Shift and Ctrl count as a plain click, since there is no point to walk from.
        const std::optional<int> last =
            chain.empty() ? std::nullopt : std::optional<int>(chain.back());
        const bool shift = modifiers.testFlag(Qt::ShiftModifier);
        const bool control = modifiers.testFlag(Qt::ControlModifier);
        for (int hit : HitPoints(*position)) {
            if ((!shift && !control) || !last)
                AppendOnce(chain, hit);
            else
                ExtendChain(hit, shift);
        }
        DrawParts();
    }
    if (RulerOn) {
        const auto &picks = m_view.RulerPicks;
        if (picks.size() >= 2) {
            QStringList lines;
            // Picks are read two by two and an open last one waits. With the picks 4, 7, 9 only
            // the distance from 4 to 7 is listed; at k = 2 the test 3 < 3 ends the loop.
            for (std::size_t k = 0; k + 1 < picks.size(); k += 2) {
                const multitexture::PlanPoint a = m_plan.AllPoints[static_cast<std::size_t>(picks[k])];
                const multitexture::PlanPoint b =
                    m_plan.AllPoints[static_cast<std::size_t>(picks[k + 1])];
                lines << QString::fromStdString(outline::PairName(picks[k], picks[k + 1])) + '='
                             + session::FloatToFixedQ(plan::Distance(a, b), 2);
            }
            MemoLine2->setPlainText(lines.join(QLatin1Char('\n')));
        }
        DrawParts();
    }
}

// Walks the contour of the chain's last point to the clicked one, forward or backward.
void TFormMulti::ExtendChain(int hit, bool forward)
{
    // The chain must not be empty here, which ImageFormsMouseUp checks. The end point is copied
    // out first, because the walk below appends to the same chain.
    std::vector<int> &chain = m_view.ChainPoints;
    const multitexture::PlanPoint last = m_plan.AllPoints[static_cast<std::size_t>(chain.back())];
    const multitexture::PlanPoint target = m_plan.AllPoints[static_cast<std::size_t>(hit)];
    int lastContour = -1, lastVertex = 0, hitContour = -1, hitVertex = 0;
    for (std::size_t c = 0; c < ContourX.size(); ++c)
        for (std::size_t j = 0; j < ContourX[c].size(); ++j) {
            // The comparison is exact, so only a plan point with the very coordinates of a vertex
            // counts as lying on the contour.
            if (ContourX[c][j] == last) {
                lastContour = static_cast<int>(c);
                lastVertex = static_cast<int>(j);
            }
            if (ContourX[c][j] == target) {
                hitContour = static_cast<int>(c);
                hitVertex = static_cast<int>(j);
            }
        }
    // Nothing is added when either point is off the contours, as a free point usually is, or when
    // the two lie on different contours: there is no path to follow.
    if (lastContour < 0 || lastContour != hitContour)
        return;
    const auto &contour = ContourX[static_cast<std::size_t>(lastContour)];
    const int count = static_cast<int>(contour.size());
    const int step = forward ? 1 : -1;
    int vertex = lastVertex;
    // Steps before it tests, so the starting vertex is passed at once. Clicking the chain's last
    // point again therefore walks the whole contour round.
    do {
        // Adding count keeps the remainder from going negative. With 5 vertices, one step back
        // from 0 is (0 - 1 + 5) % 5 = 4.
        vertex = (vertex + step + count) % count;
        // The chain holds numbers of AllPoints, not contour positions, so each vertex is looked up
        // by its coordinates. Points already in the chain keep their place.
        for (std::size_t i = 0; i < m_plan.AllPoints.size(); ++i)
            if (m_plan.AllPoints[i] == contour[static_cast<std::size_t>(vertex)])
                AppendOnce(chain, static_cast<int>(i));
    } while (vertex != hitVertex);
}

void TFormMulti::ListBoxDotClick()
{
    const int selected = ListBoxDot->currentRow();
    if (selected < 0 || selected >= static_cast<int>(m_plan.FreePoints.size()))
        return;
    // Here the row is the position in FreePoints itself, unlike the parts list with its
    // translation through PartListRows.
    const multitexture::PlanPoint &point = m_plan.FreePoints[static_cast<std::size_t>(selected)];
    EditX->setText(session::FloatToFixedQ(point.x, 2));
    EditY->setText(session::FloatToFixedQ(point.y, 2));
}

void TFormMulti::BitBtn4Click()
{
    const int selected = ListBoxDot->currentRow();
    if (m_plan.FreePoints.empty() || selected < 0
        || selected >= static_cast<int>(m_plan.FreePoints.size())) {
        m_dialogs.Message(Text("MultiTexts.SelectPoint"));
        return;
    }
    const std::optional<multitexture::PlanPoint> typed = TypedPoint();
    if (!typed)
        return;
    std::vector<multitexture::PlanPoint> freePoints = m_plan.FreePoints;
    // The point is replaced in its place, so the list keeps its length and order. Parts name their
    // points by number and so follow the point to its new position.
    freePoints[static_cast<std::size_t>(selected)] = *typed;
    ApplyEdit(multitexture::RebuildText(freePoints, m_plan.Parts));
}

// "3O" typed for 30 placed the point at 3: each box holds a number as a whole, within reach.
std::optional<multitexture::PlanPoint> TFormMulti::TypedPoint()
{
    const std::optional<double> x = session::ReadTypedValue(EditX->text(), session::Offsets);
    const std::optional<double> y = session::ReadTypedValue(EditY->text(), session::Offsets);
    if (!x || !y) {
        m_dialogs.Message(Slot(DatasErrorSlot));
        return std::nullopt;
    }
    return multitexture::PlanPoint{*x, *y};
}

void TFormMulti::AddFreePointFromBoxes()
{
    const std::optional<multitexture::PlanPoint> typed = TypedPoint();
    if (!typed)
        return;
    std::vector<multitexture::PlanPoint> freePoints = m_plan.FreePoints;
    // Added at the end, so the free points already there keep their places in the list.
    freePoints.push_back(*typed);
    ApplyEdit(multitexture::RebuildText(freePoints, m_plan.Parts));
}

void TFormMulti::BitBtn5Click()
{
    AddFreePointFromBoxes();
}

void TFormMulti::BitBtn6Click()
{
    const int selected = ListBoxDot->currentRow();
    if (m_plan.FreePoints.empty() || selected < 0
        || selected >= static_cast<int>(m_plan.FreePoints.size())) {
        m_dialogs.Message(Text("MultiTexts.SelectPoint"));
        return;
    }
    const auto freeIndex = static_cast<std::size_t>(selected);
    // The question comes only when some part runs through the point. A no leaves the picks and the
    // plan untouched.
    if (!multitexture::PartsUsingFreePoint(m_plan, freeIndex).empty()
        && !m_dialogs.AskYesNo(Text("MultiTexts.PointInParts"), Slot(InformationSlot)))
        return;
    // the picks name points by number: after the numbers moved they would name others
    m_view.ChainPoints.clear();
    m_view.RulerPicks.clear();
    m_view.RulerPickToggle = false;
    m_view.SelectedPart = -1;
    // The picks and the selection are dropped before this call, because ApplyEdit redraws from
    // them.
    ApplyEdit(multitexture::DeleteFreePoint(m_plan, freeIndex));
}

void TFormMulti::BitBtn8Click()
{
    const int count = static_cast<int>(m_plan.AllPoints.size());
    if (count < 2)
        return; // no line to place a point on
    TFormPOnLine dialog(this);
    texts::ApplyDesignTexts(&dialog, texts::EmbeddedTable(QStringLiteral("multitexture")));
    m_session.ApplyDialogTexts(&dialog, QStringLiteral("multitexture"));
    dialog.SetPoints(count);
    // over the editor, at its size with these texts: it opened at the screen's top left
    dialog.adjustSize();
    dialog.move(geometry().center() - dialog.rect().center());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Accepting the dialog does not guarantee a line, so the pair is checked before its numbers
    // are used as positions in AllPoints.
    const std::optional<multitexture::PointPair> line = dialog.Line();
    if (!line)
        return;
    const std::optional<double> distance =
        session::ReadTypedValue(dialog.Edit3->text(), session::Offsets);
    if (!distance) {
        m_dialogs.Message(Slot(DatasErrorSlot));
        return;
    }
    const multitexture::PlanPoint point = multitexture::PointOnLine(
        m_plan.AllPoints[static_cast<std::size_t>(line->first)],
        m_plan.AllPoints[static_cast<std::size_t>(line->second)], *distance);
    // The result goes through the boxes because AddFreePointFromBoxes reads them back. The point
    // is thus held to the same limits as a typed one, and is stored with the two decimals shown.
    EditX->setText(session::FloatToFixedQ(point.x, 2));
    EditY->setText(session::FloatToFixedQ(point.y, 2));
    AddFreePointFromBoxes();
}

void TFormMulti::ToolButton9Click()
{
    if (!m_dialogs.AskYesNo(Slot(DeleteSlot), Slot(InformationSlot)))
        return;
    m_view.ChainPoints.clear();
    m_view.RulerPicks.clear();
    m_view.RulerPickToggle = false;
    m_view.SelectedPart = -1;
    // Deleting the whole split is an edit like the others: ApplyEdit records the text before it,
    // so undo can bring the split back. The picks and the selection are not part of that text and
    // do not return.
    ApplyEdit(std::string());
}
