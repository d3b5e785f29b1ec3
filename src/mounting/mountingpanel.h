#pragma once

#include <array>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace mounting {

// The pages of PageControl2: the hint, then one a kind (kind = page + 19).
constexpr int LampPage = 1;
constexpr int CeilingPage = 2;
constexpr int HookPage = 3;
constexpr int PipePage = 4;
constexpr int SplitPage = 5;
constexpr int DimensionPage = 6;
constexpr int ElementTools = 5;  // the tools that place one element each, first in the bar
constexpr int DimensionTool = 5; // the sixth

// A two-item switch of an element page: "От угла" / "Абсолютные", or the chandelier's shape.
struct RadioSwitch {
    QGroupBox *Box = nullptr;
    std::array<QRadioButton *, 2> Items{};
    int ItemIndex() const;
    void SetItemIndex(int index) const;
};

// The corner an element is given from: the up-down, its hidden number box and the name shown.
struct CornerSelector {
    QSpinBox *UpDown = nullptr; // wraps; its maximum follows the built plan
    QLineEdit *Number = nullptr; // hidden
    QLineEdit *Name = nullptr;   // read only: the corner's name
};

// The controls of one element page (pages 1 to 5); a control the page lacks stays null.
struct ElementPage {
    QWidget *Sheet = nullptr;
    RadioSwitch Coordinates;
    CornerSelector Corner;
    QLineEdit *X = nullptr, *Y = nullptr;
    QLineEdit *Size = nullptr;   // R, or W
    QLineEdit *Length = nullptr; // L
    QLineEdit *Angle = nullptr;  // A
    QPushButton *New = nullptr, *Accept = nullptr, *Centre = nullptr;
};

// The mounting controls of the additions page: the element tools of its tool bar and the left
// panel with the list and the element pages. The page lays them out among its own; the mounting
// handlers use them and nothing else of that page.
struct MountingPanel {
    explicit MountingPanel(QWidget *parent); // every control is a child of parent

    // tool-bar entries, in the bar's design order: the six tools, then (after two separators)
    // the delete entry
    QAction *ToolSvet = nullptr;   // lamp
    QAction *ToolLustr = nullptr;  // ceiling chandelier
    QAction *ToolLustrK = nullptr; // hook chandelier
    QAction *ToolTrub = nullptr;   // pipe bypass
    QAction *ToolSplit = nullptr;  // split unit
    QAction *ToolRazm = nullptr;   // setting-out dimension
    QAction *ToolMontDel = nullptr;
    std::array<QAction *, 6> Tools() const
    {
        return {ToolSvet, ToolLustr, ToolLustrK, ToolTrub, ToolSplit, ToolRazm};
    }

    QWidget *Panel = nullptr; // the left column
    QListWidget *ListBoxMont = nullptr;
    QTabWidget *PageControl2 = nullptr; // page 0 the hint, 1 to 5 the elements, 6 dimensions
    std::array<ElementPage, 6> Pages;   // Pages[k] is page k; Pages[0] is unused
    RadioSwitch RadioGroupF2;           // chandelier shape
    QLabel *Label61 = nullptr, *Label62 = nullptr, *Label63 = nullptr;
    QLineEdit *EditLF6 = nullptr;
    QPushButton *Button21 = nullptr; // accept the dimension's length
    QPushButton *Button22 = nullptr; // delete all dimensions
};

} // namespace mounting
