/*
 * Maps each sheet to the function that draws it, and fills the white page that makes up several of
 * those sheets. RendererOf is the entry: it turns a Sheet into a function pointer, which the
 * caller runs with its own painter and mapping.
 */
#include "sheets/sheetrenderers.h"

#include "sheets/faxsheet.h"
#include "sheets/picturesheet.h"

#include <QPainter>

#include <array>

namespace sheets {

void DrawWhitePage(QPainter &painter, const SheetMapping &mapping, double heightCm)
{
    // Both corners go through the mapping and the size is their difference, so the mapping's
    // rounding and offset apply to each edge alike.
    const QPoint topLeft = DevicePoint(mapping, 0, 0);
    const QPoint bottomRight = DevicePoint(mapping, SheetWidthCm, heightCm);
    painter.fillRect(QRect(topLeft.x(), topLeft.y(), bottomRight.x() - topLeft.x(),
                           bottomRight.y() - topLeft.y()),
                     Qt::white);
}

// The sheets still to come draw their white page.

void DrawRabRisSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &)
{
    DrawWhitePage(painter, mapping, SheetHeightCm);
}

void DrawKoordSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &)
{
    DrawWhitePage(painter, mapping, SheetHeightCm);
}

void DrawCutSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &)
{
    DrawWhitePage(painter, mapping, SheetHeightCm);
}

void DrawCut2Sheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &)
{
    DrawWhitePage(painter, mapping, SheetHeightCm);
}

void DrawKoord2Sheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &)
{
    DrawWhitePage(painter, mapping, TallSheetHeightCm);
}

void DrawGarSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &)
{
    DrawWhitePage(painter, mapping, SheetHeightCm);
}

void DrawMontSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &)
{
    DrawWhitePage(painter, mapping, SheetHeightCm);
}

SheetRenderer RendererOf(Sheet sheet)
{
    // The order must follow the Sheet enumerators, because the enumerator is the index. A missing
    // last entry would still compile and leave a null pointer in its slot.
    static constexpr std::array<SheetRenderer, SheetCount> renderers = {
        DrawFaksSheet,  DrawRisSheet,    DrawRabRisSheet, DrawKoordSheet, DrawCutSheet,
        DrawCut2Sheet,  DrawKoord2Sheet, DrawGarSheet,    DrawMontSheet};
    return renderers[static_cast<std::size_t>(sheet)];
}

} // namespace sheets
