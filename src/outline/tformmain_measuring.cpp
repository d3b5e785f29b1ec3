// The ruler and protractor of the plan, additions and cutting pictures: their tool buttons,
// the picks made with the mouse, the read-outs and the measuring forms of the pictures.
#include "app/tformmain.h"

#include "additions/additionspage.h"
#include "cutting/seamspage.h"
#include "outline/measuring.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"
#include "platform/timage.h"

#include <QAction>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// A mouse event of a picture handed on as the pixel it happened at, under the guard.
template <class Handler>
void ConnectMouse(platform::Dialogs &dialogs, TImage *image,
                  void (TImage::*signal)(QMouseEvent *), const QObject *context, Handler handler)
{
    // The handler is copied into the connection because it must outlive this call, while the
    // dialogs are held by reference and so must outlive the picture's signals. The pixel is taken
    // out of the event before the guarded call, so a handler never touches the event itself.
    // Destroying the context object ends the connection.
    QObject::connect(image, signal, context, [&dialogs, handler](QMouseEvent *event) {
        const QPoint pixel = event->position().toPoint();
        platform::Guarded(dialogs, [&handler, pixel] { handler(pixel.x(), pixel.y()); });
    });
}

// The drawing and mouse methods ask the button's checked state through this, not the flags in
// m_measure. The click handlers therefore have to set both, or a tool would look down and do
// nothing.
bool Down(const QAction *tool)
{
    return tool->isChecked();
}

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

void TFormMain::ConnectMeasuringTools()
{
    PlanPage &plan = *TabBaseForm;
    AdditionsPage &forms = *TabForms;
    SeamsPage &seams = *TabSquare;
    const std::pair<QAction *, void (TFormMain::*)()> tools[] = {
        {plan.Outline.ToolLine3, &TFormMain::ToolLine3Click},
        {plan.Outline.ToolAng3, &TFormMain::ToolAng3Click},
        {forms.ToolLine, &TFormMain::ToolLineClick},
        {forms.ToolAng, &TFormMain::ToolAngClick},
        {seams.ToolLine2, &TFormMain::ToolLine2Click},
        {seams.ToolAng2, &TFormMain::ToolAng2Click}};
    // The init capture copies the member pointer out of the structured binding, so the lambda does
    // not depend on the table, which is gone when this method returns.
    for (const auto &[tool, handler] : tools)
        platform::ConnectGuarded(m_session.Dialogs(), tool, &QAction::triggered, this,
                                 [this, handler = handler] { (this->*handler)(); });
    const std::pair<QPushButton *, void (TFormMain::*)()> resets[] = {
        {plan.Outline.Button6, &TFormMain::Button6Click},
        {forms.Button4, &TFormMain::Button4Click},
        {seams.Button5, &TFormMain::Button5Click}};
    for (const auto &[button, handler] : resets)
        platform::ConnectGuarded(m_session.Dialogs(), button, &QPushButton::clicked, this,
                                 [this, handler = handler] { (this->*handler)(); });

    using Handler = void (TFormMain::*)(int, int);
    // The additions picture has no move entry: its ruler shows no line following the mouse, only
    // the read-out after a release. A handler added here needs the same (x, y) signature in
    // picture pixels.
    const std::tuple<TImage *, void (TImage::*)(QMouseEvent *), Handler> mouse[] = {
        {plan.Image, &TImage::MouseDown, &TFormMain::ImageMouseDown},
        {plan.Image, &TImage::MouseMove, &TFormMain::ImageMouseMove},
        {plan.Image, &TImage::MouseUp, &TFormMain::ImageMouseUp},
        {forms.ImageForms, &TImage::MouseDown, &TFormMain::ImageFormsMouseDown},
        {forms.ImageForms, &TImage::MouseUp, &TFormMain::ImageFormsMouseUp},
        {seams.ImageWork, &TImage::MouseDown, &TFormMain::ImageWorkMouseDown},
        {seams.ImageWork, &TImage::MouseMove, &TFormMain::ImageWorkMouseMove},
        {seams.ImageWork, &TImage::MouseUp, &TFormMain::ImageWorkMouseUp}};
    for (const auto &[image, signal, handler] : mouse)
        ConnectMouse(m_session.Dialogs(), image, signal, this,
                     [this, handler = handler](int x, int y) { (this->*handler)(x, y); });
    // the rubber band follows the mouse with no button held
    plan.Image->setMouseTracking(true);
    seams.ImageWork->setMouseTracking(true);
}

