#include "recordingdevice.h"

#include "additions/formsdrawing.h"
#include "mounting/mountdrawing.h"
#include "mounting/mountelements.h"
#include "sheets/coordsheet.h"
#include "sheets/mountingsheet.h"
#include "sheets/orderheader.h"
#include "sheets/sheetcanvas.h"
#include "sheets/sheetprinter.h"
#include "sheets/warrantycard.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace {

using sheets::SheetOrder;

constexpr int Dpi = 300;
const sheets::SheetMapping Mapping = sheets::ScreenMapping(Dpi, Dpi);
const QSize Paper = sheets::SheetPixelSize(Mapping, sheets::SheetHeightCm);

SheetOrder Built(int page = 1)
{
    return {true, true, 63, page, {}}; // every stage up to the accepted seams
}

std::vector<QString> EnglishSlots()
{
    std::vector<QString> text(300);
    const std::pair<int, const char *> englishTexts[] = {
        {40, "Lamp="},
        {41, "Relative to "},
        {42, "Luster of ceiling fastening"},
        {43, "Luster on a hook"},
        {44, "Edging of the pipe"},
        {45, "Split"},
        {49, "Luster of ceiling fastening(circle)"},
        {184, "Order"},
        {186, "Company"},
        {187, "Adress"},
        {188, "Phone"},
        {189, "Texture/Color"},
        {190, "Multitextures"},
        {191, "Harpoon"},
        {211, "Part "},
        {212, "Transversal tension-"},
        {213, "%, longitudinal- "},
        {214, "Coordinates"},
        {215, "Mounting draft"},
        {218, "Mounting components. Accurate dimensions must be defined on installation site."},
        {219, "Width="},
        {220, "Length="}};
    for (const auto &[slot, english] : englishTexts)
        text[slot] = QString::fromUtf8(english);
    return text;
}

// A text item as the device received it: its baseline's left end.
struct DrawnText {
    double x = 0, y = 0;
    QString text;
};
std::vector<DrawnText> Texts(const QStringList &calls)
{
    std::vector<DrawnText> texts;
    for (const QString &call : calls)
        if (call.startsWith(QStringLiteral("text "))) {
            const QStringList parts = call.split(' ');
            texts.push_back({parts[1].toDouble(), parts[2].toDouble(),
                             parts.mid(3).join(' ')});
        }
    return texts;
}
QStringList TextsOnly(const QStringList &calls)
{
    QStringList texts;
    for (const DrawnText &text : Texts(calls))
        texts << text.text;
    return texts;
}

template <typename Data, typename Draw>
QStringList Record(const Data &data, int page, Draw draw,
                       const sheets::SheetMapping &mapping = Mapping)
{
    RecordingDevice device(sheets::SheetPixelSize(mapping, sheets::SheetHeightCm),
                           static_cast<int>(std::lround(mapping.PxPerCmX / sheets::CmPerInchInverse)));
    QPainter painter(&device);
    draw(painter, mapping, Built(page), data);
    painter.end();
    return device.calls;
}

// ---- the mounting sheet ----

// A room of 400 x 300 cm, clockwise, with a square cut-out.
plan::ContourSet Room()
{
    return {{{0, 0}, {0, 300}, {400, 300}, {400, 0}},
            {{100, 100}, {100, 150}, {150, 150}, {150, 100}}};
}

std::string Statement(int id, mounting::FormKind kind, int shape, int placement, int corner,
                      std::vector<double> values)
{
    return mounting::WriteMountStatement(id, static_cast<int>(kind), shape, placement, corner,
                                         values);
}

// One element of each kind, a dimension between the lamp and the chandelier, then `lamps`
// further lamps.
sheets::MontSheetData MountingOrder(int lamps)
{
    using mounting::FormKind;
    sheets::MontSheetData data;
    data.contours = additions::ShiftedFigure(Room()).contours;
    data.params.namefont = QStringLiteral("Arial");
    data.params.fstyle = {10, 8, 10, std::nullopt, std::nullopt};
    data.params.line = {0.5, 0.3, std::nullopt, std::nullopt, std::nullopt};
    data.msgText = EnglishSlots();
    data.header.verszak = QStringLiteral("K1-7");
    data.header.company = QStringLiteral("Rossi & Figli");
    data.header.note = {QStringLiteral("Second floor")};
    std::string script = "Last=4;0_1=300;1_2=400;2_3=300;0_3=400;";
    script += Statement(1, FormKind::Lamp, 0, 1, 0, {120, 80, 4});
    script += Statement(2, FormKind::SettingOutDimension, 0, 0, 0, {0, 0, 300, 400});
    script += Statement(3, FormKind::CeilingChandelier, 0, 1, 0, {200, 150, 40, 40, 0});
    script += Statement(4, FormKind::CeilingChandelier, 1, 0, 2, {30, 50, 20});
    script += Statement(5, FormKind::HookChandelier, 0, 0, 5, {10, 20, 4});
    script += Statement(6, FormKind::PipeBypass, 0, 1, 0, {300, 200, 5});
    script += Statement(7, FormKind::SplitUnit, 0, 0, 1, {40, 60, 60, 20, 90});
    for (int lamp = 0; lamp < lamps; ++lamp)
        script += Statement(8 + lamp, FormKind::Lamp, 0, 1, 0, {10.0 + lamp * 8, 280, 3});
    data.script = script;
    return data;
}

TEST(MountingSheet, LegendNumbersEveryElementButTheDimensionsInScriptOrder)
{
    const QStringList legend = sheets::MontLegend(MountingOrder(0));
    const QStringList expected = {
        "1: Lamp=[X=120.00,Y=80.00,R=4.00]",
        "2: Luster of ceiling fastening[X=200.00,Y=150.00,Width=40.00,Length=40.00]",
        "3: Luster of ceiling fastening(circle) =[Relative to C X=30.00,Y=50.00,R=20.00]",
        "4: Luster on a hook =[Relative to F X=10.00,Y=20.00]",
        "5: Edging of the pipe [X=300.00,Y=200.00,R=5.00]",
        "6: Split =[Relative to B X=40.00,Y=60.00,Width=60.00,Length=20.00]"};
    EXPECT_EQ(legend, expected);
}

