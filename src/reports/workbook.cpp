/*
 * Fills an .xlsx template held in memory and packs it again. FromBytes unpacks the zip into
 * entries, and ReadStructure finds the sheets, styles and shared texts. A part is parsed into docs
 * when first asked for, and its mark in changed decides whether Write saves the tree or the bytes
 * as read. The setters try Streamed first: rows below the template's last one are kept as compact
 * cells, the others are edited in the tree through ClearedCell. Write marks the workbook for
 * recalculation, then puts the streamed rows into the sheet's XML as text.
 */
#include "reports/workbook.h"

#include "reports/zipwriter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <map>
#include <string_view>
#include <sstream>
#include <tuple>
#include <vector>

namespace reports {

namespace {

// The declaration is parsed as a node so that it is written back with its part, while SaveOptions
// keeps pugixml from adding one where the part had none. Whitespace between elements makes no node
// and comments are dropped, which lets Count and Nth take the children of a list as its entries.
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_declaration |
                                  pugi::parse_ws_pcdata_single; // a " " string stays a blank
constexpr unsigned SaveOptions = pugi::format_raw | pugi::format_no_declaration;
constexpr int GeneralFormat = 0;
// Ids below 164 belong to the built-in number formats; CustomFormat starts here or above the
// highest id the template uses.
constexpr int FirstCustomFormat = 164;

[[noreturn]] void Fail(const QString &what)
{
    throw WorkbookError(what.toStdString());
}

// Control characters XML cannot carry are written as spreadsheets escape them.
std::string XmlText(const QString &text)
{
    // Tab, line feed and carriage return are legal in XML and pass through; U+0001 becomes _x0001_
    // and U+001F becomes _x001F_, with four digits. The result is UTF-8 but not yet escaped: '&'
    // and '<' are left to pugixml or to AppendEscaped.
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        const ushort code = c.unicode();
        if (code < 0x20 && code != '\t' && code != '\n' && code != '\r')
            clean += QStringLiteral("_x") +
                     QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                     QLatin1Char('_');
        else
            clean += c;
    }
    return clean.toStdString();
}

// The column of a cell reference ("AB12" 28); 0 when it has no letters.
int ColumnOf(const char *reference)
{
    // Letters are base 26 digits running from 1 to 26: for AB12, A gives 1, B gives 1 * 26 + 2 =
    // 28, and the digit 1 ends the loop. ColumnName goes the other way.
    int column = 0;
    for (const char *c = reference; *c; ++c) {
        if (*c >= 'A' && *c <= 'Z')
            column = column * 26 + (*c - 'A' + 1);
        else if (*c >= 'a' && *c <= 'z')
            column = column * 26 + (*c - 'a' + 1);
        else
            break;
    }
    return column;
}

// A part's name inside the package from a relationship's target seen from folder.
std::string ResolvePart(const std::string &folder, const std::string &target)
{
    if (!target.empty() && target.front() == '/')
        return target.substr(1);
    // Folder and target are joined and walked piece by piece: xl/worksheets/ with
    // ../sharedStrings.xml drops worksheets and gives xl/sharedStrings.xml. A .. at the root has
    // nothing to drop and is passed over.
    std::vector<std::string> parts;
    std::string path = folder + target;
    std::stringstream stream(path);
    for (std::string piece; std::getline(stream, piece, '/');) {
        if (piece.empty() || piece == ".")
            continue;
        if (piece == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else
            parts.push_back(piece);
    }
    std::string joined;
    for (const std::string &piece : parts)
        joined += (joined.empty() ? "" : "/") + piece;
    return joined;
}

std::string FolderOf(const std::string &part)
{
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The relationships of xl/workbook.xml stand in xl/_rels/workbook.xml.rels. An empty part name
// stands for the package itself and gives _rels/.rels, where ReadStructure starts.
std::string RelsOf(const std::string &part)
{
    return FolderOf(part) + "_rels/" + part.substr(FolderOf(part).size()) + ".rels";
}

bool EndsWith(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The attribute of that local name whatever its prefix ("r:id").
pugi::xml_attribute PrefixedAttribute(pugi::xml_node node, const char *localName)
{
    // The colon belongs to the suffix, so a sheetId or a plain id on the same element does not
    // match.
    const std::string suffix = std::string(":") + localName;
    for (pugi::xml_attribute attribute : node.attributes())
        if (EndsWith(attribute.name(), suffix))
            return attribute;
    return {};
}

struct ColumnStyle {
    int first, last, style;
};

// Where a sheet's rows stand, found once per sheet.
// A cell written below the template's last row: kept compact and written out as the sheet is
// saved, so that a list of many thousand rows never becomes a document tree.
struct StreamCell {
    std::uint16_t column = 0;
    char kind = 'e'; // empty, number, shared string, inline text, formula
    std::int32_t style = 0;
    // kind tells which member holds: number for 'n', text for 's', 'i' and 'f'. The two share
    // their bytes, so a setter has to change kind together with the value.
    union {
        double number = 0;
        std::int64_t text; // a shared string's index, or a text of the workbook's own list
    };
};

// The nodes are handles into the document kept in docs and hold as long as it does. lastRow stays
// at the value read from the template and splits the work: rows up to it live in the tree, rows
// beyond it in streamed, so no row is in both.
struct SheetIndex {
    pugi::xml_node sheetData;
    std::map<int, pugi::xml_node> rows;
    std::vector<ColumnStyle> columnStyles;
    int lastRow = 0; // the template's last row
    std::map<int, std::vector<StreamCell>> streamed;
};

// Appends text to XML character data, escaped.
void AppendEscaped(std::string &out, const std::string &text)
{
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

// A number as the cell's value: the shortest text that reads back the same.
std::string NumberText(double value)
{
    // Thirty-two characters hold the shortest form of any double, and to_chars writes a point as
    // the decimal mark whatever the locale, as the file format needs: 0.1 comes out as 0.1.
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

// Collects what pugixml writes of a document.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void *data, size_t size) override
    {
        text.append(static_cast<const char *>(data), size);
    }
};

} // namespace

// Holds the unpacked package and what is worked out from it. Entries keep the order of the
// archive, and Write follows it. A part may be marked in changed only once Doc has parsed it,
// since Write takes such a part from docs and would throw if it were absent.
struct Workbook::Data {
    QString name;
    struct Entry {
        std::string name;
        QByteArray bytes;
    };
    std::vector<Entry> entries;
    std::map<std::string, std::unique_ptr<pugi::xml_document>> docs; // parts read, by name
    std::map<std::string, bool> changed;
    std::vector<std::string> sheetParts;
    int selected = 1;
    std::string workbookPart, stylesPart, sharedPart;
    std::map<int, SheetIndex> sheets;
    bool sharedIndexed = false;
    QHash<QString, int> sharedIndex;
    int sharedCount = 0;
    std::map<std::tuple<int, bool, bool, int>, int> derived; // base xf, bold, border, format
    std::map<int, int> boldFonts;
    int thinBorder = -1;
    // Number of decimals to number format id, with key -1 for the date format. A negative number
    // of decimals asks for no format, so the two never share a key.
    std::map<int, int> decimalFormats;
    std::vector<std::string> texts; // inline texts and formulas of streamed cells

    Entry *FindEntry(const std::string &part)
    {
        for (Entry &entry : entries)
            if (entry.name == part)
                return &entry;
        return nullptr;
    }

    // Parses a part on first use and gives the same tree from then on, so one method's edits are
    // seen by the next. load_buffer works on its own copy, which leaves the entry's bytes as they
    // were read. Documents are never dropped from docs, so the handles in SheetIndex outlive the
    // call.
    pugi::xml_document &Doc(const std::string &part)
    {
        auto found = docs.find(part);
        if (found != docs.end())
            return *found->second;
        Entry *entry = FindEntry(part);
        if (!entry)
            Fail(QStringLiteral("The workbook %1 has no part %2").arg(name, QString::fromStdString(part)));
        auto doc = std::make_unique<pugi::xml_document>();
        const pugi::xml_parse_result parsed =
            doc->load_buffer(entry->bytes.constData(), static_cast<size_t>(entry->bytes.size()),
                             ParseOptions);
        if (!parsed)
            Fail(QStringLiteral("The part %1 of the workbook %2 is not XML: %3")
                     .arg(QString::fromStdString(part), name, QString::fromUtf8(parsed.description())));
        return *docs.emplace(part, std::move(doc)).first->second;
    }
    pugi::xml_node Root(const std::string &part) { return Doc(part).document_element(); }
    // Element names of a part with the prefix its root uses, if any.
    std::string Name(const std::string &part, const char *localName)
    {
        // A root named x:worksheet turns row into x:row; a root named worksheet leaves it as row.
        // Without the prefix child() would miss the elements already there, and readers would see
        // new ones outside the spreadsheet's namespace.
        const std::string root = Root(part).name();
        const auto colon = root.find(':');
        return colon == std::string::npos ? localName : root.substr(0, colon + 1) + localName;
    }

    // The target of each relationship of a part, by type ending.
    std::vector<std::pair<std::string, std::string>> Relations(const std::string &part)
    {
        std::vector<std::pair<std::string, std::string>> relations; // id, part
        const std::string rels = RelsOf(part);
        if (!FindEntry(rels))
            return relations;
        for (pugi::xml_node relation : Root(rels).children()) {
            if (std::string(relation.attribute("TargetMode").value()) == "External")
                continue;
            relations.emplace_back(relation.attribute("Id").value(),
                                   ResolvePart(FolderOf(part), relation.attribute("Target").value()));
        }
        return relations;
    }
    std::string RelatedPart(const std::string &part, const std::string &typeEnd)
    {
        // Types are compared by their ending because the transitional and strict forms of the
        // format begin them differently. The first match wins, and an empty name means there is
        // none. The part named may still lack an entry, so ReadStructure looks for it.
        const std::string rels = RelsOf(part);
        if (!FindEntry(rels))
            return {};
        for (pugi::xml_node relation : Root(rels).children())
            if (EndsWith(relation.attribute("Type").value(), typeEnd))
                return ResolvePart(FolderOf(part), relation.attribute("Target").value());
        return {};
    }

    void ReadStructure()
    {
        workbookPart = RelatedPart("", "/officeDocument");
        if (workbookPart.empty() || !FindEntry(workbookPart))
            Fail(QStringLiteral("The file %1 is not an .xlsx workbook").arg(name));
        const auto relations = Relations(workbookPart);
        pugi::xml_node sheetList = Root(workbookPart).child(Name(workbookPart, "sheets").c_str());
        // Sheets are numbered in the order of the workbook's own list, not by part name: the list
        // gives a relationship id, and the relation with that id gives the part. A sheet whose id
        // matches no relation gets no number.
        for (pugi::xml_node sheet : sheetList.children()) {
            const std::string id = PrefixedAttribute(sheet, "id").value();
            for (const auto &[relationId, part] : relations)
                if (relationId == id)
                    sheetParts.push_back(part);
        }
        if (sheetParts.empty())
            Fail(QStringLiteral("The workbook %1 has no sheet").arg(name));
        stylesPart = RelatedPart(workbookPart, "/styles");
        sharedPart = RelatedPart(workbookPart, "/sharedStrings");
        if (!sharedPart.empty() && !FindEntry(sharedPart))
            sharedPart.clear();
    }

    // Indexes the selected sheet on first use. The index is kept under the sheet's number, so
    // streamed rows survive switching to another sheet and back, and the map keeps the returned
    // reference good when further sheets join.
    SheetIndex &Sheet()
    {
        auto found = sheets.find(selected);
        if (found != sheets.end())
            return found->second;
        const std::string &part = sheetParts[static_cast<size_t>(selected - 1)];
        SheetIndex index;
        pugi::xml_node root = Root(part);
        index.sheetData = root.child(Name(part, "sheetData").c_str());
        if (!index.sheetData)
            Fail(QStringLiteral("A sheet of the workbook %1 has no cells part").arg(name));
        int last = 0;
        for (pugi::xml_node row : index.sheetData.children()) {
            // A row without a number follows the one before it: after row 5 it is row 6. The
            // number is written down because a row inserted in front of it later would shift it.
            const int number = row.attribute("r") ? row.attribute("r").as_int() : last + 1;
            if (!row.attribute("r"))
                row.append_attribute("r") = number;
            index.rows[number] = row;
            last = number;
            index.lastRow = std::max(index.lastRow, number);
        }
        for (pugi::xml_node column : root.child(Name(part, "cols").c_str()).children())
            if (column.attribute("style"))
                index.columnStyles.push_back({column.attribute("min").as_int(),
                                              column.attribute("max").as_int(),
                                              column.attribute("style").as_int()});
        // the used range is worked out again by readers; a stale one would hide new cells
        root.remove_child(Name(part, "dimension").c_str());
        // The tree now differs from the entry's bytes by the removed element and the row numbers
        // filled in, so the part has to be written from the tree.
        changed[part] = true;
        return sheets.emplace(selected, std::move(index)).first->second;
    }

    // The cell, made where missing, and the style a new cell takes from its row or column.
    pugi::xml_node Cell(int row, int column)
    {
        if (row < 1 || column < 1 || row > 1048576 || column > 16384)
            Fail(QStringLiteral("The cell (%1, %2) lies outside a sheet").arg(row).arg(column));
        SheetIndex &sheet = Sheet();
        const std::string &part = sheetParts[static_cast<size_t>(selected - 1)];
        changed[part] = true;
        pugi::xml_node rowNode;
        // lower_bound finds the row itself or the next one after it, before which a missing row is
        // put: with rows 3 and 7 present, row 5 goes before 7. The format wants rows in ascending
        // order.
        auto found = sheet.rows.lower_bound(row);
        if (found != sheet.rows.end() && found->first == row)
            rowNode = found->second;
        else {
            const std::string rowName = Name(part, "row");
            rowNode = found == sheet.rows.end()
                          ? sheet.sheetData.append_child(rowName.c_str())
                          : sheet.sheetData.insert_child_before(rowName.c_str(), found->second);
            rowNode.append_attribute("r") = row;
            sheet.rows.emplace(row, rowNode);
        }
        rowNode.remove_attribute("spans"); // a hint of the cells' extent, stale once one is added
        const std::string reference = (ColumnName(column) + QString::number(row)).toStdString();
        // cells come in column order; new ones mostly go at the end
        pugi::xml_node before;
        // When the last cell's reference lies left of the wanted column, the walk is skipped and
        // the new cell is appended. Otherwise the row is searched: with A and C present, B stops
        // at C, as 3 > 2, and goes before it.
        pugi::xml_node last = rowNode.last_child();
        if (last && ColumnOf(last.attribute("r").value()) >= column) {
            int previous = 0;
            for (pugi::xml_node cell : rowNode.children()) {
                // A cell without a reference stands one column after its neighbour. Its position
                // is written out during the walk, since a cell inserted before it would push it
                // on.
                const int at = cell.attribute("r") ? ColumnOf(cell.attribute("r").value())
                                                   : previous + 1;
                if (!cell.attribute("r"))
                    cell.append_attribute("r") =
                        (ColumnName(at) + QString::number(row)).toStdString().c_str();
                if (at == column)
                    return cell;
                if (at > column) {
                    before = cell;
                    break;
                }
                previous = at;
            }
        }
        const std::string cellName = Name(part, "c");
        pugi::xml_node cell = before ? rowNode.insert_child_before(cellName.c_str(), before)
                                     : rowNode.append_child(cellName.c_str());
        cell.append_attribute("r") = reference.c_str();
        // A new cell takes the look of the empty place it fills: the row's style if customFormat
        // is set, otherwise that of the column range it falls in. Style 0 is the default and needs
        // no attribute.
        int style = 0;
        if (rowNode.attribute("customFormat").as_bool() && rowNode.attribute("s"))
            style = rowNode.attribute("s").as_int();
        else
            for (const ColumnStyle &columns : sheet.columnStyles)
                if (column >= columns.first && column <= columns.last)
                    style = columns.style;
        if (style != 0)
            cell.append_attribute("s") = style;
        return cell;
    }

    // The compact cell below the template's rows, made where missing and given its look;
    // none for a row the template holds.
    StreamCell *Streamed(int row, int column, const CellLook &look)
    {
        if (row < 1 || column < 1 || row > 1048576 || column > 16384)
            Fail(QStringLiteral("The cell (%1, %2) lies outside a sheet").arg(row).arg(column));
        SheetIndex &sheet = Sheet();
        // A null answer sends the setter on to ClearedCell. In a template without rows lastRow is
        // 0, so all rows are streamed.
        if (row <= sheet.lastRow)
            return nullptr;
        changed[sheetParts[static_cast<size_t>(selected - 1)]] = true;
        std::vector<StreamCell> &cells = sheet.streamed[row];
        if (cells.empty())
            cells.reserve(16); // a list's row: grown once, not five times
        // cells come in column order: new ones mostly go at the end
        auto at = cells.end();
        // The row's cells stay sorted by column, and the binary search is made only when the last
        // one is not left of the wanted column. A cell found there is used again, so a second
        // write replaces the first instead of repeating a reference.
        if (!cells.empty() && cells.back().column >= column)
            at = std::lower_bound(cells.begin(), cells.end(), column,
                [](const StreamCell &cell, int c) { return cell.column < c; });
        if (at == cells.end() || at->column != column)
            at = cells.insert(at, StreamCell{});
        // The base look comes from the column alone and not from an earlier write to this cell,
        // unlike ClearedCell, which builds on the style the cell already carries.
        int base = 0;
        for (const ColumnStyle &columns : sheet.columnStyles)
            if (column >= columns.first && column <= columns.last)
                base = columns.style;
        at->column = static_cast<std::uint16_t>(column);
        // The cell starts out empty, and the setter fills in kind and value next. The pointer
        // returned holds only until another cell is added to this row, as the vector may move.
        at->kind = 'e';
        at->style = Style(base, look);
        at->number = 0;
        return &*at;
    }
    std::int64_t OwnText(std::string text)
    {
        texts.push_back(std::move(text));
        return static_cast<std::int64_t>(texts.size() - 1);
    }

    // The cell emptied of its value and given its look.
    pugi::xml_node ClearedCell(int row, int column, const CellLook &look)
    {
        pugi::xml_node cell = Cell(row, column);
        // Value, formula and inline text are all children, and t says how to read them. With an
        // old t of s left in place, a new number would be read as an index into the shared texts.
        while (cell.first_child())
            cell.remove_child(cell.first_child());
        cell.remove_attribute("t");
        const int base = cell.attribute("s").as_int();
        const int style = Style(base, look);
        if (style != base) {
            if (!cell.attribute("s"))
                cell.append_attribute("s");
            cell.attribute("s") = style;
        }
        return cell;
    }

    // ---- styles ----
    pugi::xml_node StyleList(const char *localName, bool make)
    {
        // Style comes here only when a look asks for something, so a workbook without styles can
        // still take plain values.
        if (stylesPart.empty())
            Fail(QStringLiteral("The workbook %1 has no styles to make a cell bold or framed").arg(name));
        pugi::xml_node root = Root(stylesPart);
        const std::string listName = Name(stylesPart, localName);
        pugi::xml_node list = root.child(listName.c_str());
        if (!list && make) // number formats come first in a style sheet
            list = root.prepend_child(listName.c_str());
        if (!list)
            Fail(QStringLiteral("The styles of the workbook %1 have no %2").arg(name, QLatin1String(localName)));
        return list;
    }
    static int Count(pugi::xml_node list)
    {
        int count = 0;
        for (pugi::xml_node child = list.first_child(); child; child = child.next_sibling())
            ++count;
        return count;
    }
    static void Recount(pugi::xml_node list)
    {
        if (!list.attribute("count"))
            list.append_attribute("count");
        list.attribute("count") = Count(list);
    }
    static pugi::xml_node Nth(pugi::xml_node list, int index)
    {
        pugi::xml_node child = list.first_child();
        for (int i = 0; child && i < index; ++i)
            child = child.next_sibling();
        return child;
    }
    int Append(pugi::xml_node list, pugi::xml_node copyOf)
    {
        // Entries are added at the end only, so the positions that cells already refer to stay
        // right; the answer is the zero-based position of the copy. The list has to belong to the
        // styles part, as that is the part marked.
        list.append_copy(copyOf);
        Recount(list);
        changed[stylesPart] = true;
        return Count(list) - 1;
    }
    int BoldFont(int font)
    {
        if (auto known = boldFonts.find(font); known != boldFonts.end())
            return known->second;
        pugi::xml_node fonts = StyleList("fonts", false);
        pugi::xml_node base = Nth(fonts, font);
        if (!base)
            Fail(QStringLiteral("The styles of the workbook %1 lack font %2").arg(name).arg(font));
        const std::string bold = Name(stylesPart, "b");
        // A b element with no val, or with one other than 0, already means bold, so the font
        // serves as its own bold form and no copy is made.
        if (base.child(bold.c_str()) && std::string(base.child(bold.c_str()).attribute("val").value()) != "0")
            return boldFonts[font] = font;
        const int made = Append(fonts, base);
        pugi::xml_node copy = Nth(fonts, made);
        copy.remove_child(bold.c_str());
        copy.prepend_child(bold.c_str());
        return boldFonts[font] = made;
    }
    int ThinBorder()
    {
        if (thinBorder >= 0)
            return thinBorder;
        pugi::xml_node borders = StyleList("borders", false);
        // The frame is built in a scratch document, which may go when the method ends because
        // Append copies the node into the styles. The sides come in the order the format lays
        // down.
        pugi::xml_document made;
        pugi::xml_node border = made.append_child(Name(stylesPart, "border").c_str());
        for (const char *edge : {"left", "right", "top", "bottom"}) {
            pugi::xml_node line = border.append_child(Name(stylesPart, edge).c_str());
            line.append_attribute("style") = "thin";
            line.append_child(Name(stylesPart, "color").c_str()).append_attribute("indexed") = 64;
        }
        border.append_child(Name(stylesPart, "diagonal").c_str());
        return thinBorder = Append(borders, border);
    }
    int DecimalFormat(int decimals)
    {
        if (decimals == 0)
            return 1; // built-in "0"
        if (decimals == 2)
            return 2; // built-in "0.00"
        // Three decimals give 0.000. The zeros stop at fifteen, about what a double carries, so 20
        // decimals give fifteen as well.
        return CustomFormat(decimals, "0." + std::string(static_cast<size_t>(std::min(decimals, 15)), '0'));
    }
    // dates as the program writes them, whatever the reader's own short date
    int DateFormat() { return CustomFormat(-1, "dd.mm.yyyy"); }
    int CustomFormat(int key, const std::string &code)
    {
        if (auto known = decimalFormats.find(key); known != decimalFormats.end())
            return known->second;
        pugi::xml_node formats = StyleList("numFmts", true);
        // The new id lies above those in the list and never below 164: with 164 and 170 present it
        // is 171. Cell styles refer to a format by this id, but to fonts and borders by position.
        int id = FirstCustomFormat;
        for (pugi::xml_node format : formats.children())
            id = std::max(id, format.attribute("numFmtId").as_int() + 1);
        pugi::xml_node format = formats.append_child(Name(stylesPart, "numFmt").c_str());
        format.append_attribute("numFmtId") = id;
        format.append_attribute("formatCode") = code.c_str();
        Recount(formats);
        changed[stylesPart] = true;
        return decimalFormats[key] = id;
    }
    int Style(int base, const CellLook &look)
    {
        // Gives the index of a cell style that is the base with the wanted changes, making it when
        // needed. A look that asks for nothing gets the base back before the styles part is
        // touched.
        const bool wantsFormat = look.date || look.decimals >= 0;
        if (!look.bold && !look.border && !wantsFormat)
            return base;
        pugi::xml_node cellXfs = StyleList("cellXfs", false);
        pugi::xml_node baseXf = Nth(cellXfs, base);
        if (!baseXf)
            Fail(QStringLiteral("The styles of the workbook %1 lack cell style %2").arg(name).arg(base));
        // A format is set only over General, so the template's own choice wins: a base with format
        // 2 keeps it when the look asks for three decimals. A date goes before decimals when both
        // are asked for.
        int format = -1; // the cell's own format stays
        if (wantsFormat && baseXf.attribute("numFmtId").as_int() == GeneralFormat)
            format = look.date ? DateFormat() : DecimalFormat(look.decimals);
        if (!look.bold && !look.border && format < 0)
            return base;
        // Equal requests share one entry: a thousand framed cells on base 3 add a single style.
        const auto key = std::make_tuple(base, look.bold, look.border, format);
        if (auto known = derived.find(key); known != derived.end())
            return known->second;
        const int font = look.bold ? BoldFont(baseXf.attribute("fontId").as_int()) : -1;
        const int border = look.border ? ThinBorder() : -1;
        // The copy keeps the base's alignment, fill and protection, and only the attributes set
        // below differ. The base is left alone, since other cells may use it.
        const int made = Append(cellXfs, baseXf);
        pugi::xml_node xf = Nth(cellXfs, made);
        auto set = [&xf](const char *attribute, int value) {
            if (!xf.attribute(attribute))
                xf.append_attribute(attribute);
            xf.attribute(attribute) = value;
        };
        // The apply flags tell readers to take the value from this entry rather than from the
        // named style beneath it.
        if (font >= 0) {
            set("fontId", font);
            set("applyFont", 1);
        }
        if (border >= 0) {
            set("borderId", border);
            set("applyBorder", 1);
        }
        if (format >= 0) {
            set("numFmtId", format);
            set("applyNumberFormat", 1);
        }
        return derived[key] = made;
    }

    // ---- texts ----
    int SharedString(const QString &text)
    {
        pugi::xml_node table = Root(sharedPart);
        // The table is indexed once, on the first text written. Only an item with a single plain t
        // is offered for reuse, as a rich one would bring its own formatting, but the others are
        // counted too so that the positions match.
        if (!sharedIndexed) {
            int index = 0;
            const std::string plain = Name(sharedPart, "t");
            for (pugi::xml_node item : table.children()) {
                pugi::xml_node only = item.first_child();
                if (only && !only.next_sibling() && plain == only.name())
                    sharedIndex.insert(QString::fromUtf8(only.text().get()), index);
                ++index;
            }
            sharedCount = index;
            sharedIndexed = true;
        }
        changed[sharedPart] = true;
        auto counted = [&table](const char *attribute, int add) {
            if (pugi::xml_attribute a = table.attribute(attribute))
                a = a.as_int() + add;
        };
        // count is the number of uses and rises with each call; uniqueCount is the number of items
        // and rises only for a new one. An attribute the table lacks is not added.
        counted("count", 1);
        if (auto known = sharedIndex.constFind(text); known != sharedIndex.constEnd())
            return known.value();
        pugi::xml_node item = table.append_child(Name(sharedPart, "si").c_str());
        WriteTextNode(item.append_child(Name(sharedPart, "t").c_str()), text);
        counted("uniqueCount", 1);
        sharedIndex.insert(text, sharedCount);
        return sharedCount++;
    }
    static void WriteTextNode(pugi::xml_node node, const QString &text)
    {
        // Readers may strip blanks at either end of a text unless xml:space tells them to preserve
        // it.
        if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
            node.append_attribute("xml:space") = "preserve";
        node.text().set(XmlText(text).c_str());
    }

    // Every cell written: readers work the template's formulas out anew, and the list of
    // formula cells goes, as a written value may stand where it named a formula.
    void MarkForRecalculation()
    {
        pugi::xml_node root = Root(workbookPart);
        const std::string calcName = Name(workbookPart, "calcPr");
        pugi::xml_node calc = root.child(calcName.c_str());
        if (!calc) {
            // The format fixes the order of the workbook's children, so calcPr goes after the last
            // of the listed ones that is present. The list is in that order and the latest match
            // wins: with sheets and definedNames present it follows definedNames.
            pugi::xml_node after;
            for (const char *earlier : {"sheets", "functionGroups", "externalReferences", "definedNames"})
                if (pugi::xml_node node = root.child(Name(workbookPart, earlier).c_str()))
                    after = node;
            calc = after ? root.insert_child_after(calcName.c_str(), after) : root.append_child(calcName.c_str());
        }
        if (!calc.attribute("fullCalcOnLoad"))
            calc.append_attribute("fullCalcOnLoad");
        calc.attribute("fullCalcOnLoad") = "1";
        changed[workbookPart] = true;

        const std::string chain = RelatedPart(workbookPart, "/calcChain");
        if (chain.empty())
            return;
        // Dropping the part is not enough: its relationship and its content type go too, or the
        // package would name a part it does not hold. A second call finds no such relationship and
        // has returned before this point.
        std::erase_if(entries, [&chain](const Entry &entry) { return entry.name == chain; });
        const std::string rels = RelsOf(workbookPart);
        for (pugi::xml_node relation = Root(rels).first_child(); relation;) {
            pugi::xml_node next = relation.next_sibling();
            if (EndsWith(relation.attribute("Type").value(), "/calcChain"))
                Root(rels).remove_child(relation);
            relation = next;
        }
        changed[rels] = true;
        const std::string types = "[Content_Types].xml";
        for (pugi::xml_node type = Root(types).first_child(); type;) {
            pugi::xml_node next = type.next_sibling();
            if (std::string(type.attribute("PartName").value()) == "/" + chain)
                Root(types).remove_child(type);
            type = next;
        }
        changed[types] = true;
    }
};

Workbook::Workbook(std::unique_ptr<Data> data) : m_data(std::move(data)) {}
// The moves and the destructor are defined here because Data is complete only in this file, and
// destroying it needs the full type.
Workbook::Workbook(Workbook &&) noexcept = default;
Workbook &Workbook::operator=(Workbook &&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::Open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("The workbook %1 cannot be read: %2").arg(path, file.errorString()));
    if (file.size() > MaxFileBytes)
        Fail(QStringLiteral("The workbook %1 is larger than %2 bytes").arg(path).arg(MaxFileBytes));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Fail(QStringLiteral("The workbook %1 cannot be read: %2").arg(path, file.errorString()));
    return FromBytes(bytes, path);
}

Workbook Workbook::FromBytes(const QByteArray &bytes, const QString &name)
{
    auto data = std::make_unique<Data>();
    data->name = name;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads straight from bytes, which have to
    // live until the archive is discarded.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        // The reason is copied before the error is released. A failed open leaves the source to be
        // freed here, while a successful one hands it to the archive.
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        Fail(QStringLiteral("The file %1 is not an .xlsx workbook: %2").arg(name, reason));
    }
    zip_error_fini(&error);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    const auto refuse = [&](const QString &why) {
        zip_discard(archive);
        Fail(QStringLiteral("The workbook %1 %2").arg(name, why));
    };
    if (count > MaxParts)
        refuse(QStringLiteral("has more than %1 parts").arg(MaxParts));
    // sizes as the directory states them: a part of a gigabyte was unpacked before it was judged
    qint64 unpacked = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_SIZE)) {
            // Each size is capped just above the limit before it is added, so a stated size near
            // the top of 64 bits neither turns negative nor overflows the sum. One such part is
            // enough to pass the limit.
            unpacked += static_cast<qint64>(std::min<zip_uint64_t>(stat.size, MaxUnpackedBytes + 1));
            if (unpacked > MaxUnpackedBytes)
                refuse(QStringLiteral("unpacks to more than %1 bytes").arg(MaxUnpackedBytes));
        }
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        zip_file_t *entry = nullptr;
        QByteArray content;
        // A part without a stated size or name is refused: the buffer is made from that size, and
        // the read below has to fill it exactly.
        bool read = zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0 &&
                    (stat.valid & ZIP_STAT_SIZE) && (stat.valid & ZIP_STAT_NAME) &&
                    stat.size <= static_cast<zip_uint64_t>(MaxUnpackedBytes);
        if (read) {
            content.resize(static_cast<qsizetype>(stat.size));
            entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
            read = entry && zip_fread(entry, content.data(), stat.size) ==
                                static_cast<zip_int64_t>(stat.size);
        }
        if (entry)
            zip_fclose(entry);
        if (!read) {
            // The message belongs to the archive, so it is copied before the archive goes.
            const QString reason = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            Fail(QStringLiteral("The workbook %1 cannot be unpacked: %2").arg(name, reason));
        }
        data->entries.push_back({stat.name, std::move(content)});
    }
    zip_discard(archive); // frees the source as well
    data->ReadStructure();
    return Workbook(std::move(data));
}

