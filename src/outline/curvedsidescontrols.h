#pragma once

class QAction;
class QListWidget;
class QPushButton;
class QWidget;

namespace outline {

// The controls of the curved sides: the switch on the seams page's tool bar and the panel that
// marks the sides. The seams page lays them out among its own; the curved sides handlers use
// them and nothing else of that page.
struct CurvedSidesControls {
    explicit CurvedSidesControls(QWidget *parent); // every control is a child of parent

    QAction *ToolCurv = nullptr;      // the panel shown or hidden
    QWidget *PanelAng = nullptr;      // the marks
    QListWidget *CheckCurv = nullptr; // one checkable item per side of the work contours
    QPushButton *Button25 = nullptr;  // "Все"
    QPushButton *Button24 = nullptr;  // "Сброс"
};

} // namespace outline