// The picks are indices into contours, so they mean nothing once another order is loaded. With
// picks of order 7, a call with 7 keeps them, and a call with 8 empties the list and remembers 8.
void TFormMain::ForgetPicksOfOtherOrders(int idZakaz)
{
    if (idZakaz == m_measure.PicksOrderId)
        return;
    // the picks index the previous order's contours
    m_measure.RulerPicks.clear();
    // Cleared along with the list: a pair left half done would make the next press count as its
    // second end.
    m_measure.MeasureFirstPicked = false;
    m_measure.PicksOrderId = idZakaz;
}

// The contours passed must be those the picks were made on: the plan's for the plan and additions
// pictures, the film's work contours for the cutting picture. Call it before the picks go to a
// drawing or a read-out, which look the points up by index.
void TFormMain::DropStalePicks(const plan::ContourSet &contours)
{
    // picks left from contours that changed since: every redraw failed on them
    if (outline::DropPicksOutside(m_measure.RulerPicks, contours))
        m_measure.MeasureFirstPicked = false; // its pair may have lost its first pick
}

// Supplies the cutting picture's picking, drawing and read-out with one divisor, so the three
// agree on lengths. The plan's read-out passes 1 instead.
double TFormMain::ShrinkDivisorOfOrder() const
{
    const platform::DataSet &row = *m_session.TableZakaz;
    // The row count is asked only of an open table, and the field is read only when a row exists.
    // Without a row, 0.0 goes to ShrinkDivisor, which settles the divisor for that case.
    const bool hasRow = row.Active() && row.RecordCount() > 0;
    return outline::ShrinkDivisor(hasRow ? row.AsFloat(QStringLiteral("Kusad")) : 0.0);
}

// ---- tool buttons ----

void TFormMain::ToolLine3Click()
{
    outline::OutlineControls &tools = TabBaseForm->Outline;
    // The flag is flipped first and the button's check is then set from it, so the two agree
    // whatever the action did to its own check on the click.
    m_measure.PlanRulerOn = !m_measure.PlanRulerOn;
    tools.ToolLine3->setChecked(m_measure.PlanRulerOn);
    m_measure.MeasureFirstPicked = false;
    m_measure.RulerPicks.clear();
    // The ruler is drawn into the plan page's own picture, so switching it off calls for a rebuild
    // of the plan. Switching it on needs none, as there is nothing measured yet.
    if (!m_measure.PlanRulerOn)
        m_plan->RebuildPlan();
    tools.PanelLine3->setVisible(m_measure.PlanRulerOn);
}

// Works like the ruler's button but leaves RulerPicks alone. Only the half-done state is reset, so
// the first press with the protractor starts afresh.
void TFormMain::ToolAng3Click()
{
    outline::OutlineControls &tools = TabBaseForm->Outline;
    m_measure.PlanProtractorOn = !m_measure.PlanProtractorOn;
    tools.ToolAng3->setChecked(m_measure.PlanProtractorOn);
    m_measure.MeasureFirstPicked = false;
    if (!m_measure.PlanProtractorOn)
        m_plan->RebuildPlan();
    tools.PanelLine3->setVisible(m_measure.PlanProtractorOn);
}

void TFormMain::ToolLineClick()
{
    AdditionsPage &page = *TabForms;
    m_measure.FormsRulerOn = !m_measure.FormsRulerOn;
    page.ToolLine->setChecked(m_measure.FormsRulerOn);
    m_measure.MeasureFirstPicked = false;
    m_measure.RulerPicks.clear();
    // Both tools write to the same panel, so it stays while either is on: with the ruler switched
    // off and the protractor still on, false || true keeps it visible.
    page.PanelLine->setVisible(m_measure.FormsRulerOn || m_measure.FormsProtractorOn);
}

