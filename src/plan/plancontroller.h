#pragma once

#include "outline/script.h"
#include "plan/drawingthread.h"
#include "plan/planstate.h"
#include "plan/sidepolygoncache.h"
#include "plan/triangulationahead.h"
#include "platform/dataset.h"

#include <QImage>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class PlanPage;
class QTableWidgetItem;
namespace session {
class OrderSession;
}
namespace outline {
struct OutlineState;
}
namespace plan {
struct CornerBuildInput;
}

// The plan of the current order: its build from the measurements, the minimiser, the queried
// corners, the plan picture and its zoom, grid and decimals.
class PlanController : public QObject {
    Q_OBJECT
public:
    // What a rebuild leaves for the pages of the others once the corners are placed: the
    // additions list and the measurement tree's error captions.
    struct PlanShown {
        bool builtCorners = false; // the entries below, the seams and the stage pages follow
        QStringList additions;     // the additions list under the plan
        // per node of the measurement tree, as the error check left them: 20,000 at 200
        // corners, not copied; none when no check ran
        std::shared_ptr<const std::vector<std::optional<QString>>> treeCaptions;
    };
    // The steps of other subsystems a rebuild or a button sets off; the frame sets them once.
    struct Links {
        std::function<void()> loadMeasurements;          // the outline input reads the row
        std::function<QImage()> previewPicture;          // the order page's preview as it is
        std::function<void(double)> setZoomFactor;       // the zoom chosen, into the settings
        std::function<void(const PlanShown &)> planShown; // shown by the owners of those pages
        // once the plan's picture is shown: the order page's preview as the build left it
        std::function<void(const QImage &preview, int previewWaiting)> planDrawn;
        // the drawing of the script's picture additions onto the plan, before it is kept for
        // the mouse tools: what it reads is gathered at the call, and it may draw on another
        // thread; none when there is nothing to draw. The contours as built, scale in pixels
        // per cm.
        std::function<std::function<void(QImage &picture)>(
            const std::string &script, const plan::ContourSet &contours, double scale)>
            picturesDrawing;
    };

    PlanController(session::OrderSession &session, PlanPage &page,
                   const outline::OutlineState &outline);
    ~PlanController() override; // where the spare cells' type is known
    void Link(Links links) { m_links = std::move(links); }

    const plan::PlanState &State() const { return m_plan; }
    // The plan picture without the measurements: what the mouse tools draw over.
    const QImage &PlanBackground() const { return m_planBackground; }

    // Builds the plan of the current order; pending values join the row write of the build,
    // so that an edit and its rebuild are one post. besideDrawing, when given, runs once on
    // every way out but a throw: once the build is posted and shown but for its picture, while
    // the picture is drawn on another thread (the plan's picture and preview stay the last
    // build's until it has run).
    void RebuildPlan(const platform::RowChanges &pending = {},
                     std::function<void()> besideDrawing = {});
    void ToolButton52Click();  // minimiser switch
    void QAngtBoxClickCheck(); // a queried corner checked or unchecked
    void ToolButton7Click();   // fewer decimals
    void ToolButton8Click();   // more decimals
    void ButtonReDrawClick();  // "Построение"
    // An edit of the measurements whose rebuild is to follow: the placement that rebuild leaves
    // to "Построение" starts now, before the rest of the edit's work.
    void TriangulateAhead(const platform::RowChanges &pending);
    // Its run stopped, not waited for, while the outline still holds the failed edit's lengths.
    void DropTriangulationAhead();

    // ---- view: zoom, grid and its step ----
    void ComboBoxMashChange(); // zoom chosen or typed
    void ScrollBoxResize();    // the same for a resized scroll box
    void ToolButton33Click();  // grid
    void EditStepKeyUp(int key); // a Qt key code: Return redraws

    // ---- what the other subsystems' steps change in the plan ----
    void ClearForOrderChange(); // another order in the list: no contours, no corners
    void StartNewOrder();       // the order loaded has no figure yet
    void StopMinimiser();
    // another order loaded: the picture sized for the zoom, the grids, step and caption empty
    void ClearViewForOrder();
    void SizePictureForLoad(); // before the loaded order's first build
    void Forget();              // the window closes: no figure for a resize to rebuild
    void ForgetCorners();       // placed from the distances again on the next build
    void SetFigureChanged(bool changed);
    void SetAutoBuild(bool atOnce);
    void SetFigureRotation(double rotation);
    void Restore(const plan::PlanState &kept); // a refused edit leaves the plan as it was
    void SetCurvesMeasure(double perimeter, int outlineCornerCount); // by the cut layout
    void ShowGrid(bool on);     // from the next drawing of the plan
    // what the measuring form drew and picked on the plan picture
    void SetWorkContourCount(int count);
    void SetGrid(double step, int countX, int countY);
    void SetPlanScale(double scale);

private:
    void BuildPlan(const platform::RowChanges &pending, std::function<void()> &besideDrawing);
    bool BuildsCorners() const; // an order row with an outline to place
    // What the corner build reads: the row with the pending values over it, and the flags.
    plan::CornerBuildInput CornerInput(const platform::DataSet &table,
                                       platform::RowChanges &changes,
                                       const plan::PlanState &flags);
    void KeepStart(const plan::TriangulationStart &start);
    void Connect();
    void ConnectView(); // zoom, grid and grid step
    // False while a build runs: its progress window let in a resize, whose rebuild follows it.
    bool BeginPlanBuild(const platform::RowChanges &pending);
    struct PlanBuildEnd {
        PlanController &controller;
        ~PlanBuildEnd();
    };

    session::OrderSession &m_session;
    PlanPage &m_page;
    const outline::OutlineState &m_outline; // read only: the outline input owns it
    Links m_links;
    plan::PlanState m_plan;
    plan::SidePolygonCache m_sidePolygons; // side polygons solved by earlier rebuilds
    // the starts the last triangulations kept, the newest first: an edit seldom moves it, or
    // moves it back when a length is typed back, and tried first it spares the search most of
    // its work
    std::vector<plan::TriangulationStart> m_startHints;
    bool m_queriedEdited = false; // the build under way follows a queried corner's tick
    std::set<std::pair<int, QString>> m_toldFaults; // (order, text) of the unbuilt outlines said
    // why the measurements built no outline, said beside the plan while they stay as they were:
    // a build that leaves the outline to "Построение" does not search again
    struct NoOutline {
        plan::DistanceMatrix measured;
        QString text;
    };
    NoOutline m_noOutline;
    // what the last triangulation placed: after an edit of a length the attempts place again
    // only the corners from the one that reads it on; the edit starts the next one
    plan::TriangulationAhead m_triangulations;
    // the first refused value of the last script read: an edit reads its script three times
    // (the run ahead, the edit's build, "Построение"), each parse a tenth of a millisecond
    struct Refused {
        QString form; // as stored
        std::optional<outline::RefusedValue> value;
    };
    std::optional<Refused> m_refused;

    QImage m_planBackground; // the plan as the mouse tools restore it: no measurements on it
    QImage m_sparePicture, m_spareBackground; // the buffers of the last build, for the next
    std::vector<std::unique_ptr<QTableWidgetItem>> m_spareCells; // of the grids, see KeepCells
    bool m_planBuilding = false;
    bool m_planRebuildAsked = false;
    // Ends with the window, while the application that its fonts belong to is still there.
    plan::DrawingThread m_drawingThread;
};
