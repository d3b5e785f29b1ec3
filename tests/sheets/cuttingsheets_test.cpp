#include "recordingdevice.h"

#include "sheets/cutsheet.h"
#include "sheets/drawingpage.h"
#include "sheets/orderheader.h"
#include "sheets/panelsheet.h"
#include "sheets/sheetrenderers.h"
#include "texts/texttable.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int Dpi = 600;
const sheets::SheetMapping Printer = sheets::PrinterMapping(Dpi, Dpi, 0, 0);

// A room 750 across the strips and 400 along them, or as wide and long as the test says, its
// seams where the test puts them.
sheets::OrderSheetData Room(std::vector<double> seams, double width = 750, double length = 400)
{
    sheets::OrderSheetData data;
    data.msgText.assign(texts::MessageSlotCount, QString());
    for (const auto &[slot, text] :
         texts::MessageTexts(texts::EmbeddedTable(QStringLiteral("messages")), 1))
        data.msgText[slot] = text;
    data.workContours = {{{0, 0}, {0, length}, {width, length}, {width, 0}}};
    data.contours = data.workContours;
    data.strip0 = {{0, 0}, {0, length}};
    for (std::size_t s = 0; s < seams.size(); ++s) {
        data.seamHits.insert(data.seamHits.end(), {0, 1, double(s), seams[s], length});
        data.seamHits.insert(data.seamHits.end(), {0, 3, double(s), seams[s], 0});
        data.strip0.push_back({seams[s], length});
    }
    data.strip0.insert(data.strip0.end(), {{width, length}, {width, 0}});
    for (auto s = seams.rbegin(); s != seams.rend(); ++s)
        data.strip0.push_back({*s, 0});
    data.seamCount = static_cast<int>(seams.size());
    data.manualCutData = {300};
    data.idServer = QStringLiteral("1234567");
    data.orderDate = QDateTime(QDate(2008, 3, 5), QTime(12, 0));
    return data;
}

// A 2000 x 50 corridor across a 200 cm roll: nine seams; longer, one more a strip.
sheets::OrderSheetData Corridor(int strips = 10)
{
    std::vector<double> seams;
    for (int k = 1; k < strips; ++k)
        seams.push_back(200.0 * k);
    sheets::OrderSheetData data = Room(seams, 200.0 * strips, 50);
    data.manualCutData = {200};
    return data;
}

sheets::SheetOrder Ready(const sheets::OrderSheetData &data)
{
    return {true, true, 63, 1, std::make_shared<const sheets::OrderSheetData>(data)};
}

QStringList Record(sheets::SheetRenderer renderer, const sheets::SheetOrder &order)
{
    RecordingDevice device(QSize(4960, 7016), Dpi);
    QPainter painter(&device);
    renderer(painter, Printer, order);
    painter.end();
    return device.calls;
}

QStringList TextsOf(const QStringList &calls)
{
    QStringList texts;
    static const QRegularExpression pattern(QStringLiteral("^text \\S+ \\S+ (.*)$"));
    for (const QString &call : calls)
        if (const auto match = pattern.match(call); match.hasMatch())
            texts << match.captured(1);
    return texts;
}

// ---- barcode ----

TEST(Barcode, SymbolsOfTheServerIdAndTheDate)
{
    const QDate date(2008, 3, 5);
    EXPECT_EQ(sheets::BarcodeSymbols("1234567", date),
              (std::array<int, 15>{10, 1, 2, 3, 4, 5, 6, 7, 0, 5, 0, 3, 0, 8, 10}));
    EXPECT_EQ(sheets::BarcodeText("1234567", date), "1234567050308");
    // a short id is padded on the left; a long one gives its first seven digits to the code
    // and prints whole
    EXPECT_EQ(sheets::BarcodeSymbols("42", date),
              (std::array<int, 15>{10, 0, 0, 0, 0, 0, 4, 2, 0, 5, 0, 3, 0, 8, 10}));
    EXPECT_EQ(sheets::BarcodeText("42", date), "0000042050308");
    EXPECT_EQ(sheets::BarcodeSymbols("12345678", date),
              (std::array<int, 15>{10, 1, 2, 3, 4, 5, 6, 7, 0, 5, 0, 3, 0, 8, 10}));
    EXPECT_EQ(sheets::BarcodeText("12345678", date), "12345678050308");
    EXPECT_EQ(sheets::BarcodeSymbols("", date)[1], 0);
}

