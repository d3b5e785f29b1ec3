/*
 * Reads, writes and checks the order's script, a text of statements that each end in ";". The
 * script is split first, each statement is then sorted by its first letters, and the reader of
 * that kind cuts it into fields. Two checks guard a whole script: ScriptBeyondBounds measures its
 * size and FirstRefusedValue looks for a number that cannot be used, and each has a partner that
 * words the result for the user. No state is kept between calls, but functions that return string
 * views point into the caller's text, which must outlive them.
 */
#include "outline/script.h"

#include "outline/cornername.h"
#include "session/numformat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace outline {

namespace {

// Blanks as the script's readers trim them: every control character and the space.
std::string_view Trim(std::string_view text)
{
    // Without the cast, bytes above 127 would be negative where char is signed, and letters in
    // UTF-8 would be trimmed as blanks.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// "%.<digits>g": significant digits without trailing zeros, "." whatever the locale.
std::string FloatToSignificant(double value, int digits)
{
    // The one precision asked for is 15 digits, which with sign and exponent fits well within 64
    // characters, so the error code is not looked at.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, digits);
    return std::string(buffer.data(), result.ptr);
}

// Tokens ended by "(", ")" or ","; text after the last of them forms no token.
std::vector<std::string_view> CutTokens(std::string_view text)
{
    // "7(2,0,5,1,3.5);" gives "7", "2", "0", "5", "1" and "3.5". Two delimiters in a row give an
    // empty token, so later fields keep their places.
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    for (std::size_t k = 0; k < text.size(); ++k)
        if (text[k] == '(' || text[k] == ')' || text[k] == ',') {
            tokens.push_back(text.substr(start, k - start));
            start = k + 1;
        }
    return tokens;
}

// The values every statement of a kind carries; kinds with lists count their fixed head only.
std::size_t CarriedValueCount(int kind)
{
    // The kind is the index, so the order of the entries matters. A kind outside 0 to 25 counts as
    // 0, and ReadFormTokens then pads nothing.
    static constexpr std::array<std::size_t, 26> counts{
        6, 6, 6, 7, 5, 2, 6, 3, 7, 5, 0, 1, 2, 2, 2, 1, 6, 3, 2, 1, 3, 5, 3, 3, 5, 4};
    return kind >= 0 && kind < static_cast<int>(counts.size()) ? counts[kind] : 0;
}

enum class ValueFormat { Fixed4, Integer, Significant15, Significant16 };

// The index counts from the first value after the five head fields, as in FormTokens::values. The
// count is needed by the kinds with lists, whose last values have a format of their own.
ValueFormat FormatOfValue(int kind, std::size_t index, std::size_t count)
{
    switch (static_cast<FormKind>(kind)) {
    case FormKind::Rectangle:
        return index == 5 ? ValueFormat::Integer : ValueFormat::Fixed4;
    case FormKind::Segment:
        return index == 3 ? ValueFormat::Integer : ValueFormat::Fixed4;
    case FormKind::Circle:
        return index >= 4 ? ValueFormat::Integer : ValueFormat::Fixed4;
    case FormKind::SidePolygon:
        // offsets, then triples i, j, length, then the tail 555, 555, orthogonal flag
        if (index < 3)
            return ValueFormat::Fixed4;
        if (index + 3 >= count)
            return ValueFormat::Integer;
        // With two triples there are 12 values: 5 and 8 are the lengths, 3, 4, 6 and 7 the corner
        // numbers, and 9 to 11 the tail caught above.
        return (index - 3) % 3 == 2 ? ValueFormat::Fixed4 : ValueFormat::Integer;
    case FormKind::Ellipse:
        return index >= 5 ? ValueFormat::Integer : ValueFormat::Fixed4;
    case FormKind::LevelTransition:
        return index == 0 ? ValueFormat::Integer : ValueFormat::Significant15;
    case FormKind::RotateContour:
        return index == 0 ? ValueFormat::Integer : ValueFormat::Fixed4;
    case FormKind::Polygon:
        if (index == 0)
            return ValueFormat::Integer;
        // The last two values get one digit more than the rest: of nine values, those at 7 and 8.
        return index + 2 >= count ? ValueFormat::Significant16 : ValueFormat::Significant15;
    case FormKind::Picture:
        return index == 5 ? ValueFormat::Integer : ValueFormat::Fixed4;
    case FormKind::RoundCorner:
        return index == 2 ? ValueFormat::Integer : ValueFormat::Fixed4;
    case FormKind::HookChandelier:
        return index == 2 ? ValueFormat::Integer : ValueFormat::Fixed4;
    default:
        return ValueFormat::Fixed4;
    }
}

std::string WriteValue(double value, ValueFormat format)
{
    switch (format) {
    case ValueFormat::Integer: {
        constexpr double limit = 1e18; // beyond it the conversion to an integer is undefined
        // Cuts toward zero, 2.9 to 2 and -2.9 to -2. Infinity and not-a-number become 0, because
        // clamping would not turn a not-a-number into something the cast can take.
        const double whole = std::isfinite(value) ? std::trunc(value) : 0;
        return std::to_string(static_cast<long long>(std::clamp(whole, -limit, limit)));
    }
    case ValueFormat::Significant15:
        return FloatToSignificant(value, 15);
    case ValueFormat::Significant16:
        return session::FloatToText(value);
    case ValueFormat::Fixed4:
        break;
    }
    return session::FloatToFixed(value, 4);
}

} // namespace

// Encoding and decoding are both a plain copy: no character is escaped or changed.
std::string EncodeFormText(std::string_view text)
{
    return std::string(text);
}

std::string DecodeFormText(std::string_view text)
{
    return std::string(text);
}

std::vector<std::string> SplitStatements(std::string_view script)
{
    const std::vector<std::string_view> views = SplitStatementViews(script);
    // The pieces are copied, so the result may outlive the script. RoundOutline relies on this
    // when it passes a temporary.
    return {views.begin(), views.end()};
}

// Each view keeps its ";", and text after the last one is left out: "Last=4;0_1=2" gives "Last=4;"
// alone. Callers that need an unfinished last statement run CloseLastStatement first.
std::vector<std::string_view> SplitStatementViews(std::string_view script)
{
    std::vector<std::string_view> statements;
    // one more: the plan's walks add the text after the last ";"
    statements.reserve(
        static_cast<std::size_t>(std::count(script.begin(), script.end(), ';')) + 1);
    std::size_t start = 0;
    for (std::size_t k = 0; k < script.size(); ++k)
        if (script[k] == ';') {
            statements.push_back(script.substr(start, k + 1 - start));
            start = k + 1;
        }
    return statements;
}

// No separator is added, so each statement has to bring its own ";", as those from SplitStatements
// and the writers do.
std::string JoinStatements(const std::vector<std::string> &statements)
{
    std::string script;
    for (const std::string &statement : statements)
        script += statement;
    return script;
}

// The ";" goes before any trailing blanks, so "Last=4" with a line break after it keeps the break
// behind the ";". A blank script, or one already closed, comes back unchanged.
std::string CloseLastStatement(std::string_view script)
{
    std::size_t end = script.size();
    while (end > 0 && static_cast<unsigned char>(script[end - 1]) <= ' ')
        --end;
    if (end == 0 || script[end - 1] == ';')
        return std::string(script);
    std::string closed(script.substr(0, end));
    closed += ';';
    closed += script.substr(end);
    return closed;
}

std::string AppendStatement(std::string_view script, std::string_view statement)
{
    // a last statement without its ";" would run into the new one and both be lost
    std::string appended = CloseLastStatement(script);
    appended += statement;
    return appended;
}

// Looks at the first four characters after leading blanks, with case mattering. Whatever is not
// one of the three words counts as a measurement, a blank statement included, so the measurement
// readers have to cope with odd text.
StatementKind ClassifyStatement(std::string_view statement)
{
    const std::string_view head = Trim(statement).substr(0, 4);
    if (head == "Form")
        return StatementKind::FormStatement;
    if (head == "Shov")
        return StatementKind::ShovStatement;
    if (head == "Last")
        return StatementKind::LastStatement;
    return StatementKind::MeasureStatement;
}

// Cuts toward zero, 3.9 to 3, and clamps while still a double, since casting a value outside int
// is undefined.
int ReadInteger(std::string_view text)
{
    const double value = std::trunc(session::ReadNumber(text));
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, low, high));
}

