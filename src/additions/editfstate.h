#pragma once

// What the additions dialog holds between its showings: the texts of its fields, the positions
// of its corner selectors, the items of its groups, the sides tree and the grids. The dialog is
// made for each showing and maps this state to its controls and back; members carry the names
// of the controls they stand for.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace additions {

// The pages of PageControl2, one per shape group.
enum EditFPage : int {
    TrianglePage = 0,
    RectanglePage = 1,
    ParallelogramPage = 2,
    TrapezoidPage = 3,
    SegmentPage = 4,
    CutCornerPage = 5,
    CirclePage = 6,
    SidePolygonPage = 7,
    EllipsePage = 8,
    RhombusPage = 9,
    DeletedCornerPage = 10,
    LevelTransitionPage = 11,
    TransformPage = 12,
    PolygonPage = 13,
    PicturePage = 14,
    RoundCornerPage = 15,
    ContourLevelPage = 16,
};
constexpr int EditFPageCount = 17;

// The inner pages of PageControl5 on the transform page, and the items of RadioFreeHand.
enum TransformInnerPage : int { ShiftPointTab = 0, ShiftContourTab = 1, RotateTab = 2,
                                ShiftSideTab = 3 };

// The record of a node of the sides and diagonals tree.
struct TreeRec {
    int I = 0;          // first point of the pair
    int J = 0;          // second point
    double Length = 0;  // cm; 0 = not given
    std::string Name;   // the corner names of both points joined
    friend bool operator==(const TreeRec &, const TreeRec &) = default;
};

// A node of TreeViewF9 in tree order: the sides are roots, each diagonal the child of the side
// that starts at its first point.
struct SidesNode {
    TreeRec Rec;
    std::string Text;      // "AB:" or "AB:250"
    bool Diagonal = false; // a child of the last root before it
    friend bool operator==(const SidesNode &, const SidesNode &) = default;
};

using OffsetRow = std::array<std::string, 2>; // StringOtst: name, value
using PointRow = std::array<std::string, 3>;  // StringF15: name, x, y

// The range of the corner selectors that do not follow the plan.
constexpr int FixedSelectorMax = 100;

struct EditFState {
    int PageControl2 = RectanglePage;
    int PageControl5 = ShiftPointTab;
    bool ComboBoxFVisible = false;
    int ComboBoxF = 0;  // item of the kind list, -1 none
    int PointMax = 0;   // the highest point index of the built plan: the range of most selectors

    // page 0: triangle
    std::string EditF1_l1, EditF1_l2, EditF1_l3, EditF1_a, EditF1_b, EditF1_c;
    int UpDownF1 = 0;
    std::string EditAngF1 = "A";
    int RadioGroupF1 = 0;
    // page 1: rectangle
    std::string EditF2_l1, EditF2_l2, EditF2_l3, EditF2_a, EditF2_b;
    int UpDownF2 = 0;
    std::string EditAngF2 = "A";
    int RadioGroupF2 = 0;
    bool CheckBoxF2 = false; // orthogonal offsets
    // page 2: parallelogram
    std::string EditF3_l1, EditF3_l2, EditF3_l3, EditF3_l4, EditF3_a, EditF3_b;
    int UpDownF3 = 0;
    std::string EditAngF3 = "A";
    int RadioGroupF3 = 0;
    // page 3: trapezoid
    std::string EditF4_l1, EditF4_l2, EditF4_l3, EditF4_l4, EditF4_l5, EditF4_l6, EditF4_a;
    int UpDownF4 = 0;
    std::string EditAngF4 = "A";
    int RadioGroupF4 = 0;
    // page 4: segment
    std::string EditF5_S, EditF5_l1, EditF5_c, EditF5_N = "10", EditF5_h;
    int UpDownF5 = 0;
    std::string EditAngF5 = "A";
    int RadioGroupF5 = 0;
    // page 5: cut corner
    std::string EditF6_l1, EditF6_l2;
    int UpDownF6 = 0;
    std::string EditAngF6 = "A";
    // page 6: circle
    std::string EditF7_l1, EditF7_l2, EditF7_r1, EditF7_N, EditF7_a;
    int UpDownF7 = 0;
    std::string EditAngF7 = "A";
    int RadioGroupF7 = 0; // offset mode
    // page 7: polygon by sides and diagonals
    std::string EditF8_l1, EditF8_l2, EditF8_l3, EditF8_N;
    int UpDownF8 = 0;
    std::string EditAngF8 = "A";
    bool CheckBoxF8 = false; // orthogonal offsets
    std::vector<SidesNode> TreeViewF9;
    std::optional<std::size_t> SelectedNode; // of TreeViewF9
    std::string EditF8_S, EditF8_D;          // the selected pair and its length
    // page 8: ellipse
    std::string EditF9_l1, EditF9_l2, EditF9_a, EditF9_r1, EditF9_r2, EditF9_N;
    int UpDownF9 = 0;
    std::string EditAngF9 = "A";
    int RadioGroupF9 = 0; // offset mode
    // page 9: rhombus
    std::string EditF10_l1, EditF10_l2, EditF10_l3, EditF10_a, EditF10_b;
    int UpDownF10 = 0;
    std::string EditAngF10 = "A";
    // page 10: deleted corner
    int UpDownF11 = 0;
    std::string EditAngF11 = "A";
    // page 11: level transition
    int UpDownF12_1 = 0, UpDownF12_2 = 0;
    std::string EditAngF12_1 = "A", EditAngF12_2 = "A";
    bool LevelCornersLocked = false; // an edited transition keeps its two corners
    std::vector<OffsetRow> StringOtst = std::vector<OffsetRow>(2);
    std::string EditDefOtst;
    int RadioOtstV = 0; // offset mode
    bool CheckL = false; // keep the curve length
    // page 12: shifts and rotation
    int RadioFreeHand = ShiftPointTab;
    int UpDownF12 = 0;
    std::string EditAngF12 = "A", EditF12_l1, EditF12_l2;
    std::vector<std::string> ContourNames; // the items of ComboCont and ComboCont1
    int ComboCont = -1;
    std::string EditF13_l1, EditF13_l2;
    int UpDownF14 = 0;
    std::string EditAngF14 = "A";
    int ComboCont1 = -1;
    std::string EditF14_l1;
    int UpDownF18 = 0;
    std::string EditAngF18 = "AB", EditF18_l1, EditF18_l2;
    // page 13: polygon by points
    std::string EditF15_N;
    int UpDownF15 = 0;
    std::string EditAngF15 = "A";
    std::vector<PointRow> StringF15 = std::vector<PointRow>(2);
    // page 14: picture
    std::string EditF16_l1, EditF16_l2, EditF16_l3, EditF16_a, EditF16_b;
    int UpDownF16 = 0;
    std::string EditAngF16 = "A";
    // page 15: rounded corner
    std::string EditF17_l1, EditF17_l2, EditF17_l3;
    int UpDownF17 = 0;
    std::string EditAngF17 = "A";
    int RadioGroupF17 = 0;
    // page 16: level transition along the contour
    std::string EditF19_l1;
    int UpDownF19 = 0;
    std::string EditAngF19 = "A";

    friend bool operator==(const EditFState &, const EditFState &) = default;
};

} // namespace additions