TEST(Barcode, BarsAndGapsAsTheirPatternsGiveThem)
{
    constexpr double n = 0.08 / 2.8;
    constexpr double w = 0.08;
    // start, then digit 0 ("00110") and digit 1 ("10001") at 100 pixels per cm
    const sheets::BarcodeLayout layout =
        sheets::LayOutBarcode({10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10}, 100, 100);
    ASSERT_EQ(layout.bars.size(), 75u);
    // the start symbol: bars n n W W n, spaces W n n n; each step is half the element before
    // (bar or space) and half the element itself
    double x = 5.5 + n;
    EXPECT_NEAR(layout.bars[0].x, x, 1e-12);
    x += (n / 2 + w / 2) + (w / 2 + n / 2); // a wide space, then a narrow bar
    EXPECT_NEAR(layout.bars[1].x, x, 1e-12);
    x += (n / 2 + n / 2) + (n / 2 + w / 2); // a narrow space, then a wide bar
    EXPECT_NEAR(layout.bars[2].x, x, 1e-12);
    EXPECT_TRUE(layout.bars[2].wide);
    EXPECT_EQ(layout.bars[2].width, 8);  // Trunc(0.08 x 100)
    EXPECT_EQ(layout.bars[0].width, 2);  // Trunc(0.0286 x 100)
    x += (w / 2 + n / 2) + (n / 2 + w / 2);
    EXPECT_NEAR(layout.bars[3].x, x, 1e-12);
    x += (w / 2 + n / 2) + (n / 2 + n / 2);
    EXPECT_NEAR(layout.bars[4].x, x, 1e-12);
    // after a narrow fifth bar the symbol ends half a narrow width on
    x += n / 2;
    // digit 0 starts: previous width back to narrow
    x += n / 2 + n / 2;
    EXPECT_NEAR(layout.bars[5].x, x, 1e-12);
    // digit 1 ("10001"): its fifth bar is wide, so the gap after it is one narrow width
    const double fifthOfOne = layout.bars[14].x;
    EXPECT_TRUE(layout.bars[14].wide);
    EXPECT_NEAR(layout.bars[15].x - fifthOfOne, w / 2 + n / 2 + n / 2 + n / 2, 1e-12);

    // a coarse device: narrow bars 1 pixel, wide ones 2 where their width truncates to nothing
    const sheets::BarcodeLayout coarse = sheets::LayOutBarcode(
        sheets::BarcodeSymbols("1234567", QDate(2008, 3, 5)), 10, 10);
    for (const sheets::BarcodeBar &bar : coarse.bars)
        EXPECT_EQ(bar.width, bar.wide ? 2 : 1);
}

// Renders the cutting sheet at 300 dpi and reads its barcode with a real scanner.
QString Scanned(const sheets::OrderSheetData &data)
{
    QImage sheet(2480, 3508, QImage::Format_RGB32);
    sheet.setDotsPerMeterX(11811);
    sheet.setDotsPerMeterY(11811);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        sheets::DrawCutSheet(painter, sheets::PrinterMapping(300, 300, 0, 0), Ready(data));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.png"));
    sheet.save(path);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), path});
    zbar.waitForFinished(30000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

TEST(Barcode, AScannerReadsTheOrdersCode)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    sheets::OrderSheetData data = Room({300, 600});
    EXPECT_EQ(Scanned(data), "1234567050308");
    data.idServer = QStringLiteral("42");
    EXPECT_EQ(Scanned(data), "0000042050308");
    data.idServer = QStringLiteral("98765432");
    EXPECT_EQ(Scanned(data), "9876543050308");
}

// ---- on paper ----

// Every line of the order's sheets at least 0.25 mm wide and every point's mark 1 mm across,
// whatever the printer's resolution: pixels of 1200 dpi made them vanish on paper.
struct PaperCase {
    int dpi;
    int minPen;      // 0.25 mm in pixels, rounded: 2.95 and 11.8
    double minMark;  // 1 mm less a pixel of rounding: 11.8 and 47.2
};

