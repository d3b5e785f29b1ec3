#include "sheets/sheetcanvas.h"

#include "outline/cornername.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace sheets {

QString SheetFontFamily(const QString &name)
{
    const QString key = name.trimmed().toLower();
    // no name (no print parameters stored) took the system's default font, so the layout
    // moved with the fonts a machine happened to have
    if (key.isEmpty() || key == QLatin1String("arial"))
        return QStringLiteral("Liberation Sans");
    if (key == QLatin1String("times new roman"))
        return QStringLiteral("Liberation Serif");
    if (key == QLatin1String("courier new"))
        return QStringLiteral("Liberation Mono");
    return name;
}

namespace {

int PixelsOf(double cm, const SheetMapping &mapping, int floor)
{
    return std::max(floor, static_cast<int>(std::lround(cm * mapping.PxPerCmY)));
}

} // namespace

int MinPenPixels(const SheetMapping &mapping)
{
    return PixelsOf(0.025, mapping, 1);
}

int MarkRadius(const SheetMapping &mapping)
{
    return PixelsOf(0.05, mapping, 2);
}

int MarkGap(const SheetMapping &mapping)
{
    return PixelsOf(0.08, mapping, 3);
}

QImage BlankOfResolution(const SheetMapping &mapping)
{
    QImage blank(1, 1, QImage::Format_RGB32);
    blank.setDotsPerMeterX(qRound(mapping.PxPerCmX * 100));
    blank.setDotsPerMeterY(qRound(mapping.PxPerCmY * 100));
    return blank;
}

namespace {

thread_local TextRecord *activeRecord = nullptr;

} // namespace

TextRecord::TextRecord()
{
    activeRecord = this;
}

TextRecord::~TextRecord()
{
    if (activeRecord == this)
        activeRecord = nullptr;
}

TextRecord *TextRecord::Active()
{
    return activeRecord;
}

void TextRecord::Add(DrawnText text)
{
    if (m_pages.empty())
        StartPage();
    m_pages.back().push_back(std::move(text));
}

void TextRecord::Add(DrawnLine line)
{
    if (m_lines.empty())
        StartPage();
    m_lines.back().push_back(line);
}

SheetCanvas::SheetCanvas(QPainter &painter, const SheetMapping &mapping, Metrics metrics)
    : m_scratch(metrics != Metrics::Device ? std::make_unique<QImage>(BlankOfResolution(mapping)) : nullptr),
      m_painter(&painter), m_mapping(mapping), m_metrics(metrics)
{
    const QPaintDevice *device = painter.device();
    if (TextRecord::Active() && device && device->devType() != QInternal::Image) {
        m_record = TextRecord::Active();
        m_record->StartPage();
    }
    Start();
}

SheetCanvas::SheetCanvas(const SheetMapping &mapping)
    : m_scratch(std::make_unique<QImage>(BlankOfResolution(mapping))), m_scratchPainter(std::make_unique<QPainter>()),
      m_painter(m_scratchPainter.get()), m_mapping(mapping), m_metrics(Metrics::Mapping),
      m_paints(false)
{
    m_scratchPainter->begin(m_scratch.get());
    Start();
}

SheetCanvas::Metrics SheetCanvas::SetMetrics(Metrics metrics)
{
    if (metrics != Metrics::Device && !m_scratch)
        m_scratch = std::make_unique<QImage>(BlankOfResolution(m_mapping));
    if (metrics != m_metrics)
        ForgetMetrics();
    return std::exchange(m_metrics, metrics);
}

SheetCanvas::~SheetCanvas()
{
    if (m_scratchPainter)
        m_scratchPainter->end();
}

