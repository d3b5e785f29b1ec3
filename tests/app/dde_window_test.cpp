#include "windowfixture.h"

#include "app/programstart.h"
#include "orderfiles/orderfile.h"
#include "plan/plancontroller.h"
#include "platform/localservice.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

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
    // The program on a database holding the client and the film an order file names.
    TFormMain &StartWithClientAndFilm()
    {
        MakeDatabase();
        WithDatabase([](QSqlDatabase db) {
            platform::ExecStatement(db, "insert into client(id_server, nik) values(70, 'K1')");
            platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr) "
                                        "values(1, 'Film', 320, 0.07)");
        });
        return Start();
    }
};

TEST_F(OrderFileServiceTest, ASecondStartHandsTheWholePathOverAndTheOrderArrives)
{
    TFormMain &main = StartWithClientAndFilm();
    ASSERT_FALSE(main.StartupFailed());
    QString folder = ProgramDir() + "Заказы клиентов/";
    while (folder.size() < 290)
        folder += "Потолок гостиной и кухни/"; // one name holds at most 255 bytes
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "1.nts";
    ASSERT_GE(path.size(), 295);
    QStringList lines(57, "null");
    lines[1] = "12";
    lines[6] = "45000";
    lines[10] = "1";
    lines[11] = "'Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;'";
    lines[15] = "15";
    lines[16] = "0";
    lines[17] = "0";
    lines[22] = "'K1'";
    lines[36] = "'Film'";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(orderfiles::OrderFileBytes(lines));
    file.close();
    const QString missing = ProgramDir() + "Заказ 2.nts";

    EXPECT_EQ(StartProgramWith(path), 0);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    const int idZakaz = platform::QueryValue(main.Session().ADOConnection,
                                             "select id_zakaz from zakaz where numzak=12")
                            .toInt();
    ASSERT_GT(idZakaz, 0);
    EXPECT_EQ(platform::QueryValue(main.Session().ADOConnection,
                                   "select id_client from zakaz where id_zakaz=?", {idZakaz})
                  .toInt(),
              70);
    // the new order is the window's, with its plan built
    EXPECT_EQ(main.Session().Zakaz->AsInteger("id_zakaz"), idZakaz);
    EXPECT_TRUE(main.Plan().State().FigureReady);

    EXPECT_EQ(StartProgramWith(missing), 0);
    EXPECT_EQ(dialogs.Texts(), QStringList({main.Session().MsgText[134] +
                                            "\nIl file non esiste o non si può leggere."}));
}

