#include "recordingdevice.h"

#include "sheets/faxsheet.h"
#include "sheets/orderheader.h"
#include "sheets/picturelayer.h"
#include "sheets/picturesheet.h"
#include "sheets/sheetcanvas.h"
#include "sheets/sheetfigure.h"
#include "sheets/sheetrenderers.h"
#include "sheets/sheetsource.h"
#include "texts/texttable.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

constexpr int Dpi = 600;
const sheets::SheetMapping Printer = sheets::PrinterMapping(Dpi, Dpi, 0, 0);
constexpr int Built = 63; // every stage up to the accepted seams

std::vector<QString> English()
{
    std::vector<QString> messages(texts::MessageSlotCount);
    for (const auto &[slot, text] :
         texts::MessageTexts(texts::EmbeddedTable(QStringLiteral("messages")), 1))
        messages[slot] = text;
    return messages;
}

// An L-shaped room of six corners, 600 by 400 with a 300 by 200 corner left out, measured all
// round and on the diagonals given.
sheets::OrderSheetData LRoom(std::vector<std::pair<int, int>> diagonals)
{
    sheets::OrderSheetData data;
    data.msgText = English();
    data.cornerCount = 6;
    data.corners = {{0, 0}, {0, 400}, {300, 400}, {300, 200}, {600, 200}, {600, 0}};
    data.distances.assign(7, std::vector<double>(7, 0));
    const auto measure = [&data](int i, int j) {
        data.distances[i][j] = data.distances[j][i] =
            plan::Distance(data.corners[i], data.corners[j]) + 0.04; // as typed, not as built
    };
    for (int i = 0; i + 1 < 6; ++i)
        measure(i, i + 1);
    measure(0, 5);
    for (const auto &[i, j] : diagonals)
        measure(i, j);
    data.contours = {data.corners};
    data.workContours = data.contours;
    data.seamContours = data.contours;
    data.seamCorners = data.corners;
    data.outlineCornerCount = 0;
    data.printpar = {{1, QStringLiteral("Courier New"), {10, 8, {}, {}, {}},
                      {0.7, 0.3, 0.3, {}, {}}, {}},
                     {2, QStringLiteral("Courier New"), {10, 8, {}, {}, {}},
                      {0.7, 0.3, 0.3, {}, {}}, {}}};
    return data;
}

sheets::SheetOrder Ready(const sheets::OrderSheetData &data, int steps = Built)
{
    return {true, true, steps, 1, std::make_shared<const sheets::OrderSheetData>(data)};
}

// The calls of one sheet drawn on a 600-dpi recording device.
QStringList Record(sheets::SheetRenderer renderer, const sheets::SheetOrder &order)
{
    RecordingDevice device(QSize(4960, 7016), Dpi);
    QPainter painter(&device);
    renderer(painter, Printer, order);
    painter.end();
    return device.calls;
}

// The texts drawn, with their baseline positions.
struct DrawnText {
    double x = 0;
    double y = 0;
    QString text;
};
std::vector<DrawnText> Texts(const QStringList &calls)
{
    std::vector<DrawnText> texts;
    static const QRegularExpression pattern(QStringLiteral("^text (\\S+) (\\S+) (.*)$"));
    for (const QString &call : calls)
        if (const auto match = pattern.match(call); match.hasMatch())
            texts.push_back({match.captured(1).toDouble(), match.captured(2).toDouble(),
                             match.captured(3)});
    return texts;
}

std::optional<DrawnText> Find(const QStringList &calls, const QString &text)
{
    for (const DrawnText &drawn : Texts(calls))
        if (drawn.text == text)
            return drawn;
    return std::nullopt;
}

std::vector<QString> TextsAt(const QStringList &calls, double x)
{
    std::vector<QString> found;
    for (const DrawnText &drawn : Texts(calls))
        if (std::abs(drawn.x - x) < 1)
            found.push_back(drawn.text);
    return found;
}

// ---- measures ----

struct MeasuresCase {
    const char *name;
    std::vector<std::pair<int, int>> diagonals;
    const char *title;
    std::vector<QString> diagonalItems;
};
class MeasuresTest : public testing::TestWithParam<MeasuresCase> {};

