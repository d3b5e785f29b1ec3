/*
 * Carries manual cuts from stored ids to film areas: cuts are matched to textures, turned into
 * widths in room cm, closed by seams and measured between them. Once resolved, index k stands for
 * the same cut in the widths, the seams and the areas, so their order must not change on the way.
 */
#include "cutting/manualcuts.h"

#include <cmath>

namespace cutting {

// The first row with a matching id wins. A cut with an unknown texture is dropped; one with an
// unknown colour stays, without a colour name.
std::vector<ManualCut> ResolveManualCuts(const std::vector<outline::ManualCut> &cuts,
                                         std::span<const TextureRow> textures,
                                         std::span<const ColourRow> colours)
{
    std::vector<ManualCut> resolved;
    for (const outline::ManualCut &ids : cuts) {
        const TextureRow *texture = nullptr;
        for (const TextureRow &row : textures)
            if (row.idServer == ids.texture) {
                texture = &row;
                break;
            }
        if (!texture)
            continue; // its colour would land on another cut's row
        ManualCut cut{texture->name, texture->rollWidth, texture->shrink, std::nullopt};
        for (const ColourRow &row : colours)
            if (row.idServer == ids.color) {
                cut.colourName = row.name;
                break;
            }
        resolved.push_back(std::move(cut));
    }
    return resolved;
}

void ManualCutWidths(std::span<const ManualCut> cuts, double roomPerFilmX, double usableWidth,
                     double orderShrink, bool optimising, CutWidths &out)
{
    out.widths.clear();
    out.meanShrink = 0;
    out.messages = 0;
    for (const ManualCut &cut : cuts) {
        // Taken before this cut's width is added, as the weight of the mean so far. Shrinks 6, 9
        // and 3 give 6, then 4.5 + 3 = 7.5, then 1 + 5 = 6.
        const double n = static_cast<double>(out.widths.size());
        double shrink = cut.shrink;
        if (cut.rollWidth > 0) {
            out.widths.push_back(cut.rollWidth * roomPerFilmX);
        } else {
            // cut from the order's own texture: its width and its shrink, counted once
            if (!optimising)
                ++out.messages;
            out.widths.push_back(usableWidth);
            shrink = orderShrink;
        }
        out.meanShrink = shrink / (n + 1) + n * out.meanShrink / (n + 1);
    }
}

ManualSeams LayManualSeams(const plan::ContourSet &work, double figureWidth, double first,
                           std::span<const double> widths, int page, double offset,
                           std::vector<SeamHit> &hits, std::vector<double> &seamX)
{
    ManualSeams seams;
    hits.clear();
    seamX.clear();
    if (widths.empty())
        return seams;
    double position = StepDownTo(first, widths[0], 0);
    position = OffsetSeam(position, page, offset);
    position = StepUpAbove(position, widths[0], 0);
    int kept = 0;
    // A seam closes its own cut, so the step to the next seam is the next cut's width. With widths
    // 150, 200 and 100 and a first seam at 120, the seams stand at 120, 320 and 420; a 400 cm
    // figure keeps two of them, and 420 counts as covering it.
    for (std::size_t s = 0; s < widths.size(); ++s) {
        AddSeamCrossings(work, static_cast<int>(s), position, 100, hits);
        seamX.push_back(position);
        if (position < figureWidth)
            ++kept;
        if (s + 1 < widths.size())
            position += widths[s + 1];
    }
    seams.coverFigure = position >= figureWidth;
    // cuts beyond the right edge are no seams, also when none is inside
    seams.seamCount = kept;
    seamX.resize(static_cast<std::size_t>(kept));
    return seams;
}

void BuildCutRows(const plan::ContourSet &work, const std::vector<SeamHit> &hits,
                  plan::ContourSet &rows)
{
    rows.resize(work.size());
    const HitsBySide bySide(work, hits);
    for (std::size_t c = 0; c < work.size(); ++c) {
        const std::vector<plan::PlanPoint> &points = work[c];
        std::vector<plan::PlanPoint> &row = rows[c];
        row.clear();
        const std::size_t count = points.size();
        if (count == 0)
            continue;
        row.push_back(points[0]);
        for (std::size_t v = 0; v < count; ++v) {
            const double nextX = points[v + 1 == count ? 0 : v + 1].x;
            const std::span<const std::size_t> side = bySide.Of(c, v);
            // Crossings must follow the walk along the side: seams at 120 and 320 come in that
            // order from 0 to 400 and reversed on the way back. The closing side adds its
            // crossings but does not repeat point 0.
            if (points[v].x < nextX) {
                for (std::size_t index : side)
                    row.push_back({hits[index].x, hits[index].y});
            } else {
                for (auto index = side.rbegin(); index != side.rend(); ++index)
                    row.push_back({hits[*index].x, hits[*index].y});
            }
            if (v + 1 < count)
                row.push_back(points[v + 1]);
        }
    }
}

void CutFilmAreas(const plan::ContourSet &rows, const std::vector<SeamHit> &hits,
                  std::span<const double> widths, double filmPerRoomX, double filmPerRoomY,
                  std::vector<double> &areas)
{
    areas.clear();
    const double factor = filmPerRoomX * filmPerRoomY;
    const HitsBySeam bySeam(hits, static_cast<int>(widths.size()));
    double right = 0;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        const double left = right;
        const std::span<const std::size_t> ofCut = bySeam.Of(static_cast<int>(k));
        const bool found = !ofCut.empty();
        if (found)
            right = hits[ofCut.back()].x;
        // A seam that crosses nothing, such as one past the figure, gives no position to read, so
        // the cut's own width sets its right edge.
        if (!found || right == left)
            right = left + widths[k];
        double outline = 0;
        double cutOuts = 0;
        for (std::size_t c = 0; c < rows.size(); ++c) {
            const std::vector<plan::PlanPoint> &row = rows[c];
            for (std::size_t j = 0; j < row.size(); ++j) {
                const plan::PlanPoint &a = row[j];
                const plan::PlanPoint &b = row[j + 1 == row.size() ? 0 : j + 1];
                // The rows hold the hits' own x values, so edges ending on a seam pass this exact
                // comparison. Gaps along a seam need no closing edge, since a vertical edge adds
                // nothing to a sum over b.x - a.x.
                if (a.x < left || a.x > right || b.x < left || b.x > right)
                    continue;
                // Signed area between the edge and the x axis, in film measure. For a 400 by 300
                // rectangle cut at 120 with factor 1, the bottom gives 0 and the top, walked back,
                // -120 * 300 = -36000; the absolute values below make it 36000.
                const double term =
                    (b.x - a.x) * factor * a.y + (b.x - a.x) * (factor * 0.5) * (b.y - a.y);
                (c == 0 ? outline : cutOuts) += term;
            }
        }
        areas.push_back(std::abs(std::abs(outline) - std::abs(cutOuts)));
    }
}

} // namespace cutting
