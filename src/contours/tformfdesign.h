#pragma once

#include "contours/contourhistory.h"
#include "contours/contourmodel.h"

#include <QDialog>
#include <QImage>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class TFormInfo;

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QToolBar;
class TImage;
namespace platform {
class Dialogs;
}

// The contour editor: the order's contours as free lists of points, edited with the point list
// and the mouse over an optional picture, with a grid, undo and redo, and saved into the order
// as its construction script.
class TFormFDesign : public QDialog {
    Q_OBJECT
public:
    struct Inputs {
        contours::ContourModel contours;        // the order's built contours
        std::function<QString(int slot)> message; // the message table
        std::function<void(QWidget *window)> applyTexts; // the language's texts of a window
        int lang = 0;                                    // of the messages about picture files
        // the script written into the order row; throws when the row refuses it
        std::function<void(const std::string &script)> save;
        TFormInfo *info = nullptr; // the progress window, while a large picture is read
    };
    // how long a picture is read before the progress window shows
    static inline std::chrono::milliseconds ProgressAfter{200};
    TFormFDesign(Inputs inputs, platform::Dialogs &dialogs, QWidget *parent);

    const contours::ContourModel &Model() const { return m_model; }
    const std::string &ContourText() const { return m_text; }
    const contours::ContourHistory &History() const { return m_history; }
    double DrawScale() const { return m_scale; }
    // the point list as shown
    QStringList ListedPoints() const;

    // ---- the tools ----
    void TooledDotClick();
    void ToolContClick();
    void ToolNewDotClick();
    void ToolImgClick();     // a picture under the drawing, or none
    void ToolButton1Click(); // every dimension scaled by a new length of AB
    void ToolButton10Click(); // the grid of a typed width
    void ToolButton15Click(); // the grid over the figure
    void ToolButton9Click();  // every contour deleted
    void ToolButton5Click();  // saved into the order
    void ToolUndoClick();
    void ToolRedoClick();
    void ToolNetClick();
    void ToolButton12Click(); // close
    void ComboBoxMashChange();
    // ---- the point list ----
    void ListBoxDotClick();
    void BitBtn4Click(); // the typed coordinates for the selected point
    void BitBtn6Click(); // the selected point deleted
    // ---- the mouse on the drawing (its pixels) ----
    void ImageFormsMouseDown(int x, int y);
    void ImageFormsMouseMove(int x, int y);
    void ImageFormsMouseUp(int x, int y);
    void LeaveNewContourMode();

    // The fit for the drawing's size, the point list refilled, then the drawing.
    void DrawAll();
    // The drawing at the current scale: picture, contours, grid, marks and names.
    void Redraw();

    QToolBar *ToolBar1 = nullptr;
    QAction *TooledDot = nullptr, *ToolCont = nullptr, *ToolNewDot = nullptr,
            *ToolButton13 = nullptr, *ToolImg = nullptr, *ToolButton1 = nullptr,
            *ToolButton10 = nullptr, *ToolButton15 = nullptr, *ToolButton9 = nullptr,
            *ToolButton5 = nullptr, *ToolUndo = nullptr, *ToolRedo = nullptr, *ToolNet = nullptr,
            *ToolLine2 = nullptr, *ToolButton12 = nullptr;
    QLabel *Label1 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
    QListWidget *ListBoxDot = nullptr;
    QLineEdit *EditX = nullptr, *EditY = nullptr;
    QPushButton *BitBtn4 = nullptr, *BitBtn5 = nullptr, *BitBtn6 = nullptr;
    QWidget *PanelLine2 = nullptr, *Panel1 = nullptr;
    QComboBox *ComboBoxMash = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    TImage *ImageForms = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override; // the scroll box's resizes

private:
    void Build();
    void Connect();
    void Record(); // the model's change as one undoable edit
    void Restore(const std::string &text);
    void RefillList();
    void ShowModes();
    void SizeImages(int width, int height);
    void ScrollBox1Resize();
    void ApplyFit(const contours::DrawFit &fit);
    void PaintOverlay(QPainter &painter) const;
    QString Msg(int slot) const { return m_inputs.message(slot); }
    void Guard(const std::function<void()> &body);

    Inputs m_inputs;
    platform::Dialogs &m_dialogs;
    contours::ContourModel m_model;
    std::string m_text; // ContourText: the model as the history knows it
    contours::ContourHistory m_history;
    double m_scale = 1; // DrawScale, also the mouse's
    double m_figureWidth = 1000, m_figureHeight = 1000;
    contours::Grid m_grid;
    bool m_gridShown = false;
    bool m_gridOnFace = false; // the grid sized by a command is laid on the button face
    bool m_editPointMode = true, m_newPointMode = false, m_newContourMode = false;
    bool m_dragging = false;
    std::optional<contours::PointRef> m_pick;
    plan::PlanPoint m_mouse{-5, -5};
    QPoint m_mousePixel;
    bool m_firstResize = true;
    bool m_pictureShown = false;
    QImage m_picture; // fitted to the drawing once, when chosen
};
