#pragma once

#include "additions/additionspanel.h"
#include "outline/outlinecontrols.h"
#include "outline/rulercontrols.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class QToolBar;
class TImage;

// The drawings page (TabBaseForm): the tool bars, the corner count bar, the outline panel with
// its lengths, points and angles pages, and the plan picture with the additions panel under it.
class PlanPage : public QWidget {
public:
    explicit PlanPage(QWidget *parent);

    outline::OutlineControls Outline; // laid out here, handled by the outline input
    additions::AdditionsPanel Additions; // laid out here, handled by the additions
    outline::RulerControls Ruler;     // ToolLine3, ToolAng3, PanelLine3, Button6, MemoLine3

    QToolBar *ToolBar4 = nullptr;
    QAction *ToolButton64 = nullptr;  // contour editor
    QAction *ToolButton7 = nullptr;   // fewer decimals
    QAction *ToolButton8 = nullptr;   // more decimals
    QAction *ToolButton33 = nullptr;  // grid
    QAction *ToolButton52 = nullptr;  // minimiser switch
    QWidget *CoolBar1 = nullptr;      // the corner count bar
    QComboBox *ComboBoxMash = nullptr; // zoom
    QWidget *Panel4 = nullptr;        // grid step panel
    QLineEdit *EditStep = nullptr;
    QPushButton *ButtonReDraw = nullptr; // "Построение"
    QLabel *LabelPogr = nullptr;      // build error caption
    QTabWidget *PageControlBaseForm = nullptr;
    QTableWidget *StringGridPoints = nullptr;
    QTableWidget *StringGridAng = nullptr;
    QWidget *PanelAngQ = nullptr;     // queried corners
    QListWidget *QAngtBox = nullptr;
    QLabel *LabelAngQ = nullptr;      // what the list's corners hang on
    QScrollArea *ScrollBox = nullptr;
    TImage *Image = nullptr;          // the plan
    QLabel *LabelErr = nullptr;       // input problems of the last build
    QLabel *LabelWait = nullptr;      // how many labels wait for a larger zoom
};