TEST(Sheets, PensAndMarksKeepTheirSizeOnPaper)
{
    const PaperCase cases[] = {{300, 3, 10.8}, {1200, 12, 46.2}};
    sheets::OrderSheetData data = Room({300, 600});
    data.header.verszak = QStringLiteral("K1-7");
    data.header.note = {QStringLiteral("Second floor")};
    data.cornerCount = 4;
    data.corners = {{0, 0}, {0, 400}, {750, 400}, {750, 0}};
    data.cutCoordinates = true;
    for (const PaperCase &c : cases)
        for (const sheets::Sheet sheet :
             {sheets::Sheet::Faks, sheets::Sheet::Ris, sheets::Sheet::RabRis,
              sheets::Sheet::Koord, sheets::Sheet::Cut, sheets::Sheet::Cut2}) {
            RecordingDevice device(QSize(21 * c.dpi * 10 / 254, 30 * c.dpi * 10 / 254), c.dpi);
            QPainter painter(&device);
            sheets::RendererOf(sheet)(painter, sheets::PrinterMapping(c.dpi, c.dpi, 0, 0),
                                      Ready(data));
            painter.end();
            const int sheetNumber = static_cast<int>(sheet);
            for (const int width : device.lineWidths)
                ASSERT_GE(width, c.minPen) << "sheet " << sheetNumber << " at " << c.dpi;
            for (const QRectF &mark : device.ellipses)
                ASSERT_GE(mark.width(), c.minMark) << "sheet " << sheetNumber << " at " << c.dpi;
        }
}

// ---- strips ----

TEST(CuttingSheet, StripsBetweenTheSeams)
{
    const std::vector<sheets::StripRange> none = sheets::Strips(Room({}), 750, 400);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_DOUBLE_EQ(none[0].xhi, 750);
    EXPECT_DOUBLE_EQ(none[0].ymax - none[0].ymin, 400);
    const std::vector<sheets::StripRange> two = sheets::Strips(Room({300, 600}), 750, 400);
    ASSERT_EQ(two.size(), 3u);
    EXPECT_DOUBLE_EQ(two[0].xhi, 300);
    EXPECT_DOUBLE_EQ(two[1].xlo, 300);
    EXPECT_DOUBLE_EQ(two[1].xhi, 600);
    EXPECT_DOUBLE_EQ(two[2].xhi, 750);
    // a seam without a record: that strip runs to the end and is the last
    sheets::OrderSheetData missing = Room({300});
    missing.seamCount = 2;
    const std::vector<sheets::StripRange> early = sheets::Strips(missing, 750, 400);
    ASSERT_EQ(early.size(), 2u);
    EXPECT_EQ(early[1].number, 2);
    EXPECT_DOUBLE_EQ(early[1].xhi, 750);
}

TEST(CuttingSheet, TrimmedEdgeStripsAndTheTotalSizes)
{
    // seams at 300 and 600 of 750, 300 cm usable: the first strip is not trimmed, the last is
    const QStringList seams = TextsOf(Record(sheets::DrawCutSheet, Ready(Room({300, 600}))));
    for (const char *text : {"LL=0.0", "RR=150.0", "W=750.0", "L=400.0"})
        EXPECT_TRUE(seams.contains(text)) << text;
    // no seam: one strip; LL is the whole width when the cut is wider
    sheets::OrderSheetData single = Room({});
    single.manualCutData = {800};
    const QStringList one = TextsOf(Record(sheets::DrawCutSheet, Ready(single)));
    for (const char *text : {"LL=750.0", "RR=0.0", "400.0"})
        EXPECT_TRUE(one.contains(text)) << text;
}

TEST(CuttingSheet, AFullStripIsNotTrimmedByItsLastBits)
{
    // the seam a roll's width from the edge, as the layout's arithmetic leaves it
    sheets::OrderSheetData data = Room({319.999, 639.998});
    data.manualCutData = {320};
    const QStringList texts = TextsOf(Record(sheets::DrawCutSheet, Ready(data)));
    EXPECT_TRUE(texts.contains("LL=0.0"));
    EXPECT_FALSE(texts.contains("LL=320.0"));
    data = Room({300.04});
    const QStringList trimmed = TextsOf(Record(sheets::DrawCutSheet, Ready(data)));
    EXPECT_TRUE(trimmed.contains("LL=0.0")); // 300.0 printed both
    data.manualCutData = {300.1};
    EXPECT_TRUE(TextsOf(Record(sheets::DrawCutSheet, Ready(data))).contains("LL=300.0"));
}

