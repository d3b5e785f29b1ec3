/*
 * Checks how a program makes itself the handler of a file type on a Linux desktop: the quoting of
 * the Exec line, the edit of the mimeapps.list text, and then the files written from both. The
 * first two are plain text functions tested by value. The file tests point XDG_DATA_HOME and
 * XDG_CONFIG_HOME at a temporary folder before the first write, so the real user folders stay
 * untouched, and unset them at the end because the environment is shared by the whole test
 * process.
 */
#include "platform/fileassociation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty text. A check that something is absent therefore
// proves little alone and needs a check beside it that finds something in the same file.
QString Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Makes the folders on the way, since the temporary home starts empty. The file is closed on
// return, so the code under test sees the full text. A failed ASSERT here leaves this helper, not
// the test that called it.
void Write(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

struct ExecCase {
    const char *name;
    const char *program;
    const char *word; // as it stands in the desktop entry
};

class DesktopExecWordTest : public testing::TestWithParam<ExecCase> {};

TEST_P(DesktopExecWordTest, QuotesAndEscapesWhatTheEntryReserves)
{
    EXPECT_EQ(platform::DesktopExecWord(QString::fromUtf8(GetParam().program)),
              QString::fromUtf8(GetParam().word));
}

// Two layers of escaping meet in the "reserved" case. Inside quotes a dollar, a quote or a
// backslash gets a backslash before it, and then the entry's string format doubles every
// backslash. So $ ends up with two backslashes before it, and one backslash becomes four. A blank
// just needs the quotes, and a percent sign is doubled because a single one starts a field code
// such as %f.
INSTANTIATE_TEST_SUITE_P(
    Association, DesktopExecWordTest,
    testing::Values(ExecCase{"plain", "/opt/k/RurEzovizAzoroZezudaDil",
                             "/opt/k/RurEzovizAzoroZezudaDil"},
                    ExecCase{"blank", "/home/u/Мои программы/Rur",
                             "\"/home/u/Мои программы/Rur\""},
                    ExecCase{"reserved", "/a b/$x\"y\\z", "\"/a b/\\\\$x\\\\\"y\\\\\\\\z\""},
                    ExecCase{"percent", "/opt/100%/Rur", "/opt/100%%/Rur"}),
    [](const auto &row) { return std::string(row.param.name); });

// Works on text alone, from three starting points: an empty list gains the section, an existing
// line is replaced where it stands, and a missing line goes in directly under the section's
// heading.
TEST(DefaultApplicationTest, SetsTheTypesLineAndKeepsTheOthers)
{
    const QString type = "application/x-rev2irezeveve";
    EXPECT_EQ(platform::WithDefaultApplication("", type, "Rur.desktop"),
              "[Default Applications]\napplication/x-rev2irezeveve=Rur.desktop;\n");
    // The same type also stands under another heading. That line must survive, so the search for
    // the old value has to stay inside the default section.
    const QString list = "[Added Associations]\napplication/x-rev2irezeveve=Other.desktop;\n\n"
                         "[Default Applications]\ntext/plain=gedit.desktop;\n"
                         "application/x-rev2irezeveve=Old.desktop;\n[Removed Associations]\n";
    EXPECT_EQ(platform::WithDefaultApplication(list, type, "Rur.desktop"),
              "[Added Associations]\napplication/x-rev2irezeveve=Other.desktop;\n\n"
              "[Default Applications]\ntext/plain=gedit.desktop;\n"
              "application/x-rev2irezeveve=Rur.desktop;\n[Removed Associations]\n");
    // The last line has no line break here; the result ends with one.
    EXPECT_EQ(platform::WithDefaultApplication("[Default Applications]\ntext/plain=g.desktop;",
                                               type, "Rur.desktop"),
              "[Default Applications]\napplication/x-rev2irezeveve=Rur.desktop;\n"
              "text/plain=g.desktop;\n");
}

TEST(FileAssociationTest, WritesTheTypeTheEntryAndTheDefaultIntoTheUsersFolders)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    Write(home.filePath("config/mimeapps.list"),
          "[Default Applications]\ntext/plain=g.desktop;\n");
    // The program path contains a blank to bring out the quotes in the Exec line. The empty icon
    // and the false at the end give an entry with no Icon line and with NoDisplay.
    platform::FileAssociation association{"application/x-rev2irezeveve", "NewVelkar File",
                                          "*.nts", "RurEzovizAzoroZezudaDil",
                                          "RurEzovizAzoroZezudaDil", "/opt/my k/Rur", "", false};
    EXPECT_TRUE(platform::WriteFileAssociation(association));
    const QString package = Read(home.filePath("data/mime/packages/RurEzovizAzoroZezudaDil.xml"));
    EXPECT_TRUE(package.contains("<mime-type type=\"application/x-rev2irezeveve\">"));
    EXPECT_TRUE(package.contains("<glob pattern=\"*.nts\"/>"));
    EXPECT_TRUE(package.contains("<comment>NewVelkar File</comment>"));
    const QString entry =
        Read(home.filePath("data/applications/RurEzovizAzoroZezudaDil.desktop"));
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/my k/Rur\" %f\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-rev2irezeveve;\n"));
    EXPECT_TRUE(entry.contains("\nNoDisplay=true\n")); // a build's program stays out of the menu
    EXPECT_FALSE(entry.contains("Icon="));
    // The default for text/plain was in the list beforehand and must still be there, below the new
    // line.
    EXPECT_EQ(Read(home.filePath("config/mimeapps.list")),
              "[Default Applications]\n"
              "application/x-rev2irezeveve=RurEzovizAzoroZezudaDil.desktop;\n"
              "text/plain=g.desktop;\n");
    // the program moved: the next start writes its new place
    association.program = "/usr/local/k/Rur";
    // The second call finds the entry of the first and has to replace its Exec line. The new path
    // has no blank, so the quotes are gone as well.
    EXPECT_TRUE(platform::WriteFileAssociation(association));
    EXPECT_TRUE(Read(home.filePath("data/applications/RurEzovizAzoroZezudaDil.desktop"))
                    .contains("\nExec=/usr/local/k/Rur %f\n"));
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}