void SheetCanvas::Start()
{
    m_font.setFamily(SheetFontFamily(QStringLiteral("Times New Roman")));
    m_font.setPointSize(10);
    m_font.setKerning(false); // widths as the layout measures them, letter by letter
    m_pen = QPen(Qt::black, MinPenPixels(m_mapping), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    m_painter->setPen(m_pen);
    m_painter->setBrush(Qt::white);
    ApplyFont();
}

void SheetCanvas::ApplyFont()
{
    m_painter->setFont(m_font);
    ForgetMetrics();
}

void SheetCanvas::ForgetMetrics()
{
    m_fontMetrics.reset();
    m_fontMetricsF.reset();
}

// Made once per font and device: a metrics object made for each text looked its font up anew,
// which took half the measuring of a table of thousands of rows.
const QFontMetrics &SheetCanvas::FontMetrics() const
{
    if (!m_fontMetrics)
        m_fontMetrics.emplace(m_font, MeasuringDevice());
    return *m_fontMetrics;
}

const QFontMetricsF &SheetCanvas::FontMetricsF() const
{
    if (!m_fontMetricsF)
        m_fontMetricsF.emplace(m_font, MeasuringDevice());
    return *m_fontMetricsF;
}

void SheetCanvas::SetFontName(const QString &name)
{
    m_font.setFamily(SheetFontFamily(name));
    ApplyFont();
}

void SheetCanvas::SetFontSize(int points)
{
    m_font.setPointSize(std::max(points, 1));
    ApplyFont();
}

void SheetCanvas::SetBold(bool bold)
{
    m_font.setBold(bold);
    ApplyFont();
}

void SheetCanvas::SetItalic(bool italic)
{
    m_font.setItalic(italic);
    ApplyFont();
}

void SheetCanvas::SetFont(const QString &name, int points, bool bold, bool italic)
{
    m_font.setFamily(SheetFontFamily(name));
    m_font.setPointSize(std::max(points, 1));
    m_font.setBold(bold);
    m_font.setItalic(italic);
    ApplyFont();
}

QPaintDevice *SheetCanvas::MeasuringDevice() const
{
    return m_metrics != Metrics::Device ? m_scratch.get() : m_painter->device();
}

double SheetCanvas::LineHeight() const
{
    return m_mapping.PxPerCmY > 0 ? TextHeight(QStringLiteral("Ар")) / m_mapping.PxPerCmY : 0;
}

// At the mapping's resolution the fractional metrics round up, so that a text never overruns
// the room measured for it.
int SheetCanvas::TextWidth(const QString &text) const
{
    if (m_metrics == Metrics::Mapping)
        return static_cast<int>(std::ceil(FontMetricsF().horizontalAdvance(text)));
    return FontMetrics().horizontalAdvance(text);
}

QString SheetCanvas::Fitted(const QString &text, double widthCm, bool keepEnd) const
{
    const int room = static_cast<int>(widthCm * m_mapping.SheetScale * m_mapping.PxPerCmX);
    if (TextWidth(text) <= room)
        return text;
    const QString ellipsis(QChar(0x2026));
    const auto shortened = [&](qsizetype kept) {
        if (!keepEnd)
            return text.left(kept) + ellipsis;
        const qsizetype tail = std::min<qsizetype>(kept / 2, kept);
        return text.left(kept - tail) + ellipsis + text.right(tail);
    };
    qsizetype low = 0; // the most characters kept that fit
    qsizetype high = text.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (TextWidth(shortened(middle)) <= room)
            low = middle;
        else
            high = middle - 1;
    }
    return low == 0 && TextWidth(ellipsis) > room ? QString() : shortened(low);
}

std::vector<QString> SheetCanvas::Wrapped(const QString &text, double widthCm) const
{
    const int room = static_cast<int>(widthCm * m_mapping.SheetScale * m_mapping.PxPerCmX);
    const auto fits = [&](const QString &line) { return TextWidth(line) <= room; };
    std::vector<QString> lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(longer)) {
            line = longer;
            continue;
        }
        if (!line.isEmpty())
            lines.push_back(line);
        line = word;
        while (line.size() > 1 && !fits(line)) {
            qsizetype low = 1; // the most characters that fit, at least one
            qsizetype high = line.size() - 1;
            while (low < high) {
                const qsizetype middle = (low + high + 1) / 2;
                if (fits(line.left(middle)))
                    low = middle;
                else
                    high = middle - 1;
            }
            lines.push_back(line.left(low));
            line = line.mid(low);
        }
    }
    if (!line.isEmpty() || lines.empty())
        lines.push_back(line);
    return lines;
}

int SheetCanvas::TextHeight(const QString &) const
{
    if (m_metrics == Metrics::Mapping)
        return static_cast<int>(std::ceil(FontMetricsF().height()));
    return FontMetrics().height();
}

double SheetCanvas::Ascent() const
{
    if (m_metrics == Metrics::Mapping)
        return FontMetricsF().ascent();
    return FontMetrics().ascent();
}

void SheetCanvas::Record(const QRect &box, const QString &text, bool white)
{
    if (m_record)
        m_record->Add({m_painter->transform().mapRect(box), text, white});
}

void SheetCanvas::RecordLine(DrawnLine line)
{
    if (!m_record)
        return;
    const QTransform &turn = m_painter->transform();
    line.line = turn.map(line.line);
    m_record->Add(line);
}

