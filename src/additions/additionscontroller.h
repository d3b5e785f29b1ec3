#pragma once

#include "additions/additionsstate.h"
#include "additions/editfpresets.h"
#include "additions/outlineload.h"
#include "platform/dataset.h"

#include <QImage>
#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class AdditionsPage;
class QPainter;
class QWidget;
class TFormEditF;
class TImage;
namespace additions {
struct AdditionsPanel;
struct BuiltStatement;
struct EditFState;
} // namespace additions
namespace session {
class OrderSession;
}
namespace plan {
struct PlanState;
}

// The additions of the current order: the shape buttons and the additions panel of the drawings
// page, adding, editing and deleting shape statements through the additions dialog, and the view
// controls of the additions page.
class AdditionsController : public QObject {
    Q_OBJECT
public:
    // The steps of the other subsystems an addition sets off.
    struct Links {
        // the plan built again; the pending values join the row write of the build
        std::function<void(const platform::RowChanges &pending)> rebuildPlan;
        // the same, with work of the caller's own run while the plan's picture is drawn
        std::function<void(const platform::RowChanges &pending,
                           std::function<void()> besideDrawing)>
            rebuildPlanBeside;
        std::function<void()> rebuildCutLayout;
        // the undo history: the order before an edit, and the edit recorded after its post
        std::function<std::string()> makeSnapshot;
        std::function<void(std::string before)> recordEdit;
        // the plan picture sized to the zoom of the plan page; false when that box holds none
        std::function<bool()> fitPlanToZoom;
        // the additions page is the window's current page
        std::function<bool()> isCurrentPage;
        // the order loaded again from its row
        std::function<void()> loadOrder;
        // what the mounting elements draw, which the figure's names keep off
        std::function<void(plan::CornerNamePlaces &places, const additions::FormsMapping &mapping)>
            mountShapes;
        // the mounting elements listed and drawn over the figure, in its mapping, their labels
        // placed among the figure's
        std::function<void(QPainter &painter, const additions::FormsMapping &mapping,
                           plan::CornerNamePlaces &places)>
            drawMountElements;
        // the images window: the number of the picture chosen there, none without a choice
        std::function<std::optional<int>()> pickImage;
        // a press on the additions picture was taken by a measuring or mounting tool
        std::function<bool()> mouseTaken;
        // a press on the plan picture is the ruler's or the protractor's
        std::function<bool()> planMouseTaken;
        // the plan as its last drawing left it, before the measurements: a preview's ground
        std::function<const QImage &()> planBackground;
        // the outline of another stored order picked in its picker; none after Cancel
        std::function<std::optional<additions::PickedOutline>(additions::OutlineLoad,
                                                              QWidget *owner)>
            pickOutline;
    };

    // window: the parent of the additions dialog; planImage: the plan picture of the drawings
    // page, on which picture additions are taken with the mouse too
    AdditionsController(session::OrderSession &session, QWidget &window, AdditionsPage &page,
                        additions::AdditionsPanel &panel, TImage &planImage,
                        const plan::PlanState &plan);
    void Link(Links links) { m_links = std::move(links); }

    const additions::AdditionsState &State() const { return m_additions; }

    void AddAddition(int kind); // the additions dialog on the page of the kind, and its statement
    void ToolFormsClick();      // the additions panel shown or hidden
    // the shape buttons of the plan page, each adding its kind
    void ToolButton65Click();
    void ToolButton68Click();
    void ToolButton69Click();
    void ToolButton70Click();
    void ToolButton74Click();
    void ToolButton71Click();
    void ToolButton75Click();
    void ToolButton72Click();
    void ToolButton73Click();
    void ToolButton79Click();
    void ToolButton81Click();
    void ToolButton80Click();
    void ToolButton78Click();
    void ToolButton77Click();
    void ToolButton13Click();    // add, choosing the kind in the dialog
    void ToolButton18Click();    // edit the selected addition
    void ToolButton14Click();    // delete the selected addition
    void ListBoxFormsDblClick(); // edit the selected addition
    // the view controls of the additions drawing
    void ComboBox1Change();
    void ScrollBoxFormsResize();
    void TabFormsShow();
    void ToolButton37Click(); // grid
    void EditStep1KeyUp(int key);
    void ToolButton15Click(); // fewer decimals
    void ToolButton16Click(); // more decimals

