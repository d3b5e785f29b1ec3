#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace sheets {

// The order as the sheets' headers show it: the texts as the window shows them.
struct SheetHeader {
    QString Verszak;  // the order's designation in the orders list
    QString ZakDate;  // "dd.mm.yyyy"
    QString ZakTime;  // "hh:nn:ss"
    QString Company;
    QString ulica;    // address
    QString tel;
    bool spayk = false; // a multi-texture order
    QString texture, colour, pattern, harpoon; // names as the order's header shows them
    QStringList note; // the lines of prim
    QImage logo;      // none: the sheets leave its place empty
};

} // namespace sheets
