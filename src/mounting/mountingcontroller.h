#pragma once

#include "mounting/mountingstate.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

class QPainter;
class TImage;
namespace additions {
struct AdditionsState;
struct FormsMapping;
}
namespace session {
class OrderSession;
}

namespace mounting {
struct MountingPanel;
struct ElementPage;
}

// The mounting elements of the current order: the element pages and the list of the additions
// page, the six tools, placing, picking and dragging elements with the mouse on the additions
// picture, and the preview drawn over it. Every change is one undoable write of the order row.
class MountingController : public QObject {
    Q_OBJECT
public:
    // The steps of the other subsystems a change sets off.
    struct Links {
        std::function<void()> drawAdditions; // the additions page drawn again, elements included
        // the undo history: the order before a change, and the change recorded after its post
        std::function<std::string()> makeSnapshot;
        std::function<void(std::string before)> recordEdit;
    };

    // image: the additions picture; additions: its frame and scale, as its last drawing left them
    MountingController(session::OrderSession &session, mounting::MountingPanel &panel, TImage &image,
                       const additions::AdditionsState &additions);
    ~MountingController() override;
    void Link(Links links) { m_links = std::move(links); }

    const mounting::MountingState &State() const { return m_mounting; }

    // ---- the tools of the tool bar ----
    void ToolSvetClick();
    void ToolLustrClick();
    void ToolLustrKClick();
    void ToolTrubClick();
    void ToolSplitClick();
    void ToolRazmClick();
    // ---- the page buttons ----
    void ButtonNewSvetClick(); // "Новый"/"Новая": a new element from the shown page
    void Button9Click();       // "Принять": the selected element from the page of its kind
    void ToolMontDelClick();   // the selected element deleted, after a question
    void Button22Click();      // every setting-out dimension deleted, after a question
    void Button18Click();      // centre, on the pages 2, 3 and 5
    void Button19Click();
    void Button20Click();
    // ---- the list and the page controls ----
    void ListBoxMontClick();
    void RadioGroupF1Click();
    void RadioGroupF2_1Click();
    void RadioGroupF3Click();
    void RadioGroupF4Click();
    void RadioGroupF5Click();
    void RadioGroupF2Click(); // the chandelier's shape
    void UpDownF1Click();     // any corner selector: every corner name refreshed
    // ---- the mouse on the additions picture (pixels of the picture) ----
    void ImageFormsMouseDown(int x, int y);
    void ImageFormsMouseMove(int x, int y);
    void ImageFormsMouseUp(int x, int y);
    // A tool is down or an element was taken by the last press: the press is the mounting's.
    bool HoldsMouse() const;
    // The element being placed, selected or dragged outlined at the plan point.
    void PreviewMountElement(double x, double y);

    // ---- for the frame ----
    // The list rebuilt from the script and every element drawn: the last pass of the additions
    // drawing.
    void DrawMountElements(QPainter &painter, const additions::FormsMapping &mapping,
                           plan::CornerNamePlaces &places);
    // What the elements draw, which every label of the drawing keeps off.
    void AddMountShapes(plan::CornerNamePlaces &places,
                        const additions::FormsMapping &mapping) const;
    void FollowPlan(int pointCount); // the corner selectors run over the built points
    // Another order: nothing listed, selected or previewed until its drawing lists its own.
    void ResetForOrder();

private:
    void Connect();
    void ToolClick(int tool);
    void ReleaseMountTools();
    void CommitMountChange(const std::string &script, bool upload);
    void SelectLine(int row);
    void Centre(int page);
    void CoordinateSwitchClick(int page);
    void LoadPage(const mounting::MountElement &element);
    // The value boxes of the element's page as the order stores the element.
    void ShowStoredValues(int id);
    // The numbers of an element page; none (and the data error shown when asked) when a box holds
    // text that is no number. positionToo: the X and Y boxes are read as well.
    std::optional<mounting::PageValues> ReadPage(int page, bool tellError, bool positionToo = true);
    // Whether the typed place of the values lies on the film; said when it does not.
    bool TypedPlaceOnCeiling(const mounting::PageValues &values);
    std::string Script() const;
    additions::FormsMapping Mapping() const;
    const plan::ContourSet &Contours() const;
    QString Fixed(double value) const; // DecimalDigits decimals
    void PaintOverlay(QPainter &painter) const;

    session::OrderSession &m_session;
    mounting::MountingPanel &m_panel;
    TImage &m_image;
    const additions::AdditionsState &m_additions; // read only: the additions own it
    mounting::MountingState m_mounting;
    Links m_links;
};
