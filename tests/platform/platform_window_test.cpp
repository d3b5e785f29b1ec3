#include "platform/settings.h"
#include "platform/tforminfo.h"
#include "platform/errors.h"
#include "platform/dialogfocus.h"
#include "platform/titleroom.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QEvent>
#include <QPushButton>
#include <QThread>
#include <QLabel>
#include <QProgressBar>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

TEST(TFormInfo, ShowsTheCaptionThenTheProgressAndCloses)
{
    TFormInfo info;
    EXPECT_EQ(info.objectName(), "FormInfo");
    EXPECT_EQ(info.size(), QSize(255, 73));
    info.Start("Построение", "error minimization");
    EXPECT_TRUE(info.isVisible());
    EXPECT_EQ(info.windowTitle(), "Построение");
    EXPECT_EQ(info.Label->text(), "error minimization");
    EXPECT_EQ(info.ProgressBar->value(), 0);
    info.Step(40);
    info.Step(140); // beyond the end reads as done
    EXPECT_EQ(info.ProgressBar->value(), 100);
    info.Finish();
    EXPECT_FALSE(info.isVisible());
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

TEST(TFormInfo, StepsInQuickSuccessionPaintTheBarOnlyAtTheirPace)
{
    TFormInfo info;
    info.Start("Построение");
    PaintCounter counter;
    info.ProgressBar->installEventFilter(&counter);
    // a hundred steps well within a twentieth of a second: each painted the bar before
    for (int percent = 1; percent < 100; ++percent)
        info.Step(percent);
    EXPECT_LE(counter.paints, 2);
    info.Step(100); // the end is always shown
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(info.ProgressBar->value(), 100);
    info.Finish();
}

// The window shows its caption and bar as Start leaves them, whether it was hidden or still shown
// by an earlier run: Start paints it again only where the display did not.
TEST(TFormInfo, StartShowsTheWindowPaintedAsItIsNow)
{
    TFormInfo info;
    PaintCounter bar;
    PaintCounter label;
    info.ProgressBar->installEventFilter(&bar);
    info.Label->installEventFilter(&label);
    info.Start("Построение", "Construction");
    EXPECT_GE(bar.paints, 1);
    EXPECT_GE(label.paints, 1);
    info.Step(100);
    const int shownBar = bar.paints;
    const int shownLabel = label.paints;
    info.Start("Построение", "error minimization"); // no Finish between the runs
    EXPECT_GT(bar.paints, shownBar);
    EXPECT_GT(label.paints, shownLabel);
    EXPECT_EQ(info.ProgressBar->value(), 0);
    info.Finish();
}

// A cancellable run that ends within the first look at the input blocks no other window: doing
// so cost more than the run. Once it takes input, the input reaches it alone.
TEST(TFormInfo, ACancellableRunHoldsTheOtherWindowsOnlyOnceItTakesInput)
{
    QWidget main;
    main.show();
    TFormInfo info(&main);
    info.Start("Построение", "Construction", true);
    EXPECT_TRUE(info.isVisible());
    EXPECT_TRUE(info.ButtonCancel->isVisible());
    EXPECT_FALSE(info.CancelRequested());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    info.Finish();
    EXPECT_FALSE(info.isVisible());

    info.Start("Построение", "Construction", true);
    QThread::msleep(45); // past the first look at the input
    EXPECT_FALSE(info.CancelRequested());
    EXPECT_EQ(QApplication::activeModalWidget(), &info);
    EXPECT_TRUE(info.isVisible());
    info.ButtonCancel->click();
    EXPECT_TRUE(info.CancelRequested());
    info.Finish();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    info.Start("Построение"); // not cancellable: never modal
    QThread::msleep(15);
    EXPECT_FALSE(info.CancelRequested());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(info.ButtonCancel->isVisible());
    info.Finish();
}

TEST(RegistryKey, StringsUnderTheProgramsKey)
{
    platform::RegistryKey key(platform::SettingsKey);
    EXPECT_FALSE(key.Exists());
    EXPECT_FALSE(key.ReadString("nDigit"));
    key.WriteString("nDigit", "2");
    key.WriteString("FileSave5", "/home/u/Заказы/");
    key.Sync();
    platform::RegistryKey again(platform::SettingsKey);
    EXPECT_TRUE(again.Exists());
    EXPECT_EQ(again.ReadString("nDigit"), "2");
    EXPECT_EQ(again.ReadString("FileSave5"), "/home/u/Заказы/");
    EXPECT_TRUE(again.ValueExists("FileSave5"));
}

TEST(RegistryKey, AValueOfAnotherTypeIsRefused)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "RurEzovizAzoroZezudaDil",
                       "settings");
    settings.setValue("Software/RurEzovizAzoroZezudaDi/Zoom", QStringList{"1", "2"});
    settings.sync();
    platform::RegistryKey key(platform::SettingsKey);
    EXPECT_THROW(key.ReadString("Zoom"), platform::ProgramError);
}

// A dialog or message box opens as wide as its whole title needs: narrow boxes showed their
// titles cut in the window manager's bar. A box wider than its title keeps its width.
TEST(DialogTitles, ABoxOpensAsWideAsItsTitle)
{
    platform::FocusFirstBoxOfDialogs();
    const QString title = QString::fromUtf8("Добавить заказы в архив");
    QMessageBox box(QMessageBox::Information, title, "OK?", QMessageBox::Ok);
    int shown = 0;
    QTimer::singleShot(0, [&] {
        shown = box.width();
        box.accept();
    });
    box.exec();
    EXPECT_GE(shown, platform::TitleWidth(title));

    QDialog fixed;
    fixed.setWindowTitle(QString::fromUtf8("Информация"));
    fixed.setFixedSize(60, 40); // a fixed size grows with its title
    fixed.show();
    EXPECT_GE(fixed.width(), platform::TitleWidth(fixed.windowTitle()));
    QDialog wide;
    wide.setWindowTitle("X");
    wide.resize(900, 100);
    wide.show();
    EXPECT_EQ(wide.width(), 900);
}

} // namespace
