#include "windowfixture.h"

#include "platform/localservice.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

class OrderFileServiceTest : public WindowFixture {
protected:
    // Starts the program itself with the file (none when empty), as the desktop does, and runs
    // this one's event loop until that start has ended; its exit code, -3 when it still runs.
    int StartProgramWith(const QString &file)
    {
        QProcess second;
        second.start(PROGRAM_PATH, file.isEmpty() ? QStringList() : QStringList{file});
        if (!second.waitForStarted(10000))
            return -1;
        QElapsedTimer clock;
        clock.start();
        while (second.state() != QProcess::NotRunning && clock.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            second.waitForFinished(20);
        }
        QCoreApplication::processEvents(); // the delivery waits for the event loop
        if (second.state() != QProcess::NotRunning)
            return -3;
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2;
    }
};

TEST_F(OrderFileServiceTest, ASecondStartHandsTheWholePathOverAndEnds)
{
    MakeDatabase();
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed());
    QString path = ProgramDir() + "Заказы клиентов/";
    while (path.size() < 295)
        path += "Потолок гостиной и кухни ";
    path += "1.nts";
    ASSERT_GE(path.size(), 300);
    const QString second = ProgramDir() + "Заказ 2.nts";
    EXPECT_EQ(StartProgramWith(path), 0);
    EXPECT_EQ(StartProgramWith(second), 0);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text,
              "I file degli ordini non si possono ancora aprire:\n" + path);
    EXPECT_EQ(dialogs.shown[1].text,
              "I file degli ordini non si possono ancora aprire:\n" + second);
}

// The program holding the data folder's database holds its lock there, beside it: a later
// start finds it taken and hands itself over to the running program instead of opening a window.
TEST_F(OrderFileServiceTest, TheLockSitsBesideTheDatabaseInTheDataFolder)
{
    if (QFile::exists(QFileInfo(PROGRAM_PATH).dir().filePath("kvdb.sqlite")))
        GTEST_SKIP() << "a database beside the built program keeps its lock there";
    const PrivateDataFolder data;
    MakeDatabase();
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed());
    ASSERT_TRUE(QDir().mkpath(data.ProgramData()));
    QLockFile running(data.ProgramData() + "kvdb.sqlite.lock");
    ASSERT_TRUE(running.tryLock(0));
    EXPECT_EQ(StartProgramWith(QString()), 0);
    EXPECT_FALSE(QFile::exists(data.ProgramData() + "kvdb.sqlite")); // it never started here
    Stop();
}

TEST_F(OrderFileServiceTest, WithoutARunningProgramTheStartGoesOn)
{
    EXPECT_FALSE(platform::SendToService(TFormMain::DdeServiceName, "/tmp/a.nts", 2000));
    MakeDatabase();
    TFormMain &main = Start();
    EXPECT_TRUE(main.StopDdeServer());
    EXPECT_FALSE(platform::SendToService(TFormMain::DdeServiceName, "/tmp/a.nts", 2000));
    EXPECT_TRUE(main.StartDdeServer());
}

TEST_F(OrderFileServiceTest, AfterAStartTheDesktopOpensOrderFilesWithTheProgram)
{
    MakeDatabase();
    Start();
    QProcess query;
    query.start("xdg-mime", {"query", "default", "application/x-rev2irezeveve"});
    ASSERT_TRUE(query.waitForFinished(20000)) << "xdg-mime (xdg-utils) is needed";
    EXPECT_EQ(QString::fromUtf8(query.readAllStandardOutput()).trimmed(),
              "RurEzovizAzoroZezudaDil.desktop");
    QFile entry(qEnvironmentVariable("XDG_DATA_HOME")
                + "/applications/RurEzovizAzoroZezudaDil.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(entry.readAll())
                    .contains("\nExec=" + ProgramDir() + "RurEzovizAzoroZezudaDil %f\n"));
    QFile package(qEnvironmentVariable("XDG_DATA_HOME")
                  + "/mime/packages/RurEzovizAzoroZezudaDil.xml");
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    EXPECT_TRUE(package.readAll().contains("<glob pattern=\"*.nts\"/>"));
}

} // namespace
