// Pictures of an SVG drawing opened as a new order: the SVG load dialog with the real length
// of AB typed, then the plan page of the new order. The first texture and colour are picked, a
// number clash is answered "continue". For looking at the import without a pointer.
#include "app/tformmain.h"
#include "orderfiles/orderfilescontroller.h"
#include "orderfiles/pickdialogs.h"
#include "orderfiles/tdlgsvgloag.h"
#include "orderfiles/tzagrzakaz.h"
#include "platform/fakedialogs.h"
#include "programwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: svgimportgrab <program folder> <file.svg> <AB> <pictures>\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[4]);
    const QString ab = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(outDir);
    platform::FakeDialogs dialogs;
    const std::unique_ptr<TFormMain> window = ShowProgramWindow(dialogs, argv[1]);
    TFormMain &form = *window;

    QTimer answers;
    QObject::connect(&answers, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            if (auto *preview = qobject_cast<TDlgSvgLoag *>(widget)) {
                preview->Edit1->setText(ab);
                QApplication::processEvents();
                preview->grab().save(outDir + "/svgload.png");
                preview->Button1->click();
            } else if (auto *pick = qobject_cast<PickDialog *>(widget)) {
                pick->ComboBox->setCurrentIndex(0);
                pick->Button1->click();
            } else if (auto *clash = qobject_cast<TZagrZakaz *>(widget)) {
                clash->Button2->click();
            }
        }
    });
    answers.start(100);
    form.OrderFiles().ImportOrderFile(QString::fromLocal8Bit(argv[2]));
    answers.stop();
    form.ButtonBFClick();
    QApplication::processEvents();
    form.LoadOrder();
    QApplication::processEvents();
    form.grab().save(outDir + "/plan.png");
    for (const auto &shown : dialogs.shown)
        std::fprintf(stderr, "message: %s\n", qPrintable(shown.text));
    return 0;
}
