/*
 * Checks where the program looks for its database, the user's documents and its shipped files, and
 * how an empty database is made. The folder functions take their answer from environment variables
 * and from what exists on disk, so the fixture points HOME and the XDG variables into a temporary
 * folder and builds the needed files there. Environment variables belong to the whole process,
 * which is why the old values are saved first and restored after each test.
 */
#include "session/programfolders.h"

#include "platform/dataset.h"
#include "platform/errors.h"
#include "platform/sqlitedb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <vector>

namespace {

// A home of the test's own: the data folder and the documents folder under it.
class ProgramFoldersTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        for (const char *name : Variables) {
            // An empty optional records that the variable was not set, which qgetenv alone cannot
            // tell from a variable set to an empty text.
            m_saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                              : std::nullopt);
            qunsetenv(name);
        }
        // These only name places under the temporary home; data and config do not exist until a
        // test or the tested code makes them.
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
    }
    void TearDown() override
    {
        // m_saved was filled in the order of Variables, so the same index pairs a name with its
        // old value.
        for (std::size_t i = 0; i < std::size(Variables); ++i)
            if (m_saved[i])
                qputenv(Variables[i], *m_saved[i]);
            else
                qunsetenv(Variables[i]);
    }
    // Home() ends in a slash, and the tested functions are expected to return their folders with
    // one too.
    QString Home(const QString &path = {}) const { return m_home.path() + "/" + path; }
    void MakeFolder(const QString &path) const { ASSERT_TRUE(QDir().mkpath(Home(path))); }
    void MakeFile(const QString &path) const
    {
        // Cuts the home prefix off again, since MakeFolder adds it: "opt/k/bin/kvdb.sqlite" gives
        // "opt/k/bin". For a file directly in the home the folder is shorter than the prefix, mid
        // returns an empty string, and the home itself is meant.
        MakeFolder(QFileInfo(Home(path)).path().mid(Home().size()));
        QFile file(Home(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

private:
    static constexpr const char *Variables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    QTemporaryDir m_home;
    std::vector<std::optional<QByteArray>> m_saved;
};

TEST_F(ProgramFoldersTest, TheOrdersStayBesideTheProgramOnlyWhereADatabaseStandsThere)
{
    EXPECT_EQ(session::UserDataFolder(), Home("data/RurEzovizAzoroZezudaDil/"));
    MakeFolder("opt/k/bin");
    EXPECT_EQ(session::DatabaseFolder(Home("opt/k/bin")), Home("data/RurEzovizAzoroZezudaDil/"));
    EXPECT_FALSE(QFile::exists(Home("data"))); // choosing the folder makes nothing
    // The file is empty; that it stands there is enough to choose the program's own folder.
    MakeFile("opt/k/bin/kvdb.sqlite");
    EXPECT_EQ(session::DatabaseFolder(Home("opt/k/bin")), Home("opt/k/bin/"));
    // A slash at the end of the program's folder makes no difference and is not doubled.
    EXPECT_EQ(session::DatabaseFolder(Home("opt/k/bin/")), Home("opt/k/bin/"));
}

TEST_F(ProgramFoldersTest, TheUsersFilesGoToTheDocumentsFolderOrHome)
{
    EXPECT_EQ(session::DocumentsFolder(), Home()); // never made: no file could be written there
    MakeFolder("Documents");
    EXPECT_EQ(session::DocumentsFolder(), Home("Documents/"));
    // the folder the desktop named in the user's folder list
    MakeFolder("Carte");
    // Makes the config folder and an empty list, which is then opened again and filled.
    MakeFile("config/user-dirs.dirs");
    QFile list(Home("config/user-dirs.dirs"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // $HOME is written literally and has to be expanded by the reader, here to the test's own
    // home.
    list.write("XDG_DOCUMENTS_DIR=\"$HOME/Carte\"\n");
    list.close();
    EXPECT_EQ(session::DocumentsFolder(), Home("Carte/"));
}

TEST_F(ProgramFoldersTest, TheShippedFilesOfAnInstallationLieUnderItsShareFolder)
{
    MakeFolder("build/bin");
    EXPECT_EQ(session::SharedFilesFolder(Home("build/bin")), Home("build/bin/"));
    MakeFolder("usr/bin");
    MakeFolder("usr/share/RurEzovizAzoroZezudaDil");
    EXPECT_EQ(session::SharedFilesFolder(Home("usr/bin/")), Home("usr/share/RurEzovizAzoroZezudaDil/"));
    // only a program in a bin folder is installed so
    MakeFolder("usr/lib");
    // The share folder made above still exists; it is not used because the program does not lie in
    // bin.
    EXPECT_EQ(session::SharedFilesFolder(Home("usr/lib")), Home("usr/lib/"));
}

TEST_F(ProgramFoldersTest, AnEmptyDatabaseIsMadeWithItsFolderOnlyWhenNoneIsThere)
{
    const QString path = Home("data/RurEzovizAzoroZezudaDil/kvdb.sqlite");
    // Neither data nor the folder below it exists yet, so both have to be made along the way.
    session::MakeEmptyDatabase(path);
    {
        // The block ends the life of db before removeDatabase, because Qt wants no object left
        // that uses a connection when it is removed.
        QSqlDatabase db = platform::OpenDatabaseFile(path, "made");
        EXPECT_EQ(platform::QueryValue(db, "select count(*) from statuszak").toInt(), 3);
        EXPECT_EQ(platform::QueryValue(db, "select count(*) from garpun").toInt(), 5);
        EXPECT_EQ(platform::QueryValue(db, "select count(*) from printpar").toInt(), 10);
        EXPECT_EQ(platform::QueryValue(db, "select versnum from sdparam").toInt(), 84);
        // A row of the user's, which would be gone if the second call made the database anew.
        platform::ExecStatement(db, "insert into zakaz(nik, numzak) values ('Mine', 1)");
        db.close();
    }
    QSqlDatabase::removeDatabase("made");
    session::MakeEmptyDatabase(path); // the next start: the user's rows stay
    {
        QSqlDatabase db = platform::OpenDatabaseFile(path, "made");
        EXPECT_EQ(platform::QueryValue(db, "select count(*) from zakaz where nik='Mine'").toInt(),
                  1);
        db.close();
    }
    QSqlDatabase::removeDatabase("made");
    EXPECT_FALSE(QFile::exists(path + ".new"));
}

TEST_F(ProgramFoldersTest, AFolderThatCannotBeMadeIsAnErrorAndLeavesNothing)
{
    MakeFile("data"); // a file where the data folder should be
    // A plain file named data blocks the making of the folder, whatever rights the user has.
    EXPECT_THROW(session::MakeEmptyDatabase(Home("data/RurEzovizAzoroZezudaDil/kvdb.sqlite")),
                 platform::DatabaseError);
    EXPECT_TRUE(QFileInfo(Home("data")).isFile());
}

} // namespace
