#pragma once

// The order lines of a converted drawing (a Trevnik, Dorvik or SVG drawing): the texture and
// colour the user picks from the local catalogue, the dates, fixed values for a new order and
// what the drawing tells of the client. The lines then go to the common insert.

#include "orderfiles/newdrawing.h"
#include "orderfiles/orderimport.h"
#include "orderfiles/tvqdrawing.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace orderfiles {

constexpr int SelectTextureSlot = 129; // "select texture"

// The picked texture's id, name, shrink and roll width, and the picked colour's id and name, as
// literals of their lines.
struct PickedTexture {
    QString idServer, name, kpr, sfakt;
    friend bool operator==(const PickedTexture &, const PickedTexture &) = default;
};
struct PickedColour {
    QString idColor, name;
    friend bool operator==(const PickedColour &, const PickedColour &) = default;
};
struct DrawingPicks {
    PickedTexture texture;
    PickedColour colour;
};

// Every live texture by name, then the live colours of the chosen one; none when the user
// declines or there is nothing to pick (end says which).
std::optional<DrawingPicks> PickTextureAndColour(QSqlDatabase db, ImportQuestions &questions,
                                                 const QString &texturePrompt,
                                                 const QString &colourPrompt, ImportEnd &end);

// The 52 lines; the dates are day numbers. Texts of the files are 8-bit (UTF-8, else
// Windows-1251).
QStringList TvqOrderLines(const TvqDrawing &drawing, const DrawingPicks &picks, double orderDate,
                          double newDate, int managerId);
QStringList NewOrderLines(const NewDrawing &drawing, const DrawingPicks &picks, double orderDate,
                          int managerId);
QStringList SvgOrderLines(const std::string &script, const DrawingPicks &picks, double orderDate,
                          double newDate, int managerId);

// A Dorvik order date: day, month and year parted by points; none for any other text.
std::optional<QDate> DrawingDate(const std::string &text);

} // namespace orderfiles
