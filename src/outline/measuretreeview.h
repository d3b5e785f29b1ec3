#pragma once

// The measurement tree as `TreeView` shows it: one item per node, diagonals under their side,
// each item carrying the index of its node.

#include "outline/measuretree.h"

#include <functional>
#include <optional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace outline {

// The tree emptied and filled with the nodes' captions; no item is selected.
void ShowMeasureTree(QTreeWidget *tree, const std::vector<MeasureNode> &nodes);
// The index of the selected node; none when no item, or an item of no node, is selected.
std::optional<std::size_t> SelectedNode(const QTreeWidget *tree, std::size_t nodeCount);
void SelectNode(QTreeWidget *tree, std::size_t index);
// The items of the wanted nodes (null for the others) where ShowMeasureTree put them, found by
// their places, not by walking the tree: a tree of 200 corners holds 20,000 items. Empty when
// an item is not the one of its node.
std::vector<QTreeWidgetItem *> PlacedItems(QTreeWidget *tree, const std::vector<MeasureNode> &nodes,
                                           const std::function<bool(std::size_t)> &wanted);

} // namespace outline