int ReadCornerCount(const std::vector<std::string> &statements)
{
    if (statements.empty())
        return 0;
    const std::string_view statement = Trim(statements.front());
    // The first five characters are skipped without being compared with "Last=". A statement of
    // five characters or fewer gives 0, the same answer as a count out of bounds, so callers have
    // one value to test for no outline.
    const int count = statement.size() > 5 ? ReadInteger(statement.substr(5)) : 0;
    // a huge count from a damaged or foreign script would allocate without bound
    return count >= MinCornerCount && count <= MaxCornerCount ? count : 0;
}

std::string WriteLastStatement(int cornerCount)
{
    return "Last=" + std::to_string(cornerCount) + ";";
}

// Splits at "_" and "=" alike: "0_1=250.5;" gives "0", "1" and "250.5". The loop runs one step
// past the end to close the last piece, so even an empty statement yields one empty piece.
std::vector<std::string_view> MeasurePieces(std::string_view statement)
{
    if (!statement.empty() && statement.back() == ';')
        statement.remove_suffix(1);
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t k = 0; k <= statement.size(); ++k)
        if (k == statement.size() || statement[k] == '_' || statement[k] == '=') {
            pieces.push_back(statement.substr(start, k - start));
            start = k + 1;
        }
    return pieces;
}