TEST(MountingSheet, GridStepIsTypedOrFollowsTheLargerExtent)
{
    struct Case {
        const char *typed;
        double width, height, step;
    };
    const Case cases[] = {{"", 537, 300, 30}, {"0", 537, 300, 30}, {"50", 537, 300, 50},
                          {"", 10, 10, 1},    {"", 0, 0, 1},       {"", 300, 537, 30}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(sheets::MontGridStep(QString::fromUtf8(c.typed), c.width, c.height),
                         c.step)
            << c.typed << " " << c.width << " x " << c.height;
}

TEST(MountingSheet, LegendContinuesOnAFurtherPageAndNothingPassesThePaper)
{
    const sheets::MontSheetData data = MountingOrder(40);
    const QStringList legend = sheets::MontLegend(data);
    ASSERT_EQ(legend.size(), 46);
    ASSERT_EQ(sheets::MontSheetPages(Mapping, Built(), data), 2);

    std::map<QString, int> written;
    for (int page = 1; page <= 2; ++page) {
        const QStringList device =
            Record(data, page, [](auto &&...a) { sheets::DrawMontSheet(a...); });
        const QStringList texts = TextsOnly(device);
        EXPECT_EQ(texts.contains("Mounting draft"), page == 1);
        EXPECT_EQ(texts.contains(EnglishSlots()[218]), page == 1);
        for (const QString &text : texts)
            ++written[text];
        for (const DrawnText &text : Texts(device)) {
            EXPECT_GE(text.y, 0) << text.text.toStdString();
            EXPECT_LE(text.y, Paper.height()) << text.text.toStdString();
        }
        if (page == 2) { // the continuation starts at the top of its page
            EXPECT_LT(Texts(device).front().y, 1.5 * Mapping.PxPerCmY);
        }
    }
    for (const QString &line : legend)
        EXPECT_EQ(written[line], 1) << line.toStdString();
    // the numbers on the plan: six elements and forty lamps
    EXPECT_EQ(written["46"], 1);
}

TEST(MountingSheet, TheGridLabelsWholeStepsAcrossAndUpThePlan)
{
    sheets::MontSheetData data = MountingOrder(0);
    data.contours = {{{0, 0}, {0, 300}, {537, 300}, {537, 0}}};
    data.gridOn = true;
    const QStringList texts =
        TextsOnly(Record(data, 1, [](auto &&...a) { sheets::DrawMontSheet(a...); }));
    // a step of 30 cm: 18 steps across (to 540) and 10 up (to 300), each labelled once a line
    EXPECT_EQ(texts.count("540"), 1);
    EXPECT_EQ(texts.count("300"), 2);
    EXPECT_EQ(texts.count("0"), 2);
    EXPECT_EQ(texts.count("570"), 0);
    data.editStep = QStringLiteral("50");
    const QStringList typed =
        TextsOnly(Record(data, 1, [](auto &&...a) { sheets::DrawMontSheet(a...); }));
    EXPECT_EQ(typed.count("550"), 1); // 11 steps across
    EXPECT_EQ(typed.count("540"), 0);
}

TEST(MountingSheet, ALegendThatFitsTakesOnePage)
{
    EXPECT_EQ(sheets::MontSheetPages(Mapping, Built(), MountingOrder(0)), 1);
}

TEST(MountingSheet, AnOrderWithoutItsBuiltPlanLeavesThePageBlank)
{
    for (const SheetOrder &order : {SheetOrder{true, false, 63, 1, {}}, SheetOrder{true, true, 7, 1, {}}}) {
        RecordingDevice device(Paper, Dpi);
        QPainter painter(&device);
        sheets::DrawMontSheet(painter, Mapping, order, MountingOrder(3));
        painter.end();
        EXPECT_TRUE(device.calls.isEmpty());
    }
}

std::vector<QLineF> Lines(const QStringList &calls)
{
    std::vector<QLineF> lines;
    for (const QString &call : calls)
        if (call.startsWith(QStringLiteral("line "))) {
            const QStringList p = call.split(' ');
            lines.emplace_back(p[1].toDouble(), p[2].toDouble(), p[3].toDouble(), p[4].toDouble());
        }
    return lines;
}

TEST(MountingSheet, ElementsStandWhereTheAdditionsDrawingPutsThemAtTheSameScale)
{
    // a hook chandelier placed from the first corner of the cut-out: its cross alone
    sheets::MontSheetData data = MountingOrder(0);
    data.contours = additions::ShiftedFigure({{{-50, -20}, {-50, 280}, {350, 280}, {350, -20}},
                                              {{50, 80}, {50, 130}, {100, 130}, {100, 80}}})
                        .contours;
    data.script = "Last=4;" + Statement(1, mounting::FormKind::HookChandelier, 0, 0, 4,
                                        {10, 20, 4});
    const sheets::MontPlanPlace place = sheets::PlaceMontPlan(Mapping, data);
    const QStringList sheet = Record(data, 1, [](auto &&...a) { sheets::DrawMontSheet(a...); });

    const int height = 2000;
    RecordingDevice drawing(QSize(2000, height), Dpi);
    {
        QPainter painter(&drawing);
        mounting::DrawMountElements(painter, {place.DrawScale, height}, data.contours,
                                    mounting::MountElements(data.script), 1);
    }
    const std::vector<QLineF> drawn = Lines(drawing.calls);
    ASSERT_EQ(drawn.size(), 2u);
    // the sheet's plan origin, and the additions drawing's
    const QPointF sheetOrigin(std::trunc(place.originX * Mapping.PxPerCmX),
                              std::trunc(place.originY * Mapping.PxPerCmY));
    const QPointF drawingOrigin(50, height - 50);
    for (const QLineF &line : drawn) {
        const QLineF expected = line.translated(sheetOrigin - drawingOrigin);
        const std::vector<QLineF> onSheet = Lines(sheet);
        const bool found = std::any_of(onSheet.begin(), onSheet.end(), [&](const QLineF &l) {
            return std::abs(l.x1() - expected.x1()) <= 1 && std::abs(l.y1() - expected.y1()) <= 1 &&
                   std::abs(l.x2() - expected.x2()) <= 1 && std::abs(l.y2() - expected.y2()) <= 1;
        });
        EXPECT_TRUE(found) << expected.x1() << "," << expected.y1() << " - " << expected.x2()
                           << "," << expected.y2();
    }
}

std::vector<QLineF> Lines(const QStringList &calls);

TEST(MountingSheet, OpensWithTheOrderSheetsHeaderUnderItsOwnTitle)
{
    sheets::MontSheetData data = MountingOrder(0);
    data.header.texture = QStringLiteral("Satin");
    data.header.colour = QStringLiteral("White");
    data.header.pattern = QStringLiteral("Onda");
    const auto draw = [](auto &&...a) { sheets::DrawMontSheet(a...); };
    const QStringList device = Record(data, 1, draw);
    const QStringList texts = TextsOnly(device);
    EXPECT_TRUE(texts.contains(sheets::MakerName()));
    for (const QString &line : sheets::MakerContactLines())
        EXPECT_TRUE(texts.contains(line)) << line.toStdString();
    EXPECT_TRUE(texts.contains("Mounting draft"));
    EXPECT_TRUE(texts.contains("Satin / White / Onda"));
    EXPECT_TRUE(texts.contains("Second floor"));
    // the rule under the maker, none under the order lines
    const int ruleLeft = sheets::DeviceX(Mapping, 1.0), ruleRight = sheets::DeviceX(Mapping, 20.0);
    const std::vector<QLineF> lines = Lines(device);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const QLineF &l) {
                  return l.x1() == ruleLeft && l.x2() == ruleRight && l.y1() == l.y2();
              }),
              1);

    data.header.multiTexture = true;
    const QStringList multi = TextsOnly(Record(data, 1, draw));
    EXPECT_TRUE(multi.contains("Multitextures"));
    EXPECT_FALSE(multi.contains("Satin / White / Onda"));
}

