#pragma once

// The cut layout picture: the turned figure with its corner names, the grid, the seam lines
// with their lengths, the crossings and the lengths of the pieces the seams cut the sides into;
// a cut-out too small for a name at each point gets neither names nor lengths of its sides.

#include "cutting/cutlayout.h"
#include "plan/plandrawing.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace cutting {

struct CutView {
    bool showDimensions = true; // ShowDimensions: length labels
    int decimalDigits = 1;      // DecimalDigits
    bool gridOn = false;        // GridOnCut
    QString gridStepText;       // EditStep2
    QString cutNumbersHeading = QString::fromUtf8("№ Отрезов"); // over the manual cuts' numbers
};

// Pixels per cm that fit the working figure into the picture less its margins (CutScale).
double CutDrawScale(double figureWidth, double figureHeight, int imageWidth, int imageHeight);

struct CutDrawing {
    double drawScale = 1;               // CutScale
    std::optional<plan::PlanGrid> grid; // GridStep, and the automatic step for EditStep2
    plan::LabelRecord record;           // the names and lengths written, and what they keep off
};

// Clears the picture and draws the layout in room measure, working point (x, y) at pixel
// (trunc(x s) + 50, H - 50 - trunc(y s)).
CutDrawing DrawCutLayout(QImage &image, const CutResult &result, const CutView &view);

} // namespace cutting
