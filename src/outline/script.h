#pragma once

// The construction script `BForm`: statements each ended by ";", joined without separators.
// Every function here takes and returns the decoded text (see DecodeFormText). Readers never
// throw: a damaged statement reads as zeros or is skipped.

#include <QString>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace outline {

// The storage codec of `BForm`; both return their argument unchanged.
std::string EncodeFormText(std::string_view text);
std::string DecodeFormText(std::string_view text);

// The statements of a script, each with its own ";". Text after the last ";" is no statement
// and is dropped by every reader, so joining the result never brings it back.
std::vector<std::string> SplitStatements(std::string_view script);
// The same statements as views into the script, for readers that keep none of them.
std::vector<std::string_view> SplitStatementViews(std::string_view script);
std::string JoinStatements(const std::vector<std::string> &statements);

// The script with a last statement typed without its ";" closed: its ";" goes before the
// trailing blanks. A script whose tail is blank or empty comes back unchanged.
std::string CloseLastStatement(std::string_view script);
// The one way to add a statement at the end of a script: the last statement is closed first, so
// that the new one never runs into it.
std::string AppendStatement(std::string_view script, std::string_view statement);

enum class StatementKind { LastStatement, MeasureStatement, ShovStatement, FormStatement };
// Told by the first four characters after blanks are trimmed; anything else is a measure.
StatementKind ClassifyStatement(std::string_view statement);

// A lenient whole number: the leading number of the text truncated toward zero, 0 when there
// is none; clamped to the int range.
int ReadInteger(std::string_view text);

// The corner counts the corner-count box offers; any other count in a script is no outline.
constexpr int MinCornerCount = 3;
constexpr int MaxCornerCount = 201;
// N of statement 0 ("Last=" N ";", read from its sixth character whatever its prefix); 0 when
// there is no statement or N lies outside MinCornerCount to MaxCornerCount.
int ReadCornerCount(const std::vector<std::string> &statements);
std::string WriteLastStatement(int cornerCount); // "Last=" N ";"

// A measured distance: i "_" j "=" value ";", in cm.
struct Measure {
    int i = 0;
    int j = 0;
    double value = 0;
    friend bool operator==(const Measure &, const Measure &) = default;
};
// The pieces of a statement split at "_" and "=" over all its characters but the closing ";".
std::vector<std::string_view> MeasurePieces(std::string_view statement);
// None unless the statement has three pieces or more and both corners are 0 or more.
std::optional<Measure> ReadMeasure(std::string_view statement);
std::string WriteMeasureStatement(int i, int j, double value); // value with 4 decimals

enum class FormKind : int {
    Triangle = 0,
    Rectangle = 1,
    Parallelogram = 2,
    Trapezoid = 3,
    Segment = 4,
    CutCorner = 5,
    Circle = 6,
    SidePolygon = 7,
    Ellipse = 8,
    Rhombus = 9,
    DeletedCorner = 10,
    LevelTransition = 11,
    ShiftPoint = 12,
    ShiftContour = 13,
    RotateContour = 14,
    Polygon = 15,
    Picture = 16,
    RoundCorner = 17,
    ShiftSide = 18,
    ContourLevelTransition = 19,
    Lamp = 20,
    CeilingChandelier = 21,
    HookChandelier = 22,
    PipeBypass = 23,
    SplitUnit = 24,
    SettingOutDimension = 25,
};

enum class FormPosition : int { Outward = 0, Inward = 1, CutOut = 2 };

// The tokens of "Form" k "(" t "," p "," q "," c "," values... ");".
struct FormTokens {
    int id = 0;        // k: names the statement in the additions and mounting lists
    int kind = 0;      // t: a FormKind, kept as read so that an unknown kind survives
    int position = 0;  // p: a FormPosition for shapes, the kind's fixed value otherwise
    int kindValue = 0; // q
    int anchor = 0;    // c: corner, point, contour or side
    std::vector<double> values;
    // The value at index, 0 past the end: a short statement reads its missing values as 0.
    double Value(std::size_t index) const;
    friend bool operator==(const FormTokens &, const FormTokens &) = default;
};
// The picture's key among the values of a picture statement.
constexpr std::size_t PictureIdValue = 5;
// None unless the trimmed statement begins with "Form", holds MaxStatementValues values at most
// and every value lies in its range: the picture's key an int, the others within Offsets.
// Tokens are read from the fifth character of the untrimmed text; a "," before ")" yields one
// more value 0. Values are padded with 0 up to the count the kind always carries.
std::optional<FormTokens> ReadFormTokens(std::string_view statement);
// The number of values the statement itself writes, before ReadFormTokens pads them: the kinds
// with optional values or lists tell their layout by it.
std::size_t WrittenValueCount(std::string_view statement);
// The statement with the number formats of its kind: 4 decimals unless the kind writes an
// integer, a 15- or 16-digit value or, for a level transition, a "," after every offset.
std::string WriteFormStatement(const FormTokens &tokens);
// 1 + the largest id of the Form statements from index 1 on; 1 when there are none.
int NextFormId(const std::vector<std::string> &statements);