// ---- the sheets' canvas ----

TEST(PointNames, ALabelStepsAsideFromNamesAndIsLeftOutWhereEveryPlaceIsTaken)
{
    sheets::PointNames names(QRect(0, 0, 100, 100));
    names.Reserve(QRect(10, 10, 20, 10)); // a strip length drawn already
    const QSize size(20, 10);
    // edge to edge with it the two read as one word: a space apart
    const std::vector<QPoint> aside{{10, 10}, {30, 10}, {32, 10}, {10, 20}};
    EXPECT_EQ(names.Place(aside, size), QPoint(32, 10)); // the first places are taken
    EXPECT_EQ(names.Place(aside, size), QPoint(10, 20));
    EXPECT_EQ(names.Place(aside, size), std::nullopt); // a crowded figure: left out
    EXPECT_EQ(names.Place({{60, 10}}, size), QPoint(60, 10));
    EXPECT_EQ(names.Place({{90, 50}}, size), std::nullopt); // it would leave the bounds
    // boxes that only share the room kept for ascent and descent do not count as covered
    EXPECT_EQ(names.Place({{10, 29}}, size), QPoint(10, 29));
}


// What a label keeps off: lines drawn on the drawing, other points' marks, reserved text whole
// (an upward label's ends too) and the drawing's bounds.
struct LabelPlaceCase {
    const char *name;
    QPoint at;
    bool placed;
};
class LabelPlaceTest : public testing::TestWithParam<LabelPlaceCase> {};
TEST_P(LabelPlaceTest, KeepsOffLinesMarksTextAndTheBounds)
{
    sheets::PointNames names(QRect(0, 0, 300, 300));
    names.ReserveLine({0, 100}, {300, 100});  // a dimension line across
    names.ReserveLine({200, 0}, {200, 300});  // a strip's border down
    names.ReserveMark({50, 50}, 5);           // another point's mark
    names.Reserve(QRect(100, 150, 20, 60));   // a strip's upward label
    names.ReserveCircle({250, 250}, 20, 2);    // a lamp's ring
    EXPECT_EQ(names.Place({GetParam().at}, QSize(20, 10)).has_value(), GetParam().placed);
}
INSTANTIATE_TEST_SUITE_P(
    PointNames, LabelPlaceTest,
    testing::Values(LabelPlaceCase{"acrossALine", {10, 95}, false},
                    LabelPlaceCase{"standingOnALine", {10, 90}, true},
                    LabelPlaceCase{"beginningUnderABorder", {200, 20}, false},
                    LabelPlaceCase{"besideABorder", {202, 20}, true},
                    LabelPlaceCase{"overAnotherPointsMark", {48, 40}, false},
                    LabelPlaceCase{"overTheEndOfAnUpwardLabel", {95, 206}, false},
                    LabelPlaceCase{"belowTheUpwardLabel", {95, 211}, true},
                    LabelPlaceCase{"offTheBounds", {290, 10}, false},
                    LabelPlaceCase{"edgeToEdgeWithText", {80, 160}, false},
                    LabelPlaceCase{"aSpaceFromText", {77, 160}, true},
                    LabelPlaceCase{"acrossARing", {255, 225}, false},
                    LabelPlaceCase{"whollyInsideALargeRing", {240, 245}, true},
                    LabelPlaceCase{"outsideARing", {272, 272}, true}),
    [](const auto &row) { return std::string(row.param.name); });

// A name goes to the places around its point before it follows another name there after a
// comma, and where that row has no room either, farther out with a leader line.
TEST(PointNames, ANameGoesAroundItsPointThenAfterANameThereThenFartherOut)
{
    RecordingDevice device(Paper, Dpi);
    QPainter painter(&device);
    sheets::SheetCanvas canvas(painter, Mapping);
    canvas.SetFont("Arial", 10, false);
    const QPoint point(300, 300);
    const int gap = sheets::MarkGap(Mapping);
    const int w = canvas.TextWidth("A"), h = canvas.TextHeight("A");
    // room right of the point for "A, B" but not "A, B, C"; below it after a space
    const int right = point.x() + gap + canvas.TextWidth("A, B") + w / 2;
    sheets::PointNames names(QRect(QPoint(point.x(), point.y() - gap - h),
                                   QPoint(right, point.y() + gap + 6 * h)));
    names.ReserveLine(point, point + QPoint(3 * w, h)); // a wall down to the right
    for (const char *name : {"A", "B", "C"})
        names.Draw(canvas, point, point + QPoint(gap, gap), name);
    painter.end();
    ASSERT_EQ(TextsOnly(device.calls), (QStringList{"A", ", B", "C"}));
    const std::vector<DrawnText> texts = Texts(device.calls);
    EXPECT_LT(texts[0].y, point.y()); // the wall took the place below: above the point
    EXPECT_DOUBLE_EQ(texts[1].y, texts[0].y);
    EXPECT_GT(texts[2].y, point.y() + h); // below the wall, its line back to the point
    const std::vector<QLineF> lines = Lines(device.calls);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LE(QLineF(lines[0].p1(), point).length(), sheets::MarkRadius(Mapping) + 1);
}

