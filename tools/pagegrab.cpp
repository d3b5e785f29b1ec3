// Pictures of the main window's pages for a program folder and its database: the window starts
// as the program starts it, loads the newest order and shows each page in turn; each picture is
// the window's own rendering. For looking at the program without a pointer: notes and reviews.
// With a PDF path, the sheet the print page shows is then printed into that file.
#include "app/tformmain.h"
#include "plan/planpage.h"
#include "platform/fakedialogs.h"
#include "programwindow.h"
#include "sheets/sheetscontroller.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: pagegrab <program folder> <picture folder> [sheet.pdf]\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);
    platform::FakeDialogs dialogs;
    const std::unique_ptr<TFormMain> window = ShowProgramWindow(dialogs, argv[1]);
    TFormMain &form = *window;
    const std::pair<const char *, void (TFormMain::*)()> pages[] = {
        {"orders", &TFormMain::Button7Click}, {"plan", &TFormMain::ButtonBFClick},
        {"additions", &TFormMain::ButtonMontClick}, {"seams", &TFormMain::ButtonSClick},
        {"print", &TFormMain::ButtonPClick}, {"multi", &TFormMain::ButtonMultiPotClick}};
    for (const auto &[name, show] : pages) {
        (form.*show)();
        QApplication::processEvents();
        form.LoadOrder(); // a page shown loads the order again, as its show event does
        QApplication::processEvents();
        form.grab().save(outDir + "/" + name + ".png");
    }
    // the angles tab of the plan page: the corners' angles and the open corners' turn list
    form.ButtonBFClick();
    QTabWidget *tabs = form.TabBaseForm->PageControlBaseForm;
    for (int k = 0; k < tabs->count(); ++k)
        if (tabs->widget(k)->objectName() == QLatin1String("TabSheet9"))
            tabs->setCurrentIndex(k);
    QApplication::processEvents();
    form.grab().save(outDir + "/angles.png");
    if (argc == 4) {
        dialogs.paths.push_back(QString::fromLocal8Bit(argv[3]));
        form.Sheets().ToolPrintClick();
    }
    for (const auto &shown : dialogs.shown)
        std::fprintf(stderr, "message: %s\n", qPrintable(shown.text));
    return 0;
}
