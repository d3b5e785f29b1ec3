/*
 * Turns mouse presses on three pictures into vertex picks and shows what they measure, on the
 * picture and in a memo. A tool click flips a flag, marks the button and shows or hides the panel.
 * A press then looks up a vertex, stores it and asks for the measuring form, a move stretches the
 * band of a half-done pair, and the release lists the distances. One pick list and one half-done
 * flag serve the plan, the additions and the cutting picture together, so a ruler click or a reset
 * on one picture also discards the picks made on another.
 */
#include "outline/measuringcontroller.h"

#include "additions/additionsstate.h"
#include "cutting/cutstate.h"
#include "outline/rulercontrols.h"
#include "plan/planstate.h"
#include "platform/timage.h"
#include "session/ordersession.h"

#include <QAction>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Reads the button and not the flag in m_measure. The tool handlers set both, so the two agree
// once a click has been handled.
bool Down(const QAction *tool)
{
    return tool->isChecked();
}

// Replaces the whole text, so a caller passes the lines of all completed pairs and not just the
// newest one.
void ShowMemo(QPlainTextEdit *memo, const QStringList &lines)
{
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

// The cross while a ruler pair is half done, the default cursor otherwise.
void PickCursor(QWidget *picture, bool cross)
{
    if (cross)
        picture->setCursor(Qt::CrossCursor);
    else
        picture->unsetCursor();
}

} // namespace

MeasuringController::MeasuringController(
    session::OrderSession &session, outline::RulerControls &planRuler, TImage &planImage,
    const QLineEdit &planStep, outline::RulerControls &formsRuler, TImage &formsImage,
    outline::RulerControls &cutRuler, TImage &cutImage, const QLineEdit &cutStep,
    const plan::PlanState &plan, const cutting::CutState &cut,
    const additions::AdditionsState &additions)
    : m_session(session), m_planRuler(planRuler), m_planImage(planImage), m_planStep(planStep),
      m_formsRuler(formsRuler), m_formsImage(formsImage), m_cutRuler(cutRuler),
      m_cutImage(cutImage), m_cutStep(cutStep), m_plan(plan), m_cut(cut), m_additions(additions)
{
    // The handlers are connected while m_links is still empty. They call its functions unchecked,
    // and an empty std::function throws when called, so Link has to come before the first click or
    // mouse event.
    ConnectMeasuringTools();
}

void MeasuringController::ConnectMeasuringTools()
{
    using Click = void (MeasuringController::*)();
    // Each tool gets its own handler, because the pictures differ in what they redraw when a tool
    // is let up and in when their panel hides.
    const std::pair<QAction *, Click> tools[] = {
        {m_planRuler.Tool, &MeasuringController::ToolLine3Click},
        {m_planRuler.Protractor, &MeasuringController::ToolAng3Click},
        {m_formsRuler.Tool, &MeasuringController::ToolLineClick},
        {m_formsRuler.Protractor, &MeasuringController::ToolAngClick},
        {m_cutRuler.Tool, &MeasuringController::ToolLine2Click},
        {m_cutRuler.Protractor, &MeasuringController::ToolAng2Click}};
    // QAction::triggered is not sent by setChecked, so a handler can set its own button without
    // being called again. The lambda keeps a copy of the handler because the table is gone by the
    // time the signal fires.
    for (const auto &[tool, handler] : tools)
        platform::ConnectGuarded(m_session.Dialogs(), tool, &QAction::triggered, this,
                                 [this, handler = handler] { (this->*handler)(); });
    const std::pair<QPushButton *, Click> resets[] = {
        {m_planRuler.Reset, &MeasuringController::Button6Click},
        {m_formsRuler.Reset, &MeasuringController::Button4Click},
        {m_cutRuler.Reset, &MeasuringController::Button5Click}};
    for (const auto &[button, handler] : resets)
        platform::ConnectGuarded(m_session.Dialogs(), button, &QPushButton::clicked, this,
                                 [this, handler = handler] { (this->*handler)(); });

    using Handler = void (MeasuringController::*)(int, int);
    // The additions picture has no move entry and gets no mouse tracking: no rubber band is drawn
    // on it.
    const std::tuple<TImage *, void (TImage::*)(QMouseEvent *), Handler> mouse[] = {
        {&m_planImage, &TImage::MouseDown, &MeasuringController::ImageMouseDown},
        {&m_planImage, &TImage::MouseMove, &MeasuringController::ImageMouseMove},
        {&m_planImage, &TImage::MouseUp, &MeasuringController::ImageMouseUp},
        {&m_formsImage, &TImage::MouseDown, &MeasuringController::ImageFormsMouseDown},
        {&m_formsImage, &TImage::MouseUp, &MeasuringController::ImageFormsMouseUp},
        {&m_cutImage, &TImage::MouseDown, &MeasuringController::ImageWorkMouseDown},
        {&m_cutImage, &TImage::MouseMove, &MeasuringController::ImageWorkMouseMove},
        {&m_cutImage, &TImage::MouseUp, &MeasuringController::ImageWorkMouseUp}};
    for (const auto &[image, signal, handler] : mouse)
        ConnectMouse(m_session.Dialogs(), image, signal, this,
                     [this, handler = handler](int x, int y) { (this->*handler)(x, y); });
    // the rubber band follows the mouse with no button held
    m_planImage.setMouseTracking(true);
    m_cutImage.setMouseTracking(true);
}