// Under the hard rules a name follows another after a comma only where their points are one
// spot on paper (within a pen's width): one a few pixels farther, with no place of its own,
// waits for a detail that names it apart.
TEST(PointNames, UnderTheHardRulesOnlyPointsAtOneSpotShareALabel)
{
    const int pen = sheets::MinPenPixels(Mapping);
    for (const int apart : {0, pen, pen + 2, 12}) {
        RecordingDevice device(Paper, Dpi);
        QPainter painter(&device);
        sheets::SheetCanvas canvas(painter, Mapping);
        canvas.SetFont("Arial", 10, false);
        const QPoint point(300, 300), other = point + QPoint(0, apart);
        const int gap = sheets::MarkGap(Mapping);
        const int h = canvas.TextHeight("A");
        // one row above the point, room in it for "A, B" and no more
        sheets::PointNames names(QRect(QPoint(point.x(), point.y() - gap - h),
                                       QPoint(point.x() + gap + canvas.TextWidth("A, B") + 2,
                                              point.y() - 1)));
        names.HoldToRules(sheets::PointNames::LeaderReach(Mapping));
        names.Draw(canvas, point, point + QPoint(gap, gap), "A");
        names.Draw(canvas, other, other + QPoint(gap, gap), "B");
        painter.end();
        const bool oneSpot = apart <= pen;
        EXPECT_EQ(TextsOnly(device.calls),
                  oneSpot ? QStringList({"A", ", B"}) : QStringList({"A"}))
            << apart;
        EXPECT_EQ(names.Waiting().size(), oneSpot ? 0u : 1u) << apart;
    }
}

// Where no place near its anchor is free, a label goes out on rings about it and a thin line
// leads back: never left out, never over another label, off the element's own ring.
struct LeaderCase {
    const char *name;
    std::vector<QRect> taken; // labels drawn already
    int ring = 0;             // the element's ring about the anchor, 0 for none
    bool upward = false;
    bool led = true;          // a leader line is drawn
};
class LeaderTest : public testing::TestWithParam<LeaderCase> {};
TEST_P(LeaderTest, ALabelWithNoRoomBesideItsAnchorGoesFartherWithALine)
{
    const LeaderCase &row = GetParam();
    RecordingDevice device(Paper, Dpi);
    QPainter painter(&device);
    sheets::SheetCanvas canvas(painter, Mapping);
    const QPoint anchor(500, 500);
    sheets::PointNames names(QRect(0, 0, 1000, 1000));
    for (const QRect &box : row.taken)
        names.Reserve(box);
    if (row.ring > 0)
        names.ReserveCircle(anchor, row.ring, 2);
    const QSize size = row.upward ? QSize(30, 80) : QSize(80, 30);
    const int gap = sheets::MarkGap(Mapping);
    std::vector<QPoint> candidates{anchor + QPoint(gap, gap)};
    for (const QPoint &at : sheets::PointNames::Around(anchor, size, gap))
        candidates.push_back(at);
    const QPoint at = names.PlaceNear(canvas, candidates, size, anchor, row.ring, row.upward);
    painter.end();
    const QRect box(at, size);
    for (const QRect &taken : row.taken)
        EXPECT_FALSE(box.intersects(taken)) << taken.x() << "," << taken.y();
    if (row.ring > 0) { // wholly outside the ring
        const QPoint nearest(std::clamp(anchor.x(), box.left(), box.right()),
                             std::clamp(anchor.y(), box.top(), box.bottom()));
        EXPECT_GT(QLineF(anchor, nearest).length(), row.ring);
    }
    const std::vector<QLineF> lines = Lines(device.calls);
    ASSERT_EQ(lines.size(), row.led ? 1u : 0u);
    if (row.led) { // from the ring out to the label's edge
        EXPECT_NEAR(QLineF(anchor, lines[0].p1()).length(), row.ring, 2);
        EXPECT_TRUE(QRectF(box).adjusted(-1, -1, 1, 1).contains(lines[0].p2()));
    }
    // the next label keeps off the line and this one
    const std::optional<QPoint> next = names.Place({at}, size, row.upward);
    EXPECT_FALSE(next.has_value());
}
// Labels all about the anchor out to `outer`, rows of them above and below a band too low for a
// label that a line can pass along; none within `inner` of the anchor.
std::vector<QRect> Crowd(int inner, int outer)
{
    std::vector<QRect> boxes;
    const QRect near(500 - inner, 500 - inner, 2 * inner, 2 * inner);
    for (int x = 500 - outer; x < 500 + outer; x += 90)
        for (int k = 0; 40 * k < outer; ++k)
            for (const int y : {491 - 30 - 40 * k, 508 + 40 * k})
                if (!QRect(x, y, 80, 30).intersects(near))
                    boxes.emplace_back(x, y, 80, 30);
    return boxes;
}
INSTANTIATE_TEST_SUITE_P(
    PointNames, LeaderTest,
    testing::Values(LeaderCase{"besideItsAnchor", {}, 0, false, false},
                    LeaderCase{"aroundALargeRing", {}, 60, false, true},
                    LeaderCase{"everyPlaceAroundTaken", Crowd(0, 200), 0, false, true},
                    LeaderCase{"upwardInACrowd", Crowd(0, 200), 0, true, true},
                    LeaderCase{"ringInACrowd", Crowd(50, 250), 40, false, true}),
    [](const auto &row) { return std::string(row.param.name); });

// A leader finds its way round what lies in the way of the crowd's one free band: it crosses
// no wall or ring there, and runs along no wall, where it would read as one.
struct LeaderWayCase {
    const char *name;
    QLine wall;   // across or along the band
    int ring = 0; // a ring's radius about (650, 500), 0 for none
};
class LeaderWayTest : public testing::TestWithParam<LeaderWayCase> {};
TEST_P(LeaderWayTest, ALeaderCrossesNoWallOrRingAndRunsAlongNoWall)
{
    const LeaderWayCase &row = GetParam();
    RecordingDevice device(Paper, Dpi);
    QPainter painter(&device);
    sheets::SheetCanvas canvas(painter, Mapping);
    const QPoint anchor(500, 500);
    sheets::PointNames names(QRect(0, 0, 1000, 1000));
    for (const QRect &box : Crowd(0, 200))
        names.Reserve(box);
    if (!row.wall.isNull())
        names.ReserveLine(row.wall.p1(), row.wall.p2());
    if (row.ring > 0)
        names.ReserveCircle({650, 500}, row.ring, 2);
    const QSize size(80, 30);
    const int gap = sheets::MarkGap(Mapping);
    names.PlaceNear(canvas, sheets::PointNames::Around(anchor, size, gap), size, anchor);
    painter.end();
    const std::vector<QLineF> leaders = Lines(device.calls);
    ASSERT_EQ(leaders.size(), 1u);
    for (const QLineF &leader : leaders) {
        if (!row.wall.isNull()) {
            const QLineF wall(row.wall);
            EXPECT_NE(leader.intersects(wall, nullptr), QLineF::BoundedIntersection);
            const double sine = std::abs(leader.dx() * wall.dy() - leader.dy() * wall.dx()) /
                                (leader.length() * wall.length());
            EXPECT_FALSE(sine < 0.2 && std::abs(leader.center().y() - wall.y1()) < 10)
                << "along the wall";
        }
        if (row.ring > 0) { // the ring's line: both ends on one side of it
            const double a = QLineF(leader.p1(), QPointF(650, 500)).length() - row.ring;
            const double b = QLineF(leader.p2(), QPointF(650, 500)).length() - row.ring;
            EXPECT_GT(a * b, 0);
        }
    }
}
INSTANTIATE_TEST_SUITE_P(
    PointNames, LeaderWayTest,
    testing::Values(LeaderWayCase{"wallAcrossTheBand", QLine(560, 300, 560, 700), 0},
                    LeaderWayCase{"wallAlongTheBandsEdge", QLine(380, 491, 720, 491), 0},
                    LeaderWayCase{"ringOverTheBand", {}, 60}),
    [](const auto &row) { return std::string(row.param.name); });