void TFormMain::ToolAngClick()
{
    AdditionsPage &page = *TabForms;
    m_measure.FormsProtractorOn = !m_measure.FormsProtractorOn;
    page.ToolAng->setChecked(m_measure.FormsProtractorOn);
    m_measure.MeasureFirstPicked = false;
    page.PanelLine->setVisible(m_measure.FormsRulerOn || m_measure.FormsProtractorOn);
}

// The cutting page's two tools share a picture and a panel. Switching one off while the other is
// still on must not rebuild the layout, since the remaining tool goes on working over that
// picture.
void TFormMain::ToolLine2Click()
{
    SeamsPage &page = *TabSquare;
    m_measure.CutRulerOn = !m_measure.CutRulerOn;
    page.ToolLine2->setChecked(m_measure.CutRulerOn);
    m_measure.MeasureFirstPicked = false;
    m_measure.RulerPicks.clear();
    const bool on = m_measure.CutRulerOn || m_measure.CutProtractorOn;
    if (!on)
        RebuildCutLayout();
    page.PanelLine2->setVisible(on);
}

void TFormMain::ToolAng2Click()
{
    SeamsPage &page = *TabSquare;
    m_measure.CutProtractorOn = !m_measure.CutProtractorOn;
    page.ToolAng2->setChecked(m_measure.CutProtractorOn);
    m_measure.MeasureFirstPicked = false;
    // Taken after the flip above, so it describes the new state. It is false only when this click
    // switched off the last of the two tools.
    const bool on = m_measure.CutRulerOn || m_measure.CutProtractorOn;
    if (!on)
        RebuildCutLayout();
    page.PanelLine2->setVisible(on);
}

void TFormMain::Button6Click()
{
    TabBaseForm->Outline.MemoLine3->clear();
    m_measure.MeasureFirstPicked = false;
    m_measure.RulerPicks.clear();
    // The zeros are placeholders: with live false no mouse position is put in the view. The redraw
    // comes after the list is emptied, so it shows the measurements gone.
    DrawPlanMeasureView(0, 0, false);
}

void TFormMain::Button4Click()
{
    TabForms->MemoLine->clear();
    m_measure.MeasureFirstPicked = false;
    m_measure.RulerPicks.clear();
    DrawPlanMeasureView(0, 0, false); // the plan's form: it draws only while a plan tool is down
}

void TFormMain::Button5Click()
{
    TabSquare->MemoLine2->clear();
    m_measure.MeasureFirstPicked = false;
    m_measure.RulerPicks.clear();
    DrawCutMeasureView(0, 0, false);
}

// ---- measuring forms ----

void TFormMain::DrawPlanMeasureView(int x, int y, bool live)
{
    PlanPage &page = *TabBaseForm;
    const outline::OutlineControls &tools = page.Outline;
    outline::MeasureView view;
    view.ruler = Down(tools.ToolLine3);
    view.protractor = Down(tools.ToolAng3);
    // The additions page calls this method too, so it has to tolerate both plan tools being up.
    // The return must stay ahead of DropStalePicks, which would otherwise test the picks against
    // the plan's contours on another tool's behalf.
    if (!view.ruler && !view.protractor)
        return; // the picks may belong to another picture's tools
    // Runs before view.picks is copied from the list, otherwise the view would still carry indices
    // outside the contours.
    DropStalePicks(m_plan->State().Contours);
    view.scale = m_plan->State().PlanScale;
    view.picks = m_measure.RulerPicks;
    if (live)
        view.mouse = QPoint(x, y);
    view.gridOn = m_plan->State().GridOnPlan;
    view.stepText = page.EditStep->text();
    view.figureHeight = m_plan->State().FigureHeight;
    view.showDimensions = m_session.Settings().ShowDimensions;
    view.decimalDigits = m_session.Settings().DecimalDigits;
    // Draws straight into the page's picture. An empty result leaves the contour count, the grid
    // and the step box as they were and asks for no repaint.
    const std::optional<outline::MeasureDrawing> drawn = outline::DrawPlanMeasureView(
        page.Image->Picture, m_plan->State().Contours, view, m_plan->State().PlanCanvasAnd);
    if (!drawn)
        return;
    m_plan->SetWorkContourCount(drawn->workContourCount);
    if (drawn->grid) {
        m_plan->SetGrid(drawn->grid->step, drawn->grid->countX, drawn->grid->countY);
        // The box is rewritten only when the drawing hands back a step text; otherwise what the
        // user typed stays.
        if (drawn->grid->editStep)
            page.EditStep->setText(*drawn->grid->editStep);
    }
    // The picture's pixels were changed behind the widget's back, so it has to be told to repaint.
    page.Image->update();
}

