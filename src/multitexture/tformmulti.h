#pragma once

#include "multitexture/edithistory.h"
#include "multitexture/editordrawing.h"
#include "multitexture/multiplan.h"
#include "multitexture/splitoutline.h"
#include "platform/dialogs.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace session {
class OrderSession;
}
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolBar;
class TImage;

// The multi-texture editor: splits the built plan of one order into parts of their own texture,
// colour and shrink, over free points placed on the plan, and makes one order per part. It
// works on a copy of the plan and writes the split only to the order it was opened on.
class TFormMulti : public QWidget {
    Q_OBJECT
public:
    struct Links {
        std::function<void(int)> partOrdersWritten; // the split order's key: lists follow
        std::function<void()> closed;               // the split as stored is shown again
    };
    // drawnOn: where the stored parts lay when stored, as BoundariesText writes it
    TFormMulti(session::OrderSession &session, int idZakaz, const plan::ContourSet &contours,
               const std::string &planText, const std::string &drawnOn, QWidget *parent);
    void Link(Links links) { m_links = std::move(links); }
    // The texture list and the names the parts list shows, read once at opening.
    void LoadCatalogue();
    int OrderId() const { return m_idZakaz; }

    const multitexture::EditHistory &History() const { return m_history; }
    const multitexture::MultiPlan &Plan() const { return m_plan; }
    const plan::ContourSet &Contours() const { return ContourX; }
    const multitexture::EditorView &View() const { return m_view; }
    const std::vector<int> &Chain() const { return m_view.ChainPoints; }
    const std::vector<int> &FakturaIdList() const { return FakturaIds; }
    const std::vector<int> &ColorIdList() const { return ColorIds; }

    // ---- drawing ----
    void DrawOutline();
    void FitToPicture(); // the scale that fits the outline to the picture
    void DrawParts();
    void ToolNetClick();
    void ComboBoxMashChange();
    void ScrollBox1Resize();

    // The parts that still run through other points than the outline they were drawn on had.
    std::vector<std::size_t> MovedParts() const;
    // Names them in a message, if any.
    void WarnOutlineChanged();

    // ---- history, saving, closing ----
    void ToolUndoClick();
    void ToolRedoClick();
    void ToolButton1Click(); // save
    void ToolButton12Click(); // exit

    // ---- parts ----
    void ComboFakturaChange();
    void ListBoxOtrezClick();
    void BitBtn1Click(); // add a part from the picked points
    void BitBtn2Click(); // delete the selected part
    void BitBtn3Click(); // texture, colour and shrinks into the selected part
    void BitBtn7Click(); // drop the picked points

    // ---- points, modes, mouse ----
    void ToolLineClick();
    void ToolOtrezClick();
    void ToolLine2Click();
    void ListBoxDotClick();
    void BitBtn4Click(); // move the selected free point
    void BitBtn5Click(); // add a free point
    void BitBtn6Click(); // delete the selected free point
    void BitBtn8Click(); // a point on a line
    void ToolButton9Click(); // delete the whole split
    void ImageFormsMouseDown(int x, int y);
    void ImageFormsMouseMove(int x, int y);
    void ImageFormsMouseUp(int x, int y, Qt::KeyboardModifiers modifiers);

    // ---- part orders ----
    void ToolButton5Click();

    QToolBar *ToolBar1 = nullptr;
    QAction *ToolButton1 = nullptr, *ToolButton9 = nullptr, *ToolButton5 = nullptr;
    QAction *ToolUndo = nullptr, *ToolRedo = nullptr, *ToolNet = nullptr;
    QAction *ToolLine2 = nullptr, *ToolAng2 = nullptr, *ToolButton12 = nullptr;
    QComboBox *ComboBoxMash = nullptr;
    QWidget *Panel5 = nullptr; // the left panel
    QToolBar *ToolBar2 = nullptr;
    QAction *ToolOtrez = nullptr;
    QListWidget *ListBoxOtrez = nullptr;
    QLabel *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QComboBox *ComboFaktura = nullptr, *ComboColor = nullptr, *ComboArt = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QLineEdit *EditKusad = nullptr;  // transverse shrink
    QLineEdit *EditKusady = nullptr; // longitudinal shrink
    QPushButton *BitBtn1 = nullptr, *BitBtn3 = nullptr, *BitBtn2 = nullptr, *BitBtn7 = nullptr;
    QToolBar *ToolBar3 = nullptr;
    QAction *ToolLine = nullptr;
    QListWidget *ListBoxDot = nullptr;
    QLabel *Label6 = nullptr, *Label7 = nullptr;
    QLineEdit *EditX = nullptr, *EditY = nullptr;
    QPushButton *BitBtn5 = nullptr, *BitBtn8 = nullptr, *BitBtn4 = nullptr, *BitBtn6 = nullptr;
    QWidget *PanelLine2 = nullptr;
    QLabel *Label182 = nullptr;
    QPushButton *Button5 = nullptr;
    QPlainTextEdit *MemoLine2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    TImage *ImageForms = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildWindow();
    void ConnectHandlers();
    QString Slot(int slot) const;
    QString Text(const char *key) const;
    // An edit of the plan: the text before it recorded, the new text shown.
    void ApplyEdit(std::string next);
    void Refresh(); // parse the text again and redraw
    void ShowHistoryTools();
    void NotePartOrders(const multitexture::MultiPlan &plan);
    void StorePlan(const std::string &text);
    QString MovedPartsText(const std::vector<std::size_t> &rows) const;
    std::optional<multitexture::PlanPoint> PlanPosition(int x, int y) const;
    std::vector<int> HitPoints(multitexture::PlanPoint position) const;
    void ExtendChain(int hit, bool forward);
    QString PartLine(int listed, const multitexture::PlanPart &part) const;
    void AddFreePointFromBoxes();
    std::optional<multitexture::PlanPoint> TypedPoint(); // the data error shown when none
    // Texture and colour chosen and both shrinks in range, else the message shown and none.
    std::optional<multitexture::PlanPart> PartValues();

    session::OrderSession &m_session;
    platform::OwnedDialogs m_dialogs; // the editor's boxes open above it, as it stays on top
    const int m_idZakaz; // the order the editor writes to
    Links m_links;

    plan::ContourSet ContourX; // ContourX, ContourY: the plan as copied at opening
    multitexture::EditHistory m_history;
    // the split as stored when the editor opened (or the part orders were made), and where its
    // parts lay when it was stored: a save in between keeps the parts as they were drawn
    multitexture::MultiPlan m_opening;
    multitexture::Boundaries m_drawn;
    multitexture::MultiPlan m_plan;
    std::set<int> m_partOrdersSeen; // every part order key the plan held while open
    multitexture::EditorView m_view;
    double FigureWidth = 0, FigureHeight = 0;
    std::vector<int> FakturaIds;
    std::vector<int> ColorIds;
    std::vector<int> PartListRows;
    std::map<int, QString> m_textureNames; // id_server: name
    std::map<int, QString> m_colourNames;  // live colours
    bool PointsMode = false;
    bool PartsMode = false;
    bool RulerOn = false;
};
