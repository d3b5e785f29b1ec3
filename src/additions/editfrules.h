#pragma once

// The rules of the additions dialog on its state: which page a kind opens, the corner names of
// the selectors, the sides tree, the suggested point counts, the grids, and what the controls
// show. None of them reads or writes anything outside the state.

#include "additions/editfstate.h"
#include "plan/plandrawing.h"

#include <optional>
#include <string>
#include <vector>

namespace additions {

// Polygons by points beyond this count would only grow the points grid without bound.
constexpr int MaxPolygonPoints = 1000;

// The page a FormKind opens (kinds 12, 13, 14 and 18 share the transform page); none for kinds
// outside 0 to 19.
std::optional<int> PageOfKind(int kind);
// The page of an item of the kind list ComboBoxF; none for its separator lines.
std::optional<int> PageOfKindItem(int item);
constexpr int KindItemCount = 20;

// What a plan rebuild gives the dialog: the range of the point selectors (the points of all
// contours less one, positions above it come down to it), their corner names, and the contour
// lists, each keeping its choice while that is still in the list.
void FollowPlan(EditFState &state, int pointCount, const std::vector<std::string> &contourNames);

// The click of any corner selector: every name box shows the name of its position, the side
// selector its side; on the level transition page the offsets grid gets one row per corner from
// the first to the last, named indentText followed by the row number.
void RefreshCornerLabels(EditFState &state, const std::string &indentText);

// A choice in the kind list: its page, and the corner names of the pages it reaches.
void SelectKindItem(EditFState &state, int item);

// The point count of the sides page changed: a new tree for counts within the page's range,
// otherwise the tree keeps its nodes.
void RebuildSidesTree(EditFState &state);
// A node of the sides tree chosen: its name and its length (empty when none is given).
void ShowSelectedNode(EditFState &state);
// The typed length applied to the chosen node, and the next side chosen and shown.
void ApplySideLength(EditFState &state);

// The suggested point counts: one per 5 cm of a circle's radius and one per 10 cm of an
// ellipse's two radii together, never fewer than 8.
void SuggestCirclePoints(EditFState &state);
void SuggestEllipsePoints(EditFState &state);
// The segment page's estimate of its point count, on the side the segment stands on.
void EstimateSegmentPoints(EditFState &state, const plan::ContourSet &contours);

// The points grid follows the typed count: a header and one named row per point.
void SizePointsGrid(EditFState &state);
// "Принять" of the level transition page: the typed value into every offset.
void ApplyOffsetToAll(EditFState &state);
// A choice of the transform radio group shows its inner page.
void SelectTransform(EditFState &state);

// What the controls show, told by the state.
// Fields of pages 0 to 3 (and the orthogonal check box of page 1) that only a cut-out needs.
bool CutOutFieldsEnabled(const EditFState &state, int page);
bool SegmentHeightEnabled(const EditFState &state); // no arc length typed
bool SegmentArcEnabled(const EditFState &state);    // no height typed
// The names of the illustrations shown, over all pages.
std::vector<std::string> ShownIllustrations(const EditFState &state);

} // namespace additions