std::optional<Measure> ReadMeasure(std::string_view statement)
{
    const std::vector<std::string_view> pieces = MeasurePieces(statement);
    if (pieces.size() < 3)
        return std::nullopt; // no value to read: writers never produce such a statement
    const Measure measure{ReadInteger(pieces[0]), ReadInteger(pieces[1]),
                          session::ReadNumber(pieces[2])};
    // A corner number past the corner count gets through, so a caller that indexes by it needs a
    // bound of its own.
    if (measure.i < 0 || measure.j < 0)
        return std::nullopt; // a length beyond any room is read: the plan names it
    return measure;
}

// Corners 0 and 1 with 250.5 are written as "0_1=250.5000;", the form MeasurePieces takes apart.
std::string WriteMeasureStatement(int i, int j, double value)
{
    return std::to_string(i) + "_" + std::to_string(j) + "=" + session::FloatToFixed(value, 4) + ";";
}

// An index past the end reads as 0, so callers need not check how many values a statement held.
double FormTokens::Value(std::size_t index) const
{
    return index < values.size() ? values[index] : 0;
}

// The first five tokens become the integer head and the rest the values; head fields that are
// absent read as 0. One value out of range refuses the whole shape, so a caller gets either usable
// values or none.
std::optional<FormTokens> ReadFormTokens(std::string_view statement)
{
    if (ClassifyStatement(statement) != StatementKind::FormStatement)
        return std::nullopt;
    // no shape a ceiling has: one of ten million numbers held every page that reads the shapes
    // for seconds
    if (StatementValueCount(statement) > MaxStatementValues)
        return std::nullopt;
    const std::vector<std::string_view> tokens =
        CutTokens(statement.size() > 4 ? statement.substr(4) : std::string_view());
    const auto integer = [&tokens](std::size_t k) {
        return k < tokens.size() ? ReadInteger(tokens[k]) : 0;
    };
    FormTokens form;
    form.id = integer(0);
    form.kind = integer(1);
    form.position = integer(2);
    form.kindValue = integer(3);
    form.anchor = integer(4);
    for (std::size_t k = 5; k < tokens.size(); ++k)
        form.values.push_back(session::ReadNumber(tokens[k]));
    // a value beyond a room's reach (a damaged or foreign script) made drawings and sheets
    // convert it to pixels and ints out of range
    for (std::size_t k = 0; k < form.values.size(); ++k)
        if (!(form.kind == static_cast<int>(FormKind::Picture) && k == PictureIdValue
                  ? session::StoredIntegers
                  : session::Offsets)
                 .Contains(form.values[k]))
            return std::nullopt;
    // Grows a short list with zeros and never cuts a long one. Afterwards the size no longer tells
    // how many values were written, which is what WrittenValueCount is for.
    if (form.values.size() < CarriedValueCount(form.kind))
        form.values.resize(CarriedValueCount(form.kind), 0.0);
    return form;
}

