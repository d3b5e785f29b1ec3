/*
 * Edits the picks as plain text and turns a bit mask into checked rows, keeping no state between
 * calls.
 */
#include "sheets/drawingpage.h"

#include "outline/cornername.h"
#include "outline/script.h"

namespace sheets {

QString AddDiagonalPick(const QString &picks, int item)
{
    // Duplicates are not checked for: an item picked twice stands twice, and RemoveDiagonalPick
    // takes out both.
    return picks + QString::number(item) + QLatin1Char(';');
}

QString RemoveDiagonalPick(const QString &picks, int item)
{
    QString kept;
    QString entry;
    for (const QChar c : picks) {
        if (c != QLatin1Char(';')) {
            entry += c;
            continue;
        }
        // Compared as numbers, but kept as written: taking 3 from "3;5;3;" leaves "5;".
        if (outline::ReadInteger(entry.toStdString()) != item)
            kept += entry + QLatin1Char(';');
        entry.clear();
    }
    return kept;
}

std::vector<std::pair<QString, bool>> CornerListItems(int pointCount, int cornerMask)
{
    std::vector<std::pair<QString, bool>> items;
    // Mask 5 checks rows 0 and 2; a zero or negative mask checks none, and the limit of 31 keeps
    // the shift off the sign bit.
    for (int i = 0; i < pointCount; ++i)
        items.emplace_back(QString::fromStdString(outline::CornerName(i)),
                           cornerMask > 0 && i < 31 && (cornerMask & (1 << i)) != 0);
    return items;
}

} // namespace sheets