TEST_P(MeasuresTest, TitleSidesAndDiagonalsAsThePrintedLines)
{
    const MeasuresCase &c = GetParam();
    const sheets::OrderSheetData data = LRoom(c.diagonals);
    EXPECT_EQ(sheets::MeasuresTitle(data), QLatin1String(c.title));
    EXPECT_EQ(sheets::SideItems(data, false),
              (std::vector<QString>{"AB=400.0; ", "BC=300.0; ", "CD=200.0; ", "DE=300.0; ",
                                    "EF=200.0; ", "FA=600.0; "}));
    EXPECT_EQ(sheets::DiagonalItems(data, false), c.diagonalItems);

    // printed at 4 cm, the sides on one line, the diagonals on the next
    const QStringList calls = Record(sheets::DrawFaksSheet, Ready(data));
    ASSERT_TRUE(Find(calls, c.title));
    const std::vector<QString> lines = TextsAt(calls, sheets::DeviceX(Printer, 4.0));
    const auto sides = std::find(lines.begin(), lines.end(),
                                 "AB=400.0; BC=300.0; CD=200.0; DE=300.0; EF=200.0; FA=600.0; ");
    ASSERT_NE(sides, lines.end());
    QString diagonals;
    for (const QString &item : c.diagonalItems)
        diagonals += item;
    if (!diagonals.isEmpty()) {
        ASSERT_NE(sides + 1, lines.end());
        EXPECT_EQ(*(sides + 1), diagonals);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FaxSheet, MeasuresTest,
    testing::Values(MeasuresCase{"oneDiagonal", {{0, 2}}, "MEASURES[7][F]:", {"AC=500.0; "}},
                    MeasuresCase{"twoDiagonals", {{0, 2}, {3, 5}}, "MEASURES[8][F]:",
                                 {"AC=500.0; ", "DF=360.6; "}},
                    // the first and last corner make a side, never a diagonal
                    MeasuresCase{"closingSideTypedAgain", {{0, 5}}, "MEASURES[6][F]:", {}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(FaxSheet, BuiltLengthsWhereTheStoredCornersAreKept)
{
    const sheets::OrderSheetData data = LRoom({{0, 2}});
    EXPECT_EQ(sheets::SideItems(data, true).front(), "AB=400.0; ");
    EXPECT_EQ(sheets::DiagonalItems(data, true).front(), "AC=500.0; ");
    sheets::OrderSheetData typed = data;
    typed.distances[0][1] = typed.distances[1][0] = 412.34;
    EXPECT_EQ(sheets::SideItems(typed, false).front(), "AB=412.3; ");
    EXPECT_EQ(sheets::SideItems(typed, true).front(), "AB=400.0; ");
}

TEST(SheetWrap, LinesCloseBeforeTheItemThatOverflowsAndAWideItemStandsAlone)
{
    const auto width = [](const QString &text) { return static_cast<int>(text.size()); };
    EXPECT_EQ(sheets::WrapItems({"aaa", "bbb", "ccc"}, width, 6),
              (std::vector<QString>{"aaabbb", "ccc"}));
    // an item wider than the line: drawn alone, and the wrap goes on after it
    EXPECT_EQ(sheets::WrapItems({"aa", "wwwwwwwwww", "bb", "cc"}, width, 6),
              (std::vector<QString>{"aa", "wwwwwwwwww", "bbcc"}));
    EXPECT_EQ(sheets::WrapItems({"wwwwwwwwww"}, width, 6), (std::vector<QString>{"wwwwwwwwww", ""}));
    EXPECT_EQ(sheets::WrapItems({}, width, 6), (std::vector<QString>{""}));
    // an addition breaks only after a comma once past the width
    EXPECT_EQ(sheets::BreakAfterCommas("ab,cdefgh,ij,k", width, 3),
              (std::vector<QString>{"ab,cdefgh,", "ij,k"}));
    EXPECT_EQ(sheets::BreakAfterCommas("abcdefghijk", width, 3),
              (std::vector<QString>{"abcdefghijk"}));
}

// ---- box heights ----

struct BoxCase {
    double top;
    double fax;
    double picture;
};
class BoxHeightTest : public testing::TestWithParam<BoxCase> {};
TEST_P(BoxHeightTest, FollowsWhereTheLinesEnd)
{
    EXPECT_DOUBLE_EQ(sheets::FaxFigureBoxHeight(GetParam().top), GetParam().fax);
    EXPECT_DOUBLE_EQ(sheets::PictureFigureBoxHeight(GetParam().top), GetParam().picture);
}
INSTANTIATE_TEST_SUITE_P(Sheets, BoxHeightTest,
                         testing::Values(BoxCase{12, 7, 14}, BoxCase{15, 7, 13},
                                         BoxCase{19, 8, 9}, BoxCase{23, 5, 5},
                                         BoxCase{28, 0, 0}, BoxCase{30, 1, 1}));

// ---- corner names ----

struct PlacementCase {
    double dxPrev, dxNext, dyPrev, dyNext;
    int dx, dy; // for a name 10 wide and 20 high
};
class NamePlacementTest : public testing::TestWithParam<PlacementCase> {};
TEST_P(NamePlacementTest, PutsTheNameOutsideTheCorner)
{
    const PlacementCase &c = GetParam();
    EXPECT_EQ(sheets::NameOffset(c.dxPrev, c.dxNext, c.dyPrev, c.dyNext, 10, 20),
              QPoint(c.dx, c.dy));
}
INSTANTIATE_TEST_SUITE_P(
    Sheets, NamePlacementTest,
    testing::Values(PlacementCase{1, 1, 1, 1, -10, -20}, PlacementCase{-1, 1, 1, 1, -12, -10},
                    PlacementCase{1, -1, 1, 1, 0, 0}, PlacementCase{1, 1, -1, 1, -5, 0},
                    PlacementCase{1, 1, 1, -1, -10, -20}, PlacementCase{-1, -1, 1, 1, -10, 0},
                    PlacementCase{-1, 1, -1, 1, -12, -10}, PlacementCase{-1, 1, 1, -1, -12, -24},
                    PlacementCase{1, -1, -1, 1, 0, 0}, PlacementCase{1, -1, 1, -1, 0, -20},
                    PlacementCase{1, 1, -1, -1, 0, -20}, PlacementCase{-1, -1, -1, 1, 0, 0},
                    PlacementCase{-1, -1, 1, -1, -5, -20}, PlacementCase{-1, 1, -1, -1, -13, -10},
                    PlacementCase{1, -1, -1, -1, 0, 0}, PlacementCase{-1, -1, -1, -1, 0, 0},
                    PlacementCase{0, 0, 0, 0, -10, -20})); // zero counts as not below

// ---- header ----

TEST(OrderHeader, TheNoteBoxFramesItsLinesBesideTheOrderLines)
{
    sheets::OrderSheetData data = LRoom({{0, 2}});
    data.header.harpoon = QStringLiteral("H1");
    data.header.note = {QStringLiteral("one"), QStringLiteral("three words here"),
                        QStringLiteral("two")};
    const QStringList calls = Record(sheets::DrawFaksSheet, Ready(data));
    const int noteX = sheets::DeviceX(Printer, 15.0);
    EXPECT_EQ(TextsAt(calls, noteX),
              (std::vector<QString>{"one", "three words here", "two"}));
    // the frame: 0.2 cm left of the text, 0.2 cm beyond the widest line
    QFont font(sheets::SheetFontFamily(QStringLiteral("Courier New")));
    font.setPointSize(8);
    font.setKerning(false);
    RecordingDevice device(QSize(10, 10), Dpi);
    const int widest = QFontMetrics(font, &device).horizontalAdvance("three words here");
    const int left = sheets::DeviceX(Printer, 14.8);
    const int right = sheets::DeviceX(Printer, 15.2) + widest;
    int frameLines = 0;
    for (const QString &call : calls)
        if (call.startsWith(QStringLiteral("line %1 ").arg(left)) &&
            call.contains(QStringLiteral(" %1 ").arg(right)))
            ++frameLines;
    EXPECT_EQ(frameLines, 1); // the top; the bottom runs from right to left
    EXPECT_EQ(calls.filter(QRegularExpression(QStringLiteral("^line %1 \\S+ %1 ").arg(right))).size(),
              1)
        << calls.filter(QStringLiteral("line")).join('\n').toStdString() << right;

    data.header.note.clear();
    EXPECT_TRUE(TextsAt(Record(sheets::DrawFaksSheet, Ready(data)), noteX).empty());
}

// The order number is never cut; a client name or a version longer than the sheets give room
// for keeps its start, the same on every sheet.
TEST(OrderHeader, TheTitleCutsOnlyALongClientOrVersion)
{
    const QString fifty = QString::fromUtf8("Шереметьева-Воронцова-Долгорукова-Трубецкая-Голицы");
    const struct {
        QString nik, numzak, dvers, title;
    } cases[] = {
        {QString::fromUtf8("Иванов"), "1", "Parte 1", QString::fromUtf8("Иванов-1-Parte 1")},
        {"Bartholomew-Featherstonehaugh", "99999999", "",
         "Bartholomew-Featherstonehaugh-99999999"},
        {fifty, "12345678", "",
         QString::fromUtf8("Шереметьева-Воронцова-Долгору…-12345678")},
        {"K1", "2147483647", fifty + " ", QString::fromUtf8("K1-2147483647-") +
                                               fifty.left(29) + QChar(0x2026)},
        {"", "7", "  ", "-7"}};
    for (const auto &c : cases)
        EXPECT_EQ(sheets::SheetTitle(c.nik, c.numzak, c.dvers), c.title) << c.title.toStdString();
}

// A typed text in lines no wider than its box: every word and every character kept.
TEST(OrderHeader, AWrappedTextKeepsEveryWord)
{
    sheets::SheetCanvas canvas(Printer);
    canvas.SetFont(QStringLiteral("Courier New"), 10, true);
    const int room = sheets::DeviceX(Printer, 4.8);
    const QString note = QStringLiteral("Keys with the concierge, ask for Mr. Whitaker; door code "
                                        "4471#, lift to the 9th floor, flat on the left side");
    const std::vector<QString> lines = canvas.Wrapped(note, 4.8);
    EXPECT_GE(lines.size(), 4u);
    QStringList joined;
    for (const QString &line : lines) {
        EXPECT_LE(canvas.TextWidth(line), room) << line.toStdString();
        joined << line;
    }
    EXPECT_EQ(joined.join(' '), note);
    // one word wider than the box breaks between its characters
    const QString word(40, QLatin1Char('W'));
    QString rejoined;
    for (const QString &line : canvas.Wrapped(QStringLiteral("a ") + word, 4.8)) {
        EXPECT_LE(canvas.TextWidth(line), room);
        rejoined += line;
    }
    EXPECT_EQ(rejoined, QStringLiteral("a") + word);
    EXPECT_EQ(canvas.Wrapped(QString(), 4.8), std::vector<QString>{QString()});
}

TEST(OrderHeader, ParametersAndLogo)
{
    // a fresh row has no sizes beyond the first two: they read as 10 points
    const sheets::SheetParams params =
        sheets::ParamsOf(sheets::PrintParRow{2, "Arial", {10, 0, {}, {}, {}}, {0.7}, {}});
    EXPECT_EQ(params.size[0], 10);
    EXPECT_EQ(params.size[1], 10);
    EXPECT_EQ(params.size[2], 10);
    EXPECT_EQ(sheets::ParamsOf(std::nullopt).fontName, QString());
    EXPECT_EQ(sheets::SheetFontFamily("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(sheets::SheetFontFamily("Arial"), "Liberation Sans");

    // a logo twice as wide as high: 4 cm by 2 cm from (15.4, 1.0)
    const sheets::SheetMapping cmPixels{100, 100, 1.0, 0, 0};
    EXPECT_EQ(sheets::LogoRect(cmPixels, QSize(300, 150)), QRect(1540, 100, 400, 200));
    EXPECT_FALSE(sheets::LogoRect(cmPixels, QSize(300, 0)));
}

TEST(OrderHeader, AMultiTextureOrderNamesNoTexture)
{
    sheets::OrderSheetData data = LRoom({});
    data.header.texture = QStringLiteral("Satin");
    data.header.colour = QStringLiteral("White");
    EXPECT_EQ(sheets::MaterialText(data.header, data.msgText), "Satin / White");
    data.header.colour.clear();
    data.header.pattern = QStringLiteral("Stars");
    EXPECT_EQ(sheets::MaterialText(data.header, data.msgText), "Satin / Stars");
    data.header.colour = QStringLiteral("White");
    data.header.pattern.clear();
    data.header.multiTexture = true;
    EXPECT_EQ(sheets::MaterialText(data.header, data.msgText), "Multitextures");
    const QStringList calls = Record(sheets::DrawRisSheet, Ready(data));
    EXPECT_TRUE(Find(calls, "Multitextures"));
    EXPECT_FALSE(Find(calls, "Satin / White"));
}

// ---- warning ----

TEST(FaxSheet, WarnsOnlyOfABuildErrorAboveTheMaximum)
{
    for (const double error : {1.5, 1.0}) {
        sheets::OrderSheetData data = LRoom({{0, 2}});
        data.deltaForm = error;
        data.maxBuildError = 1.0;
        const QString warning = QStringLiteral("Construction Error:%1 %").arg(error, 0, 'f', 1);
        int drawn = 0;
        for (const DrawnText &text : Texts(Record(sheets::DrawFaksSheet, Ready(data))))
            if (text.text == warning)
                ++drawn;
        // once as the build error line, once more as the grey warning above the maximum
        EXPECT_EQ(drawn, error > 1.0 ? 2 : 1) << error;
        int noted = 0;
        for (const DrawnText &text : Texts(Record(sheets::DrawRisSheet, Ready(data))))
            if (text.text == warning)
                ++noted;
        EXPECT_EQ(noted, error > 1.0 ? 1 : 0) << error;
    }
}

TEST(FaxSheet, AListTooLongForTheFiguresGoesOnOnAFurtherPage)
{
    // 200 corners measured all round and from A to every corner: 397 measurements
    sheets::OrderSheetData data = LRoom({});
    const int n = 200;
    data.cornerCount = n;
    data.distances.assign(n + 1, std::vector<double>(n + 1, 0));
    for (int i = 0; i + 1 < n; ++i)
        data.distances[i][i + 1] = data.distances[i + 1][i] = 12.5;
    data.distances[0][n - 1] = data.distances[n - 1][0] = 12.5;
    for (int j = 2; j < n - 1; ++j)
        data.distances[0][j] = data.distances[j][0] = 100;
    ASSERT_EQ(sheets::FaxSheetPages(data, Printer, Built), 2);
    const auto items = [](const QStringList &calls) {
        QStringList found;
        for (const DrawnText &text : Texts(calls))
            if (text.text.contains('='))
                found += text.text.split("; ", Qt::SkipEmptyParts);
        return found;
    };
    sheets::SheetOrder first = Ready(data);
    sheets::SheetOrder second = Ready(data);
    second.page = 2;
    const QStringList onFirst = items(Record(sheets::DrawFaksSheet, first));
    const QStringList secondCalls = Record(sheets::DrawFaksSheet, second);
    const QStringList onSecond = items(secondCalls);
    EXPECT_FALSE(onSecond.isEmpty());
    EXPECT_EQ(onFirst.size() + onSecond.size(), 397); // each once
    EXPECT_TRUE(onFirst.contains("ZAA=12.5") || onFirst.contains("AB=12.5"));
    // the last diagonal, A to corner 198: Q7
    EXPECT_TRUE(onSecond.last().startsWith("AQ7=100.0")) << onSecond.last().toStdString();
    EXPECT_TRUE(secondCalls.join('\n').contains("2 / 2")); // the further page's title line
    // an ordinary room keeps one page
    EXPECT_EQ(sheets::FaxSheetPages(LRoom({{0, 2}}), Printer, Built), 1);
}

TEST(FaxSheet, AHugeBuildErrorStaysOnThePaper)
{
    sheets::OrderSheetData data = LRoom({{0, 2}});
    data.deltaForm = 123456.7; // "Construction Error:123456.7 %" at 30 points is 18 cm wide
    data.maxBuildError = 1.0;
    const sheets::SheetMapping mapping = sheets::PrinterMapping(100, 100, 0, 0);
    QImage sheet(1500, 1200, QImage::Format_RGB32); // 38 cm wide: what runs off shows
    sheet.setDotsPerMeterX(3937);
    sheet.setDotsPerMeterY(3937);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        sheets::DrawFaksSheet(painter, mapping, Ready(data));
    }
    const int right = sheets::DeviceX(mapping, 20.5); // the page ends at 21 cm
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = right; x < sheet.width(); ++x)
            ASSERT_EQ(sheet.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

TEST(Sheets, NothingIsDrawnForAnOrderNotBuilt)
{
    const sheets::OrderSheetData data = LRoom({{0, 2}});
    EXPECT_TRUE(Record(sheets::DrawFaksSheet, Ready(data, 7)).isEmpty());
    EXPECT_TRUE(Record(sheets::DrawRisSheet, Ready(data, 7)).isEmpty());
    sheets::SheetOrder unbuilt = Ready(data);
    unbuilt.figureReady = false;
    EXPECT_TRUE(Record(sheets::DrawFaksSheet, unbuilt).isEmpty());
    EXPECT_TRUE(Record(sheets::DrawRisSheet, unbuilt).isEmpty());
}

// ---- picture sheet ----

TEST(PictureSheet, SummaryLinesStandOneLineApart)
{
    const QStringList calls = Record(sheets::DrawRisSheet, Ready(LRoom({{0, 2}})));
    std::vector<double> ys;
    for (const char *label : {"*Angles", "*Area", "*Perimeter", "*Cutting"}) {
        const std::optional<DrawnText> text = Find(calls, label);
        ASSERT_TRUE(text) << label;
        EXPECT_NEAR(text->x, sheets::DeviceX(Printer, 2.0), 1);
        ys.push_back(text->y);
    }
    QFont font(sheets::SheetFontFamily(QStringLiteral("Courier New")));
    font.setPointSize(10); // fstyle3 of a fresh row
    font.setBold(true);
    font.setKerning(false);
    RecordingDevice device(QSize(10, 10), Dpi);
    const double lineH = QFontMetrics(font, &device).height();
    for (std::size_t k = 1; k < ys.size(); ++k)
        EXPECT_NEAR(ys[k] - ys[k - 1], lineH, 1.0) << k;
    // the values stand at 5 cm
    EXPECT_NEAR(Find(calls, "6")->x, sheets::DeviceX(Printer, 5.0), 1);
}

TEST(PictureSheet, NamesRunThroughTheCutOutsAndOnToTheSeamPoints)
{
    sheets::OrderSheetData data;
    data.msgText = English();
    data.contours = {{{0, 0}, {0, 300}, {400, 300}, {400, 0}},
                     {{100, 100}, {100, 200}, {200, 200}, {200, 100}}};
    data.workContours = data.contours;
    data.seamCount = 1;
    data.seamHits = {0, 1, 0, 250, 300, 0, 3, 0, 250, 0};
    const QStringList calls = Record(sheets::DrawRisSheet, Ready(data));
    for (const char *name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"})
        EXPECT_TRUE(Find(calls, name)) << name;
    EXPECT_FALSE(Find(calls, "K"));
    // the seam points are named 3 pixels below and right of the hit
    const std::optional<DrawnText> seamPoint = Find(calls, "I");
    const std::optional<DrawnText> corner = Find(calls, "C"); // at x 400 as I's hit is at 250
    ASSERT_TRUE(seamPoint && corner);
    EXPECT_LT(seamPoint->x, corner->x);
    // the point marks: a circle of 2 pixels round each of the eight corners
    EXPECT_EQ(calls.filter(QRegularExpression("^ellipse ")).size(), 8 + 8); // + side midpoints
}

// ---- seams ----

TEST(SeamLines, PiecesBetweenTheHitsCountedFromTheTop)
{
    using P = sheets::SeamPiece;
    EXPECT_EQ(sheets::SeamPieces({300, 10}, 400), (std::vector<P>{{10, 300}}));
    EXPECT_EQ(sheets::SeamPieces({10, 300, 100, 200}, 400),
              (std::vector<P>{{200, 300}, {10, 100}}));
    EXPECT_EQ(sheets::SeamPieces({10, 300, 100, 200, 50}, 400),
              (std::vector<P>{{200, 300}, {50, 100}})); // the lowest of five draws nothing
    EXPECT_EQ(sheets::SeamPieces({42}, 400), (std::vector<P>{{42, 42}}));
    EXPECT_TRUE(sheets::SeamPieces({}, 400).empty());
    // over the stretched ordinates: ky 1.05, hits at 100 and 103
    const auto stretched = sheets::SeamPieces({100 * 1.05, 103 * 1.05}, 400);
    ASSERT_EQ(stretched.size(), 1u);
    EXPECT_DOUBLE_EQ(stretched[0].from, 105);
    EXPECT_DOUBLE_EQ(stretched[0].to, 108.15);
}

TEST(SeamLines, DashesAndGapsOfTwoMillimetresFromTheLowerEnd)
{
    using S = sheets::DashStep;
    // 100 pixels per cm on the device and in the figure: a seam of 0.7 cm from y 1 to 1.7
    EXPECT_EQ(sheets::DashedSeam(1000, 1, 1.7, 100, 100),
              (std::vector<S>{{900, false}, {880, true}, {860, false}, {840, true}, {830, true}}));
    // shorter than a dash: one solid line
    EXPECT_EQ(sheets::DashedSeam(1000, 1, 1.1, 100, 100),
              (std::vector<S>{{900, false}, {890, true}}));
}

// ---- pictures ----

TEST(PictureLayer, AtAngleZeroOnAnUpwardSideThePictureStandsOnItsBasePoint)
{
    // the side from (0, 0) up to (0, 300): sigma 0
    const plan::ContourSet contours{{{0, 0}, {0, 300}, {400, 300}, {400, 0}}};
    const sheets::PicturePlacement placement{0, 60, 40, 0, 120, 1};
    const std::optional<sheets::PictureBox> box =
        sheets::PlacePicture(placement, contours, 1, 1, QSize(150, 100));
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->left, 40);     // l2 across, to the right
    EXPECT_DOUBLE_EQ(box->top, 60 + 120); // l1 along, plus the height
    EXPECT_DOUBLE_EQ(box->width, 180);
    EXPECT_DOUBLE_EQ(box->height, 120);
    // on a layer 300 cm high at 2 pixels per cm, with the picture itself unturned
    EXPECT_EQ(sheets::LayerRect(*box, 2, 600, QSize(150, 100)), QRect(80, 240, 360, 240));
    // no point of that number: no picture
    EXPECT_FALSE(sheets::PlacePicture({9, 0, 0, 0, 10, 1}, contours, 1, 1, QSize(10, 10)));
    // a side along +x turns the picture a quarter
    const std::optional<sheets::PictureBox> turned =
        sheets::PlacePicture({1, 0, 0, 0, 100, 1}, contours, 1, 1, QSize(100, 100));
    ASSERT_TRUE(turned);
    EXPECT_NEAR(turned->theta, M_PI / 2, 1e-6);
}

TEST(PictureLayer, ABadStatementCostsOnlyItsOwnPicture)
{
    const std::vector<sheets::PicturePlacement> placements = sheets::PictureStatements(
        "Last=4;Form1(16,0,0,0,10,20,0,50,1.5);Form2(6,2,0,0,150,100,0,40,2,16);"
        "Form3(16,0,0,1,5,6,30,40,1.5,7);");
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0], (sheets::PicturePlacement{1, 5, 6, 30, 40, 7}));
}

TEST(PictureLayer, PicturesShowInsideTheOutlineOnly)
{
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    const std::map<int, QImage> pictures{{1, red}};
    // a triangular room under a picture 100 by 100: only its half inside the room shows
    const plan::ContourSet contours{{{0, 0}, {0, 100}, {100, 0}}};
    const QImage layer = sheets::BuildPictureLayer(
        {"Last=3;Form1(16,0,0,0,0,0,0,100,1,1);", contours, &pictures, 1, 1, 100, 100}, 1);
    ASSERT_EQ(layer.size(), QSize(100, 100));
    EXPECT_EQ(layer.pixelColor(20, 80), QColor(Qt::red));   // room (20, 20)
    EXPECT_EQ(layer.pixelColor(80, 20), QColor(Qt::white)); // room (80, 80): outside
    // no picture found: no layer
    EXPECT_TRUE(sheets::BuildPictureLayer(
                    {"Last=3;Form1(16,0,0,0,0,0,0,100,1,3);", contours, &pictures, 1, 1, 100, 100},
                    1)
                    .isNull());
}

} // namespace
