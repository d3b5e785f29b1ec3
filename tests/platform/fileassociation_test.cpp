#include "platform/fileassociation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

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

INSTANTIATE_TEST_SUITE_P(
    Association, DesktopExecWordTest,
    testing::Values(ExecCase{"plain", "/opt/k/RurEzovizAzoroZezudaDil",
                             "/opt/k/RurEzovizAzoroZezudaDil"},
                    ExecCase{"blank", "/home/u/Мои программы/Rur",
                             "\"/home/u/Мои программы/Rur\""},
                    ExecCase{"reserved", "/a b/$x\"y\\z", "\"/a b/\\\\$x\\\\\"y\\\\\\\\z\""},
                    ExecCase{"percent", "/opt/100%/Rur", "/opt/100%%/Rur"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(DefaultApplicationTest, SetsTheTypesLineAndKeepsTheOthers)
{
    const QString type = "application/x-rev2irezeveve";
    EXPECT_EQ(platform::WithDefaultApplication("", type, "Rur.desktop"),
              "[Default Applications]\napplication/x-rev2irezeveve=Rur.desktop;\n");
    const QString list = "[Added Associations]\napplication/x-rev2irezeveve=Other.desktop;\n\n"
                         "[Default Applications]\ntext/plain=gedit.desktop;\n"
                         "application/x-rev2irezeveve=Old.desktop;\n[Removed Associations]\n";
    EXPECT_EQ(platform::WithDefaultApplication(list, type, "Rur.desktop"),
              "[Added Associations]\napplication/x-rev2irezeveve=Other.desktop;\n\n"
              "[Default Applications]\ntext/plain=gedit.desktop;\n"
              "application/x-rev2irezeveve=Rur.desktop;\n[Removed Associations]\n");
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
    platform::FileAssociation association{"application/x-rev2irezeveve", "NewVelkar File",
                                          "*.nts", "RurEzovizAzoroZezudaDil",
                                          "RurEzovizAzoroZezudaDil", "/opt/my k/Rur"};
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
    EXPECT_EQ(Read(home.filePath("config/mimeapps.list")),
              "[Default Applications]\n"
              "application/x-rev2irezeveve=RurEzovizAzoroZezudaDil.desktop;\n"
              "text/plain=g.desktop;\n");
    // the program moved: the next start writes its new place
    association.program = "/usr/local/k/Rur";
    EXPECT_TRUE(platform::WriteFileAssociation(association));
    EXPECT_TRUE(Read(home.filePath("data/applications/RurEzovizAzoroZezudaDil.desktop"))
                    .contains("\nExec=/usr/local/k/Rur %f\n"));
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}

} // namespace