// A point hemmed in by labels whose every way out passes another point's mark: on a drawing not
// crowded past its bound the name is still printed, its leader across a mark rather than no name.
TEST(PointNames, AHemmedInPointKeepsItsNameOnADrawingNotCrowded)
{
    RecordingDevice device(Paper, Dpi);
    QPainter painter(&device);
    sheets::SheetCanvas canvas(painter, Mapping);
    const QPoint anchor(500, 500);
    sheets::PointNames names(QRect(0, 0, 1000, 1000));
    for (const QRect &box : Crowd(0, 200))
        names.Reserve(box);
    for (int k = 0; k < 36; ++k) { // a ring of other points' marks close about the point
        const double angle = 2 * std::numbers::pi * k / 36;
        names.ReserveMark(anchor + QPoint(static_cast<int>(std::lround(24 * std::cos(angle))),
                                          static_cast<int>(std::lround(24 * std::sin(angle)))),
                          3);
    }
    names.Draw(canvas, anchor, anchor + QPoint(10, 10), QStringLiteral("Q7"));
    painter.end();
    EXPECT_EQ(TextsOnly(device.calls), QStringList{QStringLiteral("Q7")});
}

// A length on its line inside a strip thinner than its text: every way out crosses an edge, so
// the label stands against the nearest edge outside and its leader ends there, touching the
// length line it starts on and the edge it ends at, crossing none.
TEST(PointNames, AWalledInLabelStandsAgainstTheWallItsLeaderWouldCross)
{
    RecordingDevice device(Paper, Dpi);
    QPainter painter(&device);
    sheets::SheetCanvas canvas(painter, Mapping);
    const QPoint anchor(500, 500);
    sheets::PointNames names(QRect(0, 0, 1000, 1000));
    const std::vector<QLine> walls{{300, 490, 700, 490}, {700, 490, 700, 510},
                                   {700, 510, 300, 510}, {300, 510, 300, 490},
                                   {300, 500, 700, 500}}; // the strip and its length line
    for (const QLine &wall : walls)
        names.ReserveLine(wall.p1(), wall.p2());
    const QSize size(80, 60); // the rings' places half its height apart land off the edge
    const QPoint at = names.PlaceNear(canvas, {anchor - QPoint(40, 30)}, size, anchor);
    painter.end();
    const QRect box(at, size);
    EXPECT_TRUE(box.top() > 510 || box.bottom() < 490) << box.y(); // off the strip
    EXPECT_LT(std::min(box.top() - 510, 490 - box.bottom()), 5); // against its edge
    const std::vector<QLineF> leaders = Lines(device.calls);
    ASSERT_EQ(leaders.size(), 1u);
    for (const QLine &wall : walls) {
        QPointF crossing;
        if (leaders[0].intersects(QLineF(wall), &crossing) == QLineF::BoundedIntersection) {
            EXPECT_LE(std::min(QLineF(crossing, leaders[0].p1()).length(),
                               QLineF(crossing, leaders[0].p2()).length()),
                      2)
                << wall.y1();
        }
    }
}

// While a record lives, the canvases drawing on paper or a recording device list their texts
// with their boxes on the device, turned where they read upward, and whether on white; the
// preview's and the measuring canvases' texts are not the paper's.
TEST(TextRecord, ListsEachPagesTextsWithTheirBoxesAndBackground)
{
    sheets::TextRecord record;
    RecordingDevice device(Paper, Dpi);
    QPainter painter(&device);
    {
        sheets::SheetCanvas page(painter, Mapping);
        page.SetFont("Arial", 10, false);
        page.TextOut(100, 200, "on white");
        page.SetTextBackground(false);
        page.TextOut(100, 400, "clear");
        const QFont upward = page.UpwardFont("Arial", 10);
        page.UpwardText(500, 600, "up", upward);
        EXPECT_EQ(record.Pages().back().back().box,
                  QRect(500, 600 - page.TextWidthIn(upward, "up"), page.TextHeightIn(upward),
                        page.TextWidthIn(upward, "up")));
    }
    sheets::SheetCanvas(painter, Mapping).TextOut(0, 0, "second page");
    painter.end();
    QImage preview(100, 100, QImage::Format_RGB32);
    QPainter previewPainter(&preview);
    sheets::SheetCanvas(previewPainter, Mapping).TextOut(0, 0, "preview");
    sheets::SheetCanvas(Mapping).TextOut(0, 0, "measured");
    ASSERT_EQ(record.Pages().size(), 2u);
    const std::vector<sheets::DrawnText> &first = record.Pages()[0];
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].text, "on white");
    EXPECT_TRUE(first[0].white);
    EXPECT_EQ(first[0].box.topLeft(), QPoint(100, 200));
    EXPECT_FALSE(first[1].white);
    EXPECT_TRUE(first[2].white); // an upward text always fills its box
    EXPECT_EQ(record.Pages()[1].front().text, "second page");
}

