#pragma once

#include "outline/measuring.h"

#include <QObject>

#include <functional>

class QLineEdit;
class TImage;
namespace additions {
struct AdditionsState;
}
namespace session {
class OrderSession;
}
namespace cutting {
struct CutState;
}
namespace plan {
struct PlanState;
}
namespace outline {
struct RulerControls;
}

// The ruler and protractor of the plan, additions and cutting pictures: their tool buttons, the
// picks made with the mouse, the read-outs and the measuring forms of the pictures. The pictures
// and their grid step boxes belong to the pages that show them; the tools draw on the pictures
// and read the boxes.
class MeasuringController : public QObject {
    Q_OBJECT
public:
    MeasuringController(session::OrderSession &session, outline::RulerControls &planRuler,
                        TImage &planImage, const QLineEdit &planStep,
                        outline::RulerControls &formsRuler, TImage &formsImage,
                        outline::RulerControls &cutRuler, TImage &cutImage,
                        const QLineEdit &cutStep, const plan::PlanState &plan,
                        const cutting::CutState &cut, const additions::AdditionsState &additions);

    // The steps of the other subsystems the tools set off; set once by the window.
    struct Links {
        std::function<void()> rebuildPlan;      // a plan tool let up: the plan as built
        std::function<void()> rebuildCutLayout; // both cutting tools up: the layout as computed
        // the scale a pick used, kept by the owner of the picture: 1 when it was not positive
        std::function<void(double)> setPlanScale, setFormsScale, setCutScale;
        // what a measuring form drew, for the owner of the picture to keep and show: the plan's
        // work contour count, the grid and the grid step box's automatic step
        std::function<void(const outline::MeasureDrawing &)> planFormDrawn, cutFormDrawn;
    };
    void Link(Links links) { m_links = std::move(links); }

    const outline::MeasureState &State() const { return m_measure; }

    void ForgetPicksOfOtherOrders(int idZakaz); // the picks index the contours of one order
    void ForgetPicks(); // another page shown: a measurement starts afresh
    // A picture whose mouse the cutting picture's handlers serve as well, its positions taken as
    // the cutting picture's (the multi-texture page's): a click there with the ruler down did
    // nothing.
    void ServeLikeTheCutPicture(TImage &image);

    void ToolLine3Click(); // plan ruler
    void ToolAng3Click();  // plan protractor
    void ToolLineClick();  // additions ruler
    void ToolAngClick();   // additions protractor
    void ToolLine2Click(); // cutting ruler
    void ToolAng2Click();  // cutting protractor
    void Button6Click();   // plan reset
    void Button4Click();   // additions reset
    void Button5Click();   // cutting reset
    // The measuring forms of the plan and cutting pictures, while a tool of theirs is down; x and
    // y are a mouse pixel, the end of the ruler's rubber band when live.
    void DrawPlanMeasureView(int x, int y, bool live);
    void DrawCutMeasureView(int x, int y, bool live);
    // the measuring parts of the pictures' mouse handlers; x, y a pixel of the picture
    void ImageMouseDown(int x, int y);
    void ImageMouseMove(int x, int y);
    void ImageMouseUp(int x, int y);
    void ImageFormsMouseDown(int x, int y);
    void ImageFormsMouseUp(int x, int y);
    void ImageWorkMouseDown(int x, int y);
    void ImageWorkMouseMove(int x, int y);
    void ImageWorkMouseUp(int x, int y);

private:
    void ConnectMeasuringTools();
    void DropStalePicks(const plan::ContourSet &contours);
    double ShrinkDivisorOfOrder() const;

    session::OrderSession &m_session;
    outline::RulerControls &m_planRuler;
    TImage &m_planImage;
    const QLineEdit &m_planStep;
    outline::RulerControls &m_formsRuler;
    TImage &m_formsImage;
    outline::RulerControls &m_cutRuler;
    TImage &m_cutImage;
    const QLineEdit &m_cutStep;
    // read only: the plan, the cutting layout and the additions own them
    const plan::PlanState &m_plan;
    const cutting::CutState &m_cut;
    const additions::AdditionsState &m_additions;
    Links m_links;
    outline::MeasureState m_measure;
};
