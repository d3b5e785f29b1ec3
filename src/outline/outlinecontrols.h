#pragma once

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QWidget;

namespace outline {

// The controls of the outline input: the corner count, the measurement entry and tree, the
// corner angle row, the undo pair and the shape tools. The drawings page lays them out among
// its own; the outline handlers use them and nothing else of that page.
struct OutlineControls {
    explicit OutlineControls(QWidget *parent); // every control is a child of parent

    // drawings tool bar entries, in the bar's design order among the page's own
    QAction *ToolButton54 = nullptr; // elliptic form
    QAction *ToolUndo = nullptr;
    QAction *ToolRedo = nullptr;
    QAction *ToolButton53 = nullptr; // rotation

    // the corner count bar
    QLabel *LabelSAng = nullptr;
    QLineEdit *EditUD = nullptr;
    QSpinBox *UpDown = nullptr; // corner count - 1
    QPushButton *ButtonApplyAng = nullptr;
    QLabel *Label85 = nullptr; // name of the last corner

    // the lengths page
    QWidget *TabSheetLines = nullptr;
    QLineEdit *EditOrtView = nullptr; // pair name
    QLineEdit *EditOrt = nullptr;     // length
    QPushButton *ButtonApply = nullptr;
    QPushButton *ButtonExpTree = nullptr;
    QPushButton *ButtonCollapTree = nullptr;
    QTreeWidget *TreeView = nullptr;

    // the corner angle row on the angles page
    QWidget *Panel31 = nullptr;
    QLineEdit *EditBaseAng = nullptr; // name of the current corner
    QSpinBox *UpDownAng = nullptr;    // the current corner
    QLineEdit *Edit3 = nullptr;       // the up-down's hidden box
    QComboBox *ComboBoxAng = nullptr; // the standard angles, degrees
    QPushButton *Button8 = nullptr;   // applies the angle
};

} // namespace outline