void SheetCanvas::TextOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    const QRect box(x, y, TextWidth(text), TextHeight(text));
    m_textExtent |= m_painter->transform().mapRect(box);
    if (!m_paints)
        return;
    if (m_textBackground)
        m_painter->fillRect(box, Qt::white);
    Record(box, text, m_textBackground);
    m_painter->setPen(m_fontColour);
    m_painter->drawText(QPointF(x, y + Ascent()), text);
    m_painter->setPen(m_pen);
}

QFont SheetCanvas::UpwardFont(const QString &name, int points) const
{
    QFont font(SheetFontFamily(name));
    font.setPointSize(std::max(points, 1));
    font.setWeight(QFont::Thin);
    font.setKerning(false);
    return font;
}

// Where the canvas measures: upward labels laid out on a measuring canvas found another room
// on paper, where the printer's metrics measured them a pixel apart.
int SheetCanvas::TextWidthIn(const QFont &font, const QString &text) const
{
    return QFontMetrics(font, MeasuringDevice()).horizontalAdvance(text);
}

int SheetCanvas::TextHeightIn(const QFont &font) const
{
    return QFontMetrics(font, MeasuringDevice()).height();
}

void SheetCanvas::UpwardText(int x, int y, const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return;
    if (!m_paints) { // measured all the same: a detail's frame is as large as its texts
        const QFontMetrics metrics(font, MeasuringDevice());
        m_textExtent |= QRect(x, y - metrics.horizontalAdvance(text), metrics.height(),
                              metrics.horizontalAdvance(text));
        return;
    }
    const QFontMetrics metrics(font, m_painter->device());
    m_painter->save();
    m_painter->translate(x, y);
    m_painter->rotate(-90);
    m_painter->setFont(font);
    const QRect box(0, 0, metrics.horizontalAdvance(text), metrics.height());
    m_painter->fillRect(box, Qt::white);
    Record(box, text, true);
    m_painter->setPen(m_fontColour);
    m_painter->drawText(QPoint(0, metrics.ascent()), text);
    m_painter->restore();
}

void SheetCanvas::SetPenStyle(Qt::PenStyle style)
{
    m_pen.setStyle(style);
    m_painter->setPen(m_pen);
}

void SheetCanvas::SetPen(int width, const QColor &colour)
{
    SetExactPen(std::max(width, MinPenPixels(m_mapping)), colour);
}

void SheetCanvas::SetExactPen(int width, const QColor &colour)
{
    m_pen.setWidth(width);
    m_pen.setColor(colour);
    m_painter->setPen(m_pen);
}

void SheetCanvas::SetPenColour(const QColor &colour)
{
    m_pen.setColor(colour);
    m_painter->setPen(m_pen);
}

void SheetCanvas::MoveTo(int x, int y)
{
    m_penX = x;
    m_penY = y;
}

void SheetCanvas::LineTo(int x, int y)
{
    if (m_paints)
        m_painter->drawLine(m_penX, m_penY, x, y);
    m_penX = x;
    m_penY = y;
}

void SheetCanvas::Line(double x1Cm, double y1Cm, double x2Cm, double y2Cm)
{
    MoveTo(X(x1Cm), Y(y1Cm));
    LineTo(X(x2Cm), Y(y2Cm));
}

void SheetCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (!m_paints)
        return;
    m_painter->setBrush(m_brush);
    m_painter->drawEllipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void SheetCanvas::Mark(int x, int y)
{
    const int r = MarkRadius(m_mapping);
    Ellipse(x - r, y - r, x + r, y + r);
}

void SheetCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (!m_paints)
        return;
    m_painter->setBrush(m_brush);
    m_painter->drawRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void SheetCanvas::StretchDraw(int left, int top, int right, int bottom, const QImage &picture)
{
    if (picture.isNull() || !m_paints)
        return;
    m_painter->drawImage(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), picture);
}