int Workbook::SheetCount() const
{
    return static_cast<int>(m_data->sheetParts.size());
}

bool Workbook::SelectSheet(int number)
{
    if (number < 1 || number > SheetCount())
        return false;
    m_data->selected = number;
    return true;
}

int Workbook::SelectedSheet() const
{
    return m_data->selected;
}

void Workbook::SetText(int row, int column, const QString &text, const CellLook &look)
{
    // Streamed has already emptied the cell and set its look, so an empty text needs nothing more.
    if (StreamCell *streamed = m_data->Streamed(row, column, look)) {
        if (text.isEmpty())
            return;
        if (!m_data->sharedPart.empty()) {
            streamed->kind = 's';
            streamed->text = m_data->SharedString(text);
        } else {
            streamed->kind = 'i';
            streamed->text = m_data->OwnText(XmlText(text));
        }
        return;
    }
    pugi::xml_node cell = m_data->ClearedCell(row, column, look);
    if (text.isEmpty())
        return;
    const std::string &part = m_data->sheetParts[static_cast<size_t>(m_data->selected - 1)];
    if (!m_data->sharedPart.empty()) {
        cell.append_attribute("t") = "s";
        cell.append_child(m_data->Name(part, "v").c_str()).text() = m_data->SharedString(text);
    } else {
        cell.append_attribute("t") = "inlineStr";
        Data::WriteTextNode(cell.append_child(m_data->Name(part, "is").c_str())
                                .append_child(m_data->Name(part, "t").c_str()),
                            text);
    }
}

