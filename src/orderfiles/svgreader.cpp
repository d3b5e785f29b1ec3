#include "orderfiles/svgreader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace orderfiles {

namespace {

constexpr double UnitsPerSegment = 30; // one polyline segment per 30 units of a curve or circle
constexpr std::size_t MinRoundPoints = 10;
constexpr double CloseDistance = 1.0; // points this close to the next one are dropped
// Far beyond any room in any unit; keeps every shift, scale and distance of the import finite.
constexpr double MaxCoordinate = 1e12;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Numbers as SVG writes them: sign, digits with an optional fraction, an optional exponent.
// Returns the characters used, 0 when no number starts at the text or it is out of range.
std::size_t ScanSvgNumber(std::string_view text, double &value)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    // from_chars takes no leading "+"
    const std::size_t from = text[0] == '+' ? 1 : 0;
    double parsed = 0;
    const auto result = std::from_chars(text.data() + from, text.data() + i, parsed);
    if (result.ec != std::errc() || !(std::abs(parsed) <= MaxCoordinate))
        return 0;
    value = parsed;
    return i;
}

// A list of numbers separated by white space with at most one comma (SVG's comma-wsp).
class NumberList {
public:
    explicit NumberList(std::string_view text) : m_text(text) {}

    // The next number, after a separator when one is due.
    std::optional<double> Next()
    {
        SkipSeparator();
        double value = 0;
        const std::size_t used = ScanSvgNumber(m_text.substr(m_pos), value);
        if (used == 0)
            return std::nullopt;
        m_pos += used;
        return value;
    }
    // An arc flag: one "0" or "1", which may stand without a separator.
    std::optional<double> NextFlag()
    {
        SkipSeparator();
        if (m_pos < m_text.size() && (m_text[m_pos] == '0' || m_text[m_pos] == '1'))
            return m_text[m_pos++] == '1' ? 1.0 : 0.0;
        return std::nullopt;
    }
    // Whether a number follows (after white space and at most one comma).
    bool NumberFollows() const
    {
        NumberList probe = *this;
        return probe.Next().has_value();
    }
    void SkipSpace()
    {
        while (m_pos < m_text.size() && IsSpace(m_text[m_pos]))
            ++m_pos;
    }
    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    void Advance() { ++m_pos; }

private:
    void SkipSeparator()
    {
        SkipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == ',') {
            ++m_pos;
            SkipSpace();
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// A length attribute: its leading number, units such as "px" or "mm" not applied.
std::optional<double> LengthValue(std::optional<std::string_view> text)
{
    if (!text)
        return std::nullopt;
    std::size_t i = 0;
    while (i < text->size() && IsSpace((*text)[i]))
        ++i;
    double value = 0;
    if (ScanSvgNumber(text->substr(i), value) == 0)
        return std::nullopt;
    return value;
}

struct Attribute {
    std::string_view name;
    std::string_view value;
};

std::optional<std::string_view> Find(const std::vector<Attribute> &attributes,
                                     std::string_view name)
{
    for (const Attribute &attribute : attributes)
        if (attribute.name == name)
            return attribute.value;
    return std::nullopt;
}

SvgContour RoundContour(double cx, double cy, double rx, double ry, double perimeter)
{
    const double wanted = std::floor(perimeter / UnitsPerSegment);
    std::size_t count = MinRoundPoints;
    if (wanted > static_cast<double>(SvgMaxElementPoints))
        count = SvgMaxElementPoints;
    else if (wanted > static_cast<double>(MinRoundPoints))
        count = static_cast<std::size_t>(wanted);
    SvgContour contour;
    contour.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(k) /
                             static_cast<double>(count);
        contour.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
    }
    return contour;
}

// cut, when pairs follow beyond SvgMaxElementPoints.
std::optional<SvgContour> PolygonContour(const std::vector<Attribute> &attributes, bool &cut)
{
    const std::optional<std::string_view> points = Find(attributes, "points");
    if (!points)
        return std::nullopt;
    NumberList list(*points);
    SvgContour contour;
    while (contour.size() < SvgMaxElementPoints) {
        const std::optional<double> x = list.Next();
        const std::optional<double> y = x ? list.Next() : std::nullopt;
        if (!y)
            break; // SVG draws the pairs before an odd or malformed number
        contour.push_back({*x, *y});
    }
    cut = contour.size() == SvgMaxElementPoints && list.NumberFollows();
    return contour;
}

std::optional<SvgContour> RectContour(const std::vector<Attribute> &attributes)
{
    const double x = LengthValue(Find(attributes, "x")).value_or(0);
    const double y = LengthValue(Find(attributes, "y")).value_or(0);
    const std::optional<double> width = LengthValue(Find(attributes, "width"));
    const std::optional<double> height = LengthValue(Find(attributes, "height"));
    if (!width || !height || *width <= 0 || *height <= 0)
        return std::nullopt; // SVG draws no rect without a positive size
    return SvgContour{{x, y + *height}, {x, y}, {x + *width, y}, {x + *width, y + *height}};
}

std::optional<SvgContour> CircleContour(const std::vector<Attribute> &attributes)
{
    const double cx = LengthValue(Find(attributes, "cx")).value_or(0);
    const double cy = LengthValue(Find(attributes, "cy")).value_or(0);
    const std::optional<double> r = LengthValue(Find(attributes, "r"));
    if (!r || *r <= 0)
        return std::nullopt;
    return RoundContour(cx, cy, *r, *r, 2 * std::numbers::pi * *r);
}

std::optional<SvgContour> EllipseContour(const std::vector<Attribute> &attributes)
{
    const double cx = LengthValue(Find(attributes, "cx")).value_or(0);
    const double cy = LengthValue(Find(attributes, "cy")).value_or(0);
    const std::optional<double> rx = LengthValue(Find(attributes, "rx"));
    const std::optional<double> ry = LengthValue(Find(attributes, "ry"));
    if (!rx || !ry || *rx <= 0 || *ry <= 0)
        return std::nullopt;
    return RoundContour(cx, cy, *rx, *ry, std::numbers::pi * (*rx + *ry));
}

// Reads the path data of one element into contours, one per subpath.
class PathReader {
public:
    explicit PathReader(std::string_view data) : m_list(data) {}