// Follows the same course as the plan's form but over the film of the cut layout, with the order's
// shrink divisor passed in. Of the results it keeps only the grid step and the step text.
void TFormMain::DrawCutMeasureView(int x, int y, bool live)
{
    SeamsPage &page = *TabSquare;
    const cutting::CutResult &layout = m_cut.Layout;
    outline::MeasureView view;
    view.ruler = Down(page.ToolLine2);
    view.protractor = Down(page.ToolAng2);
    if (!view.ruler && !view.protractor)
        return; // the picks may belong to another picture's tools
    // On this picture the picks index the film's work contours, so they are checked against those
    // and not against the plan's.
    DropStalePicks(layout.film.workContours);
    view.scale = m_cut.CutScale;
    view.picks = m_measure.RulerPicks;
    if (live)
        view.mouse = QPoint(x, y);
    view.gridOn = m_cut.GridOnCut;
    view.stepText = page.EditStep2->text();
    view.figureHeight = layout.figureHeight;
    view.showDimensions = m_session.Settings().ShowDimensions;
    view.decimalDigits = m_session.Settings().DecimalDigits;
    const std::optional<outline::MeasureDrawing> drawn = outline::DrawCutMeasureView(
        page.ImageWork->Picture, layout.film, layout.seamCount, ShrinkDivisorOfOrder(), view);
    if (!drawn)
        return;
    if (drawn->grid) {
        m_cut.GridStep = drawn->grid->step;
        if (drawn->grid->editStep)
            page.EditStep2->setText(*drawn->grid->editStep);
    }
    page.ImageWork->update();
}

// ---- mouse on the plan ----

void TFormMain::ImageMouseDown(int x, int y)
{
    PlanPage &page = *TabBaseForm;
    const outline::OutlineControls &tools = page.Outline;
    if (!Down(tools.ToolLine3) && !Down(tools.ToolAng3))
        return; // the picture additions' own work, for when both tools are up
    const outline::VertexPick found = outline::PickVertex(
        m_plan->State().Contours, {x, y}, page.Image->Picture.height(), m_plan->State().PlanScale);
    // The scale that comes back with the pick is stored even when no vertex was hit, so it has to
    // be set before the return below.
    m_plan->SetPlanScale(found.scale);
    if (!found.pick)
        return;
    // The pick is added before the redraw so that it is drawn at once. The flag turns over after
    // that: the first press makes it true with one pick, the second false with two, and the third
    // starts the next pair.
    m_measure.RulerPicks.push_back(*found.pick);
    DrawPlanMeasureView(0, 0, false);
    m_measure.MeasureFirstPicked = !m_measure.MeasureFirstPicked;
    PickCursor(page.Image, m_measure.MeasureFirstPicked && Down(tools.ToolLine3));
}

void TFormMain::ImageMouseMove(int x, int y)
{
    const outline::OutlineControls &tools = TabBaseForm->Outline;
    // Mouse tracking sends moves with no button held, so the full redraw is limited to a pair
    // waiting for its second end.
    if (m_measure.MeasureFirstPicked && (Down(tools.ToolLine3) || Down(tools.ToolAng3)))
        DrawPlanMeasureView(x, y, true);
}

void TFormMain::ImageMouseUp(int, int)
{
    const outline::OutlineControls &tools = TabBaseForm->Outline;
    if (Down(tools.ToolLine3) && Down(tools.ToolAng3))
        return;
    // A release after the very first press finds one pick and shows nothing; after the second
    // press there are two and the read-out is written.
    if (!Down(tools.ToolLine3) || m_measure.RulerPicks.size() < 2)
        return;
    DropStalePicks(m_plan->State().Contours);
    // The plan's contours serve both for naming the points and for measuring, and the divisor 1
    // leaves the lengths as they are.
    ShowMemo(tools.MemoLine3,
             outline::RulerMemoLines(m_measure.RulerPicks, m_plan->State().Contours,
                                     m_plan->State().Contours, 1,
                                     m_session.Settings().DecimalDigits));
}

