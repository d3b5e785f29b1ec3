#pragma once

#include "cutting/orderlayout.h"
#include "multitexture/multiplan.h"
#include "multitexture/partorders.h"
#include "session/settings.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace multitexture {

// The order that is split, as the part orders take its client, number and people from it.
struct SplitOrder {
    int idZakaz = 0;
    QVariant idClient;
    QVariant numzak;
    std::vector<std::pair<QString, QVariant>> client; // cod, nik ... primcl as read
    int idMan = 0;
    int idGroup = 0;
    double zakDate = 0; // day number with the time of day
    std::string drawnOn; // where the parts lie, kept with the split as BoundariesText writes it
};

// The client columns a part order copies from the split order, in the order they are written.
const std::vector<QString> &ClientColumns();

// Per part row, the key of its live part order, else 0. A part keeps its order while a live row
// answers for its server id (when it has one) or for its local key.
std::vector<int> LivePartOrders(QSqlDatabase db, const MultiPlan &plan);

// Writes one order per live part that has a script (updating the live ones, inserting the
// others) and the plan with their keys into the split order's fpoint, all in one transaction: a
// failure leaves the database as it was. A part given a new order forgets the server id of its
// old one. Returns the stored plan text. The orders of formerOrders (parts this ceiling had) that
// no live part keeps are deleted as the orders list deletes: their labels are now the other parts'.
// Only those: an order that merely carries a part's label (one made by hand, or a part deleted and
// saved in an earlier session, whose link is gone) is no part of this ceiling's. partLabel is the
// label written, followed by the part's position.
// Each part order is laid out as its loading would lay it out and keeps the figures, so that the
// ceiling's totals are whole at once; one that cannot be (no texture, no outline) keeps none.
std::string WritePartOrders(QSqlDatabase db, const SplitOrder &order, MultiPlan plan,
                            const std::vector<PartOrderText> &texts,
                            const std::vector<int> &liveOrders, const QString &partLabel,
                            const cutting::LayoutSettings &layout,
                            const std::vector<int> &formerOrders = {});

// The layout a part order gets, with the window's settings and messages.
cutting::LayoutSettings PartLayoutSettings(const session::Settings &settings,
                                           std::span<const QString> msgText);

// Lays out a live part order from its stored script and writes its figures, or clears them
// where it cannot be laid out: for a part made before part orders were laid out when made.
void LayOutPartOrder(QSqlDatabase db, int idZakaz, const cutting::LayoutSettings &layout);

} // namespace multitexture
