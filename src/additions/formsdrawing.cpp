/*
 * Draws the built figure of the additions dialog and lays the picture additions over it. The
 * contours are first moved to their own origin; the outline, the corner names and the mapping
 * between plan centimetres and pixels all work in that moved frame. Pictures come after the
 * outline, because they are combined with the pixels already there. They must get the same frame
 * and a mapping with the scale and image height the outline used, or they land beside their
 * corners. An addition names its corner by a number that runs through all contours.
 */
#include "additions/formsdrawing.h"

#include "plan/assembly.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace additions {

namespace {

constexpr int Margin = plan::PlanMargin;
constexpr int MaxWorkSide = 8000; // pixels: a turned picture is never larger than the screen

// The running point number's point and the next point of its contour.
std::optional<std::pair<plan::PlanPoint, plan::PlanPoint>> CornerAndNext(
    const plan::ContourSet &contours, int corner)
{
    if (corner < 0)
        return std::nullopt;
    // Corner numbers run on from contour to contour. With contours of 4 and 3 points, corner 6 is
    // point 2 of the second contour, and its next point wraps to point 0 of the same contour.
    std::size_t running = 0;
    const auto index = static_cast<std::size_t>(corner);
    for (const std::vector<plan::PlanPoint> &contour : contours) {
        if (index < running + contour.size()) {
            const std::size_t j = index - running;
            return std::pair{contour[j], contour[j + 1 == contour.size() ? 0 : j + 1]};
        }
        running += contour.size();
    }
    return std::nullopt;
}

void DrawPicture(QPainter &painter, const FormsFrame &frame, const FormsMapping &mapping,
                 const PictureAddition &addition)
{
    const outline::FormTokens &tokens = addition.tokens;
    const auto corner = CornerAndNext(frame.contours, tokens.anchor);
    const QImage &picture = addition.picture;
    if (!corner || picture.isNull() || picture.height() <= 0 || picture.width() <= 0)
        return;
    const auto [p, n] = *corner;
    // The side's angle from the plan's Y axis, clockwise: 0 for a side going up, a quarter turn
    // for one going right. Coinciding points give no direction and count as 0.
    const double beta = n == p ? 0 : std::atan2(n.x - p.x, n.y - p.y);
    // the turn and its corners in single precision, as the picture placement always took them
    const float phi = static_cast<float>(tokens.Value(2) * std::numbers::pi / 180 + beta);
    const float c = std::cos(phi);
    const float s = std::sin(phi);
    const float w = static_cast<float>(picture.width());
    const float h = static_cast<float>(picture.height());
    // The picture's corners turned about its upper left one, y downward. With cos 0.8, sin 0.6 and
    // a picture of 200 by 100 they span x from -60 to 160 and y from 0 to 200, a box of 220 by
    // 200.
    const float xs[] = {0, -h * s, w * c - h * s, w * c};
    const float ys[] = {0, h * c, h * c + w * s, w * s};
    const float minX = *std::min_element(std::begin(xs), std::end(xs));
    const float maxX = *std::max_element(std::begin(xs), std::end(xs));
    const float minY = *std::min_element(std::begin(ys), std::end(ys));
    const float maxY = *std::max_element(std::begin(ys), std::end(ys));
    const int workWidth = static_cast<int>(std::ceil(maxX - minX));
    const int workHeight = static_cast<int>(std::ceil(maxY - minY));
    if (workWidth <= 0 || workHeight <= 0 || workWidth > MaxWorkSide || workHeight > MaxWorkSide)
        return;
    QImage work(workWidth, workHeight, QImage::Format_RGB32);
    work.fill(Qt::white); // outside the turned picture: white leaves the drawing under the AND
    {
        QPainter turned(&work);
        // The same turn as in the corner arrays; the shift by the minimums brings the box to the
        // work image's origin, so no corner is cut off.
        turned.setTransform(QTransform(c, s, -s, c, -minX, -minY));
        turned.drawImage(0, 0, picture);
    }
    const double a = tokens.Value(3);
    const double ratio = static_cast<double>(w) / h;
    const double he = std::abs(a * s) + std::abs(a * c * ratio);
    const double ve = std::abs(a * c) + std::abs(a * s * ratio);
    const double l1 = tokens.Value(0);
    const double l2 = tokens.Value(1);
    // l1 runs along the side from the corner, and l2 at a right angle to it, to the right when
    // looking along the side.
    const plan::PlanPoint anchor{p.x + l1 * std::sin(beta) + l2 * std::cos(beta),
                                 p.y + l1 * std::cos(beta) - l2 * std::sin(beta)};
    const double half = std::numbers::pi / 2;
    // px is the left edge and py the upper edge of the turned picture. At phi 0 and a of 50 the
    // picture stands on the anchor, from anchor.y up to anchor.y + 50.
    double px = anchor.x;
    double py = anchor.y + a * c;
    if (phi > half) {
        px = anchor.x + a * c * ratio;
        py = anchor.y;
    } else if (phi < 0 && phi >= -half) {
        px = anchor.x + a * s;
        py = anchor.y + ve;
    } else if (phi < -half) {
        px = anchor.x - he;
        py = anchor.y + ve + a * c;
    }
    const double scale = mapping.scale;
    const int height = mapping.height;
    const int left = Margin + plan::Trunc(px * scale);
    const int top = height - Margin - plan::Trunc(py * scale);
    // The width in pixels follows from the height and the work image's proportions.
    const int right = plan::Trunc(px * scale + Margin +
                                  ve * scale * workWidth / static_cast<double>(workHeight));
    const int bottom = plan::Trunc(height - Margin - (py - ve) * scale);
    if (right <= left || bottom <= top)
        return;
    // A QRect made from two points includes both, hence the 1 taken off.
    painter.drawImage(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), work);
}

} // namespace