std::size_t WrittenValueCount(std::string_view statement)
{
    if (ClassifyStatement(statement) != StatementKind::FormStatement)
        return 0;
    const std::size_t tokens =
        CutTokens(statement.size() > 4 ? statement.substr(4) : std::string_view()).size();
    // Five tokens are the head: id, kind, position, kind value and anchor.
    return tokens > 5 ? tokens - 5 : 0;
}

// The head goes out in the order ReadFormTokens takes it in, so a shape keeps its id and place
// when read and written back. Values are rounded or cut to the format of their position, so they
// may change slightly.
std::string WriteFormStatement(const FormTokens &tokens)
{
    std::string text = "Form" + std::to_string(tokens.id) + "(" + std::to_string(tokens.kind) +
                       "," + std::to_string(tokens.position) + "," +
                       std::to_string(tokens.kindValue) + "," + std::to_string(tokens.anchor);
    const std::size_t count = tokens.values.size();
    for (std::size_t k = 0; k < count; ++k)
        text += "," + WriteValue(tokens.values[k], FormatOfValue(tokens.kind, k, count));
    if (tokens.kind == static_cast<int>(FormKind::LevelTransition))
        text += ","; // every offset is followed by ",", so readers see one more value 0
    return text + ");";
}

// Ids 2 and 7 give 8, and a script without shapes gives 1. The search skips statement 0, which
// holds the corner count, and shapes that ReadFormTokens refuses. The largest int is returned as
// it is, since adding one would overflow.
int NextFormId(const std::vector<std::string> &statements)
{
    int largest = 0;
    for (std::size_t k = 1; k < statements.size(); ++k)
        if (const std::optional<FormTokens> form = ReadFormTokens(statements[k]))
            largest = std::max(largest, form->id);
    return largest == std::numeric_limits<int>::max() ? largest : largest + 1;
}

std::optional<SeamStatement> ReadShovStatement(std::string_view statement)
{
    if (ClassifyStatement(statement) != StatementKind::ShovStatement)
        return std::nullopt;
    const std::string_view trimmed = Trim(statement);
    const std::vector<std::string_view> fields =
        CutTokens(trimmed.size() > 5 ? trimmed.substr(5) : std::string_view());
    const auto field = [&fields](std::size_t k) {
        return k < fields.size() ? fields[k] : std::string_view();
    };
    return SeamStatement{ReadInteger(field(0)), ReadInteger(field(1)), ReadInteger(field(2)),
                         ReadInteger(field(4)), session::ReadNumber(field(5))};
}

std::string WriteShovStatement(const SeamStatement &seam)
{
    return "Shov(" + std::to_string(seam.orientation) + "," + std::to_string(seam.reference) +
           "," + std::to_string(seam.line) + ",1," + std::to_string(seam.page) + "," +
           session::FloatToText(seam.offset) + ");";
}

