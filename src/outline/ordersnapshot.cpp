/*
 * Packs the six drawing columns of an order row into one text and takes them out again, choosing
 * between a plain and a length-prefixed form so that a field may hold the separator itself.
 */
#include "outline/ordersnapshot.h"

#include <charconv>

namespace outline {

namespace {

constexpr char Separator = '&';
// The plain form starts with the steps number, never with this.
constexpr char LengthPrefixed = '#';

std::vector<std::string> DecodePlain(std::string_view snapshot)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // A field is stored when its separator is met, so an unfinished tail is dropped: "4&ab" gives
    // just "4".
    for (std::size_t k = 0; k < snapshot.size() && fields.size() < SnapshotColumns.size(); ++k)
        if (snapshot[k] == Separator) {
            fields.emplace_back(snapshot.substr(start, k - start));
            start = k + 1;
        }
    return fields;
}

std::vector<std::string> DecodeLengthPrefixed(std::string_view text)
{
    std::vector<std::string> fields;
    while (fields.size() < SnapshotColumns.size()) {
        const std::size_t colon = text.find(':');
        std::size_t length = 0;
        if (colon == std::string_view::npos || colon == 0)
            break;
        const auto parsed = std::from_chars(text.data(), text.data() + colon, length);
        // The whole text before the colon must be a number that fits; "3x:" or an overflowing
        // length ends the reading with the fields found so far.
        if (parsed.ec != std::errc() || parsed.ptr != text.data() + colon)
            break;
        text.remove_prefix(colon + 1);
        // The size is tested first, so a length beyond the text is never used as an index.
        if (length >= text.size() || text[length] != Separator)
            break; // cut short: the field is not complete
        fields.emplace_back(text.substr(0, length));
        text.remove_prefix(length + 1);
    }
    return fields;
}

} // namespace

std::string EncodeSnapshot(const SnapshotFields &fields)
{
    // a first field starting with the mark would read as the other form: it takes that form
    bool plain = fields[0].empty() || fields[0].front() != LengthPrefixed;
    for (const std::string &field : fields)
        plain = plain && field.find(Separator) == std::string::npos;
    std::string text;
    if (!plain)
        text += LengthPrefixed;
    for (const std::string &field : fields) {
        // The length counts bytes, not characters: "a&b" becomes "3:a&b&".
        if (!plain)
            text += std::to_string(field.size()) + ":";
        text += field + Separator;
    }
    return text;
}

std::vector<std::string> DecodeSnapshot(std::string_view snapshot)
{
    if (!snapshot.empty() && snapshot.front() == LengthPrefixed)
        return DecodeLengthPrefixed(snapshot.substr(1));
    return DecodePlain(snapshot);
}

} // namespace outline