void MeasuringController::ServeLikeTheCutPicture(TImage &image)
{
    using Handler = void (MeasuringController::*)(int, int);
    // The handlers work with the height, scale and cursor of the cutting picture, whichever
    // picture sent the mouse event.
    const std::pair<void (TImage::*)(QMouseEvent *), Handler> mouse[] = {
        {&TImage::MouseDown, &MeasuringController::ImageWorkMouseDown},
        {&TImage::MouseMove, &MeasuringController::ImageWorkMouseMove},
        {&TImage::MouseUp, &MeasuringController::ImageWorkMouseUp}};
    for (const auto &[signal, handler] : mouse)
        ConnectMouse(m_session.Dialogs(), &image, signal, this,
                     [this, handler = handler](int x, int y) { (this->*handler)(x, y); });
    image.setMouseTracking(true);
}

void MeasuringController::ForgetPicksOfOtherOrders(int idZakaz)
{
    // Loading the same order again keeps a measurement under way. For another order the new id is
    // stored with the clearing, or the next call for that order would throw away its fresh picks.
    if (idZakaz == m_measure.PicksOrderId)
        return;
    // the picks index the previous order's contours
    m_measure.RulerPicks.clear();
    m_measure.MeasureFirstPicked = false;
    m_measure.PicksOrderId = idZakaz;
}

// PicksOrderId stays as it is: the order has not changed, so the picks made next still belong to
// it.
void MeasuringController::ForgetPicks()
{
    m_measure.RulerPicks.clear();
    m_measure.MeasureFirstPicked = false;
}

// Call this with the contours about to be indexed, before the picks are copied or read. The
// drawing methods and the mouse releases do so, each with the contours of its own picture.
void MeasuringController::DropStalePicks(const plan::ContourSet &contours)
{
    // picks left from contours that changed since: every redraw failed on them
    if (outline::DropPicksOutside(m_measure.RulerPicks, contours))
        m_measure.MeasureFirstPicked = false; // its pair may have lost its first pick
}

double MeasuringController::ShrinkDivisorOfOrder() const
{
    // Without an open table or a row the shrinkage counts as 0, which gives the divisor 1 and
    // leaves lengths unchanged. With a Kusad of 0.08 the divisor is 0.92, and 92 cm of film reads
    // as 100 cm in the room.
    const platform::DataSet &row = *m_session.TableZakaz;
    const bool hasRow = row.Active() && row.RecordCount() > 0;
    return outline::ShrinkDivisor(hasRow ? row.AsFloat(QStringLiteral("Kusad")) : 0.0);
}

// ---- tool buttons ----

void MeasuringController::ToolLine3Click()
{
    // The flag is flipped first and the button follows it, so the flag decides even if the click
    // has already toggled the button.
    m_measure.PlanRulerOn = !m_measure.PlanRulerOn;
    m_planRuler.Tool->setChecked(m_measure.PlanRulerOn);
    m_measure.MeasureFirstPicked = false;
    m_measure.RulerPicks.clear();
    // The button is already up at this point, so a measuring form asked for during the rebuild
    // sees the new state. Pressing the tool down draws nothing here.
    if (!m_measure.PlanRulerOn)
        m_links.rebuildPlan();
    m_planRuler.Panel->setVisible(m_measure.PlanRulerOn);
}

