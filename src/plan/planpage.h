#pragma once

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
    outline::RulerControls Ruler;     // ToolLine3, ToolAng3, PanelLine3, Button6, MemoLine3

    QToolBar *ToolBar4 = nullptr;
    QAction *ToolForms = nullptr;     // additions panel switch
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
    QScrollArea *ScrollBox = nullptr;
    TImage *Image = nullptr;          // the plan
    QWidget *PanelDop = nullptr;      // additions panel
    QListWidget *ListBoxForms = nullptr;
    QAction *ToolButton28 = nullptr;  // add an addition, choosing its kind
    QAction *ToolButton36 = nullptr;  // edit the selected addition
    QAction *ToolButton48 = nullptr;  // delete the selected addition
    // the shape buttons of ToolBar9, in their order: rectangle, segment, cut corner, rounded
    // corner, deleted corner, circle, ellipse, polygon by sides, triangle, level transition along
    // the contour, level transition, shift and rotation, polygon by points, picture
    QAction *ToolButton65 = nullptr, *ToolButton68 = nullptr, *ToolButton69 = nullptr,
            *ToolButton70 = nullptr, *ToolButton74 = nullptr, *ToolButton71 = nullptr,
            *ToolButton75 = nullptr, *ToolButton72 = nullptr, *ToolButton73 = nullptr,
            *ToolButton79 = nullptr, *ToolButton81 = nullptr, *ToolButton80 = nullptr,
            *ToolButton78 = nullptr, *ToolButton77 = nullptr;
    QLabel *LabelErr = nullptr;       // input problems of the last build
};
