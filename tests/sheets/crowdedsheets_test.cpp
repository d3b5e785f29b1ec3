// Crowded rooms generated from fixed seeds, their sheets drawn on a recording device at a
// printer's resolution and read back from the canvas's record: every point named by its own
// name and every straight side measured where the sheet names and measures them (on the figure
// or in a detail), no label over another or across a line, every leader short and crossing
// nothing.
#include "crowdedorders.h"
#include "recordingdevice.h"

#include "additions/formsdrawing.h"
#include "cutting/cutlayout.h"
#include "mounting/mountelements.h"
#include "multitexture/multiplan.h"
#include "outline/cornername.h"
#include "session/numformat.h"
#include "sheets/cutsheet.h"
#include "sheets/faxsheet.h"
#include "sheets/mountingsheet.h"
#include "sheets/panelsheet.h"
#include "sheets/picturesheet.h"
#include "sheets/sheetcanvas.h"
#include "sheets/sheetrenderers.h"
#include "texts/texttable.h"

#include <QFile>
#include <QLineF>
#include <QPainter>
#include <QRegularExpression>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

using crowded::Family;
using sheets::DrawnLine;
using sheets::DrawnText;

constexpr int Dpi = 600;
const sheets::SheetMapping Printer = sheets::PrinterMapping(Dpi, Dpi, 0, 0);
constexpr double PxPerMm = Dpi / 25.4;
// a leader "about 8 mm" long at most: its label's box may stand a pen's width farther
constexpr double LongestLeaderMm = 8.5;
// points one label names ("E1, H1") lie at one spot: within a pen's width (0.25 mm) either way
constexpr double OneSpotMm = 0.4;

QString Name(int index)
{
    return QString::fromStdString(outline::CornerName(index));
}

QString PrintText(const char *name, int lang)
{
    return texts::RowText(texts::EmbeddedTable(QStringLiteral("printparams")),
                          QStringLiteral("Messages.") + QLatin1String(name), lang);
}

// The order as the sheets get it from the plan and the cut layout, in a language (0 Russian,
// 1 English, 2 Italian, 3 French, 4 Spanish).
std::shared_ptr<const sheets::OrderSheetData> SheetData(const crowded::Order &order, int lang)
{
    auto data = std::make_shared<sheets::OrderSheetData>();
    data->msgText.assign(texts::MessageSlotCount, QString());
    for (const auto &[slot, text] :
         texts::MessageTexts(texts::EmbeddedTable(QStringLiteral("messages")), lang))
        data->msgText[slot] = text;
    data->header.verszak = QStringLiteral("K1-1");
    data->header.pageOfPages = PrintText("PageOfPages", lang);
    data->header.detail = PrintText("Detail", lang);
    data->header.labelsLeftOut = PrintText("LabelsLeftOut", lang);
    data->printpar = {{1, "Courier New", {10, 8, {}, {}, {}}, {0.7, 0.3, 0.3, {}, {}}, {}},
                      {2, "Courier New", {10, 8, {}, {}, {}}, {0.7, 0.3, 0.3, {}, {}}, {}}};
    const plan::ContourSet &contours = order.contours;
    const auto n = static_cast<int>(contours[0].size());
    data->cornerCount = n;
    data->corners = contours[0];
    data->contours = contours;
    data->distances.assign(n + 1, std::vector<double>(n + 1, 0));
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        data->distances[std::min(i, j)][std::max(i, j)] =
            plan::Distance(contours[0][i], contours[0][j]);
    }
    cutting::CutInput input;
    input.contours = contours;
    input.corners = contours[0];
    int running = 0;
    for (std::size_t c = 0; c < contours.size(); ++c)
        for (std::size_t p = 0; p < contours[c].size(); ++p)
            input.sideTable.push_back({double(running++), double(c), double(p)});
    input.figureReady = true;
    input.outlineBuilt = true;
    input.rollWidth = 320;
    input.shrinkX = 0.07;
    const std::optional<cutting::CutResult> layout = cutting::ComputeCutLayout(input);
    if (layout) {
        data->shrinkX = 0.07;
        data->seamCorners = layout->seamCorners;
        data->seamContours = layout->seamContours;
        data->workContours = layout->film.workContours;
        data->seamCount = layout->seamCount;
        for (const cutting::SeamHit &hit : layout->film.seamHits)
            data->seamHits.insert(data->seamHits.end(), {double(hit.contour), double(hit.point),
                                                         double(hit.seam), hit.x, hit.y});
        data->manualCutData = layout->film.manualCutData;
        if (!layout->film.strips.empty())
            data->strip0 = layout->film.strips[0];
    } else {
        data->seamCorners = data->corners;
        data->seamContours = data->workContours = contours;
    }
    return data;
}

// What one sheet's pages recorded.
struct Recorded {
    std::vector<std::vector<DrawnText>> texts;
    std::vector<std::vector<DrawnLine>> lines;
    std::vector<std::vector<QRect>> boxes; // rectangles drawn: details' frames and windows
};

// CROWDED_SHEETS=<folder> also prints each sheet drawn into a PDF file there, to look at.
void Keep(const std::string &name, int pages, const std::function<void(QPainter &, int)> &draw)
{
    const QString folder = qEnvironmentVariable("CROWDED_SHEETS");
    if (folder.isEmpty())
        return;
    QPdfWriter pdf(folder + "/" + QString::fromStdString(name) + ".pdf");
    pdf.setResolution(Dpi);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF());
    QPainter painter(&pdf);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            pdf.newPage();
        draw(painter, page);
    }
}