void MeasuringController::ToolAng3Click()
{
    m_measure.PlanProtractorOn = !m_measure.PlanProtractorOn;
    m_planRuler.Protractor->setChecked(m_measure.PlanProtractorOn);
    // The half-done mark is reset but the picks stay, unlike in the ruler's handler, which empties
    // the list as well.
    m_measure.MeasureFirstPicked = false;
    if (!m_measure.PlanProtractorOn)
        m_links.rebuildPlan();
    m_planRuler.Panel->setVisible(m_measure.PlanProtractorOn);
}

void MeasuringController::ToolLineClick()
{
    m_measure.FormsRulerOn = !m_measure.FormsRulerOn;
    m_formsRuler.Tool->setChecked(m_measure.FormsRulerOn);
    m_measure.MeasureFirstPicked = false;
    m_measure.RulerPicks.clear();
    // Ruler and protractor share one panel, which stays until both are up. No picture is rebuilt
    // here.
    m_formsRuler.Panel->setVisible(m_measure.FormsRulerOn || m_measure.FormsProtractorOn);
}

void MeasuringController::ToolAngClick()
{
    m_measure.FormsProtractorOn = !m_measure.FormsProtractorOn;
    m_formsRuler.Protractor->setChecked(m_measure.FormsProtractorOn);
    m_measure.MeasureFirstPicked = false;
    m_formsRuler.Panel->setVisible(m_measure.FormsRulerOn || m_measure.FormsProtractorOn);
}

void MeasuringController::ToolLine2Click()
{
    m_measure.CutRulerOn = !m_measure.CutRulerOn;
    m_cutRuler.Tool->setChecked(m_measure.CutRulerOn);
    m_measure.MeasureFirstPicked = false;
    m_measure.RulerPicks.clear();
    // Worked out after the flip, so it tells whether a tool is still down. While the other one is,
    // the measuring form stays on the picture and the layout is not rebuilt over it.
    const bool on = m_measure.CutRulerOn || m_measure.CutProtractorOn;
    if (!on)
        m_links.rebuildCutLayout();
    m_cutRuler.Panel->setVisible(on);
}

void MeasuringController::ToolAng2Click()
{
    m_measure.CutProtractorOn = !m_measure.CutProtractorOn;
    m_cutRuler.Protractor->setChecked(m_measure.CutProtractorOn);
    m_measure.MeasureFirstPicked = false;
    // The same test as for the cutting ruler, so the two tools can be let up in either order and
    // the last one restores the layout.
    const bool on = m_measure.CutRulerOn || m_measure.CutProtractorOn;
    if (!on)
        m_links.rebuildCutLayout();
    m_cutRuler.Panel->setVisible(on);
}

void MeasuringController::Button6Click()
{
    // The memo is emptied by hand because the redraw below touches the picture only. The picks go
    // before the redraw, so the new form has none to show.
    m_planRuler.Memo->clear();
    m_measure.MeasureFirstPicked = false;
    m_measure.RulerPicks.clear();
    DrawPlanMeasureView(0, 0, false);
}

void MeasuringController::Button4Click()
{
    m_formsRuler.Memo->clear();
    m_measure.MeasureFirstPicked = false;
    m_measure.RulerPicks.clear();
    DrawPlanMeasureView(0, 0, false); // the plan's form: it draws only while a plan tool is down
}

void MeasuringController::Button5Click()
{
    m_cutRuler.Memo->clear();
    m_measure.MeasureFirstPicked = false;
    m_measure.RulerPicks.clear();
    DrawCutMeasureView(0, 0, false);
}

// ---- measuring forms ----