// Shapes, seams and measurements get two checks: the written tokens must be numbers when read
// strictly, and the values must lie in range. Blank tokens pass the first check, as fields may be
// left empty.
bool ValuesInRange(std::string_view statement)
{
    // "nan" or "inf" reads as 0 leniently and passed every range below, so a side was stored
    // with no length: each number present has to be a number
    const auto numbers = [](const std::vector<std::string_view> &tokens) {
        return std::all_of(tokens.begin(), tokens.end(), [](std::string_view token) {
            return Trim(token).empty() || session::ReadStoredNumber(token).has_value();
        });
    };
    const std::string_view trimmed = Trim(statement);
    switch (ClassifyStatement(statement)) {
    case StatementKind::LastStatement:
        return true; // a count outside its range makes no outline already
    case StatementKind::ShovStatement:
        // The result can be dereferenced because ReadShovStatement returns none only for another
        // kind of statement.
        return numbers(CutTokens(trimmed.size() > 5 ? trimmed.substr(5) : std::string_view()))
               && session::Offsets.Contains(ReadShovStatement(statement)->offset);
    case StatementKind::FormStatement:
        return numbers(CutTokens(statement.size() > 4 ? statement.substr(4) : std::string_view()))
               && ReadFormTokens(statement).has_value();
    case StatementKind::MeasureStatement:
        break;
    }
    const std::vector<std::string_view> pieces = MeasurePieces(trimmed);
    // ReadMeasure takes no distance from such a statement, so there is nothing to refuse.
    // FirstRefusedValue relies on this: a refused measurement has at least three pieces.
    if (pieces.size() < 3)
        return true;
    const std::optional<double> length = session::ReadStoredNumber(pieces[2]);
    return numbers({pieces[0], pieces[1]}) && length
           && std::abs(*length) <= session::Lengths.max;
}

// Estimates the points a shape adds to the plan, for the total in ScriptBeyondBounds. Curves state
// their count in one of their values, a side polygon in its kind value, and a polygon's follows
// from the length of its list.
long long FormPointCount(const FormTokens &form, std::size_t writtenValues)
{
    // the plan builds a curve of a larger count with 1000 points and says so: the editor
    // writes the count as typed
    static constexpr double MaxCurvePoints = 1000;
    const auto count = [&form](std::size_t index) {
        // Clamped while still a double, so that the cast is defined: 5000 counts as 1000 and -3 as
        // 0.
        return static_cast<long long>(
            std::clamp(std::trunc(form.Value(index)), 0.0, MaxCurvePoints));
    };
    switch (static_cast<FormKind>(form.kind)) {
    case FormKind::Segment:
        return count(3);
    case FormKind::Circle:
    case FormKind::Ellipse:
        return count(5);
    case FormKind::RoundCorner:
        return count(2);
    case FormKind::SidePolygon:
        return std::max(0, form.kindValue);
    case FormKind::Polygon:
        // The first value is no coordinate and the rest are pairs, so nine written values make
        // four points. The test for 0 keeps the unsigned subtraction from wrapping round.
        return writtenValues > 0 ? static_cast<long long>((writtenValues - 1) / 2) : 0;
    default:
        return 0;
    }
}

// Commas plus one, "1,2,3" giving 3. It parses and allocates nothing, so it can run ahead of the
// readers.
long long StatementValueCount(std::string_view statement)
{
    return 1 + static_cast<long long>(std::count(statement.begin(), statement.end(), ','));
}

// Returns the first bound found broken. The byte count comes first, then the values of each
// statement during the walk; the totals of shapes, statements and points are compared only once
// the walk is through.
std::optional<ScriptExcess> ScriptBeyondBounds(std::string_view script)
{
    using Bound = ScriptExcess::Bound;
    // before it is split: splitting is what cost
    if (static_cast<long long>(script.size()) > MaxScriptBytes)
        return ScriptExcess{Bound::Bytes, static_cast<long long>(script.size()), MaxScriptBytes};
    const std::vector<std::string_view> statements = SplitStatementViews(script);
    long long forms = 0;
    long long points = 0;
    long long number = 0;
    for (const std::string_view statement : statements) {
        // Raised before the check, so the statement reported is counted from 1.
        ++number;
        // counted before any is read: reading them is what cost
        if (const long long values = StatementValueCount(statement); values > MaxStatementValues)
            return ScriptExcess{Bound::StatementValues, values, MaxStatementValues, number};
        if (ClassifyStatement(statement) != StatementKind::FormStatement)
            continue;
        ++forms; // a damaged one too: each costs the rebuild a look and a message
        if (const std::optional<FormTokens> form = ReadFormTokens(statement))
            points += FormPointCount(*form, WrittenValueCount(statement));
    }
    // the shapes first: they are what costs, and what the user knows the script by
    if (forms > MaxFormStatements)
        return ScriptExcess{Bound::FormStatements, forms, MaxFormStatements};
    if (statements.size() > static_cast<std::size_t>(MaxScriptStatements))
        return ScriptExcess{Bound::Statements, static_cast<long long>(statements.size()),
                            MaxScriptStatements};
    if (points > MaxScriptPoints)
        return ScriptExcess{Bound::Points, points, MaxScriptPoints};
    return std::nullopt;
}