FormsFrame ShiftedFigure(const plan::ContourSet &contours)
{
    double minX = 1000000, minY = 1000000, maxX = -1000000, maxY = -1000000;
    for (const std::vector<plan::PlanPoint> &contour : contours)
        for (const plan::PlanPoint &point : contour) {
            minX = std::min(minX, point.x);
            minY = std::min(minY, point.y);
            maxX = std::max(maxX, point.x);
            maxY = std::max(maxY, point.y);
        }
    FormsFrame frame;
    frame.contours = contours;
    if (maxX < minX)
        return frame; // no point at all
    for (std::vector<plan::PlanPoint> &contour : frame.contours)
        for (plan::PlanPoint &point : contour)
            point = {point.x - minX, point.y - minY};
    frame.FigureWidth = maxX - minX;
    frame.FigureHeight = maxY - minY;
    return frame;
}

QPoint FormsMapping::Pixel(const plan::PlanPoint &point) const
{
    return plan::PlanPixel(point, scale, height);
}

plan::PlanPoint FormsMapping::Point(const QPoint &pixel) const
{
    const double s = scale > 0 ? scale : 1.0;
    return {(pixel.x() - Margin) / s, (height - Margin - pixel.y()) / s};
}

double FormsDrawScale(const FormsFrame &frame, int imageWidth, int imageHeight)
{
    return plan::PlanDrawScale(frame.FigureWidth, frame.FigureHeight, imageWidth, imageHeight);
}

std::optional<plan::PlanGrid> DrawAdditionsFigure(QImage &image, const FormsFrame &frame,
                                                  double scale, const FormsView &view,
                                                  plan::CornerNamePlaces &places)
{
    plan::PlanDrawingInput input;
    input.contours = frame.contours;
    input.drawScale = scale;
    input.gridOnPlan = view.gridOn;
    input.editStep = view.editStep;
    input.figureHeight = frame.FigureHeight;
    input.labelsCombineAnd = view.labelsCombineAnd;
    const plan::PlanLabels labels = plan::PlacePlanLabels(image, input, places);
    return plan::DrawPlanOutline(image, input, labels);
}

std::vector<outline::FormTokens> PictureStatements(const std::string &script)
{
    std::vector<outline::FormTokens> pictures;
    const std::vector<std::string_view> items = plan::StatementViews(script);
    // Item 0 is not read as a picture; later items that give no tokens or another kind are passed
    // over.
    for (std::size_t k = 1; k < items.size(); ++k)
        if (std::optional<outline::FormTokens> tokens = outline::ReadFormTokens(items[k]);
            tokens && tokens->kind == static_cast<int>(outline::FormKind::Picture))
            pictures.push_back(std::move(*tokens));
    return pictures;
}

void DrawPictureAdditions(QImage &image, const FormsFrame &frame, const FormsMapping &mapping,
                          const std::vector<PictureAddition> &pictures)
{
    QPainter painter(&image);
    // With AND a white pixel keeps what is below and a black one covers it, so the drawing must
    // already be in the image.
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    for (const PictureAddition &picture : pictures)
        DrawPicture(painter, frame, mapping, picture);
}

} // namespace additions