void MeasuringController::DrawPlanMeasureView(int x, int y, bool live)
{
    outline::MeasureView view;
    view.ruler = Down(m_planRuler.Tool);
    view.protractor = Down(m_planRuler.Protractor);
    if (!view.ruler && !view.protractor)
        return; // the picks may belong to another picture's tools
    // Has to come before the picks are copied into the view, or the drawing would index points
    // that are gone.
    DropStalePicks(m_plan.Contours);
    view.scale = m_plan.PlanScale;
    view.picks = m_measure.RulerPicks;
    // Without live the view has no mouse point and x and y are ignored, which is why the other
    // callers pass 0, 0.
    if (live)
        view.mouse = QPoint(x, y);
    view.gridOn = m_plan.GridOnPlan;
    view.stepText = m_planStep.text();
    view.figureHeight = m_plan.FigureHeight;
    view.showDimensions = m_session.Settings().ShowDimensions;
    view.decimalDigits = m_session.Settings().DecimalDigits;
    const std::optional<outline::MeasureDrawing> drawn = outline::DrawPlanMeasureView(
        m_planImage.Picture, m_plan.Contours, view, m_plan.PlanCanvasAnd);
    // Nothing was drawn and the picture is as it was, so its owner is not told and no repaint is
    // asked for.
    if (!drawn)
        return;
    m_links.planFormDrawn(*drawn);
    m_planImage.update();
}

void MeasuringController::DrawCutMeasureView(int x, int y, bool live)
{
    const cutting::CutResult &layout = m_cut.Layout;
    outline::MeasureView view;
    view.ruler = Down(m_cutRuler.Tool);
    view.protractor = Down(m_cutRuler.Protractor);
    if (!view.ruler && !view.protractor)
        return; // the picks may belong to another picture's tools
    // Checked against the film contours, the same ones a press on this picture picks from, since
    // the indices mean nothing in another set.
    DropStalePicks(layout.film.workContours);
    view.scale = m_cut.CutScale;
    view.picks = m_measure.RulerPicks;
    if (live)
        view.mouse = QPoint(x, y);
    view.gridOn = m_cut.GridOnCut;
    view.stepText = m_cutStep.text();
    view.figureHeight = layout.figureHeight;
    view.showDimensions = m_session.Settings().ShowDimensions;
    view.decimalDigits = m_session.Settings().DecimalDigits;
    // The contours are in film measure. The divisor turns them into room measure for the drawing,
    // so the labels match the plan's lengths.
    const std::optional<outline::MeasureDrawing> drawn = outline::DrawCutMeasureView(
        m_cutImage.Picture, layout.film, layout.seamCount, ShrinkDivisorOfOrder(), view);
    if (!drawn)
        return;
    m_links.cutFormDrawn(*drawn);
    m_cutImage.update();
}

// ---- mouse on the plan ----

void MeasuringController::ImageMouseDown(int x, int y)
{
    if (!Down(m_planRuler.Tool) && !Down(m_planRuler.Protractor))
        return; // the picture additions' own work, for when both tools are up
    const outline::VertexPick found = outline::PickVertex(
        m_plan.Contours, {x, y}, m_planImage.Picture.height(), m_plan.PlanScale);
    // Handed over even when no vertex was hit, and before the form is drawn, because the drawing
    // reads the plan's scale again and should use the one the pick used.
    m_links.setPlanScale(found.scale);
    if (!found.pick)
        return;
    m_measure.RulerPicks.push_back(*found.pick);
    DrawPlanMeasureView(0, 0, false);
    // Flipped after the drawing, which may drop stale picks and clear the flag; the new pick then
    // counts as the first of a pair. Normally pick 1 sets the flag, pick 2 clears it and pick 3
    // sets it again.
    m_measure.MeasureFirstPicked = !m_measure.MeasureFirstPicked;
    PickCursor(&m_planImage, m_measure.MeasureFirstPicked && Down(m_planRuler.Tool));
}

void MeasuringController::ImageMouseMove(int x, int y)
{
    // Between pairs the flag is false and moves cost nothing. During a pair each move draws the
    // form again with the mouse as the band's end.
    if (m_measure.MeasureFirstPicked && (Down(m_planRuler.Tool) || Down(m_planRuler.Protractor)))
        DrawPlanMeasureView(x, y, true);
}