// ---- mouse on the additions picture ----

void TFormMain::ImageFormsMouseDown(int x, int y)
{
    AdditionsPage &page = *TabForms;
    if (!Down(page.ToolLine) && !Down(page.ToolAng))
        return;
    // Picks are made on the plan's contours but with this picture's own height and FormsScale,
    // since the same vertex lies at a different pixel here.
    const outline::VertexPick found = outline::PickVertex(
        m_plan->State().Contours, {x, y}, page.ImageForms->Picture.height(),
        m_additions.FormsScale);
    m_additions.FormsScale = found.scale;
    if (!found.pick)
        return;
    m_measure.RulerPicks.push_back(*found.pick);
    DrawPlanMeasureView(0, 0, false);
    m_measure.MeasureFirstPicked = !m_measure.MeasureFirstPicked;
    PickCursor(page.ImageForms, m_measure.MeasureFirstPicked && Down(page.ToolLine));
}

void TFormMain::ImageFormsMouseUp(int, int)
{
    AdditionsPage &page = *TabForms;
    // With both tools down the release writes no ruler read-out, as on the other two pictures.
    if (Down(page.ToolLine) && Down(page.ToolAng))
        return;
    if (!Down(page.ToolLine) || m_measure.RulerPicks.size() < 2)
        return;
    DropStalePicks(m_plan->State().Contours);
    ShowMemo(page.MemoLine,
             outline::RulerMemoLines(m_measure.RulerPicks, m_plan->State().Contours,
                                     m_plan->State().Contours, 1,
                                     m_session.Settings().DecimalDigits));
}

// ---- mouse on the cutting picture ----

void TFormMain::ImageWorkMouseDown(int x, int y)
{
    SeamsPage &page = *TabSquare;
    if (!Down(page.ToolLine2) && !Down(page.ToolAng2))
        return;
    // The divisor has to match the one used in DrawCutMeasureView, or a press would be compared
    // with vertices somewhere other than where they are drawn.
    const outline::VertexPick found =
        outline::PickVertex(m_cut.Layout.film.workContours, {x, y},
                            page.ImageWork->Picture.height(), m_cut.CutScale,
                            ShrinkDivisorOfOrder());
    m_cut.CutScale = found.scale;
    if (!found.pick)
        return;
    m_measure.RulerPicks.push_back(*found.pick);
    DrawCutMeasureView(0, 0, false);
    m_measure.MeasureFirstPicked = !m_measure.MeasureFirstPicked;
    // Unlike the plan and additions pictures, the cross appears here only when the protractor is
    // up as well as the ruler down.
    PickCursor(page.ImageWork, m_measure.MeasureFirstPicked && Down(page.ToolLine2) &&
                                   !Down(page.ToolAng2));
}

void TFormMain::ImageWorkMouseMove(int x, int y)
{
    const SeamsPage &page = *TabSquare;
    if (m_measure.MeasureFirstPicked && (Down(page.ToolLine2) || Down(page.ToolAng2)))
        DrawCutMeasureView(x, y, true);
}

void TFormMain::ImageWorkMouseUp(int, int)
{
    SeamsPage &page = *TabSquare;
    if (Down(page.ToolLine2) && Down(page.ToolAng2))
        return;
    if (!Down(page.ToolLine2) || m_measure.RulerPicks.size() < 2)
        return;
    const plan::ContourSet &work = m_cut.Layout.film.workContours;
    // The picks are checked against the work contours, which are also the ones measured below; the
    // plan's contours only lend the names.
    DropStalePicks(work);
    // named as the plan names its points: the work contours are its contours, row for row
    ShowMemo(page.MemoLine2,
             outline::RulerMemoLines(m_measure.RulerPicks, m_plan->State().Contours, work,
                                     ShrinkDivisorOfOrder(), m_session.Settings().DecimalDigits));
}
