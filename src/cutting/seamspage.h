#pragma once

#include "outline/rulercontrols.h"
#include "outline/curvedsidescontrols.h"

#include <QSpinBox>
#include <QWidget>

#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTableWidget;
class QToolBar;
class TImage;

// The up-down of the seam line. Click comes from the arrows, the arrow keys and the wheel, never
// from a position the program sets; its box takes no typing.
class TUpDown : public QSpinBox {
    Q_OBJECT
public:
    explicit TUpDown(QWidget *parent);

signals:
    void Click();

protected:
    void stepBy(int steps) override;
};

// The seams and calculations page (TabSquare): its bar, the automatic seams and multi-texture
// cuts sheets, the curves and ruler panels, the cutting picture and the cuts list.
class SeamsPage : public QWidget {
public:
    explicit SeamsPage(QWidget *parent);

    outline::CurvedSidesControls CurvedSides; // laid out here, handled by the outline input

    QLabel *LabelShov = nullptr;
    QToolBar *ToolBar8 = nullptr;
    QAction *ToolUndo2 = nullptr;
    QAction *ToolRedo2 = nullptr;
    QAction *ToolButton40 = nullptr; // grid
    QAction *ToolButton43 = nullptr; // one decimal fewer
    QAction *ToolButton44 = nullptr; // one decimal more
    QWidget *Panel23 = nullptr;      // grid step panel
    QLineEdit *EditStep2 = nullptr;
    QWidget *Panel12 = nullptr;      // scale panel
    QComboBox *ComboBox2 = nullptr;  // zoom
    QTabWidget *PageControl3 = nullptr;
    QWidget *TabSheet10 = nullptr;   // automatic seams
    QTabWidget *PageControlLR = nullptr; // side of the seam offset
    QLineEdit *EditShov = nullptr;   // the seam line's pair of corners
    TUpDown *UpDownShov = nullptr;   // the seam line
    QLineEdit *Editotst = nullptr;   // seam offset
    QRadioButton *RadioPerp = nullptr;
    QRadioButton *RadioPar = nullptr;
    QComboBox *RadioShovP = nullptr; // seam reference
    QPushButton *ButtonShovApply = nullptr; // "Принять"
    QPushButton *BitBtn4 = nullptr;  // "Оптимизация"
    QPushButton *Button2 = nullptr;  // "В наряд" of the automatic seams
    QLineEdit *EditSAng = nullptr;   // the corner count of the layout
    // the work order's corners, arcs and cut-outs as typed, and the marker of a typed value
    QLineEdit *DBEdit32 = nullptr, *DBEdit31 = nullptr, *DBEdit30 = nullptr;
    QFrame *Shape1 = nullptr;
    QLineEdit *EditKusad = nullptr;  // transverse shrink
    QLineEdit *EditKusadY = nullptr; // longitudinal shrink
    QLineEdit *EditShovShift = nullptr;
    QLineEdit *EditKusad1 = nullptr; // shrink on the multi-texture sheet
    QLabel *EditFakt = nullptr;      // the texture's name
    QLabel *EditSFakt = nullptr;     // its roll width
    // paid area, offcut, film, business waste, total, paid offcut; all but the first hidden
    QLabel *Label37 = nullptr, *Label26 = nullptr, *Label30 = nullptr, *Label32 = nullptr;
    QLabel *Label35 = nullptr, *Label36 = nullptr;
    QLabel *Label148 = nullptr;      // area unit
    QLabel *Label149 = nullptr;      // length unit
    QLabel *Label166 = nullptr;      // film area of the multi-texture sheet
    QLabel *LabelUsad = nullptr;     // computed shrink of the manual cuts
    // the order's areas and perimeters as its row holds them, each beside its caption
    std::vector<std::pair<QLabel *, QString>> MeasureFields;
    QWidget *TabSheet11 = nullptr;   // manual cuts
    QTableView *DBGrid3 = nullptr;   // the texture of the next cut
    QTableView *DBGrid4 = nullptr;   // its colour
    QPushButton *ButtonInsertShov = nullptr; // "Задать отрез"
    QPushButton *ButtonDeleteShov = nullptr; // "Сброс"
    QLineEdit *EditSAng1 = nullptr;
    QLineEdit *DBEdit29 = nullptr, *DBEdit33 = nullptr, *DBEdit34 = nullptr;
    QPushButton *Button3 = nullptr;  // "В наряд" of the manual cuts
    QFrame *Shape2 = nullptr;
    outline::RulerControls Ruler;    // ToolLine2, ToolAng2, PanelLine2, Button5, MemoLine2
    QScrollArea *ScrollBoxWork = nullptr;
    TImage *ImageWork = nullptr;
    QTableWidget *ListShov = nullptr; // the cuts list
    QLabel *LabelWaitWork = nullptr;  // how many labels wait for a larger zoom
};
