/*
 * Drives the import and export of catalogue files from chosen path to database rows, with scripted
 * dialogs in place of real ones. Tests using the fixture put a path into the fake dialogs, run a
 * command, then compare its result with the table contents, the message shown and the state of the
 * progress window. Two file layouts are covered: one whose lines begin with a numeric code, one
 * whose lines begin with the name. They differ on bad lines: the keyed import skips them and
 * reports success, the named one fails and keeps nothing. The fixture's dialogs and progress
 * window are shared by successive runs within a test, so their state is set or cleared between
 * runs where it matters.
 */
#include "catalogueui.h"

#include "catalogue/cataloguecommands.h"
#include "platform/errors.h"
#include "platform/tforminfo.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

namespace {

using namespace catalogue;

// The file commands on an empty database; files go to a folder of the test.
class CatalogueCommandsTest : public testing::Test {
protected:
    // The file is opened without text mode, so the \r\n in the test data reaches the disk
    // unchanged. It is closed when the function returns, so the bytes are written out before a
    // command reads the path.
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Runs the keyed import into the fixture's own database. Tests that need another database or
    // the named layout call the commands directly and set dialogs.paths themselves.
    bool Import(const QString &path)
    {
        dialogs.paths = {path};
        return ImportCatalogue(db.db, italian, dialogs, folder.path(), progress);
    }

