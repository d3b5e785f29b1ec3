/*
 * Turns sheet centimetres, font sizes and pen widths into whole device units. A SheetMapping built
 * for the screen or the printer is handed to each conversion, and all of these end in DevicePixel,
 * so they share one rule for rounding and range. The functions keep no state.
 */
#include "sheets/sheetmapping.h"

#include "session/numformat.h"
#include "session/settings.h"

#include <algorithm>
#include <cmath>

namespace sheets {

int DevicePixel(long double value)
{
    // Tested first because clamp lets a NaN through, and converting one to int is undefined.
    // Infinities are left to the clamp.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(value, -MaxDevicePixel, MaxDevicePixel)));
}

SheetMapping ScreenMapping(double dpiX, double dpiY)
{
    return {dpiX * CmPerInchInverse, dpiY * CmPerInchInverse, 1.0, 0, 0};
}

SheetMapping PrinterMapping(double dpiX, double dpiY, double offsetX, double offsetY)
{
    return {dpiX * CmPerInchInverse, dpiY * CmPerInchInverse, 1.0, offsetX, offsetY};
}

int DeviceX(const SheetMapping &mapping, double x)
{
    // The offset comes off before truncation: 2 cm at 600 dpi is 472.44 pixels, and an offset of
    // 100 leaves 372.
    return DevicePixel(static_cast<long double>(x) * mapping.SheetScale * mapping.PxPerCmX -
                       mapping.PageOffsetX);
}

int DeviceY(const SheetMapping &mapping, double y)
{
    return DevicePixel(static_cast<long double>(y) * mapping.SheetScale * mapping.PxPerCmY -
                       mapping.PageOffsetY);
}

QPoint DevicePoint(const SheetMapping &mapping, double x, double y)
{
    return {DeviceX(mapping, x), DeviceY(mapping, y)};
}

int FontPoints(const SheetMapping &mapping, double size)
{
    return DevicePixel(static_cast<long double>(size) * mapping.SheetScale);
}

int PenFromMm(const SheetMapping &mapping, double mm, int floor)
{
    // The 0.1 turns millimetres into centimetres. A 0.25 mm pen is 5 pixels at 600 dpi, but 0 at
    // 96 dpi, where `floor` replaces it.
    const int width = DevicePixel(static_cast<long double>(mm) * mapping.PxPerCmY * 0.1);
    return width < 1 ? floor : width;
}

QSize SheetPixelSize(const SheetMapping &mapping, double heightCm)
{
    return ZoomedSize(mapping, heightCm, 1.0);
}

QSize ZoomedSize(const SheetMapping &mapping, double heightCm, double zoom)
{
    // Zoom is applied before truncation: at 96 dpi and 1.5 the width is 1190, not 1.5 times the
    // truncated 793.
    return {DevicePixel(static_cast<long double>(mapping.PxPerCmX) * zoom * SheetWidthCm),
            DevicePixel(static_cast<long double>(mapping.PxPerCmY) * zoom * heightCm)};
}

std::optional<double> ZoomFromText(const QString &text)
{
    const double percent = session::ReadNumber(text);
    // The negated test refuses a NaN as well as zero and negative numbers.
    if (!(percent > 0) || percent > session::MaxZoomFactor * 100)
        return std::nullopt;
    return percent / 100;
}

int PictureLeft(int boxWidth, int pictureWidth)
{
    return std::max((boxWidth - pictureWidth) / 2, 0);
}

} // namespace sheets
