#pragma once

// Inserting an imported order: the order lines of a file (or of a converted drawing) fitted to
// the local catalogue, the number clash settled with the user, the designer program's drawings
// corrected, and the order stored as one new row of zakaz.

#include "orders/orderoperations.h"
#include "outline/script.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <variant>

namespace orderfiles {

// Message slots of the import.
constexpr int ImportsErrorSlot = 17;
constexpr int SelectColorSlot = 130;
constexpr int ReplaceTextureSlot = 131;
constexpr int CheckDesignSlot = 133;
constexpr int BadDataSlot = 134;
constexpr int ConstructionSlot = 135;

// Every insert reads lines 0 to 46.
constexpr int MinOrderLines = 47;
// Lists longer than this are stored with every column; shorter ones with the older 35.
constexpr int ShortFormLines = 50;
// The designer-import bit of the stage bits.
constexpr long long DesignerImportBit = 8192;

// What the insert writes into the five newest columns, as literals.
struct TailValues {
    QString kusady, spayk, fpoint, angcurv, shovshift;
    friend bool operator==(const TailValues &, const TailValues &) = default;
};

// The lines after the designer corrections and the decimal-comma repair.
struct CorrectedLines {
    QStringList lines;
    TailValues tail;
    bool loadedFromFile = false; // a designer drawing: its seam line numbers sides
    int checkDesignNotices = 0;  // "check design" boxes to show
};
// Extension "td2" (case as written) is a designer drawing.
CorrectedLines CorrectLines(QStringList lines, const QString &extension);

// The columns and typed values of the insert.
struct InsertValues {
    QStringList columns;
    QVariantList values;
};
// The line (from 0) that keeps the lines out, and why: no literal of its column's kind (a text
// where a number is due, an empty line, a number with a decimal comma left), a number outside
// its column's range or a script value outside its own, a text longer than its column holds, a
// script beyond what a ceiling's script holds, or more manual cuts than a layout takes.
// With too few lines, their count.
// The line of the construction script, from 0.
constexpr int ScriptLine = 11;
struct RefusedLine {
    enum class Fault {
        NotALiteral, // neither a number, a quoted text nor null; an empty line too
        NumberDue,   // a text where a number is due
        OutOfRange,  // a number outside min to max
        TextTooLong, // more characters than longest
        TooFewLines, // line is the count of lines the file has
        ScriptValue, // found is the statement of the script whose value is refused
        ScriptTooLarge, // the script holds more than a ceiling's script can: excess says what
        TooManyCuts, // more manual cuts than a layout takes: found is their count, max the most
    };
    int line = 0;
    Fault fault = Fault::NotALiteral;
    QString found = {}; // the line as the file holds it, or the script's statement
    double min = 0;
    double max = 0;
    int longest = 0;
    outline::ScriptExcess excess = {};
    friend bool operator==(const RefusedLine &, const RefusedLine &) = default;
};
// A refused text as a message shows it: a line of a megabyte is cut.
QString FoundText(const QString &text);

std::variant<InsertValues, RefusedLine> ReadInsertValues(const QStringList &lines,
                                                        const TailValues &tail,
                                                        const orders::OrderOwner &owner);
// The line that the import of a file of that extension holding these lines (an order file's,
// "nts", or a converted drawing's) would refuse; none when it reads them all.
std::optional<RefusedLine> RefusedOrderFileLines(const QStringList &lines,
                                                 const orders::OrderOwner &owner,
                                                 const QString &extension = QStringLiteral("nts"));

// The answers of the clash dialog.
enum class ClashAnswer { Cancel, Continue, NewNumber, NewVersion };

// The user's part in an import: messages and the four questions. The window shows dialogs; tests
// answer from a script.
class ImportQuestions {
public:
    virtual ~ImportQuestions() = default;
    virtual void Notice(int slot) = 0; // an OK box with a message slot's text
    // The chosen item of a non-empty list, by position; none when the user declines.
    virtual std::optional<int> PickTexture(const QString &prompt, const QStringList &names) = 0;
    virtual std::optional<int> PickColour(const QString &prompt, const QStringList &names) = 0;
    virtual ClashAnswer AskClash() = 0;
    // The version label, the file's shown first; none when the user cancels.
    virtual std::optional<QString> AskVersion(const QString &shown) = 0;
};

enum class ImportEnd {
    Inserted,
    BadData,    // too few lines, a malformed line, or the clash cancelled
    Declined,   // a pick declined: nothing is said
    NoTextures, // nothing to pick from
    NoColours,
};
struct ImportResult {
    ImportEnd end = ImportEnd::BadData;
    int idZakaz = 0;             // the new row
    bool loadedFromFile = false; // the cut layout renumbers the imported seam line
    std::optional<RefusedLine> refused; // with BadData: the line at fault, when one is
};

// Stores the lines as a new order (one statement in one transaction): every lookup and the
// insert take the lines' values as bound parameters. Throws DatabaseError when the database
// fails; nothing is stored then.
ImportResult InsertOrderLines(QSqlDatabase db, const QStringList &lines, const QString &extension,
                              const orders::OrderOwner &owner, ImportQuestions &questions);

} // namespace orderfiles
