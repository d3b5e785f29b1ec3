#pragma once

// The shape statements the additions dialog writes: the statement of the page that is active
// when the dialog closes (adding), or the stored statement rewritten from the page of its kind
// (editing), each after the check of its kind.

#include "additions/editfstate.h"
#include "outline/script.h"
#include "plan/plandrawing.h"

#include <optional>
#include <string>

namespace additions {

// What the statement needs beyond the dialog: the built plan (a segment without a chord takes
// the side it stands on) and the picture the picture page shows, if any.
struct StatementContext {
    const plan::ContourSet &contours;
    std::optional<int> imageId; // id_image of the shown picture
};

// A statement text, or why there is none: the message slot to show (none: nothing is shown)
// and a text that follows the message.
struct BuiltStatement {
    std::optional<std::string> text;
    std::optional<int> messageSlot;
    std::string messageSuffix;
};

// The statement of the active page, with the given id.
BuiltStatement AddStatement(const EditFState &state, int id, const StatementContext &context);

// The stored statement rewritten from the page of its kind; it keeps its id and kind. Kinds
// outside 0 to 19 are never rewritten.
BuiltStatement EditStatement(const EditFState &state, const outline::FormTokens &stored,
                             const StatementContext &context);

} // namespace additions