    SvgContours Read()
    {
        char command = '\0';
        m_list.SkipSpace();
        while (!m_list.AtEnd() && !Full()) {
            const char c = m_list.Peek();
            if (std::isalpha(static_cast<unsigned char>(c))) {
                m_list.Advance();
                command = c;
            } else if (command == '\0' || command == 'Z' || command == 'z' ||
                       !m_list.NumberFollows()) {
                break; // an error in the data: the path stands as read so far
            } else if (command == 'M') {
                command = 'L'; // the further pairs of a moveto are lines
            } else if (command == 'm') {
                command = 'l';
            }
            if (!Run(command))
                break;
            m_list.SkipSpace();
        }
        // what follows the last point read is drawing beyond the bound, but for closes
        while (Full() && !m_list.AtEnd() && !m_cut) {
            const char c = m_list.Peek();
            if (c == 'z' || c == 'Z' || IsSpace(c))
                m_list.Advance();
            else
                m_cut = true;
        }
        return std::move(m_contours);
    }

    // Whether the data drew further points than SvgMaxElementPoints.
    bool Cut() const { return m_cut; }

private:
    bool Full() const { return m_points >= SvgMaxElementPoints; }

    void AddPoint(SvgPoint point)
    {
        if (Full())
            return;
        m_contours.back().push_back(point);
        ++m_points;
    }

    // A drawing command right after a close starts a new subpath at the closed one's start.
    void BeginDrawing()
    {
        if (m_afterClose) {
            m_contours.emplace_back();
            AddPoint(m_current);
            m_afterClose = false;
        }
    }

