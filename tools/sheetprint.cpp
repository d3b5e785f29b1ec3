// Every sheet of the print page printed into PDF files for a program folder and its database:
// the window starts as the program starts it, loads the order as its list does and prints each
// sheet as the print command prints it, without recording the sheets as printed. For reading
// the sheets as paper shows them: tests and reviews. With --texts each sheet also gets a list of
// the texts drawn on it (sheetN.texts: page, box in device pixels, 1 where on white, the text),
// which shows what a white label hides where the PDF still holds the covered word, and a list
// of the lines its labels keep off and their leaders (sheetN.lines).
#include "app/tformmain.h"
#include "plan/plancontroller.h"
#include "platform/fakedialogs.h"
#include "platform/dataset.h"
#include "programwindow.h"
#include "sheets/printrun.h"
#include "sheets/sheetcanvas.h"
#include "sheets/sheetscontroller.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <ctime>

namespace {

int Fail(const platform::FakeDialogs &dialogs, const QString &reason)
{
    std::fprintf(stderr, "sheetprint: %s\n", qPrintable(reason));
    for (const auto &shown : dialogs.shown)
        std::fprintf(stderr, "message: %s\n", qPrintable(shown.text));
    return 1;
}

bool WriteTexts(const sheets::TextRecord &record, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (std::size_t page = 0; page < record.Pages().size(); ++page)
        for (const sheets::DrawnText &text : record.Pages()[page]) {
            const QRect &box = text.box;
            file.write(QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                           .arg(page + 1)
                           .arg(box.x())
                           .arg(box.y())
                           .arg(box.width())
                           .arg(box.height())
                           .arg(text.white ? 1 : 0)
                           .arg(text.text)
                           .toUtf8());
        }
    return file.flush();
}

// sheetN.lines: page, kind (line, leader, ring, mark, axis), the ends or a ring's centre
// twice, and its radius, in device pixels.
bool WriteLines(const sheets::TextRecord &record, const QString &path)
{
    static const char *const kinds[] = {"line", "leader", "ring", "mark", "axis"};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (std::size_t page = 0; page < record.Lines().size(); ++page)
        for (const sheets::DrawnLine &drawn : record.Lines()[page]) {
            const QLine &line = drawn.line;
            file.write(QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                           .arg(page + 1)
                           .arg(QLatin1String(kinds[static_cast<int>(drawn.kind)]))
                           .arg(line.x1())
                           .arg(line.y1())
                           .arg(line.x2())
                           .arg(line.y2())
                           .arg(drawn.radius)
                           .toUtf8());
        }
    return file.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const bool texts = argc > 1 && qstrcmp(argv[1], "--texts") == 0;
    if (texts) {
        --argc;
        ++argv;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr,
                     "usage: sheetprint [--texts] <program folder> <output folder> [order id]\n");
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
        // each sheet's time on stderr, for reviews of its speed: the preview's and the print's,
        // and the processor's, which a busy machine stretches less
        QElapsedTimer timer;
        timer.start();
        const std::clock_t processor = std::clock();
        form.Sheets().ShowSheet(sheet); // the preview counts a paged sheet's pages
        const qint64 preview = timer.elapsed();
        const QString path = QStringLiteral("%1/sheet%2.pdf").arg(outDir).arg(number);
        sheets::TextRecord record; // the canvases of this sheet's pages write into it
        if (const std::optional<QString> failure = form.Sheets().PrintSheetToFile(sheet, path))
            return Fail(dialogs, QStringLiteral("sheet %1: %2").arg(number).arg(*failure));
        const qint64 elapsed = timer.elapsed();
        std::fprintf(stderr, "sheet%d: %lld ms (preview %lld, print %lld; processor %lld ms)\n",
                     number, static_cast<long long>(elapsed), static_cast<long long>(preview),
                     static_cast<long long>(elapsed - preview),
                     static_cast<long long>((std::clock() - processor) * 1000 / CLOCKS_PER_SEC));
        written << QStringLiteral("sheet%1.pdf").arg(number);
        const QString list = QStringLiteral("sheet%1.texts").arg(number);
        if (texts && !WriteTexts(record, outDir + QLatin1Char('/') + list))
            return Fail(dialogs, QStringLiteral("cannot write %1").arg(list));
        const QString lines = QStringLiteral("sheet%1.lines").arg(number);
        if (texts && !WriteLines(record, outDir + QLatin1Char('/') + lines))
            return Fail(dialogs, QStringLiteral("cannot write %1").arg(lines));
    }
    std::printf("%s\n", qPrintable(written.join(QLatin1Char(' '))));
    for (const auto &shown : dialogs.shown)
        std::fprintf(stderr, "message: %s\n", qPrintable(shown.text));
    return 0;
}
