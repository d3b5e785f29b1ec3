#pragma once

// The main window as the program starts on a program folder, for the tools that take pictures
// of it.

#include "app/tformmain.h"
#include "platform/fakedialogs.h"

#include <QApplication>
#include <QDir>
#include <QString>

#include <memory>

// Started on the folder's database, shown at 1280 x 800, the newest order loaded.
inline std::unique_ptr<TFormMain> ShowProgramWindow(platform::FakeDialogs &dialogs,
                                                    const char *folder)
{
    const QString programDir = QDir(QString::fromLocal8Bit(folder)).absolutePath() + "/";
    auto form =
        std::make_unique<TFormMain>(dialogs, "\"" + programDir + "RurEzovizAzoroZezudaDil\"");
    form->resize(1280, 800);
    form->show();
    QApplication::processEvents();
    form->TimerserverTimer();
    QApplication::processEvents();
    return form;
}