void MeasuringController::ImageMouseUp(int, int)
{
    if (Down(m_planRuler.Tool) && Down(m_planRuler.Protractor))
        return;
    // Distances need the ruler alone and at least two picks. After a third pick the memo still
    // lists the first pair only, as the second is not complete.
    if (!Down(m_planRuler.Tool) || m_measure.RulerPicks.size() < 2)
        return;
    DropStalePicks(m_plan.Contours);
    ShowMemo(m_planRuler.Memo, outline::RulerMemoLines(m_measure.RulerPicks, m_plan.Contours,
                                                       m_plan.Contours, 1,
                                                       m_session.Settings().DecimalDigits));
}

// ---- mouse on the additions picture ----

void MeasuringController::ImageFormsMouseDown(int x, int y)
{
    if (!Down(m_formsRuler.Tool) && !Down(m_formsRuler.Protractor))
        return;
    // The vertices are the plan's, but the height and scale are those of the additions picture,
    // where the mouse was pressed.
    const outline::VertexPick found = outline::PickVertex(
        m_plan.Contours, {x, y}, m_formsImage.Picture.height(), m_additions.FormsScale);
    m_links.setFormsScale(found.scale);
    if (!found.pick)
        return;
    m_measure.RulerPicks.push_back(*found.pick);
    // Draws on the plan picture, and only while a plan tool is down; the additions picture itself
    // is not redrawn here.
    DrawPlanMeasureView(0, 0, false);
    m_measure.MeasureFirstPicked = !m_measure.MeasureFirstPicked;
    PickCursor(&m_formsImage, m_measure.MeasureFirstPicked && Down(m_formsRuler.Tool));
}

void MeasuringController::ImageFormsMouseUp(int, int)
{
    if (Down(m_formsRuler.Tool) && Down(m_formsRuler.Protractor))
        return;
    if (!Down(m_formsRuler.Tool) || m_measure.RulerPicks.size() < 2)
        return;
    DropStalePicks(m_plan.Contours);
    // The divisor is 1 because the plan's contours are already in room measure.
    ShowMemo(m_formsRuler.Memo, outline::RulerMemoLines(m_measure.RulerPicks, m_plan.Contours,
                                                        m_plan.Contours, 1,
                                                        m_session.Settings().DecimalDigits));
}

// ---- mouse on the cutting picture ----

void MeasuringController::ImageWorkMouseDown(int x, int y)
{
    if (!Down(m_cutRuler.Tool) && !Down(m_cutRuler.Protractor))
        return;
    // The divisor takes the mouse back to film measure. At 2 pixels per cm and a divisor of 0.92,
    // pixel column 250 is (250 - 50) / 2 = 100 cm in the room and 92 cm in the film contours.
    const outline::VertexPick found =
        outline::PickVertex(m_cut.Layout.film.workContours, {x, y}, m_cutImage.Picture.height(),
                            m_cut.CutScale, ShrinkDivisorOfOrder());
    m_links.setCutScale(found.scale);
    if (!found.pick)
        return;
    m_measure.RulerPicks.push_back(*found.pick);
    DrawCutMeasureView(0, 0, false);
    m_measure.MeasureFirstPicked = !m_measure.MeasureFirstPicked;
    // The cross needs the ruler without the protractor here, while the other two pictures show it
    // with both tools down.
    PickCursor(&m_cutImage, m_measure.MeasureFirstPicked && Down(m_cutRuler.Tool) &&
                                !Down(m_cutRuler.Protractor));
}

void MeasuringController::ImageWorkMouseMove(int x, int y)
{
    if (m_measure.MeasureFirstPicked && (Down(m_cutRuler.Tool) || Down(m_cutRuler.Protractor)))
        DrawCutMeasureView(x, y, true);
}

void MeasuringController::ImageWorkMouseUp(int, int)
{
    if (Down(m_cutRuler.Tool) && Down(m_cutRuler.Protractor))
        return;
    if (!Down(m_cutRuler.Tool) || m_measure.RulerPicks.size() < 2)
        return;
    const plan::ContourSet &work = m_cut.Layout.film.workContours;
    // The picks must fit the work contours before the memo reads their points; the plan's contours
    // serve for the names alone.
    DropStalePicks(work);
    // named as the plan names its points: the work contours are its contours, row for row
    ShowMemo(m_cutRuler.Memo,
             outline::RulerMemoLines(m_measure.RulerPicks, m_plan.Contours, work,
                                     ShrinkDivisorOfOrder(), m_session.Settings().DecimalDigits));
}
