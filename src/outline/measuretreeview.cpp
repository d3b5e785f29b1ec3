/*
 * Fills a QTreeWidget from the node list and translates between its items and positions in that
 * list. ShowMeasureTree stores each position in the item's Qt::UserRole data, and the other
 * functions compare against it, so they need the list the widget was last filled from.
 */
#include "outline/measuretreeview.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace outline {

namespace {

QTreeWidgetItem *NodeItem(QTreeWidget *tree, std::size_t index)
{
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toULongLong() == index)
            return *it;
    return nullptr;
}

} // namespace

void ShowMeasureTree(QTreeWidget *tree, const std::vector<MeasureNode> &nodes)
{
    tree->clear();
    QTreeWidgetItem *side = nullptr;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const MeasureNode &node = nodes[k];
        // The parent passed to the constructor owns the item, so clear() deletes it on the next
        // fill.
        QTreeWidgetItem *item = node.child && side ? new QTreeWidgetItem(side)
                                                   : new QTreeWidgetItem(tree);
        if (!node.child)
            side = item;
        item->setText(0, QString::fromStdString(node.Caption));
        item->setData(0, Qt::UserRole, static_cast<qulonglong>(k));
    }
}

std::optional<std::size_t> SelectedNode(const QTreeWidget *tree, std::size_t nodeCount)
{
    const QTreeWidgetItem *item = tree->currentItem();
    if (!item)
        return std::nullopt;
    const std::size_t index = item->data(0, Qt::UserRole).toULongLong();
    if (index >= nodeCount)
        return std::nullopt;
    return index;
}

void SelectNode(QTreeWidget *tree, std::size_t index)
{
    // An index without an item leaves the selection as it is.
    if (QTreeWidgetItem *item = NodeItem(tree, index))
        tree->setCurrentItem(item);
}

std::vector<QTreeWidgetItem *> PlacedItems(QTreeWidget *tree, const std::vector<MeasureNode> &nodes,
                                           const std::function<bool(std::size_t)> &wanted)
{
    std::vector<QTreeWidgetItem *> items(nodes.size(), nullptr);
    int top = -1;  // the item of the last side, and the last child under it
    int child = -1;
    // The counters repeat the nesting rule of ShowMeasureTree and must advance for unwanted nodes
    // too. With four corners, node 3 (1-3) is child 0 of top item 1.
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (nodes[k].child && top >= 0) {
            ++child;
        } else {
            ++top;
            child = -1;
        }
        if (!wanted(k))
            continue;
        QTreeWidgetItem *item = tree->topLevelItem(top);
        if (item && child >= 0)
            item = item->child(child);
        // One mismatch discards the whole result, since the places no longer fit the list.
        if (!item || item->data(0, Qt::UserRole).toULongLong() != k)
            return {};
        items[k] = item;
    }
    return items;
}

} // namespace outline
