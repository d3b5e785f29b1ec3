#pragma once

#include <QStyledItemDelegate>

// Paints a cell of the points or angles grid: its background, then its text placed by
// plan::GridCellTextX.
class GridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
