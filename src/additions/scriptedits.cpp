/*
 * Finds and changes the shape statements of a script by their id. A script is split into items,
 * the matching ones are rewritten or emptied in place, and the list is joined again. A shape
 * remembers its position in the split, so it is valid only for that same list. Both edits return
 * no script when they changed no item.
 */
#include "additions/scriptedits.h"

#include "plan/assembly.h"

namespace additions {

namespace {

constexpr int LastShapeKind = static_cast<int>(outline::FormKind::ContourLevelTransition);

std::vector<ShapeItem> ShapesIn(const std::vector<std::string> &items, int id)
{
    std::vector<ShapeItem> shapes;
    // Item 0 is never taken for a shape, and items that don't read as a form are passed over.
    for (std::size_t k = 1; k < items.size(); ++k)
        if (std::optional<outline::FormTokens> tokens = outline::ReadFormTokens(items[k]);
            tokens && tokens->id == id)
            shapes.push_back({k, std::move(*tokens), outline::WrittenValueCount(items[k])});
    return shapes;
}

} // namespace

std::vector<ShapeItem> ShapesWithId(const std::string &script, int id)
{
    return ShapesIn(plan::StatementItems(script), id);
}

int NewStatementId(const std::string &script)
{
    return outline::NextFormId(plan::StatementItems(script));
}

std::optional<std::string> ReplaceShapes(
    const std::string &script, int id,
    const std::function<std::optional<std::string>(const ShapeItem &)> &rewrite)
{
    std::vector<std::string> items = plan::StatementItems(script);
    bool replaced = false;
    // The matches are collected before the loop, so a rewritten item is not read again.
    for (const ShapeItem &shape : ShapesIn(items, id)) {
        if (shape.tokens.kind < 0 || shape.tokens.kind > LastShapeKind)
            continue;
        // No text from the callback leaves that item as it was.
        if (std::optional<std::string> text = rewrite(shape)) {
            items[shape.index] = std::move(*text);
            replaced = true;
        }
    }
    if (!replaced)
        return std::nullopt;
    return outline::JoinStatements(items);
}

std::optional<std::string> DeleteShape(const std::string &script, int id)
{
    std::vector<std::string> items = plan::StatementItems(script);
    const std::vector<ShapeItem> shapes = ShapesIn(items, id);
    if (shapes.empty())
        return std::nullopt;
    // Of several shapes sharing the id only the last is emptied: with matches at 2 and 5, item 5
    // goes and 2 stays.
    items[shapes.back().index].clear();
    return outline::JoinStatements(items);
}

} // namespace additions