TEST(CuttingSheet, SaysWhenTheOrderHasNoTexture)
{
    sheets::OrderSheetData data = Room({300, 600});
    const QString missing = "Фактура не выбрана: полосы шириной 300.0 см";
    EXPECT_TRUE(TextsOf(Record(sheets::DrawCutSheet, Ready(data))).contains(missing));
    data.header.texture = QStringLiteral("Satin");
    EXPECT_FALSE(TextsOf(Record(sheets::DrawCutSheet, Ready(data))).contains(missing));
    data.header.texture.clear();
    data.header.multiTexture = true; // its parts have their textures
    EXPECT_FALSE(TextsOf(Record(sheets::DrawCutSheet, Ready(data))).contains(missing));
}

TEST(CuttingSheet, TablesOfCutsAndOfPoints)
{
    sheets::OrderSheetData data = Room({300, 600});
    data.hasManualCuts = true;
    data.manualCuts = {{"1", "Satin", "300", "2.5", "White"},
                       {"2", "Satin", "300", "3", "White"},
                       {"3", "Lacquer", "150", "1.25", "Black"}};
    data.cutCoordinates = true;
    const QStringList texts = TextsOf(Record(sheets::DrawCutSheet, Ready(data)));
    for (const char *text : {"Таблица фактур и площадей", "По фактурам", "5.5", "1.25",
                             "Lacquer", "Номера отрезов", "Coordinates:"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    // the points A to D, then the four seam points E to H with x and dy - y: in the table the
    // name comes right before its values (on the figure it stands alone)
    const int e = static_cast<int>(texts.lastIndexOf("E"));
    ASSERT_GE(e, 0);
    EXPECT_EQ(texts.mid(e, 3), (QStringList{"E", "300.0", "0.0"}));
    EXPECT_TRUE(texts.contains("H"));
    EXPECT_FALSE(texts.contains("I"));
    // no manual cuts: no textures table; the switch off: no coordinates
    data.hasManualCuts = false;
    data.cutCoordinates = false;
    const QStringList plain = TextsOf(Record(sheets::DrawCutSheet, Ready(data)));
    EXPECT_FALSE(plain.contains("По фактурам"));
    EXPECT_FALSE(plain.contains("Coordinates:"));
}

TEST(CuttingSheet, ALongCoordinatesTableGoesOnOnTheNextPage)
{
    sheets::OrderSheetData data = Room({300, 600});
    data.cutCoordinates = true;
    std::vector<plan::PlanPoint> circle;
    for (int k = 0; k < 80; ++k)
        circle.push_back({375 + 50 * std::sin(k * 0.0785), 200 + 50 * std::cos(k * 0.0785)});
    data.workContours.push_back(circle);
    data.contours.push_back(circle);
    // the table's second page, then a page of details: the circle larger, its points named
    EXPECT_EQ(sheets::CutSheetPages(data, Printer), 3);
    sheets::SheetOrder second = Ready(data);
    second.page = 2;
    const QStringList next = TextsOf(Record(sheets::DrawCutSheet, second));
    EXPECT_TRUE(next.contains("Z2")); // a point of the circle past the first page
    EXPECT_FALSE(next.contains("Раскрой"));
    second.page = 3;
    const QStringList details = TextsOf(Record(sheets::DrawCutSheet, second));
    for (const char *name : {"E", "F", "Z2", "F3"})
        EXPECT_TRUE(details.contains(name)) << name;
}

TEST(CuttingSheet, AFigureTooThinToReadIsCutIntoPiecesAtItsSeams)
{
    struct Case {
        const char *name;
        double length, room;
        std::vector<double> seams;
        std::vector<std::pair<double, double>> pieces;
    };
    const std::vector<Case> cases{
        {"fits whole", 100, 150, {50}, {{0, 100}}},
        {"no seams: where the room ends", 250, 100, {}, {{0, 100}, {100, 200}, {200, 250}}},
        {"the last seam within the room", 300, 100, {40, 60, 90, 170},
         {{0, 90}, {90, 170}, {170, 270}, {270, 300}}},
        {"a seam under half the room is passed over", 200, 100, {30, 140},
         {{0, 100}, {100, 200}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sheets::FigureCuts(c.length, c.room, c.seams), c.pieces) << c.name;
}

TEST(CuttingSheet, AFlatFigureGetsAReadableHeightInPiecesDownThePages)
{
    const double lineH = 0.4;
    // the corridor: 13 cm by 0.33 cm at the sheet's scale
    const sheets::CutFigureLayout corridor = sheets::LayOutCutFigure(Corridor(), lineH);
    EXPECT_TRUE(corridor.split);
    EXPECT_DOUBLE_EQ(corridor.scale * 50, sheets::ReadableFigureCm);
    ASSERT_EQ(corridor.pieces.size(), 10u); // a strip of 12 cm each
    for (std::size_t k = 0; k < corridor.pieces.size(); ++k) {
        const sheets::FigurePiece &piece = corridor.pieces[k];
        EXPECT_DOUBLE_EQ(piece.from, 200.0 * k);
        EXPECT_DOUBLE_EQ(piece.to, 200.0 * (k + 1));
        EXPECT_LE(piece.top + sheets::ReadableFigureCm, 28.5) << k; // above the page's foot
        if (k > 0 && piece.page == corridor.pieces[k - 1].page) {
            EXPECT_GT(piece.top, corridor.pieces[k - 1].top + sheets::ReadableFigureCm) << k;
        }
    }
    EXPECT_EQ(corridor.pieces.back().page, 3);
    EXPECT_EQ(sheets::CutSheetPages(Corridor(), lineH), 3);
    // beside the textures table a piece stops left of it, below it the pieces end at seams
    sheets::OrderSheetData cuts = Corridor();
    cuts.hasManualCuts = true;
    for (int k = 1; k <= 10; ++k)
        cuts.manualCuts.push_back({QString::number(k), "Narrow", "200", "1", "White"});
    const sheets::CutFigureLayout beside = sheets::LayOutCutFigure(cuts, lineH);
    ASSERT_GE(beside.pieces.size(), 3u);
    EXPECT_LE((beside.pieces[0].to - beside.pieces[0].from) * beside.scale, 14 - 2);
    EXPECT_LT(beside.pieces[0].to, 200);
    EXPECT_DOUBLE_EQ(beside.pieces.back().to, 2000);
    EXPECT_DOUBLE_EQ(beside.pieces.end()[-2].to, 1800);
    // a sliver of an outline stays on a few pages
    const sheets::CutFigureLayout sliver = sheets::LayOutCutFigure(Room({}, 2000, 0.01), lineH);
    EXPECT_TRUE(sliver.split);
    EXPECT_LE(sliver.pieces.size(), 24u);
    // the ordinary room and a figure standing up keep the sheet's one figure
    for (const sheets::OrderSheetData &data : {Room({300, 600}), Room({}, 50, 2000)}) {
        const sheets::CutFigureLayout whole = sheets::LayOutCutFigure(data, lineH);
        EXPECT_FALSE(whole.split);
        ASSERT_EQ(whole.pieces.size(), 1u);
        EXPECT_EQ(sheets::CutSheetPages(data, lineH), 1);
    }
}

TEST(CuttingSheet, EachPieceOfAFlatFigureNamesItsRangeAndItsPoints)
{
    const QStringList first = TextsOf(Record(sheets::DrawCutSheet, Ready(Corridor())));
    for (const char *text : {"W=2000.0: 0.0 – 200.0", "200.0 – 400.0", "LL=0.0", "L=50.0"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(first.contains("RR=0.0")); // the last strip stands on a further page
    sheets::SheetOrder third = Ready(Corridor());
    third.page = 3;
    const QStringList last = TextsOf(Record(sheets::DrawCutSheet, third));
    for (const char *text : {"1800.0 – 2000.0", "RR=0.0", "L=50.0", "C", "D"})
        EXPECT_TRUE(last.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(last.contains("A")); // the first corners are on page 1
    EXPECT_FALSE(first.contains("C"));
}

// ---- film panels ----

TEST(PanelsSheet, ExtendedContoursTakeTheSeamPointsInOrderAlongEachEdge)
{
    const plan::ContourSet contours{{{0, 0}, {0, 100}, {100, 100}, {100, 0}}};
    // two seam points on the edge from point 1, given far one first
    const std::vector<double> hits{0, 1, 1, 40, 100, 0, 1, 0, 10, 100};
    EXPECT_EQ(sheets::ExtendedContours(contours, hits)[0],
              (std::vector<plan::PlanPoint>{{0, 0}, {0, 100}, {10, 100}, {40, 100}, {100, 100},
                                            {100, 0}}));
    EXPECT_DOUBLE_EQ(sheets::PanelBox(9.2), 15.8);
    EXPECT_DOUBLE_EQ(sheets::PanelBox(8), 16);
    EXPECT_DOUBLE_EQ(sheets::PanelBox(25.5), 1);
    EXPECT_DOUBLE_EQ(sheets::PanelBox(24.5), 0.5);
    EXPECT_DOUBLE_EQ(sheets::PanelColumnUnit(3), 2);
    EXPECT_DOUBLE_EQ(sheets::PanelColumnUnit(4), 4.0 / 3);
}

TEST(PanelsSheet, EachStripWithItsNumberAndItsPointsInItsOwnFrame)
{
    sheets::OrderSheetData data = Room({300, 600});
    data.stripsFromBelow = true;
    const QStringList texts = TextsOf(Record(sheets::DrawCut2Sheet, Ready(data)));
    for (const char *text : {"Part 1", "Part 2", "Part 3", "300.0", "150.0", "400.0"})
        EXPECT_TRUE(texts.contains(text)) << text;
    // the seam points of the seam between strips 1 and 2 are marked on both strips
    EXPECT_GE(texts.count("E"), 2);
    data.panelCoordinates = false;
    const QStringList marks = TextsOf(Record(sheets::DrawCut2Sheet, Ready(data)));
    EXPECT_FALSE(marks.contains("x"));
    EXPECT_TRUE(marks.contains("E")); // the names stay on the drawing
}

// ---- the ordinary look ----

// Every drawing call of the cutting and film-panels sheets of an ordinary room, as recorded
// before thin figures got their readable layout: that layout must leave these sheets alone.
// SHEETS_RECORD=1 writes the file anew after a deliberate change of their look.
TEST(Sheets, AnOrdinaryRoomDrawsItsStripsAsBefore)
{
    sheets::OrderSheetData data = Room({300, 600});
    data.hasManualCuts = true;
    data.manualCuts = {{"1", "Satin", "300", "2.5", "White"},
                       {"2", "Satin", "300", "3", "White"},
                       {"3", "Satin", "150", "1.25", "White"}};
    data.cutCoordinates = true;
    QStringList calls;
    const std::vector<std::pair<QString, sheets::SheetRenderer>> sheetsDrawn{
        {"cut", sheets::DrawCutSheet}, {"panels", sheets::DrawCut2Sheet}};
    for (const auto &[name, renderer] : sheetsDrawn)
        for (const bool fromBelow : {true, false}) {
            data.stripsFromBelow = fromBelow;
            for (int page = 1; page <= 2; ++page) {
                sheets::SheetOrder order = Ready(data);
                order.page = page;
                calls << QStringLiteral("# %1 %2 page %3")
                             .arg(name, fromBelow ? "below" : "above")
                             .arg(page);
                calls << Record(renderer, order);
            }
        }
    QFile file(QStringLiteral(ORDINARY_CALLS));
    if (qEnvironmentVariableIsSet("SHEETS_RECORD")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(calls.join('\n').toUtf8() + '\n');
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList before = QString::fromUtf8(file.readAll()).trimmed().split('\n');
    ASSERT_EQ(calls.size(), before.size());
    for (qsizetype k = 0; k < calls.size(); ++k)
        ASSERT_EQ(calls[k], before[k]) << "call " << k;
}

// A corridor of a hundred strips runs past the pages a reader works through: the sheet stops
// there, and its last page printed says so at its foot, of how many pages; its first page names
// the pages printed. A corridor of four pages says nothing of the kind.
TEST(PanelsSheet, ALongSheetStopsAtTheLastPageAReaderUsesAndSaysSo)
{
    for (const int strips : {10, 100}) {
        SCOPED_TRACE(strips);
        sheets::OrderSheetData corridor = Corridor(strips);
        corridor.header.sheetCut = QStringLiteral("Stops at %1 of %2");
        corridor.header.sheetRest = QStringLiteral("The rest: the drawing's file");
        corridor.header.pageOfPages = QStringLiteral("Page %1 of %2");
        const int all = sheets::PanelSheetAllPages(corridor, Printer);
        const int pages = sheets::PanelSheetPages(corridor, Printer);
        const bool cut = strips == 100;
        ASSERT_EQ(all > sheets::MaxSheetPages, cut) << all;
        EXPECT_EQ(pages, std::min(all, sheets::MaxSheetPages));
        sheets::SheetOrder order = Ready(corridor);
        order.page = pages;
        const QStringList last = TextsOf(Record(sheets::DrawCut2Sheet, order));
        EXPECT_EQ(last.contains(QStringLiteral("Stops at %1 of %2").arg(pages).arg(all)), cut);
        EXPECT_EQ(last.contains("The rest: the drawing's file"), cut);
        EXPECT_TRUE(last.contains(QStringLiteral("Page %1 of %2").arg(pages).arg(pages)));
        order.page = 1;
        EXPECT_FALSE(TextsOf(Record(sheets::DrawCut2Sheet, order))
                         .contains("The rest: the drawing's file"));
    }
}

TEST(PanelsSheet, ACorridorAcrossTheRollIsDrawnInRowsOfStripsBeforeItsTables)
{
    const sheets::OrderSheetData corridor = Corridor();
    const int pages = sheets::PanelSheetPages(corridor, Printer);
    std::vector<QStringList> texts;
    for (int page = 1; page <= pages; ++page) {
        sheets::SheetOrder order = Ready(corridor);
        order.page = page;
        texts.push_back(TextsOf(Record(sheets::DrawCut2Sheet, order)));
    }
    ASSERT_EQ(pages, 4);
    // three strips on page 1, six on page 2, the last with the first tables on page 3
    EXPECT_EQ(texts[0].filter(QRegularExpression("^Part \\d+$")),
              (QStringList{"Part 1", "Part 2", "Part 3"}));
    EXPECT_FALSE(texts[0].contains("x"));
    EXPECT_EQ(texts[1].filter(QRegularExpression("^Part \\d+$")).size(), 6);
    EXPECT_TRUE(texts[2].contains("Part 10"));
    EXPECT_TRUE(texts[2].contains("x"));
    EXPECT_TRUE(texts[3].contains("Part 9")); // the tables' second block
    // every strip's corners named on its drawing
    for (const char *name : {"A", "B", "C", "D", "V"})
        EXPECT_TRUE(texts[0].contains(name) || texts[1].contains(name) ||
                    texts[2].contains(name))
            << name;
}

// ---- drawing page ----

TEST(DrawingPage, DiagonalPicksAndCornerList)
{
    QString picks;
    for (const int item : {2, 0, 5})
        picks = sheets::AddDiagonalPick(picks, item);
    EXPECT_EQ(picks, "2;0;5;");
    EXPECT_EQ(sheets::RemoveDiagonalPick(picks, 0), "2;5;");
    EXPECT_EQ(sheets::RemoveDiagonalPick("3;3;1;", 3), "1;");
    EXPECT_EQ(sheets::RemoveDiagonalPick("x;4;7", 0), "4;"); // not a number counts as 0
    const auto items = sheets::CornerListItems(6, 5);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0], (std::pair<QString, bool>{"A", true}));
    EXPECT_EQ(items[1].second, false);
    EXPECT_EQ(items[2], (std::pair<QString, bool>{"C", true}));
    EXPECT_FALSE(sheets::CornerListItems(6, 0)[0].second);
    EXPECT_FALSE(sheets::CornerListItems(33, -1)[31].second);
}

} // namespace
