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

std::vector<QTreeWidgetItem *> ShowMeasureTree(QTreeWidget *tree,
                                               const std::vector<MeasureNode> &nodes)
{
    tree->clear();
    std::vector<QTreeWidgetItem *> items;
    items.reserve(nodes.size());
    QTreeWidgetItem *side = nullptr;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const MeasureNode &node = nodes[k];
        QTreeWidgetItem *item = node.child && side ? new QTreeWidgetItem(side)
                                                   : new QTreeWidgetItem(tree);
        if (!node.child)
            side = item;
        item->setText(0, QString::fromStdString(node.Caption));
        item->setData(0, Qt::UserRole, static_cast<qulonglong>(k));
        items.push_back(item);
    }
    return items;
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
    if (QTreeWidgetItem *item = NodeItem(tree, index))
        tree->setCurrentItem(item);
}

} // namespace outline