QString Workbook::Text(int row, int column) const
{
    Data &data = *m_data;
    const SheetIndex &sheet = data.Sheet();
    // Only rows of the tree are looked up here; a row held in streamed gives an empty text.
    const auto found = sheet.rows.find(row);
    if (found == sheet.rows.end())
        return {};
    const std::string &part = data.sheetParts[static_cast<size_t>(data.selected - 1)];
    // every run of a text, rich ones included: the characters of its <t> elements
    const auto joined = [](pugi::xml_node node, const std::string &tName) {
        QString text;
        for (pugi::xpath_node t : node.select_nodes(".//*"))
            if (tName == t.node().name())
                text += QString::fromUtf8(t.node().text().get());
        return text;
    };
    int previous = 0;
    for (pugi::xml_node cell : found->second.children()) {
        const int at = cell.attribute("r") ? ColumnOf(cell.attribute("r").value()) : previous + 1;
        previous = at;
        if (at != column)
            continue;
        const std::string kind = cell.attribute("t").value();
        const pugi::xml_node value = cell.child(data.Name(part, "v").c_str());
        if (kind == "s") {
            if (data.sharedPart.empty())
                return {};
            // A missing index becomes -1, which the countdown never brings to 0, so the text is
            // empty. An index of 2 passes two items and matches the third.
            int index = value.text().as_int(-1);
            for (pugi::xml_node item : data.Root(data.sharedPart).children())
                if (index-- == 0)
                    return joined(item, data.Name(data.sharedPart, "t"));
            return {};
        }
        if (kind == "inlineStr")
            return joined(cell.child(data.Name(part, "is").c_str()), data.Name(part, "t"));
        // str marks the text a formula last gave. The kinds not named here, such as a plain
        // number, give an empty text.
        if (kind == "str")
            return QString::fromUtf8(value.text().get());
        return {};
    }
    return {};
}