    // One command with one group of its numbers; false on malformed data.
    bool Run(char command)
    {
        const bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
        const double dx = relative ? m_current.x : 0;
        const double dy = relative ? m_current.y : 0;
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        if (m_contours.empty() && upper != 'M')
            return false; // SVG requires a path to begin with a moveto
        switch (upper) {
        case 'M': {
            const auto point = Pair(dx, dy);
            if (!point)
                return false;
            m_current = *point;
            m_start = *point;
            m_afterClose = false;
            m_contours.emplace_back();
            AddPoint(*point);
            return true;
        }
        case 'Z':
            m_current = m_start;
            m_afterClose = true;
            return true;
        case 'L': {
            const auto point = Pair(dx, dy);
            if (!point)
                return false;
            LineTo(*point);
            return true;
        }
        case 'H': {
            const std::optional<double> x = m_list.Next();
            if (!x)
                return false;
            LineTo({*x + dx, m_current.y});
            return true;
        }
        case 'V': {
            const std::optional<double> y = m_list.Next();
            if (!y)
                return false;
            LineTo({m_current.x, *y + dy});
            return true;
        }
        case 'C': {
            const auto p1 = Pair(dx, dy);
            const auto p2 = p1 ? Pair(dx, dy) : std::nullopt;
            const auto p3 = p2 ? Pair(dx, dy) : std::nullopt;
            if (!p3)
                return false;
            BeginDrawing();
            SvgContour segment;
            FlattenSvgCurve(segment, m_current, *p1, *p2, *p3, SvgMaxElementPoints - m_points);
            for (const SvgPoint &point : segment)
                AddPoint(point);
            m_current = *p3;
            return true;
        }
        default:
            return SkipUnsupported(upper, dx, dy);
        }
    }

    // Quadratic, smooth and arc commands are not flattened: their end point is taken as a
    // corner, so that the outline stays closed and the following relative points stay right.
    bool SkipUnsupported(char upper, double dx, double dy)
    {
        if (upper == 'S' || upper == 'Q') {
            if (!Pair(0, 0))
                return false;
        } else if (upper == 'A') {
            for (int i = 0; i < 3; ++i)
                if (!m_list.Next())
                    return false;
            if (!m_list.NextFlag() || !m_list.NextFlag())
                return false;
        } else if (upper != 'T') {
            return false; // not an SVG path command
        }
        const auto end = Pair(dx, dy);
        if (!end)
            return false;
        LineTo(*end);
        return true;
    }

    void LineTo(SvgPoint point)
    {
        BeginDrawing();
        AddPoint(point);
        m_current = point;
    }

    std::optional<SvgPoint> Pair(double dx, double dy)
    {
        const std::optional<double> x = m_list.Next();
        const std::optional<double> y = x ? m_list.Next() : std::nullopt;
        if (!y)
            return std::nullopt;
        return SvgPoint{*x + dx, *y + dy};
    }