namespace {

using labels::OnePlace;

// The glyphs' body: a line's box keeps room for ascent and descent that no glyph fills.
QRect Body(const QRect &box)
{
    const int margin = box.height() / 10;
    return box.adjusted(0, margin, 0, -margin);
}

// A label's glyphs: the room an upward text keeps for ascent and descent lies left and right.
QRect BodyOf(const QRect &box, bool upward)
{
    if (!upward)
        return Body(box);
    const int across = box.width() / 10;
    return box.adjusted(across, 0, -across, 0);
}

// The box widened along its line by a quarter of its height: two names side by side with no
// room between them read as one word ("C4A4").
QRect Spaced(const QRect &box, bool upward)
{
    if (upward) {
        const int s = box.width() / 4;
        return box.adjusted(0, -s, 0, s);
    }
    const int s = box.height() / 4;
    return box.adjusted(-s, 0, s, 0);
}

// Cells of about two labels' height on a drawing of this size: a handful of labels to a cell.
int CellFor(const QRect &bounds)
{
    constexpr int Cells = 48; // along the drawing's longer side
    constexpr int Least = 16;
    return std::max(Least, std::max(bounds.width(), bounds.height()) / Cells);
}

constexpr int LineMargin = labels::Placer::LineMargin;
constexpr double TouchReach = labels::Placer::TouchReach;

// `cell` pixels a side
labels::Placer::Options PlacerOptions(int cell)
{
    labels::Placer::Options options;
    options.cell = cell;
    options.pens = labels::Placer::Pens::Hair;
    options.glyphs = true;
    options.labelCells = true;
    options.markPixels = true;
    return options;
}

} // namespace

// where the drawing's size is not known, cells of 64 pixels
PointNames::PointNames() : m_placer(PlacerOptions(64)) {}

PointNames::PointNames(QRect bounds)
    : m_bounds(bounds), m_placer(PlacerOptions(CellFor(bounds)), bounds)
{
}

PointNames::PointNames(SheetCanvas &canvas, QRect bounds) : PointNames(bounds)
{
    m_canvas = &canvas;
    m_beside = std::max(2, static_cast<int>(std::lround(0.1 * canvas.Mapping().PxPerCmY)));
}

void PointNames::Reserve(const QRect &box)
{
    m_placer.AddLabel({box, box, {}, false});
}

// A label's white box may cover no other label's glyphs, nor its glyphs another's white box;
// lines keep off the whole box, which would hide a piece of them.
bool PointNames::Free(const QRect &box, const QRect &body, bool upward, int except,
                      std::optional<QRect> own) const
{
    return m_placer.Free({box, body, Spaced(box, upward), Spaced(body, upward), {}, own,
                          std::nullopt, except, nullptr});
}

void PointNames::Record(DrawnLine line)
{
    if (m_canvas)
        m_canvas->RecordLine(line);
}

void PointNames::ReserveLine(QPoint from, QPoint to, DrawnLine::Kind kind)
{
    m_placer.AddLine(QLine(from, to), LineMargin);
    Record({kind, QLine(from, to)});
}

void PointNames::ReserveMark(QPoint centre, int radius)
{
    m_placer.AddMark(centre, radius,
                     QRect(centre - QPoint(radius, radius), QSize(2 * radius, 2 * radius)));
    Record({DrawnLine::Kind::Mark, QLine(centre, centre), radius});
}

void PointNames::ReserveCircle(QPoint centre, int radius, int width)
{
    m_placer.AddRing(centre, radius, width);
    Record({DrawnLine::Kind::Ring, QLine(centre, centre), radius});
}

void PointNames::ReservePolygon(const std::vector<QPoint> &corners)
{
    for (std::size_t k = 0; k < corners.size(); ++k)
        ReserveLine(corners[k], corners[(k + 1) % corners.size()]);
}

std::vector<QPoint> PointNames::Around(QPoint point, QSize size, int gap)
{
    return labels::Around(point, size, gap);
}

void PointNames::Take(const QRect &box, bool upward, QPoint point, bool name)
{
    m_placer.AddLabel({box, BodyOf(box, upward), point, name});
}

bool PointNames::ClearLeader(const QLine &leader, QPoint anchor, int near, bool acrossLines) const
{
    return m_placer.LeaderClear({leader, anchor, near, acrossLines, std::nullopt, nullptr, 0});
}

// Rings half a label's height apart; on each, places all round the anchor from below right on.
template <class Look>
bool PointNames::EachFarther(QPoint anchor, int clearance, QSize size, bool upward, int rings,
                             Look &&look) const
{
    using Verdict = labels::Placer::Verdict;
    return m_placer.Search(
        {anchor, size, rings, clearance, static_cast<double>(m_leaderReach), 0},
        [&](const QRect &box) { return Free(box, BodyOf(box, upward), upward, -1); },
        [&](const QRect &box, const QLine &leader, int) {
            return look(box, leader) ? Verdict::Take : Verdict::Next;
        });
}

int PointNames::NearOf(QSize size) const
{
    // under the hard rules a hair more: a leader a millimetre beside a line reads as along it
    return std::max(m_beside + (Held() ? 1 : 0), std::min(size.width(), size.height()) / 4);
}

