#pragma once

class QAction;
class QListWidget;
class QToolBar;
class QWidget;

namespace additions {

// The additions controls of the drawings page: the panel switch, the shape buttons and the
// additions panel under the plan with its list and tools. The drawings page lays them out among
// its own; the additions handlers use them and nothing else of that page.
struct AdditionsPanel {
    explicit AdditionsPanel(QWidget *parent); // every control is a child of parent

    // drawings tool bar entry, in the bar's design order among the page's own
    QAction *ToolForms = nullptr; // additions panel switch

    // the shape buttons of ToolBar9, in their order: rectangle, segment, cut corner, rounded
    // corner, deleted corner, circle, ellipse, polygon by sides, triangle, level transition along
    // the contour, level transition, shift and rotation, polygon by points, picture
    QAction *ToolButton65 = nullptr, *ToolButton68 = nullptr, *ToolButton69 = nullptr,
            *ToolButton70 = nullptr, *ToolButton74 = nullptr, *ToolButton71 = nullptr,
            *ToolButton75 = nullptr, *ToolButton72 = nullptr, *ToolButton73 = nullptr,
            *ToolButton79 = nullptr, *ToolButton81 = nullptr, *ToolButton80 = nullptr,
            *ToolButton78 = nullptr, *ToolButton77 = nullptr;

    // the additions panel: its caption, the list and its tool bar; the page may add its own
    // entries to the bar after these
    QWidget *PanelDop = nullptr;
    QListWidget *ListBoxForms = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QAction *ToolButton28 = nullptr; // add an addition, choosing its kind
    QAction *ToolButton36 = nullptr; // edit the selected addition
    QAction *ToolButton48 = nullptr; // delete the selected addition
};

} // namespace additions
