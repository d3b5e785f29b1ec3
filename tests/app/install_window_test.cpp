// The install step as a user runs it, into folders of the test's own, and the installed program.
#include "windowfixture.h"

#include "catalogue/cataloguecontroller.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

// Each test installs into a temporary folder of its own, which is removed with the fixture, so no
// test sees another's tree.
class InstallTest : public WindowFixture {
protected:
    // Installs the built program under prefix, staged below destdir when one is given.
    void Install(const QString &prefix, const QString &destdir = {})
    {
        QProcess install;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A DESTDIR inherited from the caller's shell would move the whole tree below that folder,
        // and the paths from Installed() would miss it. It is set again only for a staged install.
        environment.remove("DESTDIR");
        if (!destdir.isEmpty())
            environment.insert("DESTDIR", destdir);
        install.setProcessEnvironment(environment);
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(CMAKE_COMMAND, {"--install", BUILD_DIR, "--prefix", prefix});
        // This is false also when cmake could not be started, not only after the two minutes.
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    }
    // Fits only installs made under "pre fix". The space in that name is why the entry's Exec path
    // is expected in quotes, while the path under /usr/local is expected bare.
    QString Installed(const QString &path) const { return root.path() + "/pre fix/" + path; }

    QTemporaryDir root;
};

// A file that cannot be opened reads as empty text, the same as an empty file. A check that
// something is absent therefore needs another check that the text was read.
QString Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST_F(InstallTest, TheTreeHoldsTheProgramItsEntryItsTypeItsIconAndTheSampleCatalogue)
{
    Install(root.path() + "/pre fix");
    const QFileInfo program(Installed("bin/RurEzovizAzoroZezudaDil"));
    EXPECT_TRUE(program.isFile() && program.isExecutable());
    const QString entry = Installed("share/applications/RurEzovizAzoroZezudaDil.desktop");
    const QString text = Read(entry);
    // The line breaks on both sides make the match a whole line, so a longer path or extra
    // arguments would fail.
    EXPECT_TRUE(text.contains("\nExec=\"" + program.filePath() + "\" %f\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nMimeType=application/x-rev2irezeveve;\n"));
    EXPECT_TRUE(text.contains("\nIcon=RurEzovizAzoroZezudaDil\n"));
    EXPECT_FALSE(text.contains("NoDisplay")); // the menu lists an installed program
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {entry});
        ASSERT_TRUE(validate.waitForFinished(20000));
        EXPECT_EQ(validate.exitCode(), 0);
        // Any output fails the test, so a mere warning counts even with exit code 0.
        EXPECT_EQ(validate.readAll(), "");
    }
    EXPECT_TRUE(Read(Installed("share/mime/packages/RurEzovizAzoroZezudaDil.xml"))
                    .contains("<glob pattern=\"*.nts\"/>"));
    EXPECT_TRUE(Read(Installed("share/icons/hicolor/scalable/apps/RurEzovizAzoroZezudaDil.svg"))
                    .contains("<svg"));
    const QString sample = Read(Installed("share/RurEzovizAzoroZezudaDil/sample.fmu"));
    // Without this check two unreadable files would compare equal below.
    EXPECT_FALSE(sample.isEmpty());
    EXPECT_EQ(sample, Read(SAMPLE_CATALOGUE));
    EXPECT_FALSE(QFile::exists(Installed("bin/kvdb.sqlite"))); // the orders are the user's
}

TEST_F(InstallTest, AStagedInstallNamesTheProgramAtItsPrefix)
{
    // The files land in stage/usr/local, but the entry must name /usr/local, where the program
    // will run once the stage is copied into place.
    Install("/usr/local", root.path() + "/stage");
    const QString text =
        Read(root.path() + "/stage/usr/local/share/applications/RurEzovizAzoroZezudaDil.desktop");
    EXPECT_TRUE(text.contains("\nExec=/usr/local/bin/RurEzovizAzoroZezudaDil %f\n"))
        << text.toStdString();
    EXPECT_TRUE(QFile::exists(root.path() + "/stage/usr/local/bin/RurEzovizAzoroZezudaDil"));
}

TEST_F(InstallTest, TheInstalledProgramImportsItsSampleCatalogueFromItsShareFolder)
{
    Install(root.path() + "/pre fix");
    const PrivateDataFolder data;
    // The test's own process runs the form; the quoted path stands for the installed program, and
    // from bin/ beside share/ the shared folder is expected to follow.
    form = std::make_unique<TFormMain>(dialogs,
                                       "\"" + Installed("bin/RurEzovizAzoroZezudaDil") + "\"");
    ASSERT_FALSE(form->StartupFailed()) << dialogs.LastText().toStdString();
    form->TimerserverTimer();
    EXPECT_EQ(form->Session().Settings().SharedFilesDir,
              Installed("share/RurEzovizAzoroZezudaDil/"));
    EXPECT_EQ(form->Session().Settings().DatabaseDir, data.ProgramData());
    form->Catalogue().N23Click(); // the import dialog, cancelled
    ASSERT_EQ(dialogs.folders.size(), 1u);
    EXPECT_EQ(dialogs.folders[0], Installed("share/RurEzovizAzoroZezudaDil/"));
    // the installation lists the entry: the start writes none of its own to hide it
    EXPECT_FALSE(
        QFile::exists(data.ProgramData() + "../applications/RurEzovizAzoroZezudaDil.desktop"));
    // The form belongs to the fixture and would outlive data, which is local here, so it is
    // stopped first.
    Stop();
}

} // namespace