TEST(SheetCanvas, MeasuresAtTheMappingsResolutionWhateverTheDevice)
{
    const sheets::SheetMapping printer = sheets::ScreenMapping(600, 600);
    const QString text = QStringLiteral("Mounting draft");
    sheets::SheetCanvas measuring(printer);
    measuring.SetFont("Arial", 10, true);
    // 10 points of Liberation Sans: 1.117 em from ascent to descent, 93 pixels at 600 dpi
    EXPECT_NEAR(measuring.LineHeight(), 93 / printer.PxPerCmY, 1e-9);

    RecordingDevice screen(QSize(800, 1100), 96);
    QPainter painter(&screen);
    sheets::SheetCanvas drawing(painter, printer, sheets::SheetCanvas::Metrics::Mapping);
    drawing.SetFont("Arial", 10, true);
    EXPECT_EQ(drawing.TextWidth(text), measuring.TextWidth(text));
    EXPECT_DOUBLE_EQ(drawing.LineHeight(), measuring.LineHeight());
    sheets::SheetCanvas onScreen(painter, printer);
    onScreen.SetFont("Arial", 10, true);
    EXPECT_LT(onScreen.TextWidth(text) * 4, drawing.TextWidth(text)); // 96 against 600 dpi

    // a text on a white background fills it first; without, the text alone
    onScreen.Text(1.0, 1.0, text);
    EXPECT_TRUE(screen.calls.front().startsWith("rect ")) << screen.calls.front().toStdString();
    screen.calls.clear();
    drawing.SetTextBackground(false);
    drawing.Text(1.0, 1.0, text);
    EXPECT_EQ(screen.calls.size(), 1);
    EXPECT_TRUE(screen.calls.front().startsWith("text ")) << screen.calls.front().toStdString();
}

// One canvas through a sheet's changes of font and of where it measures gives each text the
// width a canvas made afresh in that state gives it: the metrics it keeps are never a font old.
TEST(SheetCanvas, MeasuresInTheFontAndOnTheDeviceOfTheMoment)
{
    using Metrics = sheets::SheetCanvas::Metrics;
    struct Step {
        const char *font;
        int points;
        bool bold;
        Metrics metrics;
    };
    const Step steps[] = {
        {"Arial", 10, false, Metrics::Device},      {"Arial", 24, false, Metrics::Device},
        {"Arial", 24, true, Metrics::Device},       {"Arial", 24, true, Metrics::Mapping},
        {"Times New Roman", 24, true, Metrics::Mapping},
        {"Times New Roman", 8, false, Metrics::MappingWhole},
        {"Times New Roman", 8, false, Metrics::Device},
    };
    const sheets::SheetMapping printer = sheets::ScreenMapping(600, 600);
    const QString text = QStringLiteral("Полотно 12 W");
    RecordingDevice screen(QSize(800, 1100), 96);
    QPainter painter(&screen);
    sheets::SheetCanvas canvas(painter, printer);
    for (const Step &step : steps) {
        canvas.SetMetrics(step.metrics);
        canvas.SetFont(step.font, step.points, step.bold);
        sheets::SheetCanvas fresh(painter, printer, step.metrics);
        fresh.SetFont(step.font, step.points, step.bold);
        const std::string name = std::string(step.font) + ' ' + std::to_string(step.points) +
                                 (step.bold ? " bold " : " ") +
                                 std::to_string(static_cast<int>(step.metrics));
        EXPECT_EQ(canvas.TextWidth(text), fresh.TextWidth(text)) << name;
        EXPECT_EQ(canvas.TextHeight(text), fresh.TextHeight(text)) << name;
        canvas.SetFontSize(step.points + 4); // the size alone changed
        fresh.SetFontSize(step.points + 4);
        EXPECT_EQ(canvas.TextWidth(text), fresh.TextWidth(text)) << name;
    }
    EXPECT_GT(canvas.TextWidth(text), 0);
}

