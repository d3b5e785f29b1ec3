#pragma once
// The plan drawing as it stood before its labels and markers were stamped straight onto the
// picture: a new tile image and painter per label, an ellipse per marker. Kept to check that the
// fast drawing leaves every pixel as it was.

#include "plan/plandrawing.h"

namespace plan::plain {

// At the places the program's placement gives: the labels' places are not what is compared.
std::optional<PlanGrid> DrawPlanOutline(QImage &image, const PlanDrawingInput &input,
                                        const PlanLabels &labels);
void DrawPlanMeasurements(QImage &image, const PlanDrawingInput &input, const PlanLabels &labels);
void DrawPlanPreview(QImage &preview, const ContourSet &contours, double figureWidth,
                     double figureHeight);
// The label tile of 25 x 15 pixels, written on white and put onto the picture, copied or ANDed.
void StampLabel(QPainter &painter, const QPoint &topLeft, const QString &text, const QFont &font,
                const QColor &colour, bool combineAnd);

} // namespace plan::plain
