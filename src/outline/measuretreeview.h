#pragma once

// The measurement tree as `TreeView` shows it: one item per node, diagonals under their side,
// each item carrying the index of its node.

#include "outline/measuretree.h"

#include <optional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace outline {

// The tree emptied and filled with the nodes' captions; no item is selected. The item of each
// node, in the nodes' order.
std::vector<QTreeWidgetItem *> ShowMeasureTree(QTreeWidget *tree,
                                               const std::vector<MeasureNode> &nodes);
// The index of the selected node; none when no item, or an item of no node, is selected.
std::optional<std::size_t> SelectedNode(const QTreeWidget *tree, std::size_t nodeCount);
void SelectNode(QTreeWidget *tree, std::size_t index);

} // namespace outline
