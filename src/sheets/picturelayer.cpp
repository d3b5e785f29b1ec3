/*
 * Turns the picture statements of a script into one RGB layer laid under the figure's lines. Each
 * statement becomes a placement, which is resolved against the contour points into a box in y-up
 * centimetres; the picture is then shrunk, turned and drawn at that box in y-down pixels. The
 * angle worked out with the box also turns the pixels, so both steps must keep the same sense of
 * rotation. Pictures are combined by AND and the outline mask by OR, which works only while white
 * stands for nothing drawn.
 */
#include "sheets/picturelayer.h"

#include "outline/script.h"
#include "sheets/sheetmapping.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace sheets {

namespace {

constexpr int PictureKind = 16;
constexpr std::size_t PictureValues = 6; // l1, l2, angle, height, ratio, id
constexpr double HalfPi = 1.5707963267948966;
// A picture is turned from a copy scaled to at most this many times the pixels it covers, so
// that a large photograph costs what the sheet shows of it.
constexpr double SourceOversampling = 2.0;

} // namespace

std::vector<PicturePlacement> PictureStatements(const std::string &script)
{
    std::vector<PicturePlacement> placements;
    const std::vector<std::string> statements = outline::SplitStatements(script);
    // The first piece of the split is not read, so a script of a single statement gives no
    // pictures.
    for (std::size_t k = 1; k < statements.size(); ++k) {
        const std::optional<outline::FormTokens> tokens = outline::ReadFormTokens(statements[k]);
        if (!tokens || tokens->kind != PictureKind)
            continue;
        if (outline::WrittenValueCount(statements[k]) < PictureValues)
            continue; // no picture named: this one is skipped, the others stand
        // Value 4, the ratio, is not carried over: the proportions come from the image itself. The
        // id is cut toward zero, so 7.9 names picture 7.
        placements.push_back({tokens->anchor, tokens->Value(0), tokens->Value(1),
                              tokens->Value(2), tokens->Value(3),
                              static_cast<int>(std::trunc(tokens->Value(5)))});
    }
    return placements;
}

