/*
 * Converts between the texts the cut layout stores or takes from the user and the values it
 * computes with. Numbers and curved sides are parsed into plain values, while the seam statement
 * is swapped inside the script without touching the items around it. The functions share no state
 * and return new values, so callers' texts stay as they were.
 */
#include "cutting/storedtexts.h"

#include "outline/script.h"
#include "outline/sidecolumns.h"
#include "session/numformat.h"

#include <algorithm>

namespace cutting {

namespace {

// The cast matters where char is signed: bytes above 127, such as those of UTF-8 Cyrillic letters,
// would otherwise be negative and count as blank.
bool Blank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

bool BeginsWithShov(std::string_view item)
{
    while (!item.empty() && Blank(item.front()))
        item.remove_prefix(1);
    // substr shortens itself at the end of the text, so an item under four characters just
    // compares unequal.
    return item.substr(0, 4) == "Shov";
}

} // namespace

double ReadTypedNumber(std::string_view text)
{
    std::string copy(text);
    std::replace(copy.begin(), copy.end(), ',', '.'); // the Italian user types commas
    return session::ReadNumber(std::string_view(copy));
}

double ReadTypedNumber(const QString &text)
{
    return ReadTypedNumber(std::string_view(text.toStdString()));
}

std::vector<int> ReadCurvedSides(std::string_view text)
{
    // a ceiling's list ends within its bound: beyond it lies no side the program marked, and
    // twenty million characters of it held every start for seconds
    text = text.substr(0, std::min<std::size_t>(text.size(), outline::MaxCurvedSidesLength));
    std::vector<int> sides;
    std::size_t start = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != ';')
            continue;
        // "3;;5;7" gives 3 and 5: the empty item is skipped and 7 has no closing ";".
        if (k > start)
            sides.push_back(outline::ReadInteger(text.substr(start, k - start)));
        start = k + 1;
    }
    return sides;
}

std::string ReplaceSeamStatement(std::string_view script, std::string_view statement)
{
    std::string result;
    result.reserve(script.size() + statement.size());
    bool replaced = false;
    std::size_t start = 0;
    while (start < script.size()) {
        const std::size_t end = script.find(';', start);
        // The item includes its ";", so kept items are copied byte for byte, and a replaced one
        // loses its ";" unless the statement brings its own.
        const std::size_t next = end == std::string_view::npos ? script.size() : end + 1;
        const std::string_view item = script.substr(start, next - start);
        if (BeginsWithShov(item)) {
            result += statement;
            replaced = true;
        } else {
            result += item;
        }
        start = next;
    }
    if (!replaced)
        return outline::AppendStatement(result, statement);
    return result;
}

} // namespace cutting