void Workbook::SetNumber(int row, int column, double value, const CellLook &look)
{
    if (StreamCell *streamed = m_data->Streamed(row, column, look)) {
        if (std::isfinite(value)) {
            streamed->kind = 'n';
            streamed->number = value;
        }
        return;
    }
    pugi::xml_node cell = m_data->ClearedCell(row, column, look);
    if (!std::isfinite(value))
        return; // no spreadsheet number stands for it: the cell stays empty
    const std::string &part = m_data->sheetParts[static_cast<size_t>(m_data->selected - 1)];
    cell.append_child(m_data->Name(part, "v").c_str()).text() = NumberText(value).c_str();
}

void Workbook::SetFormula(int row, int column, const QString &formula, const CellLook &look)
{
    if (StreamCell *streamed = m_data->Streamed(row, column, look)) {
        streamed->kind = 'f';
        // The formula goes in as given and without a result; the recalculation asked for by Write
        // lets readers work it out.
        streamed->text = m_data->OwnText(formula.toStdString());
        return;
    }
    pugi::xml_node cell = m_data->ClearedCell(row, column, look);
    const std::string &part = m_data->sheetParts[static_cast<size_t>(m_data->selected - 1)];
    cell.append_child(m_data->Name(part, "f").c_str()).text() = formula.toStdString().c_str();
}