// Every font name the sheets draw in is a family the install step installs, in every style they
// use: no name (no print parameters stored) took the system's default font, another with every
// font package a machine happened to have, and the sheets' layout moved with it.
TEST(SheetCanvas, EveryFontNameDrawsInAnInstalledFamilyWhateverTheMachinesFonts)
{
    const std::pair<const char *, const char *> names[] = {
        {"", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {" times new roman ", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    sheets::SheetCanvas canvas(sheets::ScreenMapping(600, 600));
    for (const auto &[name, family] : names) {
        for (const bool bold : {false, true})
            for (const bool italic : {false, true}) {
                canvas.SetFont(name, 10, bold, italic);
                EXPECT_EQ(QFontInfo(canvas.Font()).family().toStdString(), family)
                    << '"' << name << '"' << bold << italic;
            }
        // thin: a family with a light face (DejaVu's extra fonts) would give it
        EXPECT_EQ(QFontInfo(canvas.UpwardFont(name, 10)).family().toStdString(), family)
            << '"' << name << '"';
    }
}

// ---- the coordinates sheet ----

// The worked example: a 300 x 200 room with one seam at x = 150.
sheets::Koord2SheetData OneSeamRoom()
{
    sheets::Koord2SheetData data;
    data.workContours = {{{0, 0}, {300, 0}, {300, 200}, {0, 200}}};
    data.strips = {{{0, 0}, {150, 0}, {300, 0}, {300, 200}, {150, 200}, {0, 200}}};
    data.seamHits = {{0, 0, 0, 150, 0}, {0, 2, 0, 150, 200}};
    data.seamCount = 1;
    data.msgText = EnglishSlots();
    return data;
}

QStringList Rows(const std::vector<sheets::Koord2Line> &lines)
{
    QStringList rows;
    for (const sheets::Koord2Line &line : lines)
        rows << (line.kind == sheets::Koord2Line::Kind::Point
                     ? QStringLiteral("%1 %2 %3").arg(line.name).arg(line.x, 0, 'f', 2).arg(line.y, 0, 'f', 2)
                     : line.name);
    return rows;
}

TEST(CoordinatesSheet, ListsEachStripsPointsAndCrossingsInsideTheStrip)
{
    sheets::Koord2SheetData data = OneSeamRoom();
    data.stripsFromBelow = true;
    const QStringList fromBelow = {
        "Part 1", "A 0.00 0.00", "D 200.00 0.00", "E 0.00 150.00", "F 200.00 150.00", "",
        "Part 2", "B 0.00 150.00", "C 200.00 150.00", "E 0.00 0.00", "F 200.00 0.00"};
    EXPECT_EQ(Rows(sheets::Koord2Lines(data)), fromBelow);
    EXPECT_EQ(sheets::Koord2Rows(sheets::Koord2Lines(data)), 10);
    data.stripsFromBelow = false;
    const QStringList lines = Rows(sheets::Koord2Lines(data));
    EXPECT_EQ(lines[1], "A 200.00 0.00");
    EXPECT_EQ(lines[2], "D 0.00 0.00");
    EXPECT_EQ(lines[3], "E 200.00 150.00");
}

TEST(CoordinatesSheet, DimensionsNameEveryPieceOfEverySide)
{
    sheets::Koord2SheetData data = OneSeamRoom();
    data.decimals = 1;
    const QStringList expected = {"AE=150.0", "EB=150.0", "BC=200.0",
                                  "CF=150.0", "FD=150.0", "DA=200.0"};
    EXPECT_EQ(sheets::Koord2Dimensions(data), expected);
}

TEST(CoordinatesSheet, RowsPerPageFollowTheTableFont)
{
    const std::pair<std::optional<int>, int> cases[] = {
        {10, 50}, {11, 45}, {12, 40}, {13, 40}, {14, 35}, {20, 50}, {std::nullopt, 50}};
    for (const auto &[size, rows] : cases)
        EXPECT_EQ(sheets::Koord2RowsPerPage(size), rows) << size.value_or(-1);
}

// Three strips of a comb-shaped room with many points.
sheets::Koord2SheetData ThreeStrips(int teeth = 40)
{
    sheets::Koord2SheetData data;
    std::vector<plan::PlanPoint> outline;
    for (int k = 0; k <= teeth; ++k)
        outline.push_back({k * 7.5, k % 2 == 0 ? 0.0 : 10.0});
    outline.push_back({300, 250});
    outline.push_back({0, 250});
    data.workContours = {outline};
    data.strips = {outline};
    data.seamHits = {{0, 40, 0, 100, 250}, {0, 40, 1, 200, 250}};
    data.seamCount = 2;
    data.params.fstyle = {14, 10, 10, std::nullopt, std::nullopt};
    data.msgText = EnglishSlots();
    return data;
}

TEST(CoordinatesSheet, ThreeStripsArePagedWithEveryRowOnExactlyOnePage)
{
    const sheets::Koord2SheetData data = ThreeStrips();
    const std::vector<sheets::Koord2Line> lines = sheets::Koord2Lines(data);
    ASSERT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const auto &l) { return l.kind == sheets::Koord2Line::Kind::Heading; }),
              3);
    const sheets::Koord2Paging paging = sheets::PageKoord2(Mapping, data);
    ASSERT_GE(paging.pages, 2);
    std::multiset<std::string> rows;
    for (int page = 1; page <= paging.pages; ++page) {
        const auto &indices = paging.tablePages[static_cast<std::size_t>(page - 1)];
        ASSERT_FALSE(indices.empty());
        EXPECT_NE(lines[indices.front()].kind, sheets::Koord2Line::Kind::Gap);
        EXPECT_LE(static_cast<int>(indices.size()), 35);
        const QStringList device =
            Record(data, page, [](auto &&...a) { sheets::DrawKoord2Sheet(a...); });
        for (const DrawnText &text : Texts(device))
            EXPECT_LE(text.y, 28.0 * Mapping.PxPerCmY) << text.text.toStdString();
        const QStringList texts = TextsOnly(device);
        EXPECT_TRUE(texts.contains("Coordinates")); // every page repeats the header
        for (std::size_t index : indices)
            if (lines[index].kind != sheets::Koord2Line::Kind::Gap) {
                EXPECT_TRUE(texts.contains(lines[index].name));
                rows.insert(lines[index].name.toStdString() + "@" +
                            std::to_string(lines[index].x) + "," + std::to_string(lines[index].y));
            }
    }
    EXPECT_EQ(static_cast<int>(rows.size()), sheets::Koord2Rows(lines));
    for (const std::string &row : rows)
        EXPECT_EQ(rows.count(row), 1u) << row;
}

// A table of thousands of points stops at the pages a reader works through, its rows in
// order to there; the last page printed says where it stops, of how many, and where the rest is.
// A table of a few pages says nothing of the kind.
TEST(CoordinatesSheet, StopsAtTheLastPageAReaderUsesAndSaysSo)
{
    for (const int teeth : {40, 4000}) {
        SCOPED_TRACE(teeth);
        sheets::Koord2SheetData data = ThreeStrips(teeth);
        data.header.sheetCut = QStringLiteral("Stops at %1 of %2");
        data.header.sheetRest = QStringLiteral("The rest: the drawing's file");
        const std::vector<sheets::Koord2Line> lines = sheets::Koord2Lines(data);
        const sheets::Koord2Paging paging = sheets::PageKoord2(Mapping, data);
        const bool cut = teeth > 40;
        EXPECT_EQ(paging.pages, cut ? sheets::MaxSheetPages : paging.allPages);
        ASSERT_EQ(paging.allPages > 100, cut); // 4000 points: about 115 pages of 35 rows
        const QStringList last = TextsOnly(
            Record(data, paging.pages, [](auto &&...a) { sheets::DrawKoord2Sheet(a...); }));
        const QString note =
            QStringLiteral("Stops at %1 of %2").arg(paging.pages).arg(paging.allPages);
        EXPECT_EQ(last.contains(note), cut);
        EXPECT_EQ(last.contains("The rest: the drawing's file"), cut);
        // the last page printed holds the rows it would hold in the whole table
        const auto &rows = paging.tablePages[static_cast<std::size_t>(paging.pages - 1)];
        for (std::size_t index : rows) {
            if (lines[index].kind != sheets::Koord2Line::Kind::Gap) {
                EXPECT_TRUE(last.contains(lines[index].name)) << lines[index].name.toStdString();
            }
        }
    }
}

// ---- the warranty card ----