    // The additions page drawn again from the built plan: the figure with its corner names and
    // grid, the pictures and the mounting elements. Nothing without a located order and a plan.
    void DrawAdditions();
    // The drawing of the script's picture additions onto the plan picture, in the plan's frame
    // and at its scale, as the additions drawing places them; none when the script has no
    // picture to draw. The pictures are read here: the drawing may run on another thread.
    std::function<void(QImage &picture)> PlanPicturesDrawing(const std::string &script,
                                                            const plan::ContourSet &contours,
                                                            double scale);
    // The mapping of the additions picture as the last drawing left it.
    additions::FormsMapping FormsMapping() const;

    // ---- picture additions under the mouse on the plan picture (its pixels) ----
    void ImageMouseDown(int x, int y);
    void ImageMouseMove(int x, int y);
    void ImageMouseUp(int x, int y);
    void ImageDblClick(int x, int y); // every picture under the mouse opened for editing
    // ---- the same on the additions picture ----
    void ImageFormsMouseDown(int x, int y);
    void ImageFormsMouseMove(int x, int y);
    void ImageFormsMouseUp(int x, int y);
    void ImageFormsDblClick(int x, int y);
    // The outline of the picture taken hold of, with its corner P0 at (x, y) cm, over the picture
    // it was taken on; on the plan over the plan as drawn before its measurements.
    void PreviewImageInsert(double x, double y);
    // After the mounting's: an element lying over a picture takes the press first.
    void ConnectImageMouse();

    // ---- for the frame: loading an order, start-up and the page buttons ----
    void ShowAdditionsList(const QStringList &entries); // the list under the plan, as built
    void ShowAdditionsPanel(bool shown);
    void ApplyGridDefault(); // the grid of the settings on the additions drawing
    void SizePicture();      // the picture at the size of its scroll box and the zoom
    QString ZoomText() const; // the zoom box of the page, as typed
    // the scale the measuring tools found on the additions drawing
    void KeepFormsScale(double scale) { m_additions.FormsScale = scale; }

private:
    void Connect();
    void ShapeToolClick(int kind);
    void FollowPlanInDialog();
    additions::ResetTexts OffsetHeadings() const; // of the offsets grid
    // A closed additions dialog, deleted once the window has been repainted: its thousands of
    // widgets took 2 ms of an edit at 200 corners.
    struct DeleteAfterRepaint {
        void operator()(TFormEditF *closed) const;
    };
    using ClosedDialog = std::unique_ptr<TFormEditF, DeleteAfterRepaint>;
    // The dialog on its state; true when closed with OK, which the check lets pass. The
    // dialog is left in closed: the caller lets it go once its edit is shown.
    bool RunEditF(const std::function<bool(const additions::EditFState &)> &check,
                  ClosedDialog &closed);
    // Whether the built statement may close the dialog; a refusal is said first.
    bool Accepts(const additions::BuiltStatement &built);
    std::optional<int> ShownImageId() const;
    void WriteAdditionEdit(const std::string &script, std::optional<int> selectRow);
    void ShowStoredOrder(); // after a write that failed
    void SizeAdditionsView();
    // The picture of a row of the images table, decoded once; null when the row holds none.
    const QImage &StoredPicture(int id);
    // The same at no more than the pixel height it is drawn at, scaled once per height.
    const QImage &DrawnPicture(int id, int height);
    // The picture statements of a script with their stored pictures, at a drawing scale.
    std::vector<additions::PictureAddition> PicturesOf(const std::string &script, double scale);
    void WritePictureDrag(const std::string &script, int row);
    // A picture the mouse works on: its widget, its mapping and the contours in its frame.
    struct PictureView {
        TImage &image;
        additions::FormsMapping mapping;
        const plan::ContourSet &contours;
    };
    PictureView ViewOf(additions::PictureSurface surface) const;
    bool PictureMouseTaken(additions::PictureSurface surface) const;
    void PictureMouseDown(additions::PictureSurface surface, int x, int y);
    void PictureMouseMove(additions::PictureSurface surface, int x, int y);
    void PictureMouseUp(additions::PictureSurface surface, int x, int y);
    void PictureDblClick(additions::PictureSurface surface, int x, int y);
    void PaintPicturePreview(QPainter &painter, additions::PictureSurface surface) const;

    session::OrderSession &m_session;
    QWidget &m_window;
    AdditionsPage &m_page;
    additions::AdditionsPanel &m_panel;
    TImage &m_planImage; // the plan page's: the plan draws it, the pictures' mouse is ours
    const plan::PlanState &m_plan; // read only: the plan owns it
    additions::AdditionsState m_additions;
    Links m_links;
    std::map<int, QImage> m_pictures; // by id_image; rows are never changed, only deleted
    struct ScaledPicture {
        int height = 0;
        QImage image;
    };
    std::map<int, ScaledPicture> m_scaledPictures;
};