    NumberList m_list;
    SvgContours m_contours;
    SvgPoint m_current;
    SvgPoint m_start;
    bool m_afterClose = false;
    bool m_cut = false;
    std::size_t m_points = 0;
};

// The attributes of a start tag from just after its name; pos ends after the tag's ">".
// None when the text ends inside the tag.
std::optional<std::vector<Attribute>> ReadAttributes(std::string_view text, std::size_t &pos)
{
    std::vector<Attribute> attributes;
    while (true) {
        while (pos < text.size() && IsSpace(text[pos]))
            ++pos;
        if (pos >= text.size())
            return std::nullopt;
        if (text[pos] == '>') {
            ++pos;
            return attributes;
        }
        if (text[pos] == '/') {
            ++pos;
            continue;
        }
        const std::size_t nameStart = pos;
        while (pos < text.size() && !IsSpace(text[pos]) && text[pos] != '=' && text[pos] != '>' &&
               text[pos] != '/')
            ++pos;
        const std::string_view name = text.substr(nameStart, pos - nameStart);
        while (pos < text.size() && IsSpace(text[pos]))
            ++pos;
        if (pos >= text.size() || text[pos] != '=') {
            if (name.empty())
                ++pos; // a stray character: pass it
            continue; // an attribute without a value
        }
        ++pos;
        while (pos < text.size() && IsSpace(text[pos]))
            ++pos;
        if (pos >= text.size())
            return std::nullopt;
        std::string_view value;
        if (text[pos] == '"' || text[pos] == '\'') {
            const char quote = text[pos];
            const std::size_t close = text.find(quote, pos + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            value = text.substr(pos + 1, close - pos - 1);
            pos = close + 1;
        } else {
            const std::size_t valueStart = pos;
            while (pos < text.size() && !IsSpace(text[pos]) && text[pos] != '>')
                ++pos;
            value = text.substr(valueStart, pos - valueStart);
        }
        attributes.push_back({name, value});
    }
}

// Moves pos past the end marker, or to the end of the text.
void SkipPast(std::string_view text, std::size_t &pos, std::string_view marker)
{
    const std::size_t found = text.find(marker, pos);
    pos = found == std::string_view::npos ? text.size() : found + marker.size();
}

bool IsNameChar(char c)
{
    return !IsSpace(c) && c != '>' && c != '/' && c != '<';
}

} // namespace

double BezierPoint(double t, double p3, double p2, double p1, double p0)
{
    const double s = 1 - t;
    return s * s * s * p0 + 3 * t * s * s * p1 + 3 * t * t * s * p2 + t * t * t * p3;
}

void FlattenSvgCurve(SvgContour &contour, SvgPoint p0, SvgPoint p1, SvgPoint p2, SvgPoint p3,
                     std::size_t maxPoints)
{
    const auto at = [&](double t) {
        return SvgPoint{BezierPoint(t, p3.x, p2.x, p1.x, p0.x),
                        BezierPoint(t, p3.y, p2.y, p1.y, p0.y)};
    };
    // 99 chords from t = 0 to 0.99, t summed in steps of 0.01 as the drawings were made
    double length = 0;
    for (double t = 0.01; t <= 1; t += 0.01) {
        const SvgPoint a = at(t - 0.01);
        const SvgPoint b = at(t);
        length += std::hypot(b.x - a.x, b.y - a.y);
    }
    const double wanted = std::floor(length / UnitsPerSegment);
    std::vector<double> parameters;
    if (!(wanted <= 10)) { // also a length that is not finite
        const double limit = static_cast<double>(std::max<std::size_t>(maxPoints, 2));
        const double segments = std::isfinite(wanted) ? std::min(wanted, limit) : limit;
        const double step = 1 / segments;
        for (double t = 0; t < 1 && parameters.size() < maxPoints; t += step)
            parameters.push_back(t);
    } else if (wanted > 2) {
        for (double t = 0; t < 1; t += 0.1)
            parameters.push_back(t);
    } else {
        parameters = {0, 0.5};
    }
    for (double t : parameters) {
        if (maxPoints <= 1)
            break;
        contour.push_back(at(t));
        --maxPoints;
    }
    if (maxPoints > 0)
        contour.push_back(p3);
}

SvgContours ReadSvgPath(std::string_view data, bool *cut)
{
    PathReader reader(data);
    SvgContours contours = reader.Read();
    if (cut)
        *cut = reader.Cut();
    return contours;
}

SvgContours ReadSvgContours(std::string_view text, std::vector<std::size_t> *lines,
                            bool *tooMany, std::size_t *cutLine)
{
    SvgContours contours;
    std::size_t points = 0;
    std::size_t summed = 0; // the contours counted into points
    if (tooMany)
        *tooMany = false;
    if (cutLine)
        *cutLine = 0;
    std::size_t line = 1;
    std::size_t counted = 0; // the text before it is counted into line
    // the contours added since the last call came from the element at start
    const auto mark = [&](std::size_t start) {
        if (!lines)
            return;
        const std::string_view between = text.substr(counted, start - counted);
        line += static_cast<std::size_t>(std::count(between.begin(), between.end(), '\n'));
        counted = start;
        lines->resize(contours.size(), line);
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('<', pos);
        if (open == std::string_view::npos)
            break;
        pos = open + 1;
        const std::string_view rest = text.substr(pos);
        if (rest.starts_with("!--")) {
            SkipPast(text, pos, "-->");
            continue;
        }
        if (rest.starts_with("![CDATA[")) {
            SkipPast(text, pos, "]]>");
            continue;
        }
        if (rest.starts_with("!") || rest.starts_with("?") || rest.starts_with("/")) {
            SkipPast(text, pos, ">");
            continue;
        }
        const std::size_t nameStart = pos;
        while (pos < text.size() && IsNameChar(text[pos]))
            ++pos;
        const std::string_view name = text.substr(nameStart, pos - nameStart);
        const std::optional<std::vector<Attribute>> attributes = ReadAttributes(text, pos);
        if (!attributes)
            break; // the text ends inside a tag
        std::optional<SvgContour> contour;
        bool cut = false;
        if (name == "polygon")
            contour = PolygonContour(*attributes, cut);
        else if (name == "rect")
            contour = RectContour(*attributes);
        else if (name == "circle")
            contour = CircleContour(*attributes);
        else if (name == "ellipse")
            contour = EllipseContour(*attributes);
        else if (name == "path") {
            if (const std::optional<std::string_view> data = Find(*attributes, "d"))
                for (SvgContour &subpath : ReadSvgPath(*data, &cut))
                    contours.push_back(std::move(subpath));
        }
        // a shape cut at the bound read as another shape, or as none with three corners
        if (cut) {
            if (cutLine)
                *cutLine = 1 + static_cast<std::size_t>(
                                   std::count(text.begin(), text.begin() + open, '\n'));
            break;
        }
        if (contour)
            contours.push_back(std::move(*contour));
        mark(open);
        for (; summed < contours.size(); ++summed)
            points += contours[summed].size();
        if (points > SvgMaxDrawingPoints) {
            if (tooMany)
                *tooMany = true;
            break;
        }
    }
    return contours;
}

std::optional<SvgContours> CleanSvgContours(const SvgContours &contours, std::size_t *refused)
{
    if (refused) {
        const auto outline = std::find_if(contours.begin(), contours.end(),
                                          [](const SvgContour &c) { return c.size() >= 3; });
        *refused = outline == contours.end()
                       ? 0
                       : static_cast<std::size_t>(outline - contours.begin());
    }
    // a point on the middle of its neighbours, to the thousandth, as read
    const auto sameThousandth = [](double a, double b) {
        return std::trunc(1000 * a) == std::trunc(1000 * b);
    };
    SvgContours cleaned;
    for (const SvgContour &contour : contours) {
        const std::size_t n = contour.size();
        if (n < 3)
            continue;
        SvgContour kept{contour[0]};
        kept.reserve(n);
        for (std::size_t i = 1; i < n; ++i) {
            const SvgPoint &before = contour[i - 1];
            const SvgPoint &after = contour[(i + 1) % n];
            const bool midway = sameThousandth(contour[i].x, 0.5 * before.x + 0.5 * after.x) &&
                                sameThousandth(contour[i].y, 0.5 * before.y + 0.5 * after.y);
            if (!midway)
                kept.push_back(contour[i]);
        }
        SvgContour spaced;
        spaced.reserve(kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const SvgPoint &next = kept[(i + 1) % kept.size()];
            if (std::hypot(next.x - kept[i].x, next.y - kept[i].y) > CloseDistance)
                spaced.push_back(kept[i]);
        }
        if (spaced.size() >= 3)
            cleaned.push_back(std::move(spaced));
        else if (cleaned.empty())
            return std::nullopt; // the outline itself is left without an area
    }
    if (cleaned.empty())
        return std::nullopt;
    return cleaned;
}

} // namespace orderfiles