void Workbook::SetEmpty(int row, int column, const CellLook &look)
{
    // Only the look is kept, such as the frame of a blank cell in a table. Where Streamed returns
    // a cell, it has done that already.
    if (m_data->Streamed(row, column, look))
        return;
    m_data->ClearedCell(row, column, look);
}

bool Workbook::Write(QIODevice &device, const WriteProgress &progress) const
{
    Data &data = *m_data;
    bool anyCell = false;
    qint64 rows = 0;
    for (const std::string &part : data.sheetParts)
        anyCell = anyCell || data.changed.contains(part);
    for (const auto &[number, sheet] : data.sheets)
        rows += static_cast<qint64>(sheet.streamed.size());
    // This comes before the entries are walked, as it can drop an entry and changes parts that the
    // loop writes out.
    if (anyCell)
        data.MarkForRecalculation();
    std::map<std::string, const SheetIndex *> sheetOfPart;
    for (const auto &[number, sheet] : data.sheets)
        sheetOfPart[data.sheetParts[static_cast<size_t>(number - 1)]] = &sheet;

    ZipWriter zip(device);
    qint64 done = 0;
    std::vector<std::string> columnNames;
    for (const Data::Entry &entry : data.entries) {
        zip.Begin(entry.name);
        if (!data.changed[entry.name]) {
            // the parts not read go out as they came
            zip.Write(entry.bytes.constData(), static_cast<std::size_t>(entry.bytes.size()));
            continue;
        }
        pugi::xml_document &doc = *data.docs.at(entry.name);
        const auto sheet = sheetOfPart.find(entry.name);
        if (sheet == sheetOfPart.end() || sheet->second->streamed.empty()) {
            StringWriter whole;
            doc.save(whole, "", SaveOptions, pugi::encoding_utf8);
            zip.Write(whole.text);
            continue;
        }
        // the template's part with the streamed rows where its rows end
        const SheetIndex &index = *sheet->second;
        // A comment node marks where the template's rows end, and the saved text is cut there. It
        // also makes an empty sheetData come out with separate opening and closing tags. Cell text
        // is not mistaken for the mark, because '<' in a text is saved escaped.
        const std::string marker = "streamed rows of this part";
        pugi::xml_node sheetData = index.sheetData;
        pugi::xml_node mark = sheetData.append_child(pugi::node_comment);
        mark.set_value(marker.c_str());
        StringWriter framed;
        doc.save(framed, "", SaveOptions, pugi::encoding_utf8);
        // The mark is taken out again, so the tree is as before and the workbook can be written
        // once more.
        sheetData.remove_child(mark);
        const std::string comment = "<!--" + marker + "-->";
        const std::size_t at = framed.text.find(comment);
        if (at == std::string::npos)
            Fail(QStringLiteral("The workbook %1 cannot be packed: its sheet lost its rows")
                     .arg(data.name));
        zip.Write(framed.text.data(), at);
        const std::string rowName = data.Name(entry.name, "row");
        const std::string cellName = data.Name(entry.name, "c");
        const std::string valueName = data.Name(entry.name, "v");
        const std::string formulaName = data.Name(entry.name, "f");
        const std::string inlineName = data.Name(entry.name, "is");
        const std::string textName = data.Name(entry.name, "t");
        std::string out;
        out.reserve(1 << 17);
        // pieces appended one by one: a chain of "+" made a string for every piece of 4 million
        // cells
        auto put = [&out](std::initializer_list<std::string_view> pieces) {
            // A piece may view a temporary string, which lives only until the call to put ends, so
            // it is copied into out here.
            for (const std::string_view piece : pieces)
                out.append(piece);
        };
        // The map runs in ascending row order, and its rows lie below the template's last one, so
        // the sheet's rows stay in order as a whole.
        for (const auto &[row, cells] : index.streamed) {
            const std::string rowText = std::to_string(row);
            put({"<", rowName, " r=\"", rowText, "\">"});
            for (const StreamCell &cell : cells) {
                // Names are made once for all rows and sheets and stand at their column number:
                // slot 0 holds an empty name, slot 28 holds AB.
                while (columnNames.size() <= cell.column)
                    columnNames.push_back(
                        ColumnName(static_cast<int>(columnNames.size())).toStdString());
                put({"<", cellName, " r=\"", columnNames[cell.column], rowText, "\""});
                if (cell.style != 0)
                    put({" s=\"", std::to_string(cell.style), "\""});
                switch (cell.kind) {
                case 'n':
                    put({"><", valueName, ">", NumberText(cell.number), "</", valueName, "></",
                        cellName, ">"});
                    break;
                case 's':
                    put({" t=\"s\"><", valueName, ">", std::to_string(cell.text), "</", valueName,
                        "></", cellName, ">"});
                    break;
                case 'i': {
                    const std::string &text = data.texts[static_cast<size_t>(cell.text)];
                    const bool keep = !text.empty() &&
                        (std::isspace(static_cast<unsigned char>(text.front())) ||
                            std::isspace(static_cast<unsigned char>(text.back())));
                    put({" t=\"inlineStr\"><", inlineName, "><", textName,
                        keep ? " xml:space=\"preserve\">" : ">"});
                    AppendEscaped(out, text);
                    put({"</", textName, "></", inlineName, "></", cellName, ">"});
                    break;
                }
                case 'f':
                    put({"><", formulaName, ">"});
                    AppendEscaped(out, data.texts[static_cast<size_t>(cell.text)]);
                    put({"</", formulaName, "></", cellName, ">"});
                    break;
                default:
                    out += "/>";
                }
            }
            put({"</", rowName, ">"});
            // A block goes out from 65536 bytes on, half of what out reserves, so the row that
            // passes the mark seldom makes it grow. Progress is asked for here and not for each
            // row. After a false answer the device holds half a package, which the caller has to
            // throw away, as Save does.
            if (out.size() >= (1 << 16)) {
                zip.Write(out);
                out.clear();
                if (progress && !progress(done, rows))
                    return false;
            }
            ++done;
        }
        zip.Write(out);
        zip.Write(
            framed.text.data() + at + comment.size(), framed.text.size() - at - comment.size());
    }
    zip.Finish();
    // The last call reports the rows as done, and its answer counts as well: false makes Save drop
    // the finished file.
    return !progress || progress(rows, rows);
}

QByteArray Workbook::ToBytes() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Without a progress function nothing can stop Write, so its answer is not looked at.
    Write(buffer, {});
    return buffer.data();
}

bool Workbook::Save(const QString &path, const WriteProgress &progress) const
{
    // QSaveFile writes to a temporary file and puts it in place only at commit(). If Write throws,
    // the unfinished file is dropped and the former one stays.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        Fail(QStringLiteral("The workbook %1 cannot be written: %2").arg(path, file.errorString()));
    if (!Write(file, progress)) {
        file.cancelWriting(); // stopped: no file, the one before stays
        return false;
    }
    if (!file.commit())
        Fail(
            QStringLiteral("The workbook %1 cannot be written: %2").arg(path, file.errorString()));
    return true;
}

QString Workbook::ColumnName(int column)
{
    QString name;
    // Taking 1 off before each division makes the digits run from 1 to 26: 28 gives B from 27 % 26
    // = 1, then rest 1 gives A, so AB; 26 gives Z and stops. Zero gives an empty name.
    for (int rest = column; rest > 0; rest = (rest - 1) / 26)
        name.prepend(QChar('A' + (rest - 1) % 26));
    return name;
}

} // namespace reports