QString ScriptExcessText(const ScriptExcess &excess, std::span<const QString> msgText)
{
    constexpr int StatementsSlot = 381; // "... holds %1 statements; ... at most %2."
    constexpr int ValuesSlot = 394;     // "statement %3 ... holds %1 numbers; ... at most %2."
    constexpr int BytesSlot = 454;      // "... holds %1 bytes; ... at most %2."
    // Values and bytes have slots of their own. The other bounds take the slots from 381 on by
    // their enum value, so reordering ScriptExcess::Bound would pair them with the wrong texts.
    const std::size_t slot = excess.bound == ScriptExcess::Bound::StatementValues ? ValuesSlot
                             : excess.bound == ScriptExcess::Bound::Bytes
                                 ? BytesSlot
                                 : StatementsSlot + static_cast<std::size_t>(excess.bound);
    // A message table that is too short gives an empty text instead of a read past its end.
    const QString text = slot < msgText.size() ? msgText[slot] : QString();
    if (excess.bound == ScriptExcess::Bound::StatementValues)
        return text.arg(excess.found).arg(excess.limit).arg(excess.statement);
    return text.arg(excess.found).arg(excess.limit);
}

// Stops at the first statement that ValuesInRange turns down. Text after the last ";" is not
// looked at, because the split leaves it out.
std::optional<RefusedValue> FirstRefusedValue(std::string_view script)
{
    for (const std::string_view statement : SplitStatementViews(script)) {
        if (ValuesInRange(statement))
            continue;
        RefusedValue refused;
        // Each view from the split ends in ";", so there is always one character to drop.
        refused.statement = statement.substr(0, statement.size() - 1);
        if (ClassifyStatement(statement) == StatementKind::MeasureStatement) {
            const std::vector<std::string_view> pieces = MeasurePieces(Trim(refused.statement));
            const std::optional<double> i = session::ReadStoredNumber(pieces[0]);
            const std::optional<double> j = session::ReadStoredNumber(pieces[1]);
            // The pair is named only when both corners are proper numbers from 0 to
            // MaxCornerCount, which also keeps the casts to int in range.
            if (i && j && *i >= 0 && *j >= 0 && *i <= MaxCornerCount && *j <= MaxCornerCount) {
                refused.i = static_cast<int>(*i);
                refused.j = static_cast<int>(*j);
                refused.length = std::string(Trim(pieces[2]));
                // Tells a length that cannot be read from one that is merely too large, as the two
                // have different messages.
                refused.notANumber = !session::ReadStoredNumber(pieces[2]);
            }
        }
        return refused;
    }
    return std::nullopt;
}

QString RefusedValueText(const RefusedValue &refused, const std::vector<QString> &msgText)
{
    constexpr std::size_t OutOfRangeSlot = 305; // "the length %1 of %2 is larger than any room."
    constexpr std::size_t NotANumberSlot = 350;
    constexpr std::size_t StatementSlot = 351;
    const auto slot = [&msgText](std::size_t index) {
        return index < msgText.size() ? msgText[index] : QString();
    };
    const QString statement = QString::fromStdString(refused.statement);
    // A negative corner means no pair was made out, so the message quotes the whole statement.
    if (refused.i < 0)
        return slot(StatementSlot).arg(statement);
    const QString pair = QString::fromStdString(PairName(refused.i, refused.j));
    const QString length = QString::fromStdString(refused.length);
    // The two texts number their places differently: the pair is %1 in the first and %2 in the
    // second. Passing both to one arg call fills them together, so a "%1" inside the quoted length
    // is not replaced in turn.
    return refused.notANumber ? slot(NotANumberSlot).arg(pair, length)
                              : slot(OutOfRangeSlot).arg(length, pair);
}

} // namespace outline
