/*
 * Draws a grid cell without the base class's paint: a background chosen by the selection state,
 * then the display text on one line, headings centred and values flush right.
 */
#include "plan/gridcelldelegate.h"

#include "plan/gridcell.h"

#include <QPainter>

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const QRect cell = option.rect;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->save();
    painter->fillRect(cell, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(option.font);
    // the cell's right edge is its last pixel, as the grid's own rectangles count it
    const int x = plan::GridCellTextX(index.row(), index.column(), cell.left(), cell.right() + 1,
                                      metrics.horizontalAdvance(text));
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // With a QPoint, drawText takes the baseline, so the ascent is added to bring the top of the
    // font 2 pixels below the cell's.
    painter->drawText(QPoint(x, cell.top() + plan::GridCellTextTop + metrics.ascent()), text);
    painter->restore();
}