TEST_F(OrderFileServiceTest, AFileNameThatIsNoUtf8IsHandedOverAndOpens)
{
    TFormMain &main = StartWithClientAndFilm();
    ASSERT_FALSE(main.StartupFailed());
    QStringList lines(57, "null");
    lines[1] = "13";
    lines[6] = "45000";
    lines[10] = "1";
    lines[11] = "'Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;'";
    lines[15] = "15";
    lines[16] = "0";
    lines[17] = "0";
    lines[22] = "'K1'";
    lines[36] = "'Film'";
    // "Заказ" in Windows-1251, as an older system named it
    const QByteArray name = QFile::encodeName(ProgramDir()) + "\xC7\xE0\xEA\xE0\xE7.nts";
    const int handle = ::open(name.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(handle, 0);
    const QByteArray bytes = orderfiles::OrderFileBytes(lines);
    ASSERT_EQ(::write(handle, bytes.constData(), static_cast<std::size_t>(bytes.size())),
              bytes.size());
    ::close(handle);
    // Qt cannot spell the name: the folder's removal would leave it behind
    const std::unique_ptr<const char, void (*)(const char *)> removed(
        name.constData(), [](const char *path) { ::unlink(path); });

    // the desktop passes the name's own bytes: the shell's printf writes them
    QString octal;
    for (const char byte : name)
        octal += QString("\\0%1").arg(static_cast<unsigned char>(byte), 3, 8, QChar('0'));
    QProcess second;
    second.start("/bin/sh",
                 {"-c", "exec \"$0\" \"$(printf '%b' \"$1\")\"", PROGRAM_PATH, octal});
    ASSERT_TRUE(second.waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    while (second.state() != QProcess::NotRunning && clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        second.waitForFinished(20);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(platform::QueryValue(main.Session().ADOConnection,
                                   "select count(*) from zakaz where numzak=13")
                  .toInt(),
              1);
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

// A program of another login holds the orders: its service lives in a runtime folder this start
// does not see. The start waits a moment for it, then says the orders are in use and ends.
TEST_F(OrderFileServiceTest, AHolderServingNowhereWithinReachIsToldAfterAShortWait)
{
    const PrivateDataFolder data;
    ASSERT_TRUE(QDir().mkpath(data.ProgramData()));
    const QString lockPath = data.ProgramData() + "kvdb.sqlite.lock";
    QLockFile running(lockPath);
    ASSERT_TRUE(running.tryLock(0));
    QTemporaryDir otherRuntime;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", otherRuntime.path().toUtf8());
    for (const QString &file : {QString(), ProgramDir() + "1.nts"}) {
        app::DatabaseLock second(lockPath);
        EXPECT_EQ(app::StartsHere(second, file, 300), app::StartOutcome::HeldElsewhere)
            << file.toStdString();
    }
    qputenv("XDG_RUNTIME_DIR", runtime);
    TFormMain::TestLanguageOverride = 2;
    EXPECT_EQ(app::HeldElsewhereText(data.ProgramData() + "kvdb.sqlite"),
              "Il database " + data.ProgramData()
                  + "kvdb.sqlite è in uso da un altro programma: chiuderlo e riavviare.");
    TFormMain::TestLanguageOverride.reset();
    // once the holder ends, the next start is the program
    running.unlock();
    app::DatabaseLock third(lockPath);
    EXPECT_EQ(app::StartsHere(third, QString(), 300), app::StartOutcome::Here);
}

// No file of this process grows past its first byte while it lives, as on a full disk: a new
// file is made, but nothing can be written into it.
class NoRoomForNewBytes {
public:
    NoRoomForNewBytes()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_signal = std::signal(SIGXFSZ, SIG_IGN); // a write fails instead of ending the process
        const rlimit full{1, m_saved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &full);
    }
    ~NoRoomForNewBytes()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    NoRoomForNewBytes(const NoRoomForNewBytes &) = delete;
    NoRoomForNewBytes &operator=(const NoRoomForNewBytes &) = delete;

private:
    rlimit m_saved{};
    void (*m_signal)(int) = SIG_DFL;
};

// A crash on a full disk: the lock names a program that has ended, and QLockFile can write
// neither its helper file nor a new lock. The start said the orders were in use by another
// program; it takes the old file over and runs, and tells what is full and what to free. The
// file held holds off the next start as a running program's does.
TEST_F(OrderFileServiceTest, ALockLeftByACrashOnAFullDiskIsTakenOver)
{
    const PrivateDataFolder data;
    ASSERT_TRUE(QDir().mkpath(data.ProgramData()));
    const QString lockPath = data.ProgramData() + "kvdb.sqlite.lock";
    QProcess crashed;
    crashed.start("true", QStringList());
    ASSERT_TRUE(crashed.waitForStarted(10000));
    const qint64 endedPid = crashed.processId();
    ASSERT_TRUE(crashed.waitForFinished(10000));
    {
        QFile lock(lockPath);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(endedPid) + "\nRurEzovizAzoroZezudaDil\n" +
                   QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() +
                   '\n' + QSysInfo::bootUniqueId() + '\n');
    }
    QTemporaryDir otherRuntime; // no running program serves where this start looks
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", otherRuntime.path().toUtf8());

    auto first = std::make_unique<app::DatabaseLock>(lockPath);
    {
        const NoRoomForNewBytes full;
        EXPECT_EQ(app::StartsHere(*first, QString(), 300), app::StartOutcome::Here);
    }
    EXPECT_FALSE(first->file.isLocked());
    ASSERT_TRUE(first->held);
    EXPECT_FALSE(QFile::exists(lockPath + ".rmlock"));
    app::DatabaseLock second(lockPath);
    EXPECT_EQ(app::StartsHere(second, QString(), 300), app::StartOutcome::HeldElsewhere);
    first.reset(); // the program ends
    EXPECT_FALSE(QFile::exists(lockPath));
    app::DatabaseLock third(lockPath);
    EXPECT_EQ(app::StartsHere(third, QString(), 300), app::StartOutcome::Here);
    EXPECT_TRUE(third.file.isLocked());
    qputenv("XDG_RUNTIME_DIR", runtime);

    const QString database = data.ProgramData() + "kvdb.sqlite";
    TFormMain::TestLanguageOverride = 2;
    EXPECT_EQ(app::FullDiskText(database, 12 * 1024 + 300, "/srv/ordini"),
              "Il disco del database " + database +
                  " è pieno (12 KB liberi): gli ordini si possono consultare, ma nessuna "
                  "modifica può essere salvata. Liberare almeno 1 MB su quel disco (montato in "
                  "/srv/ordini) eliminando i file che non servono più o spostandoli su un altro "
                  "disco.");
    EXPECT_EQ(app::FullDiskText(database, app::RoomForAChange, "/srv/ordini"), QString());
    TFormMain::TestLanguageOverride = 0;
    EXPECT_TRUE(app::FullDiskText(database, 0, "/").startsWith("Диск с базой данных " + database))
        << app::FullDiskText(database, 0, "/").toStdString();
    TFormMain::TestLanguageOverride.reset();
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
