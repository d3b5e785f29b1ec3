/*
 * Rebuilds an order's outline from its stored corners and script and prepares it for display. The
 * outline is turned until its first side is level, then shifted so that its bounding box starts at
 * the origin, and the sizes are taken from that box. Checking the result against the permitted
 * ranges is a separate step left to the caller. Drawing scales the shifted points into the
 * picture, which relies on no coordinate being negative.
 */
#include "transfer/storedoutline.h"

#include "outline/script.h"
#include "outline/sidecolumns.h"
#include "plan/assembly.h"
#include "session/valueranges.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cmath>

namespace transfer {

namespace {

constexpr int PreviewMargin = 5;  // pixels left free at the left and the bottom
const QColor OutlineColour(0, 0, 255);
constexpr int OutlineWidth = 2;

struct SizeWords {
    const char *width;
    const char *height;
    const char *unit;
};
// English, Italian, French, Spanish
constexpr std::array<SizeWords, 4> SizeWordsOfLanguage{{
    {"Width:", "Height:", " sm"},
    {"Larghezza:", "Altezza:", " cm"},
    {"Largeur:", "Hauteur:", " cm"},
    {"Ancho:", "Altura:", " cm"},
}};

} // namespace

// Turns all points about the first one by the opposite of the first side's bearing. An outline
// that is turned ends up with its first point at the origin, while one already level is returned
// where it was; PickOutline shifts both afterwards.
std::vector<plan::PlanPoint> LevelOutline(std::vector<plan::PlanPoint> outline)
{
    if (outline.size() < 2)
        return outline;
    // Copies, because the loop below overwrites the points they come from.
    const plan::PlanPoint first = outline[0];
    const plan::PlanPoint second = outline[1];
    // Two equal points have no direction, so the outline is then left unturned.
    const double turn = first == second ? 0 : -plan::Bearing(first, second);
    if (turn == 0)
        return outline;
    for (plan::PlanPoint &point : outline)
        point = plan::Turned({point.x - first.x, point.y - first.y}, turn);
    return outline;
}

std::optional<PickedOutline> PickOutline(std::string_view dKoord, const std::string &script,
                                         int steps)
{
    // beyond any ceiling's, as its own order leaves them unread: 40 MB of script held the list
    if (dKoord.size() > static_cast<std::size_t>(outline::MaxCornerCoordinatesLength) ||
        script.size() > static_cast<std::size_t>(outline::MaxScriptBytes))
        return std::nullopt;
    std::vector<plan::PlanPoint> corners;
    for (const outline::CornerPoint &corner : outline::ReadCornerCoordinates(dKoord))
        corners.push_back({corner.x, corner.y});
    // A single corner makes no side; the same holds for the rebuilt contour below.
    if (corners.size() < 2)
        return std::nullopt;
    plan::ContourSet contours = plan::RebuildStoredOutline(std::move(corners), script, steps);
    if (contours.empty() || contours[0].size() < 2)
        return std::nullopt;
    PickedOutline picked;
    picked.outline = LevelOutline(std::move(contours[0]));
    const auto [minX, maxX] = std::minmax_element(
        picked.outline.begin(), picked.outline.end(),
        [](const plan::PlanPoint &a, const plan::PlanPoint &b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(
        picked.outline.begin(), picked.outline.end(),
        [](const plan::PlanPoint &a, const plan::PlanPoint &b) { return a.y < b.y; });
    // The extremes are iterators into the outline itself, so origin and sizes have to be taken
    // before the shift. With x from -3 to 5 the origin is -3, the width 8, and the points then run
    // from 0 to 8.
    const plan::PlanPoint origin{minX->x, minY->y};
    picked.width = maxX->x - origin.x;
    picked.height = maxY->y - origin.y;
    for (plan::PlanPoint &point : picked.outline)
        point = {point.x - origin.x, point.y - origin.y};
    // A contour of two points is a bare line and gets no side length.
    if (picked.outline.size() > 2)
        picked.sideAB = plan::Distance(picked.outline[0], picked.outline[1]);
    return picked;
}

bool WithinRange(const PickedOutline &picked)
{
    // Zero passes without the range check, because a flat outline rightly has no height or no
    // width.
    const auto length = [](double value) {
        return value == 0 || session::Lengths.Contains(value);
    };
    return length(picked.width) && length(picked.height) && length(picked.sideAB) &&
           std::ranges::all_of(picked.outline, [](const plan::PlanPoint &point) {
               return session::Offsets.Contains(point.x) && session::Offsets.Contains(point.y);
           });
}

double PreviewScale(double width, double height, int pictureWidth, int pictureHeight)
{
    // The margin is taken off both ends of the shorter picture side: 245 by 243 leaves 233. An
    // outline 466 wide and 100 high is then scaled by 233 / 466 = 0.5.
    const double room = std::min(pictureWidth, pictureHeight) - 2 * PreviewMargin;
    if (width > height && width > 0)
        return room / width;
    if (height > 0)
        return room / height;
    // Both sizes are zero here, so dividing by either is impossible.
    return 1;
}

std::vector<QPoint> PreviewPoints(const std::vector<plan::PlanPoint> &outline, double scale,
                                  int pictureHeight)
{
    std::vector<QPoint> points;
    points.reserve(outline.size());
    // Picture rows count downwards, so y is subtracted from the bottom. At scale 0.5 in a picture
    // 243 high, the point (100, 40) lands at 50 + 5 = 55 and 243 - 5 - 20 = 218.
    for (const plan::PlanPoint &point : outline)
        points.emplace_back(static_cast<int>(std::trunc(point.x * scale)) + PreviewMargin,
                            pictureHeight - PreviewMargin
                                - static_cast<int>(std::trunc(point.y * scale)));
    return points;
}

void DrawPreview(QImage &picture, const QColor &background,
                 const std::optional<PickedOutline> &outline)
{
    picture.fill(background);
    if (!outline)
        return;
    const double scale =
        PreviewScale(outline->width, outline->height, picture.width(), picture.height());
    const std::vector<QPoint> points = PreviewPoints(outline->outline, scale, picture.height());
    QPainter painter(&picture);
    painter.setPen(QPen(OutlineColour, OutlineWidth));
    painter.setBrush(Qt::white);
    // drawPolygon joins the last point to the first, so the contour need not repeat its start, and
    // fills the inside with the white brush.
    painter.drawPolygon(points.data(), static_cast<int>(points.size()));
}

std::optional<SizeTexts> SizeLabels(double width, double height, int lang)
{
    // Language 0 has no entry in the table, so languages 1 to 4 use entries 0 to 3.
    if (lang < 1 || lang > static_cast<int>(SizeWordsOfLanguage.size()))
        return std::nullopt;
    const SizeWords &words = SizeWordsOfLanguage[static_cast<std::size_t>(lang - 1)];
    // Puts prefix, number and unit together without adding blanks: 120.5 as a width in language 2
    // gives "Larghezza:120.50 cm".
    const auto text = [&words](const char *prefix, double value) {
        return QString::fromUtf8(prefix) + QString::number(value, 'f', 2)
             + QString::fromUtf8(words.unit);
    };
    return SizeTexts{text(words.width, width), text(words.height, height)};
}

} // namespace transfer
