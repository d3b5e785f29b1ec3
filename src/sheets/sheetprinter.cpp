/*
 * Prints a document on a named printer or into a PDF file, one callback per page. The printer is
 * set up first, since its page layout and resolution give the mapping, which then decides the list
 * of pages and is passed to every draw call. Failures are thrown as ProgramError, and an error
 * while drawing cancels the job before it travels on to the caller.
 */
#include "sheets/sheetprinter.h"

#include "platform/errors.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace sheets {

namespace {

[[noreturn]] void Fail(const QString &what)
{
    throw platform::ProgramError(what.toStdString());
}

} // namespace

QStringList InstalledPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinter()
{
    return QPrinterInfo::defaultPrinterName();
}

void PrintDocument(const PrintTarget &target, const QString &title, const std::vector<int> &pages,
                   const std::function<void(QPainter &, const SheetMapping &, int page)> &draw)
{
    // The list is captured by reference, which holds because the other overload finishes with it
    // before returning.
    PrintDocument(target, title, [&pages](const SheetMapping &) { return pages; }, draw);
}

void PrintDocument(const PrintTarget &target, const QString &title,
                   const std::function<std::vector<int>(const SheetMapping &)> &pagesAt,
                   const std::function<void(QPainter &, const SheetMapping &, int page)> &draw)
{
    QPrinter printer(QPrinter::HighResolution);
    if (target.pdfPath.isEmpty()) {
        printer.setPrinterName(target.printerName);
        if (!printer.isValid())
            Fail(QStringLiteral("The printer \"%1\" cannot be used.").arg(target.printerName));
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target.pdfPath);
    }
    printer.setDocName(title);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // Must stay false: the mapping subtracts the printable area's offset, which fits only an
    // origin at that area's corner. With full page on, everything would shift up and left.
    printer.setFullPage(false);

    // the painter's origin is the corner of the printable area: sheets subtract its offset
    const QRect paintRect = printer.pageLayout().paintRectPixels(printer.resolution());
    const SheetMapping mapping = PrinterMapping(printer.logicalDpiX(), printer.logicalDpiY(),
                                                paintRect.left(), paintRect.top());
    // Asked before the painter begins, so an exception thrown here leaves no document started.
    const std::vector<int> pages = pagesAt(mapping);
    QPainter painter;
    if (!painter.begin(&printer))
        Fail(QStringLiteral("The printer did not start the document."));
    try {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // begin() has already opened the first page, so a new one is needed only between
            // pages. The message counts printed pages: with pages 3 and 5, a failure before 5
            // names page 2.
            if (i > 0 && !printer.newPage())
                Fail(QStringLiteral("The printer did not start page %1.").arg(i + 1));
            draw(painter, mapping, pages[i]);
        }
    } catch (...) {
        printer.abort(); // nothing of a failed document reaches the paper
        // The painter ends before the file is removed, so that the printer is no longer writing to
        // it.
        painter.end();
        if (!target.pdfPath.isEmpty())
            QFile::remove(target.pdfPath); // nor a file that holds half of it
        throw;
    }
    // Some errors show only when the document is closed, so both the result of end() and the
    // printer's state are checked.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        Fail(QStringLiteral("The printer did not finish the document."));
}

} // namespace sheets