    // Removed with everything in it when the test ends, so files left by a test need no clean-up.
    QTemporaryDir folder;
    TestDb db;
    platform::FakeDialogs dialogs;
    // The index picks the language of the expected messages: 2 is Italian here, while tests below
    // use 1 for English and 0 for Russian.
    UiTexts italian = Texts(2);
    TFormInfo progress;
};

TEST_F(CatalogueCommandsTest, ImportingTheSampleFillsTheCatalogueAndPutsTheProgressWindowBack)
{
    // A text left in the label beforehand makes the later check for an empty label mean that the
    // import cleared it.
    progress.Label->setText("before");
    EXPECT_TRUE(Import(SamplePath()));
    // These counts must agree with the message checked below: 5 textures and 9 texture colours.
    EXPECT_EQ(db.Count("faktura"), 5);
    EXPECT_EQ(db.Count("faktwc"), 9);
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(progress.windowTitle(), "Costruzione");
    EXPECT_TRUE(progress.Label->text().isEmpty());
    EXPECT_EQ(progress.ProgressBar->value(), 100);
    // what came in is said: the import ended without a word
    EXPECT_EQ(dialogs.Texts(),
              QStringList{"Il catalogo " + QDir::toNativeSeparators(SamplePath())
                          + " è stato importato: texture 5, colori 4, disegni 1, colori delle "
                            "texture 9."});
}

TEST_F(CatalogueCommandsTest, CancelOnTheProgressWindowLeavesTheCatalogueAsItWas)
{
    // Code 101 is the row edited further down and 150 is a second code.
    const QString keyed = Write("keyed.fmu", "****\r\n101;Renamed;0.08;330;0;True;\r\n"
                                             "150;New;0.07;320;0;False;\r\n****\r\n9;Red;0;\r\n");
    const QString named = Write("named.fmu", "****\r\nLumen gloss;0.07;320;0;\r\n"
                                             "New;0.07;320;0;\r\n****\r\nRed;0;\r\n");
    // Each run sets its own path again, because the sample's path is put into the same dialogs
    // before it and each run is called twice.
    const std::pair<const char *, std::function<bool(TestDb &)>> runs[] = {
        {"keyed", [&](TestDb &target) {
             dialogs.paths = {keyed};
             return ImportCatalogue(target.db, italian, dialogs, folder.path(), progress);
         }},
        {"named", [&](TestDb &target) {
             dialogs.paths = {named};
             return ImportNamedCatalogue(target.db, italian, dialogs, folder.path(), progress);
         }}};
    for (const auto &[name, run] : runs) {
        SCOPED_TRACE(name);
        // A database for each layout, so the named run does not start from what the keyed one
        // wrote.
        TestDb target;
        dialogs.paths = {SamplePath()};
        ASSERT_TRUE(ImportCatalogue(target.db, italian, dialogs, folder.path(), progress));
        // Drops the message of the sample import, so that the check for silence below concerns the
        // cancelled run alone.
        dialogs.shown.clear();
        // Done before the snapshot, so the edit belongs to the state that the cancelled run has to
        // leave.
        target.Exec("update faktura set status=1, price=7 where id_server=101");
        const QStringList before = target.CatalogueRows();
        progress.Label->setText("before");
        // clicked as soon as the window takes events, before the first row is written
        QTimer::singleShot(0, &progress, [this] { progress.ButtonCancel->click(); });
        // The test runs no event loop of its own here, so the queued click can arrive only while
        // the import itself processes events. A false result therefore shows both that it does and
        // that it heeds the button.
        EXPECT_FALSE(run(target));
        EXPECT_EQ(target.CatalogueRows(), before);
        EXPECT_FALSE(progress.isVisible());
        EXPECT_FALSE(progress.ButtonCancel->isVisible());
        EXPECT_EQ(progress.windowTitle(), "Costruzione");
        EXPECT_TRUE(progress.Label->text().isEmpty());
        EXPECT_TRUE(dialogs.shown.empty());
        // the next run is not taken for cancelled, and says what it imported
        EXPECT_TRUE(run(target));
        EXPECT_TRUE(dialogs.LastText().startsWith("Il catalogo ")) << name;
        // Shows that the same file does change the catalogue when it is not cancelled; without
        // this the equality after the cancelled run could hold for a file that changes nothing.
        EXPECT_NE(target.CatalogueRows(), before);
    }
}

TEST_F(CatalogueCommandsTest, CancellingTheDialogImportsNothing)
{
    // The empty path plays the part of a dialog closed without a choice.
    EXPECT_FALSE(Import({}));
    EXPECT_EQ(db.Count("faktura"), 0);
    EXPECT_TRUE(dialogs.shown.empty());
}

// The lines that can be read come in; each refused one is named with its number and why, once
// the import is done. The name-keyed import still stops at its first bad line.
TEST_F(CatalogueCommandsTest, GoodLinesComeInAndTheRefusedOnesAreNamed)
{
    const QString path = Write("bad.fmu",
        "****\r\n7;Fine;0.07;320;0;False;\r\n"
        "7 or 1=1;Hacked;0.1;100;0;False;\r\n"
        "8;Cut short;0.07;320;0;False\r\n"
        "****\r\n12;Red;0;\r\n");
    EXPECT_TRUE(Import(path));
    // The concatenation checks number and content at once: a second accepted row would give
    // "Fine|" and its name.
    EXPECT_EQ(db.Value("select group_concat(name, '|') from faktura").toString(), "Fine");
    EXPECT_EQ(db.Count("mcolor"), 1);
    ASSERT_EQ(dialogs.shown.size(), 2u); // what the file held, then the lines refused
    EXPECT_EQ(dialogs.Texts().front(), "Il catalogo " + QDir::toNativeSeparators(path)
                                           + " è stato importato: texture 1, colori 1, disegni "
                                             "0, colori delle texture 0.");
    EXPECT_EQ(dialogs.LastText(),
        "Errore nel database di texture\n"
        "Riga 3: un codice non e un numero intero: "
        "7 or 1=1;Hacked;0.1;100;0;False;\n"
        "Riga 4: manca un campo (senza \";\" finale): "
        "8;Cut short;0.07;320;0;False");
    EXPECT_FALSE(progress.isVisible());
    dialogs.paths = {path};
    TestDb named;
    EXPECT_FALSE(ImportNamedCatalogue(named.db, Texts(1), dialogs, folder.path(), progress));
    EXPECT_EQ(dialogs.LastText(), "Error in textures database\nLine 2: 7;Fine;0.07;320;0;False;");
    EXPECT_EQ(named.CatalogueRows(), QStringList());
}

// A name longer than its column is refused, naming its line and the limit, in both layouts;
// the message shows the start of the line: 20 million characters were stored before and froze
// the texture box at every opening.
TEST_F(CatalogueCommandsTest, ANameLongerThanItsColumnIsRefusedNamingTheLine)
{
    const QByteArray name(2'000'000, 'W');
    const QString keyed = Write("long.fmu", "****\r\n7;Fine;0.07;320;0;False;\r\n8;" + name +
                                                ";0.07;320;0;False;\r\n****\r\n12;" +
                                                name.left(51) + ";0;\r\n");
    EXPECT_TRUE(Import(keyed));
    EXPECT_EQ(db.Value("select group_concat(name, '|') from faktura").toString(), "Fine");
    EXPECT_EQ(db.Count("mcolor"), 0);
    const QString shown = "8;" + QString(58, u'W') + QChar(0x2026);
    EXPECT_EQ(dialogs.LastText(),
              "Errore nel database di texture\n"
              "Riga 3: il testo supera i 50 caratteri: " + shown + "\n"
              "Riga 5: il testo supera i 50 caratteri: 12;" + QString(51, u'W') + ";0;");

    const QString named = Write("long_named.fmu", "****\r\nFine;0.07;320;0;\r\n" + name +
                                                      ";0.07;320;0;\r\n");
    dialogs.paths = {named};
    TestDb byNames;
    EXPECT_FALSE(ImportNamedCatalogue(byNames.db, Texts(0), dialogs, folder.path(), progress));
    EXPECT_EQ(dialogs.LastText(), QString::fromUtf8("Ошибка записи в справочник фактур\n"
                                                    "Строка 3: текст длиннее 50 символов: ") +
                                      QString(60, u'W') + QChar(0x2026));
    EXPECT_EQ(byNames.Count("faktura"), 0);
}

// A file of many bad lines names the first twenty and counts the others.
TEST_F(CatalogueCommandsTest, ManyRefusedLinesAreCounted)
{
    QByteArray bytes = "****\r\n";
    for (int i = 0; i < 25; ++i)
        bytes += "x;Bad;0.07;320;0;False;\r\n";
    // Succeeds although not one line is accepted and the file has no second section.
    EXPECT_TRUE(Import(Write("many.fmu", bytes)));
    // One heading, twenty refused lines and the closing count make 22 lines, hence 21 line breaks;
    // 25 - 20 leaves the 5 named at the end.
    EXPECT_EQ(dialogs.LastText().count('\n'), 21);
    EXPECT_TRUE(dialogs.LastText().endsWith("\nAltre righe rifiutate: 5"));
}

TEST_F(CatalogueCommandsTest, AFileOfAnOlderInstallationReadsInItsCodePage)
{
    // The name is five single bytes in Windows-1251. They are not valid UTF-8, since the byte C0
    // never occurs there, so reading the file as UTF-8 could not give the expected name.
    EXPECT_TRUE(Import(Write("old.fmu", "****\r\n7;\xC0\xF2\xEB\xE0\xF1;0.07;320;0;False;\r\n")));
    EXPECT_EQ(db.Value("select name from faktura").toString(), QString::fromUtf8("Атлас"));
}

// A file that cannot be read is refused with a message and changes nothing: /dev/zero grew the
// program to gigabytes, a pipe held the window, and the size had no limit at all.
TEST_F(CatalogueCommandsTest, AFileThatCannotBeReadOrHasNoEndIsRefusedWithAMessage)
{
    const QString pipe = folder.filePath("pipe.fmu");
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait forever
    // and hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString huge = Write("huge.fmu", "****\r\n");
    // One byte over the limit, which the message rounds to 32.0 MB.
    ASSERT_TRUE(QFile(huge).resize(LargestCatalogueFile + 1)); // sparse: no time to write
    const QString missing = folder.filePath("missing.fmu");
    const std::pair<QString, QString> refused[] = {
        {missing, "Il file del catalogo non si può leggere: " + missing},
        {"/dev/zero", "/dev/zero non è un file ma una cartella, un dispositivo o una pipe: "
                      "scegliere un file del catalogo."},
        {pipe, pipe + " non è un file ma una cartella, un dispositivo o una pipe: scegliere un "
                      "file del catalogo."},
        {huge, "Il file " + huge + " occupa 32.0 MB; un file del catalogo ne occupa al massimo "
                                   "32 MB: non è stato importato."}};
    // Both imports must give the same message for each path, which makes eight runs against one
    // database that stays empty throughout.
    for (const auto &[path, told] : refused)
        for (const bool named : {false, true}) {
            SCOPED_TRACE(path.toStdString() + (named ? " by names" : " by keys"));
            dialogs.shown.clear();
            dialogs.paths = {path};
            EXPECT_FALSE(named ? ImportNamedCatalogue(db.db, italian, dialogs, folder.path(),
                                                      progress)
                               : ImportCatalogue(db.db, italian, dialogs, folder.path(), progress));
            EXPECT_EQ(dialogs.Texts(), QStringList{told});
            EXPECT_FALSE(progress.isVisible());
            EXPECT_EQ(db.Count("faktura"), 0);
        }
}

TEST_F(CatalogueCommandsTest, TheExportOfTheImportedSampleIsTheSampleFile)
{
    ASSERT_TRUE(Import(SamplePath()));
    // The path is given without an extension, and the export is expected to add .fmu.
    dialogs.paths = {folder.filePath("catalogue")};
    EXPECT_TRUE(ExportCatalogue(db.db, italian, dialogs, folder.path()));
    const QString path = folder.filePath("catalogue.fmu");
    // Compared byte for byte, so line ends, number formats and row order all have to survive the
    // round trip.
    EXPECT_EQ(FileBytes(path), FileBytes(SamplePath()));
    EXPECT_EQ(dialogs.LastText(),
              "creato banca -dati di texture " + QDir::toNativeSeparators(path));
    // and the file brings the same catalogue into a fresh database
    TestDb fresh;
    dialogs.paths = {path};
    EXPECT_TRUE(ImportCatalogue(fresh.db, italian, dialogs, folder.path(), progress));
    EXPECT_EQ(fresh.CatalogueRows(), db.CatalogueRows());
}

TEST_F(CatalogueCommandsTest, ANameHoldingTheSeparatorRefusesTheExport)
{
    // Written out, this name would split into two fields when the file is read back.
    db.Exec("insert into mcolor(id_server,name) values(9,'Red;blue')");
    for (auto exportTo : {&ExportCatalogue, &ExportNamedCatalogue}) {
        dialogs.paths = {folder.filePath("refused.fmu")};
        // A call through a function pointer has no default arguments, so the time that the other
        // tests leave out must be passed here.
        EXPECT_FALSE(
            exportTo(db.db, italian, dialogs, folder.path(), QDateTime::currentDateTime()));
        EXPECT_EQ(dialogs.LastText(), "Un nome non puo contenere il carattere \";\"\nRed;blue");
        // The refusal must not leave an empty or partial file behind.
        EXPECT_FALSE(QFile::exists(folder.filePath("refused.fmu")));
    }
}

TEST_F(CatalogueCommandsTest, TheNameKeyedExportBringsTheCatalogueInByNames)
{
    ASSERT_TRUE(Import(SamplePath()));
    dialogs.paths = {folder.filePath("names.fmu")};
    EXPECT_TRUE(ExportNamedCatalogue(db.db, italian, dialogs, folder.path()));
    EXPECT_TRUE(FileBytes(folder.filePath("names.fmu"))
                    .startsWith("****\r\nLumen gloss;0.07;320;0;\r\n"));
    TestDb fresh;
    dialogs.paths = {folder.filePath("names.fmu")};
    EXPECT_TRUE(ImportNamedCatalogue(fresh.db, italian, dialogs, folder.path(), progress));
    // The file carries names and no codes, so the two databases are compared through the named
    // reading instead of by their rows.
    EXPECT_EQ(ReadNamedCatalogue(fresh.db), ReadNamedCatalogue(db.db));
    // All 9 texture colours of the sample arrive, each with an id_server equal to its own id_num.
    EXPECT_EQ(fresh.Value("select count(*) from faktwc where id_server=id_num").toInt(), 9);
}

TEST(CatalogueFileFilter, TakesTheFormOfQtDialogs)
{
    // The result has Qt's form, a description followed by the pattern in brackets, and double
    // spaces in the description are kept. The wording at index 2 is English, although the messages
    // at that index are Italian.
    EXPECT_EQ(CatalogueFileFilter("CatalogueFiles.OpenDialog1.Filter", 2),
              "Textures database  NewVelkar 2 (*.fmu)");
    EXPECT_EQ(CatalogueFileFilter("CatalogueFiles.SaveDialog1.Filter", 4),
              "Texturas datosbase  NuevoVelkar 2 (*.fmu)");
    EXPECT_EQ(CatalogueFileFilter("CatalogueFiles.OpenDialog1.Filter", 0),
              QString::fromUtf8("Справочник  фактур  NewVelkar 2 (*.fmu)"));
}

} // namespace
