/*
 * Checks how one start of a program hands texts to another that already runs, through a named
 * service in the runtime folder. Sending happens on a second thread while the test's own thread
 * turns the event loop that delivers the texts, so receivers fill plain lists without a lock.
 * XDG_RUNTIME_DIR must be set before a service starts or its path is asked for, since the path is
 * built from it.
 */
#include "platform/localservice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// A service in a runtime folder of this test alone; the texts are sent from another thread, as
// another start of the program would, while this one runs its event loop.
class LocalServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    }

    // Runs the sender on its own thread and the event loop here until it is done and every
    // delivery has run; its result.
    bool Send(const std::function<bool()> &sender)
    {
        std::atomic<bool> done = false;
        bool result = false;
        std::thread thread([&] {
            result = sender();
            done = true;
        });
        QElapsedTimer clock;
        clock.start();
        while (!done && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Joined before result is read, as result is a plain bool written by the other thread.
        thread.join();
        // The sender may finish while a receiver is still running inside the loop above, which
        // then ends at once; a text held back until that receiver returned is delivered by this
        // last pass.
        QCoreApplication::processEvents();
        return result;
    }

    QTemporaryDir m_runtime;
    const QString m_name = QStringLiteral("VOZUvirev");
};

TEST_F(LocalServiceTest, HandsOverWholeTextsOneAfterTheOther)
{
    platform::LocalService service;
    ASSERT_TRUE(service.Start(m_name));
    QStringList received;
    QObject::connect(&service, &platform::LocalService::Received,
                     [&](const QString &text) { received << text; });
    QString longPath = QStringLiteral("/home/user/Заказы клиентов/");
    // Starts at 27 characters and grows by 33 a round: nine rounds make 324, and the file name
    // brings it to 333.
    while (longPath.size() < 300)
        longPath += QStringLiteral("Потолок \"зал\" 'big' $HOME %1 ;&| ");
    longPath += QStringLiteral("final.nts");
    const QString huge(100000, QLatin1Char('x'));
    // A line break must not end a text, and an empty text still counts as a delivery.
    const QStringList texts = {longPath, QStringLiteral("/tmp/line\nbreak.nts"), huge,
                               QString()};
    EXPECT_TRUE(Send([&] {
        for (const QString &text : texts)
            if (!platform::SendToService(m_name, text, 5000))
                return false;
        return true;
    }));
    EXPECT_EQ(received, texts);
}

TEST_F(LocalServiceTest, ATextWaitsUntilTheReceiverOfThePreviousOneReturns)
{
    platform::LocalService service;
    ASSERT_TRUE(service.Start(m_name));
    QStringList received;
    std::atomic<bool> secondSent = false;
    QObject::connect(&service, &platform::LocalService::Received, [&](const QString &text) {
        received << text;
        if (text != QLatin1String("first"))
            return;
        // a modal dialog runs the event loop meanwhile
        QElapsedTimer clock;
        clock.start();
        while (!secondSent && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Gives a second text that is already sent the chance to arrive too early, so that a wrong
        // order would show.
        QCoreApplication::processEvents();
        received << QStringLiteral("first done");
    });
    EXPECT_TRUE(Send([&] {
        // Both sends run even if the first fails, so secondSent is set in either case and the
        // receiver's loop can end.
        const bool first = platform::SendToService(m_name, QStringLiteral("first"), 5000);
        const bool second = platform::SendToService(m_name, QStringLiteral("second"), 5000);
        secondSent = true;
        return first && second;
    }));
    // Delivery from within the nested loop would give "first", "second", "first done" instead.
    EXPECT_EQ(received, QStringList({"first", "first done", "second"}));
}

TEST_F(LocalServiceTest, NoServiceMeansNoHandOverAndOneServiceAName)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(platform::SendToService(m_name, QStringLiteral("/tmp/a.nts")));
    EXPECT_LT(clock.elapsed(), 5000);
    platform::LocalService first;
    ASSERT_TRUE(first.Start(m_name));
    platform::LocalService second;
    EXPECT_FALSE(second.Start(m_name)); // the running program keeps its service
    first.Stop();
    EXPECT_FALSE(QFile::exists(platform::LocalServicePath(m_name)));
    EXPECT_TRUE(second.Start(m_name));
}

TEST_F(LocalServiceTest, ASocketLeftBehindIsReplaced)
{
    {
        // A plain file takes the socket's place: the path is occupied, but nobody listens there.
        QFile left(platform::LocalServicePath(m_name));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    }
    platform::LocalService service;
    ASSERT_TRUE(service.Start(m_name));
    QStringList received;
    QObject::connect(&service, &platform::LocalService::Received,
                     [&](const QString &text) { received << text; });
    EXPECT_TRUE(Send([&] { return platform::SendToService(m_name, QStringLiteral("a.nts")); }));
    EXPECT_EQ(received, QStringList({"a.nts"}));
}

TEST(LocalServicePathTest, LivesInTheRuntimeFolderWhichIsMadeWhenMissing)
{
    QTemporaryDir home;
    // Neither "run" nor "user" exists yet, so both levels have to be made.
    const QString runtime = home.filePath("run/user");
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    // Asking for the path is enough to make the folder; no service is started here.
    EXPECT_EQ(platform::LocalServicePath("VOZUvirev"), runtime + "/VOZUvirev");
    EXPECT_TRUE(QFile::exists(runtime));
    EXPECT_EQ(QFile::permissions(runtime) & (QFile::ReadGroup | QFile::ReadOther), 0);
}

} // namespace
