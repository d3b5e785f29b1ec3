#pragma once

// The two ways the additions dialog is prepared before it shows: the add path resets it and
// turns to the page of a kind; the statement editor writes a stored statement into the page of
// its kind.

#include "additions/editfstate.h"
#include "outline/script.h"

#include <optional>
#include <string>

namespace additions {

// The offsets grid's headings in the interface language: "Indents", "Value", and "Indent l"
// before each offset's number; the designed texts where the language names none.
struct ResetTexts {
    std::string indents = "Отступы";
    std::string value = "Значения";
    std::string indent = "Отступ l";
};

// Empties the fields, selectors, groups, check boxes, tree and grids that adding resets (the
// arc length, the polygon's point count and some transform fields keep what they hold), then
// turns to the page of the kind; a kind outside 0 to 19 leaves the rectangle page.
void ResetForAdd(EditFState &state, int kind, const ResetTexts &texts);

// The statement's values in the page of its kind, in the order the page's handlers need them;
// a statement short of values reads the missing ones as 0. writtenValues is the number of
// values the statement itself holds (some kinds read their last values only when present).
// For a picture, the image to show: its id when the statement names one.
struct EditPreset {
    bool picture = false;
    std::optional<int> imageId;
};
EditPreset PresetForEdit(EditFState &state, const outline::FormTokens &statement,
                         std::size_t writtenValues, const ResetTexts &texts = {});

} // namespace additions