std::optional<PictureBox> PlacePicture(const PicturePlacement &placement,
                                       const plan::ContourSet &workContours, double kx,
                                       double ky, QSize size)
{
    if (placement.point < 0 || size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    // Points in the contours already passed. With contours of 4 and 3 points, number 5 is index 1
    // of the second, and number 7 finds no point.
    int first = 0;
    for (const auto &row : workContours) {
        const int n = static_cast<int>(row.size());
        if (placement.point < first + n) {
            const int k = placement.point - first;
            const plan::PlanPoint p = row[k];
            const plan::PlanPoint q = row[k + 1 < n ? k + 1 : 0];
            // Measured from the y axis toward the x axis, hence dx before dy: a side going
            // straight up gives 0, one going right gives pi/2. A side of no length counts as 0.
            const double sigma = p.x != q.x || p.y != q.y ? std::atan2(q.x - p.x, q.y - p.y) : 0;
            const auto theta = static_cast<float>(placement.angle * M_PI / 180 + sigma);
            const float c = std::cos(theta);
            const float s = std::sin(theta);
            const double a = placement.height;
            const double ratio = static_cast<double>(size.width()) / size.height();
            const double hb = std::abs(a * c) + std::abs(a * s * ratio);
            const double wb = std::abs(a * s) + std::abs(a * c * ratio);
            // (sin, cos) of sigma runs along the side and (cos, -sin) to its right. From the
            // origin with a side going up, along 10 and across 5 give bx 5 and by 10.
            const double bx = p.x * kx + placement.along * std::sin(sigma) +
                              placement.across * std::cos(sigma);
            const double by = p.y * ky + placement.along * std::cos(sigma) -
                              placement.across * std::sin(sigma);
            // The picture's own bottom-left corner stays on (bx, by) through the turn; each case
            // shifts the box by where that corner lies in it. Unturned and 10 cm high, the top is
            // by + 10. Pi/2 in single precision lies just above HalfPi, which does no harm because
            // neighbouring cases agree at the quarter turns.
            PictureBox box{bx, by, wb, hb, theta};
            if (theta >= 0 && theta <= HalfPi) {
                box.top = by + a * c;
            } else if (theta > HalfPi) {
                box.left = bx + a * c * ratio;
            } else if (theta >= -HalfPi) {
                box.left = bx + a * s;
                box.top = by + hb;
            } else {
                box.left = bx - wb;
                box.top = by + hb + a * c;
            }
            return box;
        }
        first += n;
    }
    return std::nullopt;
}

QImage TurnPicture(const QImage &source, float theta)
{
    // The loop below reads and writes whole QRgb values, so the pixels must be 32 bits wide.
    const QImage s = source.convertToFormat(QImage::Format_RGB32);
    const int w = s.width();
    const int h = s.height();
    const float c = std::cos(theta);
    const float sn = std::sin(theta);
    // The four corners after the turn, in y-down pixels. Their least x and y may be negative and
    // become the offset of the new image's top-left pixel.
    const double xs[] = {0, -h * sn, w * c - h * sn, w * c};
    const double ys[] = {0, h * c, w * sn + h * c, w * sn};
    const double minX = *std::min_element(std::begin(xs), std::end(xs));
    const double maxX = *std::max_element(std::begin(xs), std::end(xs));
    const double minY = *std::min_element(std::begin(ys), std::end(ys));
    const double maxY = *std::max_element(std::begin(ys), std::end(ys));
    const int rw = DevicePixel(std::ceil(maxX - minX));
    const int rh = DevicePixel(std::ceil(maxY - minY));
    QImage turned(std::max(rw, 1), std::max(rh, 1), QImage::Format_RGB32);
    turned.fill(Qt::white);
    for (int y = 0; y < rh; ++y) {
        auto *line = reinterpret_cast<QRgb *>(turned.scanLine(y));
        for (int x = 0; x < rw; ++x) {
            // Each target pixel is turned back to its source pixel, which leaves no holes as
            // turning the source forward would.
            const int sx = DevicePixel((x + minX) * c + (y + minY) * sn);
            const int sy = DevicePixel((y + minY) * c - (x + minX) * sn);
            if (sx >= 0 && sx < w && sy >= 0 && sy < h)
                line[x] = reinterpret_cast<const QRgb *>(s.constScanLine(sy))[sx];
        }
    }
    return turned;
}

QRect LayerRect(const PictureBox &box, double scale, int layerHeight, QSize turned)
{
    const int left = DevicePixel(scale * box.left);
    // The box is y-up and the layer y-down. At 10 pixels per cm on a layer 100 high, a box with
    // top 8 and height 5 runs from row 20 to row 70.
    const int top = layerHeight - DevicePixel(scale * box.top);
    const double aspect = turned.height() > 0
                              ? static_cast<double>(turned.width()) / turned.height()
                              : 0;
    const int right = DevicePixel(scale * box.height * aspect + scale * box.left);
    const int bottom = DevicePixel(layerHeight - (box.top - box.height) * scale);
    return {left, top, right - left, bottom - top};
}

QImage BuildPictureLayer(const PictureLayerInput &input, double scale)
{
    const int width = DevicePixel(scale * input.extX);
    const int height = DevicePixel(scale * input.extY);
    // The null image returned here is what the caller tests for before drawing.
    if (width <= 0 || height <= 0 || !input.pictures || input.workContours.empty())
        return {};
    QImage layer(width, height, QImage::Format_RGB32);
    layer.fill(Qt::white);
    bool drawn = false;
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // AND with white changes nothing, so the white corners of a turned picture do not wipe out
        // one beneath it. Where two pictures overlap, their bits combine whatever their order.
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        for (const PicturePlacement &placement : PictureStatements(input.script)) {
            const auto picture = input.pictures->find(placement.imageId);
            if (picture == input.pictures->end() || picture->second.isNull())
                continue;
            const std::optional<PictureBox> box = PlacePicture(
                placement, input.workContours, input.kx, input.ky, picture->second.size());
            if (!box || box->height <= 0)
                continue;
            QImage source = picture->second;
            // Only ever shrinks, and before the turn, whose cost grows with the pixels. At 100
            // pixels per cm a picture 5 cm high is cut to 1000 rows; one of 800 rows stays as it
            // is.
            const int wanted =
                std::max(1, DevicePixel(SourceOversampling * scale * placement.height));
            if (source.height() > wanted)
                source = source.scaledToHeight(wanted, Qt::SmoothTransformation);
            const QImage turned = TurnPicture(source, box->theta);
            painter.drawImage(LayerRect(*box, scale, height, turned.size()), turned);
            drawn = true;
        }
        if (!drawn)
            return {};
        // white outside the outline; cut-outs keep the pictures, their outlines go over them
        QImage mask(width, height, QImage::Format_RGB32);
        mask.fill(Qt::white);
        {
            // The inner scope ends this painter before the mask is read as an image; the outer one
            // likewise ends the layer's painter before the layer is returned.
            QPainter maskPainter(&mask);
            maskPainter.setPen(Qt::black);
            maskPainter.setBrush(Qt::black);
            QPolygon outline;
            for (const plan::PlanPoint &p : input.workContours[0])
                outline << QPoint(DevicePixel(p.x * scale * input.kx),
                                  DevicePixel(scale * input.extY - p.y * scale * input.ky));
            maskPainter.drawPolygon(outline);
        }
        // OR with white gives white and OR with black keeps the pixel, so this must come after the
        // last picture.
        painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        painter.drawImage(0, 0, mask);
    }
    return layer;
}

} // namespace sheets