// A list beyond the bound is neither read nor replaced at a start; the entry is still written.
TEST(FileAssociationTest, AnOverLongListIsLeftAsItIs)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    const QByteArray line = "text/plain=g.desktop;\n";
    // The division rounds down and the added one makes up for it, so the repeated lines alone
    // exceed the bound. With a bound of 100 and these 22 bytes a line, five copies would make 110.
    const QByteArray list = "[Default Applications]\n"
                            + line.repeated(platform::MaxMimeappsListBytes / line.size() + 1);
    Write(home.filePath("config/mimeapps.list"), QString::fromUtf8(list));
    const platform::FileAssociation association{"application/x-rev2irezeveve", "NewVelkar File",
                                                "*.nts", "Rur", "Rur", "/opt/k/Rur", "", false};
    // False reports that the default was not set, although the desktop entry checked below was
    // written.
    EXPECT_FALSE(platform::WriteFileAssociation(association));
    QFile kept(home.filePath("config/mimeapps.list"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE so that a failure does not print both long lists.
    EXPECT_TRUE(kept.readAll() == list);
    EXPECT_TRUE(QFile::exists(home.filePath("data/applications/Rur.desktop")));
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}

// An installed program has its type and its listed entry from the installation: a start puts
// no entry of its own in the user's folder, where one of the same name would hide the installed.
TEST(FileAssociationTest, AnInstalledProgramUsesTheInstalledEntry)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    platform::FileAssociation association{"application/x-rev2irezeveve", "NewVelkar File",
                                          "*.nts", "Rur", "Rur", home.filePath("build/bin/Rur"),
                                          "", false};
    EXPECT_TRUE(platform::WriteFileAssociation(association)); // a start from the build folder
    const QString own = home.filePath("data/applications/Rur.desktop");
    ASSERT_TRUE(QFile::exists(own));
    // The entry just written in the user's folder does not count as an installed one.
    EXPECT_EQ(platform::InstalledEntry(association), "");

    association.program = home.filePath("usr/bin/Rur");
    EXPECT_EQ(platform::InstalledEntry(association), ""); // not installed: the start writes
    association.icon = "Rur";
    association.listed = true;
    // Plays the installation: the entry goes to usr/share, under the same usr prefix as the
    // program in usr/bin. From here on InstalledEntry finds it, where the same call gave an empty
    // text before.
    ASSERT_TRUE(platform::WriteTypeAndEntry(association, home.filePath("usr/share")));
    const QString installed = home.filePath("usr/share/applications/Rur.desktop");
    EXPECT_TRUE(Read(installed).contains("\nIcon=Rur\nCategories=Office;\n"));
    EXPECT_FALSE(Read(installed).contains("NoDisplay"));
    EXPECT_TRUE(Read(home.filePath("usr/share/mime/packages/Rur.xml"))
                    .contains("<glob pattern=\"*.nts\"/>"));
    EXPECT_EQ(platform::InstalledEntry(association), installed);

    // Back to the values a start passes, without icon or listing. If the start wrote the installed
    // entry anew, these would strip its Icon and Categories lines.
    association.icon.clear();
    association.listed = false;
    EXPECT_TRUE(platform::WriteFileAssociation(association)); // a start of the installed one
    // The entry left by the start from the build folder is removed, as it would otherwise keep
    // hiding the installed one. The default is still set and names Rur.desktop, which now leads to
    // the installed entry.
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_TRUE(QFile::exists(installed));
    EXPECT_EQ(Read(home.filePath("config/mimeapps.list")),
              "[Default Applications]\napplication/x-rev2irezeveve=Rur.desktop;\n");

    // installed into the user's own data folder (a prefix of ~/.local): the entry stays
    qputenv("XDG_DATA_HOME", home.filePath("usr/share").toUtf8());
    // The user's entry and the installed one are now the same file. Removing the user's own entry
    // as above would delete the installation's, and rewriting it would lose the Categories line
    // that is checked next.
    EXPECT_TRUE(platform::WriteFileAssociation(association));
    EXPECT_TRUE(Read(installed).contains("\nCategories=Office;\n"));
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}

} // namespace
