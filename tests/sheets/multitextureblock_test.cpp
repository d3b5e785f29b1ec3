// The picture and film-panels sheets of a multi-texture order: the parts plan with each part's
// own seams and the parts table below it.
#include "recordingdevice.h"

#include "multitexture/partseams.h"
#include "sheets/panelsheet.h"
#include "sheets/picturesheet.h"
#include "sheets/sheetdata.h"
#include "sheets/sheetmapping.h"
#include "sheets/sheetrenderers.h"
#include "texts/texttable.h"

#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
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

QStringList Record(const sheets::OrderSheetData &data,
                   sheets::SheetRenderer renderer = sheets::DrawRisSheet)
{
    RecordingDevice device(QSize(4960, 7016), Dpi);
    QPainter painter(&device);
    renderer(painter, Printer,
             {true, true, Built, 1, std::make_shared<const sheets::OrderSheetData>(data)});
    painter.end();
    return device.calls;
}

bool Drew(const QStringList &calls, const QString &text)
{
    return calls.contains(QRegularExpression("^text \\S+ \\S+ " + QRegularExpression::escape(text) + "$"));
}

// The device y of the first text drawn as `text`; none when it is not drawn.
std::optional<double> TextY(const QStringList &calls, const QString &text)
{
    const QRegularExpression pattern("^text \\S+ (\\S+) " + QRegularExpression::escape(text) +
                                     "$");
    for (const QString &call : calls)
        if (const auto m = pattern.match(call); m.hasMatch())
            return m.captured(1).toDouble();
    return std::nullopt;
}

// The device y of every point mark, in drawing order: the plan's corners first.
std::vector<double> MarkYs(const QStringList &calls)
{
    static const QRegularExpression ellipse("^ellipse (\\S+) (\\S+) (\\S+) (\\S+)$");
    std::vector<double> ys;
    for (const QString &call : calls)
        if (const auto m = ellipse.match(call); m.hasMatch())
            ys.push_back((m.captured(2).toDouble() + m.captured(4).toDouble()) / 2);
    return ys;
}

constexpr double PxPerCm = Dpi / 2.54;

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

// The split ceiling with the film-panels sheet's print parameters and the slots of the parts'
// labels and table title told apart from the texts around them.
sheets::OrderSheetData SplitCeilingOnPanels(int bodySize = 10)
{
    sheets::OrderSheetData data = SplitCeiling();
    data.printpar.push_back({4, QStringLiteral("Courier New"), {10, 8, bodySize, {}, {}},
                             {0.7, 0.3, 0.3, {}, {}}, {}});
    data.msgText[160] = QStringLiteral("Label ");
    data.msgText[201] = QStringLiteral("Table of parts");
    data.msgText[202] = QStringLiteral("Piece");
    return data;
}

struct BlockSheetCase {
    const char *name;
    sheets::SheetRenderer renderer;
    const char *partLabel;
    bool rowsApart; // the table's rows 0.6 cm apart, else a line of its 10-point font
};

class BlockOnEachSheet : public testing::TestWithParam<BlockSheetCase> {};

TEST_P(BlockOnEachSheet, LabelsThePartsAndSpacesTheTableAsItsSheetDoes)
{
    const BlockSheetCase &c = GetParam();
    const QStringList calls = Record(SplitCeilingOnPanels(), c.renderer);
    EXPECT_TRUE(Drew(calls, c.partLabel));
    EXPECT_EQ(calls.filter(QRegularExpression("^text \\S+ \\S+ (Label 1|Piece 1)$")).size(), 1);
    EXPECT_EQ(MarkYs(calls).size(), 4u); // the four corners, no free points
    const std::optional<double> title = TextY(calls, "Table of parts");
    const std::optional<double> heads = TextY(calls, "Orders number");
    const std::optional<double> row = TextY(calls, "K1-1-Part 1");
    ASSERT_TRUE(title && heads && row);
    EXPECT_EQ(TextY(calls, "Piece"), heads); // the column head of the parts
    const double step = (*heads - *title) / PxPerCm;
    EXPECT_NEAR((*row - *heads) / PxPerCm, step, 1.5 / PxPerCm);
    if (c.rowsApart)
        EXPECT_NEAR(step, 0.6, 1.5 / PxPerCm);
    else
        EXPECT_TRUE(step > 0.3 && step < 0.5) << step;
}

INSTANTIATE_TEST_SUITE_P(
    MultiTextureBlock, BlockOnEachSheet,
    testing::Values(BlockSheetCase{"picture", sheets::DrawRisSheet, "Label 1", false},
                    BlockSheetCase{"panels", sheets::DrawCut2Sheet, "Piece 1", true}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(MultiTextureBlock, PanelsSheetFitsThePlanIntoAtMost16CmEndingBy25Cm)
{
    // a 10-point header leaves more than 16 cm above 25 cm: the plan's 700 cm take 16 cm
    std::vector<double> ys = MarkYs(Record(SplitCeilingOnPanels(10), sheets::DrawCut2Sheet));
    ASSERT_GE(ys.size(), 2u);
    EXPECT_NEAR((ys[0] - ys[1]) / PxPerCm, 16, 2 / PxPerCm);
    EXPECT_LT(ys[0] / PxPerCm, 25 - 0.1);
    // a 24-point header leaves less: the plan fills it down to 25 cm, without the table's room
    const QStringList large = Record(SplitCeilingOnPanels(24), sheets::DrawCut2Sheet);
    ys = MarkYs(large);
    ASSERT_GE(ys.size(), 2u);
    EXPECT_NEAR(ys[0] / PxPerCm, 25, 2 / PxPerCm);
    EXPECT_LT((ys[0] - ys[1]) / PxPerCm, 16 - 1);
    // the table's title a centimetre below the plan's base, its top there
    const std::optional<double> title = TextY(large, "Table of parts");
    ASSERT_TRUE(title);
    EXPECT_GT(*title / PxPerCm, 26.0);
    EXPECT_LT(*title / PxPerCm, 26.6);
}

TEST(MultiTextureBlock, PanelsSheetHeaderPast25CmLeavesThePlanNoRoomAndNeverMirrorsIt)
{
    const sheets::OrderSheetData data = SplitCeilingOnPanels(72);
    const QStringList calls = Record(data, sheets::DrawCut2Sheet);
    const std::optional<double> perimeter = TextY(calls, data.Msg(197));
    ASSERT_TRUE(perimeter);
    const std::vector<double> ys = MarkYs(calls);
    ASSERT_FALSE(ys.empty());
    // a negative box turned the plan upside down over the summary lines
    EXPECT_GT(*std::min_element(ys.begin(), ys.end()), *perimeter);
    EXPECT_EQ(*std::min_element(ys.begin(), ys.end()), *std::max_element(ys.begin(), ys.end()));
}

TEST(MultiTextureBlock, PanelsSheetWithoutAStoredSplitEndsAfterItsHeader)
{
    sheets::OrderSheetData data = SplitCeilingOnPanels();
    data.splitStored = false;
    const QStringList calls = Record(data, sheets::DrawCut2Sheet);
    EXPECT_TRUE(Drew(calls, data.Msg(196))); // the summary lines
    EXPECT_FALSE(Drew(calls, "K1-1-Part 1"));
    EXPECT_TRUE(calls.filter(QRegularExpression("^(ellipse|line|polygon|path) ")).isEmpty())
        << calls.join('\n').toStdString();
    EXPECT_FALSE(Drew(calls, "Table of parts"));
}

} // namespace
