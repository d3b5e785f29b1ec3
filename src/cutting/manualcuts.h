#pragma once

// Manual cuts: strips of listed textures laid side by side from the left edge of the figure,
// in place of the automatic seams.

#include "cutting/seams.h"
#include "outline/sidecolumns.h"
#include "plan/contourset.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace cutting {

// What the layout reads of a row of the textures and of the colours table.
struct TextureRow {
    int idServer = 0;
    QString name;
    double shrink = 0;    // kpr
    double rollWidth = 0; // Sfakt, cm
};
struct ColourRow {
    int idServer = 0;
    QString name;
};

// A manual cut whose texture is in the catalogue.
struct ManualCut {
    QString textureName;
    double rollWidth = 0; // Sfakt, cm of film; 0 or less: the texture has no width
    double shrink = 0;    // kpr
    std::optional<QString> colourName; // none: the colour id is not in the catalogue
    friend bool operator==(const ManualCut &, const ManualCut &) = default;
};

// The cuts of `MShov` (outline::ReadManualCuts) whose texture is found (by id, the first row
// that has it); a cut whose texture is not found is dropped together with its colour.
std::vector<ManualCut> ResolveManualCuts(const std::vector<outline::ManualCut> &cuts,
                                         std::span<const TextureRow> textures,
                                         std::span<const ColourRow> colours);

// The widths of the cuts in room measure and the mean shrink of their textures. A texture
// without width takes the usable width and the order's texture and shrink.
struct CutWidths {
    std::vector<double> widths; // room cm
    double meanShrink = 0;
    int messages = 0;           // "wrong data", one per texture without width
};
void ManualCutWidths(std::span<const ManualCut> cuts, double roomPerFilmX, double usableWidth,
                     double orderShrink, bool optimising, CutWidths &out);

struct ManualSeams {
    int seamCount = 0;          // the cuts whose right edge lies inside the figure
    bool coverFigure = false;   // the last edge reaches the right edge: no further cut
};
// Seam s is the right edge of cut s. The first seam is moved left by whole first widths to at
// most 0, by the offset, and right until it is above 0; the crossings are taken on whole
// hundredths.
ManualSeams LayManualSeams(const plan::ContourSet &work, double figureWidth, double first,
                           std::span<const double> widths, int page, double offset,
                           std::vector<SeamHit> &hits, std::vector<double> &seamX);

// Every working contour with the crossings of each side inserted, in the side's direction.
void BuildCutRows(const plan::ContourSet &work, const std::vector<SeamHit> &hits,
                  plan::ContourSet &rows);

// The film area of every cut in cm² after shrink: the outline inside the cut less the
// cut-outs inside it. Edges come from the crossings before they are ordered.
void CutFilmAreas(const plan::ContourSet &rows, const std::vector<SeamHit> &hits,
                  std::span<const double> widths, double filmPerRoomX, double filmPerRoomY,
                  std::vector<double> &areas);

} // namespace cutting