// The accepted seam layout: "Shov(" o "," r "," l ",1," s "," d ");".
struct SeamStatement {
    int orientation = 0; // 0 parallel, 1 perpendicular
    int reference = 0;   // item of the seam reference choice
    int line = 0;        // index over the point pairs of the outline
    int page = 0;        // page of the left/right choice
    double offset = 0;   // written with up to 16 significant digits
    friend bool operator==(const SeamStatement &, const SeamStatement &) = default;
};
// None unless the trimmed statement begins with "Shov".
std::optional<SeamStatement> ReadShovStatement(std::string_view statement);
std::string WriteShovStatement(const SeamStatement &seam);

// The statement's numbers are numbers (no "nan", "inf" or empty length) and lie in their ranges:
// measures within Lengths either way, the seam's offset within Offsets, a Form statement's values
// as ReadFormTokens takes them.
bool ValuesInRange(std::string_view statement);

// What one script may hold. The outline stops at MaxCornerCount corners and a writer replaces a
// pair's statement, so a script measures every pair of them once at most, beside one corner
// count and one seam. Shapes and mounting elements have no count of their own in the window: a
// ceiling carries tens of them, and 500 keep every rebuild of the figure within a blink.
constexpr int MaxMeasureStatements = MaxCornerCount * (MaxCornerCount - 1) / 2; // 20,100
constexpr int MaxFormStatements = 500;
constexpr int MaxScriptStatements = 2 + MaxMeasureStatements + MaxFormStatements;
// The points the shapes of a script add to the figure: a curve or a polygon has 1000 at most,
// and ten of the largest on one ceiling are more than any order has.
constexpr int MaxScriptPoints = 10000;

// The numbers one statement may carry. The longest a window writes is a side polygon of 200
// points with every pair measured: five leading numbers, three offsets, a length triple for
// each of its 19,900 pairs and a tail of three; an SVG cut-out of all MaxScriptPoints points
// has 20,005. One shape's statement of 480,000 numbers cost every start and page before.
constexpr int MaxSidePolygonCorners = 200;
constexpr int MaxStatementValues =
    5 + 3 + 3 * (MaxSidePolygonCorners * (MaxSidePolygonCorners - 1) / 2) + 3; // 59,711
// The bytes of a whole script. An order file is refused beyond a megabyte, and the largest script
// a window writes with every bound at its extreme (each pair of 201 corners and of a side polygon
// of 200 measured at 100 km) holds 1.2 MB; a stored script of 40 MB cost every start 13 s.
constexpr long long MaxScriptBytes = 2 << 20;
// The numbers of a statement: one more than its commas.
long long StatementValueCount(std::string_view statement);

// The points a shape statement adds to the figure as the plan builds it: the point count of a
// segment, circle, ellipse, side polygon or rounded corner (at most 1000), the pairs of a
// polygon; 0 for the others, whose few points the statements' bound covers.
long long FormPointCount(const FormTokens &form, std::size_t writtenValues);

// The first bound of the above a script goes beyond.
struct ScriptExcess {
    enum class Bound { Statements, FormStatements, Points, StatementValues, Bytes };
    Bound bound = Bound::Statements;
    long long found = 0;
    long long limit = 0;
    long long statement = 0; // StatementValues: which one, from 1
    friend bool operator==(const ScriptExcess &, const ScriptExcess &) = default;
};
// None when the script holds no more than a ceiling's script can.
std::optional<ScriptExcess> ScriptBeyondBounds(std::string_view script);
// The excess in the words of the message table (slots 381 to 383, 394 for one statement's
// numbers and 454 for the bytes): what the script holds and the most it may.
QString ScriptExcessText(const ScriptExcess &excess, std::span<const QString> msgText);
// The first statement of a script that ValuesInRange refuses: a stored order is read as an
// order file is, so that a value the file reader refuses neither builds an outline nor goes out
// in a file. A measure is named by its corners; any other statement by its text.
struct RefusedValue {
    std::string statement;   // as it stands, without its ";"
    int i = -1;              // a measure's corners; -1 for other statements
    int j = -1;
    std::string length;      // a measure's length as it stands
    bool notANumber = false; // the length is none ("nan", "inf", "1e999", nothing), which the
                             // lenient reading takes as an unmeasured 0
    friend bool operator==(const RefusedValue &, const RefusedValue &) = default;
};
std::optional<RefusedValue> FirstRefusedValue(std::string_view script);
// What the user is told of it, from the message slots of the interface language.
QString RefusedValueText(const RefusedValue &refused, const std::vector<QString> &msgText);

} // namespace outline