std::optional<std::pair<QRect, QLine>> PointNames::Farther(QPoint anchor, int clearance,
                                                           QSize size, bool upward, int rings,
                                                           bool acrossLines, bool anyhow,
                                                           bool anyLeader) const
{
    const int near = NearOf(size);
    std::optional<std::pair<QRect, QLine>> found;
    EachFarther(anchor, clearance, size, upward, rings, [&](const QRect &box, const QLine &leader) {
        if (anyLeader || (anyhow ? !m_placer.LeaderMisleading(leader, anchor, near)
                                 : ClearLeader(leader, anchor, near, acrossLines)))
            found = std::pair(box, leader);
        return found.has_value();
    });
    return found;
}

PointNames::FartherChoices PointNames::FartherEach(QPoint anchor, int clearance, QSize size,
                                                   bool upward, int rings) const
{
    const int near = NearOf(size);
    FartherChoices choices;
    EachFarther(anchor, clearance, size, upward, rings, [&](const QRect &box, const QLine &leader) {
        // once the lesser choices are known, only a clear leader matters
        if (choices.acrossLines && choices.anyhow) {
            if (ClearLeader(leader, anchor, near, false))
                choices.clear = std::pair(box, leader);
            return choices.clear.has_value();
        }
        const LeaderFit fit = m_placer.FitOf(leader, anchor, near);
        if (fit == LeaderFit::Clear)
            choices.clear = std::pair(box, leader);
        if (fit >= LeaderFit::AcrossLines && !choices.acrossLines)
            choices.acrossLines = std::pair(box, leader);
        if (fit >= LeaderFit::Anyhow && !choices.anyhow)
            choices.anyhow = std::pair(box, leader);
        return choices.clear.has_value();
    });
    return choices;
}

// A leader from `clearance` off the anchor to `end`; where a line passes just past that (a
// point beside a wall), from the line: a leader begun at the mark crossed it a hair later.
// Where one passes just before its end, to the line.
QLine PointNames::LeaderTo(QPoint anchor, int clearance, QPointF end) const
{
    const QLineF towards(anchor, end);
    const double length = towards.length();
    const double reach = clearance + m_beside * 3 / 4.0;
    double from = clearance;
    if (length > reach + TouchReach) {
        const QLineF close(towards.pointAt(clearance / length), towards.pointAt(reach / length));
        m_placer.EachCrossing(close, [&](QPointF at) {
            from = std::max(from, QLineF(towards.p1(), at).length());
        });
    }
    // a label a hair past a wall: the leader ends on the wall, the label against it outside
    double to = length;
    const double last = m_beside / 2.0;
    if (length - last > from + TouchReach) {
        const QLineF close(towards.pointAt((length - last) / length), end);
        m_placer.EachCrossing(close, [&](QPointF at) {
            to = std::min(to, QLineF(towards.p1(), at).length());
        });
    }
    return QLineF(towards.pointAt(from / length), towards.pointAt(to / length)).toLine();
}

// A label against the first line out from its anchor, its leader ending there, in each of
// many directions: where the anchor is walled in (a point inside a small cut-out, a length inside
// a strip thinner than its text), every way out crosses a line, and the label just outside the
// wall reads as the anchor's with no line crossed.
std::optional<std::pair<QRect, QLine>> PointNames::AgainstWall(QPoint anchor, int clearance,
                                                               QSize size, bool upward) const
{
    const int near = NearOf(size);
    // a wall that walls the anchor in lies within a few labels' size of it
    const double reach = clearance + 5.0 * std::max(size.width(), size.height());
    constexpr int Directions = 48;
    for (int i = 0; i < Directions; ++i) {
        const double angle = std::numbers::pi / 4 + 2 * std::numbers::pi * i / Directions;
        const QPointF way(std::cos(angle), std::sin(angle));
        const QLineF ray(QPointF(anchor) + clearance * way, QPointF(anchor) + reach * way);
        const std::optional<QPointF> first = m_placer.NearestCrossing(ray, TouchReach);
        if (!first)
            continue;
        // a pixel past the line, so the label's edge does not lie on it; the label's corner,
        // the middle of a side or the other corner there
        const QPoint end = (*first + way).toPoint();
        const int w = size.width(), h = size.height();
        for (const int x : {end.x(), end.x() - w / 2, end.x() - w})
            for (const int y : {end.y(), end.y() - h / 2, end.y() - h}) {
                const QRect box(QPoint(x, y), size);
                m_placer.CountTry();
                if (!Free(box, BodyOf(box, upward), upward, -1))
                    continue;
                const std::optional<QLine> toBox =
                    labels::Placer::LeaderToBox(anchor, clearance, box);
                if (!toBox)
                    continue;
                const QLine leader = *toBox;
                const QPointF nearest(std::clamp(anchor.x(), box.left(), box.right() + 1),
                                      std::clamp(anchor.y(), box.top(), box.bottom() + 1));
                const auto within = [this](const QLine &line) {
                    return m_leaderReach <= 0 || QLineF(line).length() <= m_leaderReach;
                };
                if (within(leader) && ClearLeader(leader, anchor, near, false))
                    return std::pair(box, leader);
                if (const QLine onWall = LeaderTo(anchor, clearance, nearest);
                    onWall != leader && within(onWall) && ClearLeader(onWall, anchor, near, false))
                    return std::pair(box, onWall);
            }
    }
    return std::nullopt;
}

