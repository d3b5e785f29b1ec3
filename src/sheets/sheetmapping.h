#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

namespace sheets {

// One inch in centimetres, inverted: device pixels per centimetre from pixels per inch.
constexpr double CmPerInchInverse = 0.39370078740157477;
constexpr double SheetWidthCm = 21.0;
constexpr double SheetHeightCm = 29.7;
constexpr double TallSheetHeightCm = 31.0; // the coordinates sheet

// How a sheet in centimetres (x right, y down from the top-left corner of the A4 page) lands on
// the device at hand: the screen preview, the printer or a recording device.
struct SheetMapping {
    double PxPerCmX = 0;
    double PxPerCmY = 0;
    double SheetScale = 1.0;
    double PageOffsetX = 0; // device pixels left of the printable area (printer only)
    double PageOffsetY = 0;
    friend bool operator==(const SheetMapping &, const SheetMapping &) = default;
};

// The preview's mapping from the screen's logical pixels per inch.
SheetMapping ScreenMapping(double dpiX, double dpiY);
// The printer's, with its physical offsets in printer pixels.
SheetMapping PrinterMapping(double dpiX, double dpiY, double offsetX, double offsetY);

// A device coordinate as a pixel, truncated toward zero. A point far off the paper (a figure
// scaled from damaged numbers) is clipped to MaxDevicePixel either way, and one that is no
// number to 0, so that boxes, margins and sums of pixels stay within int: INT_MIN less a
// mark's radius overflowed before.
constexpr long double MaxDevicePixel = 1 << 24;
int DevicePixel(long double value);

// Device coordinates truncate toward zero over the whole expression: -0.7 gives 0.
int DeviceX(const SheetMapping &mapping, double x);
int DeviceY(const SheetMapping &mapping, double y);
QPoint DevicePoint(const SheetMapping &mapping, double x, double y);

// A font size in points from a stored size.
int FontPoints(const SheetMapping &mapping, double size);
// A pen width in device pixels from millimetres, at least `floor` pixels.
int PenFromMm(const SheetMapping &mapping, double mm, int floor);

// The bitmap of a sheet `heightCm` high: 793 x 1122 on a 96-dpi screen.
QSize SheetPixelSize(const SheetMapping &mapping, double heightCm);
// The same sheet shown at a zoom factor (the bitmap is stretched, never redrawn).
QSize ZoomedSize(const SheetMapping &mapping, double heightCm, double zoom);

// The factor of a zoom text ("150%" 1.5); none for a text without a number above 0 or beyond
// the largest zoom of the program.
std::optional<double> ZoomFromText(const QString &text);

// The left edge of a picture centred across a box; 0 where it does not fit, so that its left
// side stays reachable.
int PictureLeft(int boxWidth, int pictureWidth);

} // namespace sheets
