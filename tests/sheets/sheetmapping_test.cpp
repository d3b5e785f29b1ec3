/*
 * Checks the arithmetic that turns sheet centimetres into device pixels, then checks that the
 * sheet renderers use it. A mapping is built from a screen's or printer's dpi, with a printer's
 * offset subtracted, and is handed to helpers that place points, size zoomed pictures and choose
 * pen widths. The expected values pin one rounding rule: the full result is computed in floating
 * point and its fraction dropped once, at the end. The last test runs each renderer against a
 * recording device and compares the calls it logged.
 */
#include "sheets/sheetmapping.h"
#include "sheets/sheetrenderers.h"

#include "recordingdevice.h"

#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

namespace {

struct MappingCase {
    const char *name;
    double dpi;
    // In device pixels, not centimetres: at 600 dpi the right edge is 21 / 2.54 * 600 = 4960.6,
    // less 100 gives 4860.
    double offset; // the printer's physical offset, both axes
    double x, y;   // cm
    int deviceX, deviceY;
};

class SheetMappingTest : public testing::TestWithParam<MappingCase> {};

TEST_P(SheetMappingTest, TruncatesTheWholeExpressionTowardZero)
{
    const MappingCase &c = GetParam();
    const sheets::SheetMapping mapping = sheets::PrinterMapping(c.dpi, c.dpi, c.offset, c.offset);
    EXPECT_EQ(sheets::DevicePoint(mapping, c.x, c.y), QPoint(c.deviceX, c.deviceY));
}

// Coordinates are clamped to plus or minus 2^24 (16777216), which leaves an int room for later
// additions. NaN maps to 0 on its own axis only: y = 1 cm still gives 236.
INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetMappingTest,
    testing::Values(MappingCase{"rightAndBottomEdgesAt96", 96, 0, 21, 29.7, 793, 1122},
                    MappingCase{"rightAndBottomEdgesAt120", 120, 0, 21, 29.7, 992, 1403},
                    // -0.7 cm is -26.46 pixels: toward zero, not down
                    MappingCase{"negativeTruncatesTowardZero", 96, 0, -0.7, -0.01, -26, 0},
                    MappingCase{"leftOfThePrintableArea", 600, 100, 0, 0, -100, -100},
                    MappingCase{"printerAt600", 600, 100, 21, 29.7, 4860, 6915},
                    // a point of a figure scaled from damaged numbers, far off the paper, is
                    // clipped: it became INT_MIN, and a mark's box about it overflowed
                    MappingCase{"farOffThePaper", 600, 0, -1e30, 1e30, -(1 << 24), 1 << 24},
                    MappingCase{"noNumber", 600, 0, std::nan(""), 1, 0, 236}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(SheetMapping, ScreenMappingIsTheScreensPixelsPerCentimetre)
{
    const sheets::SheetMapping mapping = sheets::ScreenMapping(96, 96);
    // 96 dpi divided by 2.54 cm per inch.
    EXPECT_DOUBLE_EQ(mapping.PxPerCmX, 37.795275590551181);
    EXPECT_DOUBLE_EQ(mapping.SheetScale, 1.0);
    EXPECT_EQ(mapping.PageOffsetX, 0);
    // -0.7 px after mapping: 0, not -1
    const sheets::SheetMapping shifted = sheets::PrinterMapping(96, 96, 0.7, 0);
    EXPECT_EQ(sheets::DeviceX(shifted, 0), 0);
}

struct SizeCase {
    const char *name;
    double dpi;
    // There is no width input, because the expected widths all come from a 21 cm wide sheet.
    double heightCm;
    double zoom;
    int width, height;
};

class SheetSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(SheetSizeTest, PreviewBitmapsAndZoomedPictures)
{
    const SizeCase &c = GetParam();
    const sheets::SheetMapping mapping = sheets::ScreenMapping(c.dpi, c.dpi);
    EXPECT_EQ(sheets::ZoomedSize(mapping, c.heightCm, c.zoom), QSize(c.width, c.height));
}

// Zoom has to be applied before the fraction is dropped: 21 cm at 96 dpi is 793.7 pixels, so twice
// that is 1587, whereas doubling the truncated 793 would give 1586.
INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetSizeTest,
    testing::Values(SizeCase{"a4At96", 96, 29.7, 1, 793, 1122},
                    SizeCase{"tallAt96", 96, 31, 1, 793, 1171},
                    SizeCase{"a4At120", 120, 29.7, 1, 992, 1403},
                    SizeCase{"tallAt120", 120, 31, 1, 992, 1464},
                    SizeCase{"twiceAt96", 96, 29.7, 2, 1587, 2245},
                    SizeCase{"threeQuartersAt96", 96, 29.7, 0.75, 595, 841}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(SheetMapping, ZoomTexts)
{
    EXPECT_EQ(sheets::ZoomFromText("200%"), 2.0);
    EXPECT_EQ(sheets::ZoomFromText("150"), 1.5);
    // Blanks around the number are accepted, and the percent sign is optional.
    EXPECT_EQ(sheets::ZoomFromText(" 75 %"), 0.75);
    // Zero, negative and far too large zooms are refused like text that is no number, not clamped
    // to a limit.
    for (const char *none : {"abc", "", "%", "0%", "-50%", "100000%"})
        EXPECT_EQ(sheets::ZoomFromText(none), std::nullopt) << none;
}

TEST(SheetMapping, PenWidthsFromMillimetresWithTheirFloor)
{
    const sheets::SheetMapping screen = sheets::ScreenMapping(96, 96);
    // 0.7 mm is 0.07 cm, or 2.6 pixels, cut to 2. The last argument is the least width returned:
    // 0.1 mm is 0.4 pixels, which would otherwise become 0.
    EXPECT_EQ(sheets::PenFromMm(screen, 0.7, 2), 2);
    EXPECT_EQ(sheets::PenFromMm(screen, 0.3, 1), 1);
    EXPECT_EQ(sheets::PenFromMm(screen, 0.1, 2), 2); // a contour pen
    EXPECT_EQ(sheets::PenFromMm(screen, 0.1, 1), 1); // a diagonal pen
    const sheets::SheetMapping printer = sheets::PrinterMapping(600, 600, 0, 0);
    EXPECT_EQ(sheets::PenFromMm(printer, 0.7, 2), 16);
    EXPECT_EQ(sheets::PenFromMm(printer, 0.3, 1), 7);
    // The size stays in points, so 600 dpi does not scale it; only the fraction is dropped.
    EXPECT_EQ(sheets::FontPoints(printer, 10.9), 10);
}

TEST(SheetMapping, PictureCentredOrAtTheLeftEdge)
{
    // Half of the spare 65 pixels is 32.5, cut to 32.
    EXPECT_EQ(sheets::PictureLeft(858, 793), 32);
    EXPECT_EQ(sheets::PictureLeft(700, 793), 0); // never left of the box: its edge stays reachable
    EXPECT_EQ(sheets::PictureLeft(793, 793), 0);
}

// Every sheet of this program draws its page through the one mapping, whatever the device.
TEST(SheetRenderers, DrawTheirPageThroughTheMappingOnAnyDevice)
{
    for (int sheet = 0; sheet < sheets::SheetCount; ++sheet) {
        // A new device for each sheet keeps its recorded calls apart from those of the sheets
        // before.
        RecordingDevice device(QSize(4960, 7016), 600);
        QPainter painter(&device);
        const sheets::SheetMapping mapping = sheets::PrinterMapping(600, 600, 100, 50);
        sheets::RendererOf(static_cast<sheets::Sheet>(sheet))(painter, mapping, {});
        painter.end();
        // Page height less the 50 pixel offset: 29.7 cm is 7015.7 pixels, giving 6965; Koord2
        // expects 7272, which matches a 31 cm page (7322.8 pixels).
        const int bottom = sheet == static_cast<int>(sheets::Sheet::Koord2) ? 7272 : 6965;
        // the order's sheets leave the caller's page as it is for an order not built
        const bool ordered = sheet == static_cast<int>(sheets::Sheet::Faks) ||
                             sheet == static_cast<int>(sheets::Sheet::Ris) ||
                             sheet == static_cast<int>(sheets::Sheet::Cut) ||
                             sheet == static_cast<int>(sheets::Sheet::Cut2);
        // The four numbers are left, top, right and bottom edges, not a width and height: 4860 is
        // the 4960.6 pixel page width less the offset of 100.
        EXPECT_EQ(device.calls,
                  ordered ? QStringList{}
                          : QStringList{QStringLiteral("rect -100 -50 4860 %1").arg(bottom)})
            << sheet;
    }
}

} // namespace