// CROWDED_CALLS=<folder> writes each sheet's drawing calls there, to compare two builds.
Recorded Draw(int pages, const std::function<void(QPainter &, int)> &draw,
              const std::string &name = {})
{
    sheets::TextRecord record;
    QStringList calls;
    std::vector<std::vector<QRect>> boxes;
    for (int page = 1; page <= pages; ++page) {
        RecordingDevice device(sheets::SheetPixelSize(Printer, sheets::SheetHeightCm), Dpi);
        QPainter painter(&device);
        draw(painter, page);
        painter.end();
        calls << device.calls;
        boxes.emplace_back();
        for (const QString &call : device.calls)
            if (const QStringList c = call.split(' '); c.size() == 5 && c[0] == "rect")
                boxes.back().emplace_back(QPoint(c[1].toInt(), c[2].toInt()),
                                          QPoint(c[3].toInt() - 1, c[4].toInt() - 1));
    }
    if (const QString folder = qEnvironmentVariable("CROWDED_CALLS");
        !folder.isEmpty() && !name.empty()) {
        QFile file(folder + "/" + QString::fromStdString(name) + ".calls");
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(calls.join('\n').toUtf8());
    }
    Recorded recorded{record.Pages(), record.Lines(), std::move(boxes)};
    if (!name.empty())
        Keep(name, pages, draw);
    return recorded;
}

sheets::SheetOrder Ready(std::shared_ptr<const sheets::OrderSheetData> data, int page)
{
    return {true, true, 63, page, std::move(data)};
}

// The glyphs of a text: the box keeps a quarter of its height for ascent and descent.
QRectF Body(const QRect &box)
{
    const double quarter = box.height() / 4.0;
    return QRectF(box).adjusted(1, quarter, -1, -quarter);
}

