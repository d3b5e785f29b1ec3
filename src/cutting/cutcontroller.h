#pragma once

#include "cutting/cutstate.h"

#include <QChar>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <string>
#include <vector>

class SeamsPage;
namespace session {
class OrderSession;
}
namespace platform {
class DataSet;
}
namespace plan {
struct PlanState;
}

// The film cutting layout of the current order and the seams page that steers it: the seams,
// the shrink, the search for the seam line of least film, the manual cuts and the cut view.
class CutController : public QObject {
    Q_OBJECT
public:
    // The steps of other subsystems a layout or a seams-page edit sets off; set once by the frame.
    struct Links {
        std::function<QString()> textureName; // the order's texture as the header shows it
        std::function<bool()> seamsPageShown; // the seams page is the window's current page
        // the plan keeps the perimeter and outline corner count the layout measured
        std::function<void(double perimeter, int outlineCornerCount)> curvesMeasured;
        // the sides of the layout that may be marked curved, and their marks
        std::function<void(const QStringList &sideNames, const std::vector<bool> &checked)>
            curvesListed;
        std::function<void()> drawMeasureView;  // the measuring form, while a tool of it is down
        std::function<void()> showOrderSummary; // the orders page's summary of the row
        std::function<std::string()> makeSnapshot;
        std::function<void(std::string before)> recordEdit; // an undoable edit whose row is posted
        std::function<void()> loadOrder;
        std::function<void()> seamsAccepted;    // the print and settlement stages open
        std::function<void(double factor)> zoomChosen; // the zoom setting of every picture
    };

    // plan: read only, the plan subsystem owns it
    CutController(session::OrderSession &session, SeamsPage &page, const plan::PlanState &plan);
    void Link(Links links);
    // The page's controls and the lists of the next manual cut, once the connection is open.
    void ConnectSeamsPage();

    const cutting::CutState &State() const { return m_state; }

    // ---- the layout ----
    void RebuildCutLayout();
    // The next layout renumbers the seam line of an imported designer drawing and rewrites its
    // seam statement.
    void SetLoadedFromFile() { m_state.LoadedFromFile = true; }
    void SizeCutView(); // the picture takes the zoomed size of its scroll box

    // ---- loading the current order ----
    void LoadShrinkOfOrder(); // the shrink factors and seam shift the row holds
    // The shrink of a texture chosen in the order header, as the row now holds it.
    void ShowTextureShrink(bool withoutHarpoon);
    void ResetSeamControls(); // the seam controls at their defaults
    // The seam controls from the order's seam statement, the seam named, and the caption.
    void RestoreSeamControls(const std::vector<std::string> &statements, bool accepted);
    // The seam line steps through every pair of the contours' points.
    void ShowSeamLineRange();

    // ---- the cuts list and the grid at start ----
    void SetUpCutList();
    void ShowCutListHeadings(); // in the interface language
    void GridOnByDefault();

    // The measuring tools measure on the cutting picture: their picks and grid rescale it.
    void SetCutScale(double scale) { m_state.CutScale = scale; }
    void SetGridStep(double step) { m_state.GridStep = step; }

    // ---- seams page: acceptance, seam controls, shrink, optimisation, manual cuts, view ----
    void ButtonShovApplyClick(); // "Принять"
    void Button2Click();         // "В наряд": the acceptance, and the markers go
    void DBEdit32KeyDown();      // a work-order value typed: corners, arcs, cut-outs
    void DBEdit31KeyDown();
    void DBEdit30KeyDown();
    void RadioPerpClick();
    void RadioParClick();
    void RadioShovPChange();
    void UpDownShovClick();
    void PageControlLRChange();
    void EditotstChange();
    void EditotstKeyUp();
    void EditShovKeyPress(QChar key); // Enter: the seam line named by its two points
    void EditShovShiftKeyUp();
    void EditKusadKeyUp();
    void EditKusad1KeyUp();
    void TabSquareShow();
    void TabSheet10Show();
    void BitBtn4Click(); // "Оптимизация"
    void DataFfaktDataChange();
    void PageControl3Change();
    void ButtonInsertShovClick(); // "Задать отрез"
    void ButtonDeleteShovClick(); // "Сброс"
    void TabSheet11Show();
    void ComboBox2Change();
    void ToolButton40Click();     // grid
    void EditStep2KeyUp(int key); // a Qt key code: Enter redraws
    void ToolButton43Click();     // one decimal fewer
    void ToolButton44Click();     // one decimal more

private:
    cutting::CutInput CutInputOfOrder() const; // the layout's input: order, catalogue, page
    void SeamChoiceChanged(); // not accepted yet: the caption says so, and the layout follows
    void RecomputeCutLayout(); // when the orders list holds a row, and no load sets the page
    void ShowFieldsAnew();     // the page's fields of the order row, in their display formats
    void SayWrongData(int order, int boxes); // the layout's "wrong data" boxes

    session::OrderSession &m_session;
    SeamsPage &m_page;
    const plan::PlanState &m_plan;
    Links m_links;
    cutting::CutState m_state;
    std::set<int> m_toldWrongData; // orders whose layout's "wrong data" was said
    // the order and the columns its last layout computed: what an edit changes is written
    int m_laidOutOrder = 0;
    std::vector<cutting::ColumnWrite> m_laidOutColumns;
    platform::DataSet *QueryFCol = nullptr; // the colours of the texture of the next cut
    // A load sets the seams page's controls: it lays out the stored choice once itself, and a
    // layout of each control's passing value would write the row over and over.
    bool m_loadingSeamControls = false;
};