// A thin line that later labels and leaders keep off.
void PointNames::Lead(SheetCanvas &canvas, const QLine &leader)
{
    if (leader.p1() == leader.p2())
        return; // its label touches its point: a dot there read as a line along the walls
    QPainter &painter = canvas.Painter();
    painter.save();
    painter.setPen(QPen(Qt::black, MinPenPixels(canvas.Mapping()), Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(leader);
    painter.restore();
    m_placer.AddLeader(leader);
    canvas.RecordLine({DrawnLine::Kind::Leader, leader});
}

void PointNames::Draw(SheetCanvas &canvas, QPoint point, QPoint preferred, const QString &name)
{
    DrawName(canvas, point, QRect(point, QSize(1, 1)), preferred, name,
             QSize(canvas.TextWidth(name), canvas.TextHeight(name)));
}

std::size_t PointNames::RunEnd(const std::vector<QPoint> &points, const std::vector<int> &indices,
                               std::size_t start, int nameHeight)
{
    // each point within half a name's height of the one before; a round cut-out's points a
    // little farther apart still take a name each, readably, but a long stretch of them within a
    // name's height (a curve of many chords) does not: their names and leaders wall one another in
    const std::size_t n = std::min(points.size(), indices.size());
    const auto runEnd = [&](int near) {
        std::size_t end = start + 1;
        while (end < n && indices[end] == indices[end - 1] + 1 &&
               OnePlace(points[end - 1], points[end], near))
            ++end;
        return end;
    };
    const std::size_t end = runEnd(nameHeight);
    return end - start < LongRun ? runEnd(nameHeight / 2) : end;
}

void PointNames::DrawOutline(SheetCanvas &canvas, const std::vector<QPoint> &points,
                             int firstName, const std::function<QPoint(std::size_t, QSize)> &offsetAt,
                             const std::function<bool(std::size_t)> &named)
{
    std::vector<int> indices(points.size());
    for (std::size_t k = 0; k < points.size(); ++k)
        indices[k] = firstName + static_cast<int>(k);
    DrawNamed(canvas, points, indices, offsetAt, {}, {}, named);
}

void PointNames::DrawNamed(SheetCanvas &canvas, const std::vector<QPoint> &points,
                           const std::vector<int> &indices,
                           const std::function<QPoint(std::size_t, QSize)> &offsetAt,
                           const std::function<void(std::size_t)> &before,
                           const std::function<void(std::size_t)> &after,
                           const std::function<bool(std::size_t)> &named)
{
    const auto nameOf = [&indices](std::size_t k) {
        return QString::fromStdString(outline::CornerName(indices[k]));
    };
    const auto sizeOf = [&canvas](const QString &text) {
        return QSize(canvas.TextWidth(text), canvas.TextHeight(text));
    };
    const auto each = [](const std::function<void(std::size_t)> &draw, std::size_t from,
                         std::size_t to) {
        if (draw)
            for (std::size_t k = from; k < to; ++k)
                draw(k);
    };
    const std::size_t n = std::min(points.size(), indices.size());
    for (std::size_t start = 0; start < n;) {
        const std::size_t end =
            Held() ? start + 1 : RunEnd(points, indices, start, canvas.TextHeight(nameOf(start)));
        QRect own(points[start], QSize(1, 1));
        for (std::size_t k = start + 1; k < end; ++k)
            own |= QRect(points[k], QSize(1, 1));
        if (end - start < GroupedRun) {
            for (std::size_t k = start; k < end; ++k) {
                if (named && !named(k))
                    continue;
                each(before, k, k + 1);
                const QString name = nameOf(k);
                const QSize size = sizeOf(name);
                DrawName(canvas, points[k], QRect(points[k], QSize(1, 1)),
                         points[k] + offsetAt(k, size), name, size);
                each(after, k, k + 1);
            }
        } else if (const std::size_t middle = start + (end - start) / 2;
                   !named || named(middle)) {
            each(before, start, end);
            const QString name = nameOf(start) + QChar(0x2013) + nameOf(end - 1);
            const QSize size = sizeOf(name);
            DrawName(canvas, points[middle], own, points[middle] + offsetAt(middle, size), name,
                     size);
            each(after, start, end);
        }
        start = end;
    }
}

void PointNames::DrawName(SheetCanvas &canvas, QPoint point, const QRect &own, QPoint preferred,
                          const QString &name, QSize size)
{
    const int gap = MarkGap(canvas.Mapping());
    std::vector<QPoint> candidates{preferred};
    for (const QPoint &at : Around(point, size, gap))
        candidates.push_back(at);
    const auto put = [&](const QRect &box) {
        canvas.TextOut(box.left(), box.top(), name);
        Take(box, false, point, true);
    };
    for (const QPoint &at : candidates) {
        const QRect box(at, size);
        if (Free(box, Body(box), false, -1, own) && m_placer.Unmistakable(box, point, own))
            return put(box);
    }
    // no place of its own: after the name of a point at the same place, of one closer than a
    // name is high (corners that are one spot at the drawing's scale) or of the one it would
    // cover, where the row has room. Under the hard rules only points at one spot on paper,
    // within a pen's width, share a label: "E1, H1" of two corners a name apart read as one
    // point, and a detail names each apart.
    const bool spotOnly = Held() || m_lastResort;
    const QRect wanted(preferred, size);
    const int h = size.height();
    const int near = spotOnly ? MinPenPixels(canvas.Mapping()) : h;
    const QRect around(point - QPoint(h, h), point + QPoint(h, h));
    for (const int id : m_placer.LabelsNear(wanted.united(around))) {
        const labels::Taken &place = m_placer.Labels()[static_cast<std::size_t>(id)];
        const bool close = place.name && OnePlace(place.point, point, near);
        if (!place.name || !(close || (!spotOnly && place.box.intersects(wanted))))
            continue;
        const QString text = QStringLiteral(", ") + name;
        const QRect after(QPoint(place.box.right() + 1, place.box.top()),
                          QSize(canvas.TextWidth(text), place.box.height()));
        if (Free(after, Body(after), false, id, own) &&
            (close || m_placer.Unmistakable(after, point, own))) {
            canvas.TextOut(after.left(), after.top(), text);
            Record({DrawnLine::Kind::Joined, QLine(place.point, point)});
            const QRect grown = place.box.adjusted(0, 0, after.right() - place.box.right(), 0);
            m_placer.GrowLabel(id, grown, Body(grown)); // along the row: the old pixels stay its
            return;
        }
    }
    // farther out, its line back to the point; where no clean line is left, beside the point
    // though another is as near, then with a line across the drawing's lines
    const int clearance = MarkRadius(canvas.Mapping());
    if (Held()) {
        std::optional<std::pair<QRect, QLine>> held;
        if (!Crowded()) // past the bound its own places only: thousands found nothing farther
            held = Farther(point, clearance, size, false, RingsWithinReach(size));
        if (!held && !Crowded())
            held = AgainstWall(point, clearance, size, false);
        if (held) { // a leader says whose name it is
            Lead(canvas, held->second);
            return put(held->first);
        }
        m_waiting.push_back(point);
        if (!m_lastResort)
            return;
        const int reach = m_leaderReach;
        m_leaderReach = 0; // past the rules: where it went without them
        DrawName(canvas, point, own, preferred, name, size);
        m_leaderReach = reach;
        return;
    }
    // past the bound a name looks only a few rings out: thousands found nothing farther
    const int rings = Crowded() ? CrowdedNameRings : RingsToEdge(point, size);
    if (const auto farther = Farther(point, clearance, size, false, rings)) {
        Lead(canvas, farther->second);
        return put(farther->first);
    }
    for (const QPoint &at : candidates) {
        const QRect box(at, size);
        if (Free(box, Body(box), false, -1, own))
            return put(box);
    }
    if (!Crowded())
        if (const auto slid = AgainstWall(point, clearance, size, false)) {
            Lead(canvas, slid->second);
            return put(slid->first);
        }
    if (Crowded())
        return; // too many names for the drawing's scale: the coordinates table lists them
    for (const bool anyhow : {false, true})
        if (const auto farther = Farther(point, clearance, size, false, rings, true, anyhow)) {
            Lead(canvas, farther->second);
            put(farther->first);
            return;
        }
    // a drawing that can show its names never drops one: a leader across a mark is read,
    // a missing name is not
    if (const auto farther = Farther(point, clearance, size, false, rings, true, true, true)) {
        Lead(canvas, farther->second);
        put(farther->first);
    }
}

// Enough rings to reach every edge of the bounds from the anchor: a label that finds no place
// near goes as far as the drawing's margin rather than over another.
int PointNames::RingsToEdge(QPoint anchor, QSize size) const
{
    if (!m_bounds.isValid() || Crowded())
        return 40;
    const int step = std::max(2, std::min(size.width(), size.height()) / 2);
    const int reach = std::max({anchor.x() - m_bounds.left(), m_bounds.right() - anchor.x(),
                                anchor.y() - m_bounds.top(), m_bounds.bottom() - anchor.y()});
    return std::max(40, reach / step + 2);
}

std::optional<QPoint> PointNames::Place(const std::vector<QPoint> &candidates, QSize size,
                                        bool upward)
{
    for (const QPoint &at : candidates) {
        const QRect box(at, size);
        if (Free(box, BodyOf(box, upward), upward, -1)) {
            Take(box, upward, box.center(), false);
            return at;
        }
    }
    return std::nullopt;
}

void PointNames::HoldToRules(int leaderReach, bool lastResort)
{
    m_leaderReach = std::max(1, leaderReach);
    m_lastResort = lastResort;
}

int PointNames::LeaderReach(const SheetMapping &mapping)
{
    return std::max(8, static_cast<int>(std::lround(0.8 * mapping.PxPerCmY)));
}

int PointNames::RingsWithinReach(QSize size) const
{
    const int step = std::max(2, std::min(size.width(), size.height()) / 2);
    return std::max(1, m_leaderReach / step + 1);
}

std::optional<QPoint> PointNames::PlaceHeld(SheetCanvas &canvas,
                                            const std::vector<QPoint> &candidates, QSize size,
                                            QPoint anchor, int clearance, bool upward, bool wait)
{
    if (const std::optional<QPoint> at = Place(candidates, size, upward))
        return at;
    std::optional<std::pair<QRect, QLine>> held;
    if (!Crowded())
        held = Farther(anchor, clearance, size, upward, RingsWithinReach(size));
    if (!held && !Crowded())
        held = AgainstWall(anchor, clearance, size, upward);
    if (!held) {
        if (!wait)
            return std::nullopt;
        m_waiting.push_back(anchor);
        if (m_lastResort)
            return PlaceFarther(canvas, candidates, size, anchor, clearance, upward);
        return std::nullopt;
    }
    Lead(canvas, held->second);
    Take(held->first, upward, anchor, false);
    return held->first.topLeft();
}

QPoint PointNames::PlaceNear(SheetCanvas &canvas, const std::vector<QPoint> &candidates,
                             QSize size, QPoint anchor, int clearance, bool upward)
{
    if (const std::optional<QPoint> at = Place(candidates, size, upward))
        return *at;
    return PlaceFarther(canvas, candidates, size, anchor, clearance, upward);
}

QPoint PointNames::PlaceFarther(SheetCanvas &canvas, const std::vector<QPoint> &candidates,
                                QSize size, QPoint anchor, int clearance, bool upward)
{
    const int held = m_leaderReach;
    m_leaderReach = 0; // past the rules: as far as the label must go
    QRect box(candidates.empty() ? anchor : candidates.front(), size);
    // past the bound a few rings out: thousands of labels found no place farther
    const int rings = Crowded() ? CrowdedLabelRings : RingsToEdge(anchor, size);
    // a clear leader, else one across lines, else across labels rather than the label over one:
    // what one walk of the rings finds for each
    const FartherChoices choices = FartherEach(anchor, clearance, size, upward, rings);
    std::optional<std::pair<QRect, QLine>> farther = choices.clear;
    if (!farther && !Crowded())
        farther = AgainstWall(anchor, clearance, size, upward);
    if (!farther)
        farther = choices.acrossLines;
    if (!farther)
        farther = choices.anyhow;
    if (farther) {
        box = farther->first;
        Lead(canvas, farther->second);
    }
    Take(box, upward, anchor, false);
    m_leaderReach = held;
    return box.topLeft();
}

} // namespace sheets
