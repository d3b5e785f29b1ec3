// The picture sheet of a multi-texture order: the parts plan with each part's own seams and the
// parts table below it.
#include "recordingdevice.h"

#include "multitexture/partseams.h"
#include "sheets/picturesheet.h"
#include "sheets/sheetdata.h"
#include "sheets/sheetmapping.h"
#include "sheets/sheetrenderers.h"
#include "texts/texttable.h"

#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int Dpi = 600;
const sheets::SheetMapping Printer = sheets::PrinterMapping(Dpi, Dpi, 0, 0);
constexpr int Built = 63;

// A ceiling 100 wide and 700 long split into one part, its order on a 320 cm roll with a shrink
// of 0.05 and seams across the long side from its left end.
sheets::OrderSheetData SplitCeiling()
{
    sheets::OrderSheetData data;
    data.msgText.assign(texts::MessageSlotCount, QString());
    for (const auto &[slot, text] :
         texts::MessageTexts(texts::EmbeddedTable(QStringLiteral("messages")), 1))
        data.msgText[static_cast<std::size_t>(slot)] = text;
    data.contours = {{{0, 0}, {0, 700}, {100, 700}, {100, 0}}};
    data.workContours = data.contours;
    data.printpar = {{2, QStringLiteral("Courier New"), {10, 8, 10, {}, {}},
                      {0.7, 0.3, 0.3, {}, {}}, {}}};
    data.header.multiTexture = true;
    data.splitStored = true;
    data.multi.planRead = true;
    data.multi.plan = multitexture::ParseData("a1;1;1;0;0;0;0.05;0;1;2;3;b", data.contours);
    double alpha = 0;
    data.multi.seams = {multitexture::PartSeamSegments(
        data.multi.plan.PartPoints[0], {"Last=4;Shov(1,3,0,1,0,0);", 0.05, 320}, alpha)};
    data.multi.rows = {{"Part 1", "K1-1-Part 1", "Film / White"}};
    data.multi.rowReady = {true};
    return data;
}

QStringList Record(const sheets::OrderSheetData &data)
{
    RecordingDevice device(QSize(4960, 7016), Dpi);
    QPainter painter(&device);
    sheets::DrawRisSheet(painter, Printer,
                         {true, true, Built, 1, std::make_shared<const sheets::OrderSheetData>(data)});
    painter.end();
    return device.calls;
}

bool Drew(const QStringList &calls, const QString &text)
{
    return calls.contains(QRegularExpression("^text \\S+ \\S+ " + QRegularExpression::escape(text) + "$"));
}

TEST(MultiTextureBlock, SeamsOfThePartOrderStandItsStretchedRollApart)
{
    const QStringList calls = Record(SplitCeiling());
    // the corners A (0, 0) and B (0, 700) give the figure's scale
    static const QRegularExpression ellipse("^ellipse (\\S+) (\\S+) (\\S+) (\\S+)$");
    std::vector<double> ys;
    for (const QString &call : calls)
        if (const auto m = ellipse.match(call); m.hasMatch())
            ys.push_back((m.captured(2).toDouble() + m.captured(4).toDouble()) / 2);
    ASSERT_GE(ys.size(), 2u);
    const double pixelsPerCm = (ys[0] - ys[1]) / 700;
    ASSERT_GT(pixelsPerCm, 0);
    // the dashes of the seams: horizontal pieces strictly inside the outline's height
    static const QRegularExpression line("^line (\\S+) (\\S+) (\\S+) (\\S+)$");
    std::set<double> seamYs;
    for (const QString &call : calls)
        if (const auto m = line.match(call); m.hasMatch()) {
            const double y1 = m.captured(2).toDouble();
            if (y1 == m.captured(4).toDouble() && y1 < ys[0] - 2 && y1 > ys[1] + 2)
                seamYs.insert(y1);
        }
    ASSERT_EQ(seamYs.size(), 2u);
    const double apart = (*seamYs.rbegin() - *seamYs.begin()) / pixelsPerCm;
    EXPECT_NEAR(apart, 336.84, 0.5);
    EXPECT_NEAR((ys[0] - *seamYs.rbegin()) / pixelsPerCm, 336.84, 0.5);
    // the part's number, and the parts table below the figure
    for (const char *text : {"Part 1", "Parts", "Part", "Orders number", "K1-1-Part 1",
                             "Film / White"})
        EXPECT_TRUE(Drew(calls, text)) << text;
}

TEST(MultiTextureBlock, NoSplitStoredDrawsNoFigure)
{
    sheets::OrderSheetData data = SplitCeiling();
    data.splitStored = false;
    const QStringList calls = Record(data);
    EXPECT_FALSE(calls.filter(QRegularExpression("^ellipse ")).size() > 0);
    EXPECT_FALSE(Drew(calls, "Parts"));
}

} // namespace