bool Crosses(const QLineF &line, const QRectF &box)
{
    if (box.contains(line.p1()) || box.contains(line.p2()))
        return true;
    const QPointF c[] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    for (int k = 0; k < 4; ++k)
        if (line.intersects(QLineF(c[k], c[(k + 1) % 4]), nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

double Reach(const QLineF &segment, QPointF point)
{
    const QPointF d = segment.p2() - segment.p1();
    const double length2 = QPointF::dotProduct(d, d);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(point - segment.p1(), d) /
                                                  length2, 0.0, 1.0)
                                 : 0.0;
    return QLineF(segment.p1() + t * d, point).length();
}

QString At(const QLineF &l)
{
    return QStringLiteral("(%1,%2)-(%3,%4)").arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2());
}

// What a page shows wrongly: a text over another, a line or ring through a text, a leader
// longer than about 8 mm, crossing a line, a leader or a ring, or running close along a line,
// one label for points that are not at one spot.
QStringList PageFaults(const std::vector<DrawnText> &texts, const std::vector<DrawnLine> &lines)
{
    QStringList faults;
    for (std::size_t a = 0; a < texts.size(); ++a)
        for (std::size_t b = a + 1; b < texts.size(); ++b)
            if (Body(texts[a].box).intersects(Body(texts[b].box)))
                faults << "\"" + texts[a].text + "\" over \"" + texts[b].text + "\"";
    for (const DrawnLine &line : lines) {
        const QLineF l(line.line);
        if (line.kind == DrawnLine::Kind::Joined && l.length() > OneSpotMm * PxPerMm)
            faults << QStringLiteral("one label for points %1 mm apart at %2")
                          .arg(l.length() / PxPerMm, 0, 'f', 1)
                          .arg(At(l));
        if (line.kind == DrawnLine::Kind::Line || line.kind == DrawnLine::Kind::Leader) {
            for (const DrawnText &text : texts)
                if (Crosses(l, Body(text.box)))
                    faults << "line " + At(l) + " through \"" + text.text + "\"";
        } else if (line.kind == DrawnLine::Kind::Ring) {
            for (const DrawnText &text : texts) {
                const QRectF body = Body(text.box);
                const QPointF c = l.p1();
                const QPointF nearest(std::clamp(c.x(), body.left(), body.right()),
                                      std::clamp(c.y(), body.top(), body.bottom()));
                const double far = std::max(
                    {QLineF(c, body.topLeft()).length(), QLineF(c, body.topRight()).length(),
                     QLineF(c, body.bottomLeft()).length(), QLineF(c, body.bottomRight()).length()});
                if (QLineF(c, nearest).length() < line.radius && far > line.radius)
                    faults << "ring at " + At(l) + " through \"" + text.text + "\"";
            }
        }
        if (line.kind != DrawnLine::Kind::Leader)
            continue;
        if (l.length() > LongestLeaderMm * PxPerMm)
            faults << QStringLiteral("leader %1 of %2 mm").arg(At(l)).arg(l.length() / PxPerMm, 0,
                                                                         'f', 1);
        for (const DrawnLine &other : lines) {
            if (&other == &line)
                continue;
            const QLineF o(other.line);
            if (other.kind == DrawnLine::Kind::Line || other.kind == DrawnLine::Kind::Leader ||
                other.kind == DrawnLine::Kind::Axis) {
                QPointF at;
                if (l.intersects(o, &at) == QLineF::BoundedIntersection &&
                    QLineF(at, l.p1()).length() > 2 && QLineF(at, l.p2()).length() > 2)
                    faults << "leader " + At(l) + " crosses " + At(o);
                const double sine = std::abs(l.dx() * o.dy() - l.dy() * o.dx()) /
                                    std::max(l.length() * o.length(), 1e-9);
                if (o.length() > 0 && sine < 0.17 && Reach(o, l.center()) < PxPerMm)
                    faults << "leader " + At(l) + " along " + At(o);
            } else if (other.kind == DrawnLine::Kind::Ring) {
                const double r = other.radius;
                const double far = std::max(QLineF(l.p1(), o.p1()).length(),
                                            QLineF(l.p2(), o.p1()).length());
                if (Reach(l, o.p1()) < r - 2 && far > r + 2)
                    faults << "leader " + At(l) + " through the ring at " + At(o);
            } else if (other.kind == DrawnLine::Kind::Mark) {
                const double start = QLineF(l.p1(), o.p1()).length();
                if (start > other.radius + 2 && Reach(l, o.p1()) < other.radius / 2)
                    faults << "leader " + At(l) + " through the mark at " + At(o);
            }
        }
    }
    return faults;
}

// How often each point's own name stands on the sheet ("A", or ", A" after another's).
std::map<QString, int> OwnNames(const Recorded &sheet)
{
    std::map<QString, int> counts;
    for (const auto &page : sheet.texts)
        for (const DrawnText &text : page)
            ++counts[text.text.startsWith(", ") ? text.text.mid(2) : text.text];
    return counts;
}

int Count(const std::map<QString, int> &counts, const QString &text)
{
    const auto found = counts.find(text);
    return found == counts.end() ? 0 : found->second;
}

// The points no name of their own names, each wanted `times` times for the outline's corners.
QStringList Unnamed(const Recorded &sheet, const plan::ContourSet &contours, int cornerTimes)
{
    const std::map<QString, int> counts = OwnNames(sheet);
    QStringList unnamed;
    int index = 0;
    for (std::size_t c = 0; c < contours.size(); ++c)
        for (std::size_t k = 0; k < contours[c].size(); ++k, ++index)
            if (Count(counts, Name(index)) < (c == 0 ? cornerTimes : 1))
                unnamed << Name(index);
    return unnamed;
}

// The sides whose length the sheet does not print as often as the contours hold it.
QStringList Unmeasured(const Recorded &sheet, const plan::ContourSet &contours)
{
    std::map<QString, int> wanted;
    for (const auto &contour : contours)
        for (std::size_t k = 0; k < contour.size(); ++k)
            ++wanted[session::FloatToFixedQ(
                plan::Distance(contour[k], contour[(k + 1) % contour.size()]), 1)];
    const std::map<QString, int> counts = OwnNames(sheet);
    QStringList unmeasured;
    for (const auto &[length, times] : wanted)
        if (Count(counts, length) < times)
            unmeasured << QStringLiteral("%1 x%2").arg(length).arg(times - Count(counts, length));
    return unmeasured;
}

// The details a sheet draws (a caption "Detail 3") whose number no window beside it shows.
QStringList Unreferred(const Recorded &sheet, int lang)
{
    const std::map<QString, int> counts = OwnNames(sheet);
    QStringList unreferred;
    for (int k = 1; Count(counts, PrintText("Detail", lang).arg(k)) > 0; ++k)
        if (Count(counts, QString::number(k)) < 1)
            unreferred << QString::number(k);
    return unreferred;
}

// The details whose frame (below its caption "Detail 3") holds no text: a detail that names
// nothing.
QStringList Empty(const Recorded &sheet, int lang)
{
    const QString caption = PrintText("Detail", lang);
    QStringList empty;
    for (std::size_t p = 0; p < sheet.texts.size() && p < sheet.boxes.size(); ++p)
        for (const DrawnText &title : sheet.texts[p]) {
            const QString number = title.text.mid(caption.indexOf("%1"));
            if (caption.arg(number) != title.text || number.toInt() < 1)
                continue;
            // the largest box below the caption: a window within the detail at its frame's
            // corner starts where the frame does
            std::optional<QRect> frame;
            for (const QRect &box : sheet.boxes[p])
                if (std::abs(box.left() - title.box.left()) <= 3 &&
                    std::abs(box.top() - title.box.bottom()) <= title.box.height() / 2 &&
                    (!frame || box.width() * box.height() > frame->width() * frame->height()))
                    frame = box;
            if (frame && std::none_of(sheet.texts[p].begin(), sheet.texts[p].end(),
                                      [&](const DrawnText &text) {
                                          return &text != &title &&
                                                 frame->contains(text.box.center());
                                      }))
                empty << number;
        }
    return empty;
}

// The faults of every page, the first few of each kind, with how many there were; with the
// sheet's language, the details no window refers to and those that name nothing.
QString Summary(const Recorded &sheet, std::optional<int> lang = std::nullopt)
{
    QStringList said;
    if (lang)
        if (const QStringList details = Unreferred(sheet, *lang); !details.isEmpty())
            said << "details referred to nowhere: " + details.join(' ');
    if (lang)
        if (const QStringList details = Empty(sheet, *lang); !details.isEmpty())
            said << "details that name nothing: " + details.join(' ');
    for (std::size_t p = 0; p < sheet.texts.size() && p < sheet.lines.size(); ++p) {
        const QStringList faults = PageFaults(sheet.texts[p], sheet.lines[p]);
        if (!faults.isEmpty())
            said << QStringLiteral("page %1: %2 faults, %3").arg(p + 1).arg(faults.size()).arg(
                        faults.mid(0, 4).join("; "));
    }
    return said.join("\n");
}

struct GeneratedCase {
    Family family;
    unsigned seeds;
};

// Seeds past a family's first ones whose sheets broke a rule once: a lamp whose ring a
// detail's frame cut (a tooth's point too), a window's number on a long leader among small
// cut-outs, a step's leader laid beside a longer one laid before, a leader of no length, a
// part's number on a long leader across a saw-tooth wall or a narrow part's side, islands that
// left too few cut-outs for a plan of no details, a film strip's point on its outer line whose
// detail's frame ended at the line, a detail that named nothing (its window overlapping one
// before it, which named its points); and one these checks misread: a window within a detail
// at its frame's corner, read as the frame of a detail that named nothing.
struct FoundSeed {
    Family family;
    unsigned seed;
};
constexpr FoundSeed FoundSeeds[] = {
    {Family::LampGrid, 50003},
    {Family::LampGrid, 50042},
    {Family::CutOutField, 50046},
    {Family::CutOutField, 50075},
    {Family::TeethOnTeeth, 50016},
    {Family::TeethOnTeeth, 50054},
    {Family::Staircase, 50051},
    {Family::Staircase, 50055},
    {Family::Staircase, 50103},
    {Family::TracedCurve, 50070},
    {Family::TracedCurve, 50048},
    {Family::SawTooth, 60060},
    {Family::TracedCurve, 50120},
    {Family::ManyCutOuts, 60076},
    {Family::MultiTexture, 50054},
    {Family::MultiTexture, 60078},
    {Family::MultiTexture, 60062},
    {Family::MultiTexture, 50126},
    {Family::ManyCutOutTextures, 60079},
    {Family::Staircase, 70002},
    {Family::Attic, 70007},
    {Family::Pillars, 70034},
    {Family::TracedCurve, 70024},
    {Family::TeethOnTeeth, 80005},
    {Family::SawTooth, 90008},
};

// CROWDED_SEEDS=<n> draws only the first n seeds of each family, and none of those found.
std::vector<crowded::Order> Orders(Family family, unsigned seeds)
{
    const int fewer = qEnvironmentVariableIntValue("CROWDED_SEEDS");
    if (fewer > 0)
        seeds = std::min(seeds, static_cast<unsigned>(fewer));
    std::vector<crowded::Order> orders;
    for (unsigned seed = 1; seed <= seeds; ++seed)
        orders.push_back(crowded::Generate(family, seed));
    if (fewer <= 0)
        for (const FoundSeed &found : FoundSeeds)
            if (found.family == family)
                orders.push_back(crowded::Generate(family, found.seed));
    return orders;
}

class CrowdedSheetsTest : public testing::TestWithParam<GeneratedCase> {};

// The sheet the customer signs: every point named and every side measured, on the figure or in a
// detail drawn at the scale its labels need, on the page or on the pages of details after it.
TEST_P(CrowdedSheetsTest, ThePictureSheetNamesAndMeasuresEverythingReadably)
{
    const GeneratedCase &c = GetParam();
    int faulty = 0;
    std::string said;
    unsigned seed = 0;
    for (const crowded::Order &order : Orders(c.family, c.seeds)) {
        const int lang = static_cast<int>(++seed % 5);
        const auto data = SheetData(order, lang);
        const int pages = sheets::RisSheetPages(*data, Printer);
        const Recorded sheet = Draw(pages, [&](QPainter &painter, int page) {
            sheets::DrawRisSheet(painter, Printer, Ready(data, page));
        }, order.name + "_picture");
        const QString unnamed = Unnamed(sheet, order.contours, 1).join(' ');
        const QString unmeasured = Unmeasured(sheet, order.contours).join("; ");
        const QString faults = Summary(sheet, lang);
        if (unnamed.isEmpty() && unmeasured.isEmpty() && faults.isEmpty())
            continue;
        if (++faulty <= 3)
            said += order.name + " in language " + std::to_string(lang) + ":\n unnamed " +
                    unnamed.toStdString() + "\n unmeasured " + unmeasured.toStdString() + "\n " +
                    faults.toStdString() + "\n";
    }
    EXPECT_EQ(faulty, 0) << said;
}

// The fax: every corner named on both figures and every cut-out's point on the second, by its
// own name: a run ("B–X1") is no name of its corners.
TEST_P(CrowdedSheetsTest, TheFaxNamesEveryPointOnItsFiguresReadably)
{
    const GeneratedCase &c = GetParam();
    int faulty = 0;
    std::string said;
    unsigned seed = 0;
    for (const crowded::Order &order : Orders(c.family, c.seeds)) {
        const int lang = static_cast<int>(++seed % 5);
        const auto data = SheetData(order, lang);
        const int pages = sheets::FaxSheetPages(*data, Printer, 63);
        const Recorded sheet = Draw(pages, [&](QPainter &painter, int page) {
            sheets::DrawFaksSheet(painter, Printer, Ready(data, page));
        }, order.name + "_fax");
        const QString unnamed = Unnamed(sheet, order.contours, 2).join(' ');
        const QString faults = Summary(sheet, lang);
        if (unnamed.isEmpty() && faults.isEmpty())
            continue;
        if (++faulty <= 3)
            said += order.name + " in language " + std::to_string(lang) + ":\n unnamed " +
                    unnamed.toStdString() + "\n " + faults.toStdString() + "\n";
    }
    EXPECT_EQ(faulty, 0) << said;
}

sheets::MontSheetData Mounting(const crowded::Order &order, const sheets::OrderSheetData &data)
{
    sheets::MontSheetData mounting;
    mounting.contours = additions::ShiftedFigure(order.contours).contours;
    mounting.params = {10, "Arial", {10, 8, 10, {}, {}}, {0.7, 0.3, 0.3, {}, {}}, {}};
    mounting.msgText = data.msgText;
    mounting.header = data.header;
    // the lamps placed in the plan's frame, which the order's own is: its corners from (0, 0)
    mounting.script = "Last=" + std::to_string(order.contours[0].size()) + ";";
    int id = 1;
    for (const crowded::Lamp &lamp : order.lamps)
        mounting.script += mounting::WriteMountStatement(
            id++, static_cast<int>(mounting::FormKind::Lamp), 0,
            static_cast<int>(mounting::MountPlacement::Absolute), 0,
            {lamp.at.x, lamp.at.y, lamp.radius});
    return mounting;
}

// The installer's sheet: every point named, on the plan or in a detail, every lamp numbered, no
// leader long or crossing anything.
TEST_P(CrowdedSheetsTest, TheMountingSheetNamesEveryPointReadably)
{
    const GeneratedCase &c = GetParam();
    int faulty = 0;
    std::string said;
    unsigned seed = 0;
    for (const crowded::Order &order : Orders(c.family, c.seeds)) {
        const int lang = static_cast<int>(++seed % 5);
        const auto data = SheetData(order, lang);
        const sheets::MontSheetData mounting = Mounting(order, *data);
        const sheets::SheetOrder built{true, true, 63, 1, {}};
        const Recorded mount = Draw(
            sheets::MontSheetPages(Printer, built, mounting),
            [&](QPainter &painter, int page) {
                sheets::DrawMontSheet(painter, Printer, {true, true, 63, page, {}}, mounting);
            },
            order.name + "_mounting");
        QStringList missing = Unnamed(mount, order.contours, 1);
        const std::map<QString, int> counts = OwnNames(mount);
        for (std::size_t lamp = 1; lamp <= order.lamps.size(); ++lamp)
            if (Count(counts, QString::number(lamp)) < 1)
                missing << "lamp " + QString::number(lamp);
        const QString unnamed = missing.join(' ');
        const QString faults = Summary(mount, lang);
        if (unnamed.isEmpty() && faults.isEmpty())
            continue;
        if (++faulty <= 3)
            said += order.name + " in language " + std::to_string(lang) + ":\n unnamed " +
                    unnamed.toStdString() + "\n " + faults.toStdString() + "\n";
    }
    EXPECT_EQ(faulty, 0) << said;
}

// The cutting sheet's names and lengths a cutter must read: every corner and seam point by its
// own name, every strip's length and its distance from the outline's lowest line.
QStringList CutSheetMissing(const Recorded &sheet, const sheets::OrderSheetData &data)
{
    QStringList missing = Unnamed(sheet, data.workContours, 1);
    int named = 0;
    for (const auto &contour : data.workContours)
        named += static_cast<int>(contour.size());
    const std::map<QString, int> counts = OwnNames(sheet);
    for (std::size_t r = 0; r + 5 <= data.seamHits.size(); r += 5, ++named)
        if (Count(counts, Name(named)) < 1)
            missing << Name(named);
    double dx = 0, dy = 0;
    for (const plan::PlanPoint &p : data.workContours[0]) {
        dx = std::max(dx, p.x);
        dy = std::max(dy, p.y);
    }
    std::map<QString, int> wanted;
    for (const sheets::StripRange &strip : sheets::Strips(data, dx, dy)) {
        ++wanted[session::FloatToFixedQ(strip.ymax - strip.ymin, data.decimalDigits)];
        if (strip.ymin < dy)
            ++wanted[session::FloatToFixedQ(strip.ymin, data.decimalDigits)];
    }
    for (const auto &[length, times] : wanted)
        if (Count(counts, length) < times)
            missing << QStringLiteral("%1 x%2").arg(length).arg(times - Count(counts, length));
    return missing;
}

// The cutting sheet: every point named by its own name and every strip's lengths, on the figure
// or in a detail, on as many pages as the sheet says it has.
TEST_P(CrowdedSheetsTest, TheCuttingSheetNamesEveryPointReadably)
{
    const GeneratedCase &c = GetParam();
    int faulty = 0;
    std::string said;
    unsigned seed = 0;
    for (const crowded::Order &order : Orders(c.family, c.seeds)) {
        const int lang = static_cast<int>(++seed % 5);
        const auto data = SheetData(order, lang);
        const int pages = sheets::CutSheetPages(*data, Printer);
        const Recorded sheet = Draw(pages, [&](QPainter &painter, int page) {
            sheets::DrawCutSheet(painter, Printer, Ready(data, page));
        }, order.name + "_cut");
        const QString missing = CutSheetMissing(sheet, *data).join(' ');
        const QString faults = Summary(sheet, lang);
        // a page the count promises holds more than its header
        const bool lastUsed = !sheet.texts.empty() && sheet.texts.back().size() > 4;
        if (missing.isEmpty() && faults.isEmpty() && lastUsed)
            continue;
        if (++faulty <= 3)
            said += order.name + " in language " + std::to_string(lang) + ":\n missing " +
                    missing.toStdString() + "\n " + faults.toStdString() +
                    (lastUsed ? "" : "\n an empty last page") + "\n";
    }
    EXPECT_EQ(faulty, 0) << said;
}

// The names the film panels sheet wants: each point once on the drawing (or in a detail) and once
// in its strip's table for every strip it lies on, by the strips the sheet cuts.
std::map<QString, int> PanelNames(const sheets::OrderSheetData &data)
{
    double width = 0, length = 0;
    for (const plan::PlanPoint &p : data.workContours[0]) {
        width = std::max(width, p.x);
        length = std::max(length, p.y);
    }
    std::map<QString, int> wanted;
    for (const sheets::StripRange &strip : sheets::Strips(data, width, length)) {
        int index = 0;
        const auto add = [&](double x) {
            if (x >= strip.xlo && x <= strip.xhi)
                wanted[Name(index)] += 2;
            ++index;
        };
        for (const auto &contour : data.workContours)
            for (const plan::PlanPoint &p : contour)
                add(p.x);
        for (std::size_t r = 0; r + 5 <= data.seamHits.size(); r += 5)
            add(data.seamHits[r + 3]);
    }
    return wanted;
}

// The cutting shop's sheet: every point of every strip named on the drawing or in a detail,
// nothing over anything, the leaders short and crossing nothing.
TEST_P(CrowdedSheetsTest, TheFilmPanelsNameEveryPointReadably)
{
    const GeneratedCase &c = GetParam();
    int faulty = 0;
    std::string said;
    unsigned seed = 0;
    for (const crowded::Order &order : Orders(c.family, c.seeds)) {
        const int lang = static_cast<int>(++seed % 5);
        const auto data = SheetData(order, lang);
        const Recorded panels = Draw(
            sheets::PanelSheetPages(*data, Printer),
            [&](QPainter &painter, int page) {
                sheets::DrawCut2Sheet(painter, Printer, Ready(data, page));
            },
            order.name + "_panels");
        const std::map<QString, int> counts = OwnNames(panels);
        QStringList unnamed;
        for (const auto &[name, times] : PanelNames(*data))
            if (Count(counts, name) < times)
                unnamed << name;
        const QString faults = Summary(panels, lang);
        if (unnamed.isEmpty() && faults.isEmpty())
            continue;
        if (++faulty <= 3)
            said += order.name + " in language " + std::to_string(lang) + ":\n unnamed " +
                    unnamed.join(' ').toStdString() + "\n " + faults.toStdString() + "\n";
    }
    EXPECT_EQ(faulty, 0) << said;
}

// Small teeth on the flanks of larger ones: the larger teeth drawn together in one detail and
// each cluster of small ones in a small detail within it, several to a page, where the small
// teeth's zoom made each large tooth a page of its own (seven pages for six teeth). Small teeth
// close along long flanks chained into clusters too large for that: the larger teeth drawn a
// little larger on a few pieces, a stretch of small teeth a flank long parted, the pages of
// details filled tallest first where that takes fewer (ten pages for nine teeth). Two small
// teeth a flank apart, joined by the flank's length, are drawn apart where that takes less of
// the pages: three frames of a quarter page each took a third page (70001's picture, seed 4's
// fax in Italian).
TEST(CrowdedSheets, TeethOnTeethShareTheirPagesOfDetails)
{
    for (const unsigned seed :
         {1u, 2u, 4u, 5u, 6u, 7u, 8u, 10u, 12u, 15u, 17u, 18u, 20u, 22u, 70001u})
        for (const int lang : {0, 2}) {
            const crowded::Order order = crowded::Generate(Family::TeethOnTeeth, seed);
            const auto data = SheetData(order, lang);
            const sheets::MontSheetData mounting = Mounting(order, *data);
            // the sheet's own page and one of details
            const std::pair<const char *, int> pages[] = {
                {"picture", sheets::RisSheetPages(*data, Printer)},
                {"fax", sheets::FaxSheetPages(*data, Printer, 63)},
                {"mounting", sheets::MontSheetPages(Printer, {true, true, 63, 1, {}}, mounting)},
                {"cutting", sheets::CutSheetPages(*data, Printer)}};
            for (const auto &[sheet, count] : pages)
                EXPECT_LE(count, 2) << order.name << " " << sheet << " in language " << lang;
        }
}

// The number a sheet's note of labels left out gives; none where the sheet has no such note.
std::optional<int> LeftOutSaid(const Recorded &sheet, const QString &note)
{
    const QString before = note.section(QStringLiteral("%1"), 0, 0);
    for (const auto &page : sheet.texts)
        for (const DrawnText &text : page)
            if (text.text.startsWith(before))
                return text.text.mid(before.size()).section(QRegularExpression("[^0-9]"), 0, 0)
                    .toInt();
    return std::nullopt;
}

// A run's name ("A1–T1") names none of its corners: none stands on a sheet with no details.
QStringList Runs(const Recorded &sheet)
{
    QStringList runs;
    for (const auto &page : sheet.texts)
        for (const DrawnText &text : page)
            if (text.text.contains(QChar(0x2013)))
                runs << text.text;
    return runs;
}

// Hundreds of cut-outs: more points than details can show, so no sheet lays any out. Their
// labels keep the hard rules all the same; what finds no place near is left out, never drawn
// over another or named as a run, and the sheet says how many (the film panels, that the
// coordinates name it); an element's number is never left out.
TEST(CrowdedSheets, AFigureOfTooManyPointsLeavesOutWhatHasNoRoomAndSaysSo)
{
    int faulty = 0;
    std::string said;
    unsigned seed = 0;
    for (const crowded::Order &order : Orders(Family::ManyCutOuts, 8)) {
        const int lang = static_cast<int>(++seed % 5);
        const auto data = SheetData(order, lang);
        const QString note = data->header.labelsLeftOut;
        QStringList faults;
        // `noted`: whether the sheet says so in words of its own, else by the count's note
        const auto judge = [&](const char *name, const Recorded &sheet, QStringList missing,
                               std::optional<bool> noted = {}) {
            const QString kind = QLatin1String(name);
            if (const QString page = Summary(sheet); !page.isEmpty())
                faults << kind + ": " + page;
            if (const QStringList runs = Runs(sheet); !runs.isEmpty())
                faults << kind + " runs: " + runs.mid(0, 4).join(' ');
            if (missing.isEmpty())
                return;
            if (noted) {
                if (!*noted)
                    faults << kind + ": " + QString::number(missing.size()) + " left out unsaid";
                return;
            }
            if (const std::optional<int> count = LeftOutSaid(sheet, note);
                !count || *count < missing.size())
                faults << kind + QStringLiteral(": %1 left out, %2 said")
                                     .arg(missing.size())
                                     .arg(count ? QString::number(*count) : "none");
        };
        const Recorded picture = Draw(sheets::RisSheetPages(*data, Printer),
                                      [&](QPainter &painter, int page) {
                                          sheets::DrawRisSheet(painter, Printer, Ready(data, page));
                                      }, order.name + "_picture");
        EXPECT_EQ(sheets::RisSheetPages(*data, Printer), 1) << order.name;
        judge("picture", picture, Unnamed(picture, order.contours, 1));
        const Recorded fax = Draw(sheets::FaxSheetPages(*data, Printer, 63),
                                  [&](QPainter &painter, int page) {
                                      sheets::DrawFaksSheet(painter, Printer, Ready(data, page));
                                  }, order.name + "_fax");
        judge("fax", fax, Unnamed(fax, order.contours, 2));
        const sheets::MontSheetData mounting = Mounting(order, *data);
        const Recorded mount = Draw(
            sheets::MontSheetPages(Printer, {true, true, 63, 1, {}}, mounting),
            [&](QPainter &painter, int page) {
                sheets::DrawMontSheet(painter, Printer, {true, true, 63, page, {}}, mounting);
            },
            order.name + "_mounting");
        const std::map<QString, int> numbers = OwnNames(mount);
        for (std::size_t lamp = 1; lamp <= order.lamps.size(); ++lamp)
            if (Count(numbers, QString::number(lamp)) < 1)
                faults << "mounting: lamp " + QString::number(lamp) + " unnumbered";
        judge("mounting", mount, Unnamed(mount, order.contours, 1));
        const Recorded cut = Draw(sheets::CutSheetPages(*data, Printer),
                                  [&](QPainter &painter, int page) {
                                      sheets::DrawCutSheet(painter, Printer, Ready(data, page));
                                  }, order.name + "_cut");
        judge("cutting", cut, Unnamed(cut, data->workContours, 1));
        const Recorded panels = Draw(sheets::PanelSheetPages(*data, Printer),
                                     [&](QPainter &painter, int page) {
                                         sheets::DrawCut2Sheet(painter, Printer, Ready(data, page));
                                     }, order.name + "_panels");
        QStringList unnamed;
        const std::map<QString, int> counts = OwnNames(panels);
        for (const auto &[name, times] : PanelNames(*data))
            if (Count(counts, name) < times)
                unnamed << name;
        judge("panels", panels, unnamed, Count(counts, data->Msg(216)) > 0);
        if (faults.isEmpty())
            continue;
        if (++faulty <= 3)
            said += order.name + " in language " + std::to_string(lang) + ":\n " +
                    faults.join("\n ").toStdString() + "\n";
    }
    EXPECT_EQ(faulty, 0) << said;
}

// The order as a multi-texture ceiling: its islands' corners free points of the split, each
// island a part, the room's outline the part around them.
std::shared_ptr<const sheets::OrderSheetData> MultiTextureData(const crowded::Order &order,
                                                               int lang)
{
    auto data = std::const_pointer_cast<sheets::OrderSheetData>(SheetData(order, lang));
    data->header.multiTexture = true;
    data->splitStored = true;
    data->multi.planRead = true;
    std::string text;
    for (const auto &island : order.islands)
        for (const plan::PlanPoint &p : island)
            text += session::FloatToFixed(p.x, 1) + ";" + session::FloatToFixed(p.y, 1) + ";";
    const auto part = [&text](int number, int first, std::size_t count) {
        text += (number == 1 ? "a" : "") + std::to_string(number) + ";1;1;0;0;0;0.05;";
        for (std::size_t k = 0; k < count; ++k)
            text += std::to_string(first + static_cast<int>(k)) + ";";
        text += "b";
    };
    int first = 0;
    for (const auto &contour : order.contours)
        first += static_cast<int>(contour.size());
    part(1, 0, order.contours[0].size());
    for (std::size_t k = 0; k < order.islands.size(); ++k) {
        part(static_cast<int>(k) + 2, first, order.islands[k].size());
        first += static_cast<int>(order.islands[k].size());
    }
    data->multi.plan = multitexture::ParseData(text, order.contours);
    for (std::size_t k = 0; k <= order.islands.size(); ++k) {
        const QString name = PrintText("Detail", lang).arg(k + 1); // any part's name
        data->multi.rows.push_back({name, "K1-1-" + name, QStringLiteral("Film / White")});
        data->multi.rowReady.push_back(true);
    }
    data->multi.seams.resize(order.islands.size() + 1);
    return data;
}

// The plan of the parts on the picture sheet and the film panels sheet: every corner of the room
// and of its islands named, on the plan or in a detail, nothing over anything, every leader short
// and crossing nothing.
TEST(CrowdedSheets, AMultiTextureCeilingsPartsPlanNamesEveryPointReadably)
{
    int faulty = 0;
    std::string said;
    unsigned seed = 0;
    for (const crowded::Order &order : Orders(Family::MultiTexture, 36)) {
        const int lang = static_cast<int>(++seed % 5);
        const auto data = MultiTextureData(order, lang);
        plan::ContourSet named = order.contours;
        named.insert(named.end(), order.islands.begin(), order.islands.end());
        for (const auto &entry :
             {std::pair<std::string, sheets::SheetRenderer>("picture", sheets::DrawRisSheet),
              std::pair<std::string, sheets::SheetRenderer>("panels", sheets::DrawCut2Sheet)}) {
            // named apart, not bound: clang 14 lets no lambda capture a structured binding
            const std::string &sheet = entry.first;
            const sheets::SheetRenderer draw = entry.second;
            const int pages = sheet == "picture" ? sheets::RisSheetPages(*data, Printer)
                                                 : sheets::PanelSheetPages(*data, Printer);
            const Recorded drawn = Draw(
                pages,
                [&](QPainter &painter, int page) { draw(painter, Printer, Ready(data, page)); },
                order.name + "_" + sheet);
            QStringList missing = Unnamed(drawn, named, 1);
            const std::map<QString, int> counts = OwnNames(drawn);
            // each part numbered on the plan as the table lists them
            const QString part = sheet == "picture" ? data->Msg(160) : data->Msg(202) + " ";
            for (std::size_t k = 1; k <= order.islands.size() + 1; ++k)
                if (Count(counts, part + QString::number(k)) < 1)
                    missing << part + QString::number(k);
            const QString unnamed = missing.join(' ');
            const QString faults = Summary(drawn);
            if (unnamed.isEmpty() && faults.isEmpty())
                continue;
            if (++faulty <= 3)
                said += order.name + " " + sheet + " in language " + std::to_string(lang) +
                        ":\n unnamed " + unnamed.toStdString() + "\n " + faults.toStdString() +
                        "\n";
        }
    }
    EXPECT_EQ(faulty, 0) << said;
}

// A parts plan of hundreds of cut-outs lays out no details: every part numbered inside itself,
// never on a leader, nothing over anything, no run named, and what names find no place for
// left out and counted in the words the other sheets use.
TEST(CrowdedSheets, APartsPlanOfTooManyPointsNumbersEveryPartAndCountsWhatItLeavesOut)
{
    const double PageBottom = 29.7 / 2.54 * Dpi;
    int faulty = 0;
    std::string said;
    unsigned seed = 0;
    for (const crowded::Order &order : Orders(Family::ManyCutOutTextures, 40)) {
        const int lang = static_cast<int>(++seed % 5);
        const auto data = MultiTextureData(order, lang);
        const QString note = data->header.labelsLeftOut;
        plan::ContourSet named = order.contours;
        named.insert(named.end(), order.islands.begin(), order.islands.end());
        QStringList faults;
        for (const auto &entry :
             {std::pair<std::string, sheets::SheetRenderer>("picture", sheets::DrawRisSheet),
              std::pair<std::string, sheets::SheetRenderer>("panels", sheets::DrawCut2Sheet)}) {
            const QString sheet = QString::fromStdString(entry.first);
            const sheets::SheetRenderer draw = entry.second;
            const int pages = sheet == "picture" ? sheets::RisSheetPages(*data, Printer)
                                                 : sheets::PanelSheetPages(*data, Printer);
            if (pages != 1)
                faults << sheet + QStringLiteral(": %1 pages").arg(pages);
            const Recorded drawn = Draw(
                pages,
                [&](QPainter &painter, int page) { draw(painter, Printer, Ready(data, page)); },
                order.name + "_" + entry.first);
            if (const QString page = Summary(drawn); !page.isEmpty())
                faults << sheet + ": " + page;
            if (const QStringList runs = Runs(drawn); !runs.isEmpty())
                faults << sheet + " runs: " + runs.mid(0, 4).join(' ');
            const QString part = sheet == "picture" ? data->Msg(160) : data->Msg(202) + " ";
            for (std::size_t k = 1; k <= order.islands.size() + 1; ++k) {
                const QString label = part + QString::number(k);
                int found = 0;
                for (std::size_t p = 0; p < drawn.texts.size(); ++p)
                    for (const DrawnText &text : drawn.texts[p]) {
                        if (text.text != label)
                            continue;
                        ++found;
                        // a leader's end at the number's box, at no other text's nor at a
                        // point's mark, where a name's leader starts
                        const auto touches = [](const DrawnText &t, QPoint end) {
                            return t.box.adjusted(-3, -3, 3, 3).contains(end);
                        };
                        const auto atMark = [&](QPoint end) {
                            return std::any_of(
                                drawn.lines[p].begin(), drawn.lines[p].end(),
                                [&](const DrawnLine &mark) {
                                    return mark.kind == DrawnLine::Kind::Mark &&
                                           QLineF(mark.line.p1(), end).length() <= mark.radius + 3;
                                });
                        };
                        for (const DrawnLine &line : drawn.lines[p])
                            for (const QPoint end : {line.line.p1(), line.line.p2()})
                                if (line.kind == DrawnLine::Kind::Leader && touches(text, end) &&
                                    !atMark(end) &&
                                    std::none_of(drawn.texts[p].begin(), drawn.texts[p].end(),
                                                 [&](const DrawnText &other) {
                                                     return &other != &text &&
                                                            touches(other, end);
                                                 }))
                                    faults << sheet + ": " + label + " on a leader";
                    }
                if (found != 1)
                    faults << sheet + QStringLiteral(": %1 drawn %2 times").arg(label).arg(found);
            }
            const QString before = note.section(QStringLiteral("%1"), 0, 0);
            for (const DrawnText &text : drawn.texts.front())
                if (text.text.startsWith(before) && text.box.bottom() > PageBottom)
                    faults << sheet + ": the note off the page";
            const QStringList missing = Unnamed(drawn, named, 1);
            if (missing.isEmpty())
                continue;
            if (const std::optional<int> count = LeftOutSaid(drawn, note);
                !count || *count < missing.size())
                faults << sheet + QStringLiteral(": %1 left out, %2 said")
                                      .arg(missing.size())
                                      .arg(count ? QString::number(*count) : "none");
        }
        if (faults.isEmpty())
            continue;
        if (++faulty <= 3)
            said += order.name + " in language " + std::to_string(lang) + ":\n " +
                    faults.join("\n ").toStdString() + "\n";
    }
    EXPECT_EQ(faulty, 0) << said;
}

INSTANTIATE_TEST_SUITE_P(Sheets, CrowdedSheetsTest,
                         testing::Values(GeneratedCase{Family::Staircase, 36},
                                         GeneratedCase{Family::Comb, 36},
                                         GeneratedCase{Family::SawTooth, 36},
                                         GeneratedCase{Family::Pillars, 36},
                                         GeneratedCase{Family::TracedCurve, 36},
                                         GeneratedCase{Family::Attic, 36},
                                         GeneratedCase{Family::Ordinary, 36},
                                         GeneratedCase{Family::Star, 36},
                                         GeneratedCase{Family::CutOutField, 36},
                                         GeneratedCase{Family::TouchingCutOuts, 36},
                                         GeneratedCase{Family::LampGrid, 36},
                                         GeneratedCase{Family::TeethOnTeeth, 24}),
                         [](const auto &row) {
                             return std::string(crowded::FamilyName(row.param.family));
                         });

} // namespace