sheets::GarSheetData Card(const QString &terms)
{
    sheets::GarSheetData data;
    data.params.namefont = QStringLiteral("Courier New");
    data.params.fstyle = {10, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    data.params.datatxt = terms;
    data.header.verszak = QStringLiteral("K1-7");
    data.header.texture = QStringLiteral("Satin");
    data.header.colour = QStringLiteral("White");
    return data;
}

QString LongTerms(int paragraphs)
{
    QString text;
    for (int k = 0; k < paragraphs; ++k)
        text += QStringLiteral("\tThe maker guarantees the ceiling for ten years from the day of "
                               "mounting, provided the room is heated and aired as the mounting "
                               "sheet says; paragraph %1 ends here.\r\n")
                    .arg(k + 1);
    return text + QStringLiteral("Averyveryverylongwordwithoutanybreakthatrunsfarpasttheframe"
                                 "ofthecardandmustbecutsomewhereinside");
}

std::vector<QRect> Rects(const QStringList &calls)
{
    std::vector<QRect> rects;
    for (const QString &call : calls)
        if (call.startsWith(QStringLiteral("rect "))) {
            const QStringList p = call.split(' ');
            rects.emplace_back(QPoint(p[1].toInt(), p[2].toInt()),
                               QPoint(p[3].toInt() - 1, p[4].toInt() - 1));
        }
    return rects;
}

TEST(WarrantyCard, LongTermsWrapInsideTheirFrameAndContinueOnTheNextPage)
{
    const sheets::GarSheetData data = Card(LongTerms(30));
    const QStringList lines = sheets::GarTermLines(Mapping, data);
    EXPECT_GT(lines.size(), 90);
    const int pages = sheets::GarSheetPages(Mapping, Built(), data);
    ASSERT_EQ(pages, 2);
    QString printed;
    for (int page = 1; page <= pages; ++page) {
        const QStringList device =
            Record(data, page, [](auto &&...a) { sheets::DrawGarSheet(a...); });
        const std::vector<QRect> frames = Rects(device);
        ASSERT_EQ(frames.size(), 1u);
        const QRect frame = frames.front();
        EXPECT_LE(frame.bottom(), std::lround(28.0 * Mapping.PxPerCmY));
        for (const DrawnText &text : Texts(device)) {
            if (text.y <= frame.top())
                continue; // the title and the two lines above the frame
            EXPECT_GE(text.x, frame.left());
            EXPECT_LE(text.y, frame.bottom());
            printed += QStringLiteral(" ") + text.text;
        }
    }
    printed = printed.simplified();
    EXPECT_TRUE(printed.contains("paragraph 30 ends here."));
    EXPECT_TRUE(QString(printed).remove(QLatin1Char(' ')).contains("mustbecutsomewhereinside"));
}

TEST(WarrantyCard, LinesBreakAtLineBreaksAndWhereTheFrameEnds)
{
    const QStringList three =
        sheets::GarTermLines(Mapping, Card(QStringLiteral("One.\r\nTwo.\nThree.")));
    EXPECT_EQ(three, QStringList({"One.", "Two.", "Three."}));
    // at a printer's resolution, where a tab once took most of the line
    const QStringList wrapped =
        sheets::GarTermLines(sheets::ScreenMapping(1200, 1200), Card(LongTerms(1)));
    // Courier New 10 points: 6 points a character, 17 cm hold 81 of them
    EXPECT_GE(wrapped.size(), 3);
    EXPECT_TRUE(wrapped[0].startsWith("\tThe maker guarantees")); // a tab indents, no more
    for (const QString &line : wrapped)
        EXPECT_LE(line.trimmed().size(), 81) << line.toStdString();
}

TEST(WarrantyCard, EmptyTermsPrintAnEmptyFrame)
{
    const sheets::GarSheetData data = Card(QString());
    EXPECT_EQ(sheets::GarSheetPages(Mapping, Built(), data), 1);
    const QStringList device = Record(data, 1, [](auto &&...a) { sheets::DrawGarSheet(a...); });
    const std::vector<QRect> frames = Rects(device);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_GT(frames.front().height(), 0);
    EXPECT_EQ(TextsOnly(device).filter("Выдан").size(), 1);
}

// ---- on paper ----

QString PdfPageText(const QString &pdf, int page)
{
    QProcess reader;
    reader.start(QStandardPaths::findExecutable("pdftotext"),
                 {"-f", QString::number(page), "-l", QString::number(page), "-layout", pdf, "-"});
    reader.waitForFinished(20000);
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// The sheet printed into a PDF file; kept in $SHEETS_PDF_DIR when that is set, to be looked at.
template <typename Data, typename Pages, typename Draw>
QString PrintPdf(const QTemporaryDir &dir, const QString &name, const Data &data, Pages pagesAt,
                 Draw draw)
{
    const QString path = dir.filePath(name);
    sheets::PrintDocument({{}, path}, name,
                          [&](const sheets::SheetMapping &mapping) {
                              std::vector<int> pages;
                              for (int page = 1; page <= pagesAt(mapping, data); ++page)
                                  pages.push_back(page);
                              return pages;
                          },
                          [&](QPainter &painter, const sheets::SheetMapping &mapping, int page) {
                              draw(painter, mapping, Built(page), data);
                          });
    if (const QString keep = qEnvironmentVariable("SHEETS_PDF_DIR"); !keep.isEmpty()) {
        QFile::remove(QDir(keep).filePath(name));
        QFile::copy(path, QDir(keep).filePath(name));
    }
    return path;
}

TEST(SheetsOnPaper, TheMountingLegendAndTheWarrantyTermsContinueOnTheSecondPage)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString mounting = PrintPdf(
        dir, "mounting.pdf", MountingOrder(40),
        [](const sheets::SheetMapping &m, const auto &d) { return sheets::MontSheetPages(m, Built(), d); },
        [](auto &&...a) { sheets::DrawMontSheet(a...); });
    const QString first = PdfPageText(mounting, 1);
    EXPECT_TRUE(first.contains("Mounting draft"));
    EXPECT_TRUE(first.contains("1: Lamp=[X=120.00,Y=80.00,R=4.00]"));
    const QString second = PdfPageText(mounting, 2);
    EXPECT_TRUE(second.contains("46: Lamp=[X=322.00,Y=280.00,R=3.00]"));
    EXPECT_FALSE(second.contains("Mounting draft"));
    EXPECT_TRUE(PdfPageText(mounting, 3).trimmed().isEmpty());

    const QString card = PrintPdf(
        dir, "warranty.pdf", Card(LongTerms(30)),
        [](const sheets::SheetMapping &m, const auto &d) { return sheets::GarSheetPages(m, Built(), d); },
        [](auto &&...a) { sheets::DrawGarSheet(a...); });
    EXPECT_TRUE(PdfPageText(card, 1).contains(QString::fromUtf8("ГАРАНТИЙНЫЙ ТАЛОН")));
    EXPECT_TRUE(PdfPageText(card, 2).simplified().contains("paragraph 30 ends here."));

    const QString coordinates = PrintPdf(
        dir, "coordinates.pdf", ThreeStrips(),
        [](const sheets::SheetMapping &m, const auto &d) { return sheets::PageKoord2(m, d).pages; },
        [](auto &&...a) { sheets::DrawKoord2Sheet(a...); });
    EXPECT_TRUE(PdfPageText(coordinates, 1).contains("Part 1"));
    EXPECT_TRUE(PdfPageText(coordinates, 2).contains("Coordinates"));
}

} // namespace
