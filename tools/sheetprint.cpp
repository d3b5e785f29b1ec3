// Every sheet of the print page printed into PDF files for a program folder and its database:
// the window starts as the program starts it, loads the order as its list does and prints each
// sheet as the print command prints it, without recording the sheets as printed. For reading
// the sheets as paper shows them: tests and reviews.
#include "app/tformmain.h"
#include "plan/plancontroller.h"
#include "platform/fakedialogs.h"
#include "platform/dataset.h"
#include "programwindow.h"
#include "sheets/printrun.h"
#include "sheets/sheetscontroller.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>

namespace {

int Fail(const platform::FakeDialogs &dialogs, const QString &reason)
{
    std::fprintf(stderr, "sheetprint: %s\n", qPrintable(reason));
    for (const auto &shown : dialogs.shown)
        std::fprintf(stderr, "message: %s\n", qPrintable(shown.text));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: sheetprint <program folder> <output folder> [order id]\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "sheetprint: cannot make the folder %s\n", argv[2]);
        return 2;
    }
    platform::FakeDialogs dialogs;
    const std::unique_ptr<TFormMain> window = ShowProgramWindow(dialogs, argv[1]);
    TFormMain &form = *window;
    session::OrderSession &session = form.Session();
    if (form.StartupFailed() || !session.Zakaz || session.Zakaz->RecordCount() == 0)
        return Fail(dialogs, QStringLiteral("the orders list holds no order"));
    if (argc == 4) {
        bool isNumber = false;
        const int idZakaz = QString::fromLocal8Bit(argv[3]).toInt(&isNumber);
        // the list's move loads the order, as a click on its row does
        if (!isNumber || !session.Zakaz->Locate(QStringLiteral("id_zakaz"), idZakaz,
                                                session.Orders().LocateOpts))
            return Fail(dialogs, QStringLiteral("no order %1 in the orders list")
                                     .arg(QString::fromLocal8Bit(argv[3])));
        QApplication::processEvents();
    }
    form.ButtonPClick(); // the print page, which loads the order again
    QApplication::processEvents();
    if (!form.Plan().State().FigureReady)
        return Fail(dialogs, QStringLiteral("the order's plan is not built"));
    QStringList written;
    for (int number = 0; number < sheets::SheetCount; ++number) {
        const auto sheet = static_cast<sheets::Sheet>(number);
        if (sheets::DrawsNothing(sheet))
            continue; // white pages: nothing to read
        form.Sheets().ShowSheet(sheet); // the preview counts a paged sheet's pages
        const QString path = QStringLiteral("%1/sheet%2.pdf").arg(outDir).arg(number);
        if (const std::optional<QString> failure = form.Sheets().PrintSheetToFile(sheet, path))
            return Fail(dialogs, QStringLiteral("sheet %1: %2").arg(number).arg(*failure));
        written << QStringLiteral("sheet%1.pdf").arg(number);
    }
    std::printf("%s\n", qPrintable(written.join(QLatin1Char(' '))));
    for (const auto &shown : dialogs.shown)
        std::fprintf(stderr, "message: %s\n", qPrintable(shown.text));
    return 0;
}
