#pragma once

#include "sheets/sheetmapping.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPainter;

namespace sheets {

// A CUPS queue by name, or a PDF file when the path is set.
struct PrintTarget {
    QString printerName;
    QString pdfPath;
};

// The installed printers, in the system's order.
QStringList InstalledPrinters();
// The default printer; empty when there is none.
QString DefaultPrinter();

// One A4 document of the pages in order (numbers from 1), each drawn by `draw` through the
// printer's mapping. A page that fails aborts the whole document: throws with what failed.
void PrintDocument(const PrintTarget &target, const QString &title, const std::vector<int> &pages,
                   const std::function<void(QPainter &, const SheetMapping &, int page)> &draw);
// The same, the pages worked out at the printer's mapping.
void PrintDocument(const PrintTarget &target, const QString &title,
                   const std::function<std::vector<int>(const SheetMapping &)> &pagesAt,
                   const std::function<void(QPainter &, const SheetMapping &, int page)> &draw);

} // namespace sheets
