// Order files with the real main window: saving the current order, opening the file into
// another database, the dialogs of the import, and a file handed over by a second start.
#include "windowfixture.h"

#include "cutting/cutcontroller.h"
#include "cutting/seamspage.h"
#include "orderfiles/orderfile.h"
#include "orderfiles/orderfilescontroller.h"
#include "orderfiles/orderimport.h"
#include "orderfiles/pickdialogs.h"
#include "orderfiles/tzagrzakaz.h"
#include "orders/orderspage.h"
#include "outline/script.h"
#include "platform/dbcontrols.h"
#include "plan/plancontroller.h"
#include "platform/tforminfo.h"
#include "session/stagebits.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSpinBox>

#include <sqlite3.h>
#include <sys/stat.h>


namespace {

const int Built = session::BitValue(session::StepBit::HeaderAccepted) |
                  session::BitValue(session::StepBit::CornerCountEntered) |
                  session::BitValue(session::StepBit::GeometryEntered) |
                  session::BitValue(session::StepBit::OutlineBuilt);

const QString Script = "Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;Shov(1,0,2,1,0,0);";

// The columns an imported order takes from the file.
const char *const Carried[] = {
    "numzak",   "id_art",   "id_garpun", "zakdate",   "numschet",  "schetdate", "nsatzak",
    "bform",    "datenew",  "dateproiz", "dateizg",   "steps",     "status",    "kusad",
    "mshov",    "prim",     "dvers",     "dkoord",    "dang",      "dcut",      "dscut",
    "qang",     "cod",      "nik",       "company",   "ulica",     "gorod",     "email",
    "tel",      "namezamer", "namesost", "nameizg",   "kusady",    "spayk",     "fpoint",
    "shovshift", "angcurv"};

class OrderFilesWindowTest : public WindowFixture {
protected:
    // A catalogue whose keys differ by `offset`, with the same names.
    void MakeCatalogue(int offset)
    {
        MakeDatabase();
        WithDatabase([offset](QSqlDatabase db) {
            const auto exec = [&db](const QString &sql, const QVariantList &params) {
                platform::ExecStatement(db, sql, params);
            };
            exec("insert into client(id_server, nik, company, dom, prim) values(?, ?, ?, ?, ?)",
                 {70 + offset, "O'Brien", "Ceilings & Co", "12b", "card\r\nnote"});
            exec("insert into faktura(id_server, name, sfakt, kpr) values(?, 'Matt', 320, 0.07)",
                 {10 + offset});
            exec("insert into mcolor(id_server, name) values(?, 'White')", {20 + offset});
            exec("insert into faktwc(id_faktura, id_color) values(?, ?)",
                 {10 + offset, 20 + offset});
            exec("insert into mart(id_server, name) values(?, 'Stars')", {30 + offset});
        });
    }
    QString FilePath(const char *name) const { return ProgramDir() + name; }
    QVariant Value(const QString &sql, const QVariantList &params = {}) const
    {
        return platform::QueryValue(form->Session().ADOConnection, sql, params);
    }
    // the start adds a marker row of state 5 of its own
    int Orders() const { return Value("select count(*) from zakaz where status<>5").toInt(); }
    QString Message(int slot) const
    {
        return form->Session().MsgText[static_cast<std::size_t>(slot)];
    }
    // The order lines of a file made elsewhere, as our writer would write them.
    void WriteOrderFile(const QString &path, const QStringList &lines)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(orderfiles::OrderFileBytes(lines));
    }
    static QStringList Lines()
    {
        QStringList lines(57, "null");
        lines[1] = "5";
        lines[2] = "1";
        lines[6] = "45000";
        lines[10] = "1";
        lines[11] = "'" + Script + "'";
        lines[15] = QString::number(Built);
        lines[16] = "0";
        lines[17] = "0";
        lines[22] = "'O''Brien'";
        lines[36] = "'Matt'";
        lines[40] = "'White'";
        return lines;
    }
};

// Saved under one interface language and opened under another (Italian and Russian both ways):
// every carried column the same, the names of the catalogue rows in the language that opens it.
TEST_F(OrderFilesWindowTest, ASavedOrderOpensIntoAnotherDatabaseEqualOnEveryCarriedColumn)
{
    struct Road {
        int saving, opening;
        const char *harpoon; // harpoon 2 as the opening language names it
    };
    for (const Road road : {Road{2, 0, "черный"}, Road{0, 2, "nero"}, Road{2, 2, "nero"}}) {
        SCOPED_TRACE(road.saving * 10 + road.opening);
        const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
        dialogs.shown.clear();
        dialogs.folders.clear();
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(DatabasePath() + suffix);
        MakeCatalogue(0);
        WithDatabase([](QSqlDatabase db) {
            platform::ExecStatement(
                db,
                "insert into zakaz(numzak, id_client, id_art, id_faktura, id_garpun, zakdate, "
                "id_color, numschet, schetdate, nsatzak, bform, datenew, steps, status, kusad, "
                "mshov, prim, nik, company, ulica, gorod, email, tel, cod, dvers, dkoord, qang, "
                "namezamer, "
                "kusady, spayk, fpoint, shovshift, angcurv) values(7, 70, 30, 10, 2, 45000.3, 20, "
                "'S-1', 45001, 1, ?, 45002.75, ?, 0, 0.07, ?, ?, 'O''Brien', 'Ceilings & Co', "
                "'Main St', 'Town', 'a@b.c', '555', 5, 'v''2', ?, ?, 'Ann', 0.03, 1, ?, 2.5, ?)",
                {Script, Built, "100,20,10,0;", "O'Brien's note\r\nsecond line",
                 "0;0;300;0;300;400;",
                 "90;90;90;90;", "part plan 1;2", "1;0;0;0;"});
        });
        TFormMain::TestLanguageOverride = road.saving;
        Start();
        const bool builtThere = form->Plan().State().FigureReady;
        const QString path = FilePath("saved") + QString::number(road.saving * 10 + road.opening);
        dialogs.paths.push_back(path);
        form->OrderFiles().ToolButton26Click();
        ASSERT_EQ(dialogs.folders.size(), 1u);
        EXPECT_TRUE(dialogs.folders[0].endsWith("O'Brien-7-v'2"))
            << dialogs.folders[0].toStdString();
        ASSERT_TRUE(QFile::exists(path + ".nts"));
        std::map<std::string, QVariant> source;
        {
            QSqlQuery row = platform::RunStatement(
                form->Session().ADOConnection, "select * from zakaz where status<>5", {}, "test");
            ASSERT_TRUE(row.next());
            for (const char *column : Carried)
                source[column] = row.value(column);
        }
        EXPECT_EQ(source["prim"].toString(), "O'Brien's note\r\nsecond line");
        Stop();

        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(DatabasePath() + suffix);
        MakeCatalogue(100);
        TFormMain::TestLanguageOverride = road.opening;
        Start();
        ASSERT_EQ(Orders(), 0);
        form->OrderFiles().ImportOrderFile(path + ".nts");
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
        ASSERT_EQ(Orders(), 1);
        QSqlQuery row = platform::RunStatement(form->Session().ADOConnection,
                                               "select * from zakaz where status<>5", {}, "test");
        ASSERT_TRUE(row.next());
        for (const char *column : Carried)
            EXPECT_EQ(row.value(column), source[column]) << column;
        EXPECT_EQ(row.value("id_client").toInt(), 170);
        EXPECT_EQ(row.value("id_faktura").toInt(), 110);
        EXPECT_EQ(row.value("id_color").toInt(), 120);
        // the new order is the one the window shows, with its plan built
        EXPECT_EQ(form->Session().Zakaz->AsInteger("id_zakaz"), row.value("id_zakaz").toInt());
        EXPECT_TRUE(form->Session().Orders().OrderLocated);
        EXPECT_EQ(form->Plan().State().FigureReady, builtThere);
        EXPECT_EQ(form->TabInput->DBLookupComboBox4->currentText(),
                  QString::fromUtf8(road.harpoon));
        Stop();
    }
}

TEST_F(OrderFilesWindowTest, TheDialogsOfAnImportInTheInterfaceLanguage)
{
    MakeCatalogue(0);
    WithDatabase([](QSqlDatabase db) {
        platform::ExecStatement(db, "insert into faktura(id_server, name) values(11, 'Gloss')");
        platform::ExecStatement(db, "insert into zakaz(numzak, id_client, status, nik) "
                                    "values(5, 70, 0, 'O''Brien')");
    });
    Start();
    QStringList lines = Lines();
    lines[36] = "'Satin'";
    const QString path = FilePath("a.nts");
    WriteOrderFile(path, lines);
    std::vector<QStringList> offered;
    AnswerNext<TFormZagrFakt>([&](TFormZagrFakt &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Carico textura");
        EXPECT_EQ(dialog.Label3->text(), "Finitura a:");
        EXPECT_EQ(dialog.Label->text(), "Satin");
        EXPECT_EQ(dialog.ComboBox->currentIndex(), -1);
        offered.push_back({dialog.ComboBox->itemText(0), dialog.ComboBox->itemText(1)});
        dialog.ComboBox->setCurrentIndex(1); // Matt
        AnswerNext<TFormZagrColor>([&](TFormZagrColor &colour) {
            EXPECT_EQ(colour.windowTitle(), "Carico colore");
            colour.ComboBox->setCurrentIndex(0);
            AnswerNext<TZagrZakaz>([](TZagrZakaz &clash) {
                EXPECT_EQ(clash.Button3->text(), "Modificare il numero");
                clash.Button3->click();
            });
            colour.Button1->click();
        });
        dialog.Button1->click();
    });
    form->OrderFiles().ImportOrderFile(path);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], QStringList({"Gloss", "Matt"}));
    EXPECT_EQ(dialogs.Texts(), QStringList({Message(orderfiles::ReplaceTextureSlot)}));
    EXPECT_EQ(Value("select numzak from zakaz order by id_zakaz desc").toInt(), 6);
    EXPECT_EQ(Value("select id_faktura from zakaz order by id_zakaz desc").toInt(), 10);
    EXPECT_EQ(Value("select id_color from zakaz order by id_zakaz desc").toInt(), 20);

    // the close box declines: nothing is said and nothing stored
    dialogs.shown.clear();
    AnswerNext<TFormZagrFakt>([](TFormZagrFakt &dialog) { dialog.reject(); });
    form->OrderFiles().ImportOrderFile(path);
    EXPECT_EQ(dialogs.Texts(), QStringList({Message(orderfiles::ReplaceTextureSlot)}));
    // the clash cancelled: bad data
    dialogs.shown.clear();
    lines[36] = "'Matt'";
    WriteOrderFile(path, lines);
    AnswerNext<TZagrZakaz>([](TZagrZakaz &clash) { clash.Button1->click(); });
    form->OrderFiles().ImportOrderFile(path);
    EXPECT_EQ(dialogs.Texts(), QStringList({Message(orderfiles::BadDataSlot)}));
    EXPECT_EQ(Orders(), 2);
}

TEST_F(OrderFilesWindowTest, BadFilesEndWithTheMessageTheProgressWindowClosedAndNoRow)
{
    MakeCatalogue(0);
    Start();
    form->Session().FormInfo->Start("busy");
    QFile file(FilePath("bad.nts"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x01\x02random bytes\xff");
    file.close();
    const std::pair<QString, QString> files[] = {
        {FilePath("bad.nts"), "Non è un file d ordine: i suoi byte non danno righe d ordine."},
        {FilePath("missing.nts"), "Il file non esiste o non si può leggere."},
        {FilePath("x.td2"), "Il file non esiste o non si può leggere."}};
    for (const auto &[path, why] : files) {
        dialogs.shown.clear();
        form->OrderFiles().ImportOrderFile(path);
        EXPECT_EQ(dialogs.Texts(), QStringList({Message(orderfiles::BadDataSlot) + "\n" + why}));
    }
    EXPECT_FALSE(form->Session().FormInfo->isVisible());
    EXPECT_EQ(form->Session().FormInfo->windowTitle(), Message(orderfiles::ConstructionSlot));
    EXPECT_EQ(Orders(), 0);
}

TEST_F(OrderFilesWindowTest, AValueOutOfRangeOrAHugeFileIsRefusedNamingWhy)
{
    MakeCatalogue(0);
    Start();
    QStringList lines = Lines();
    lines[17] = "1e308"; // kusad
    WriteOrderFile(FilePath("far.nts"), lines);
    form->OrderFiles().ImportOrderFile(FilePath("far.nts"));
    EXPECT_EQ(dialogs.Texts(), QStringList({Message(orderfiles::BadDataSlot) +
                                            "\nRiga 18: \"1e308\" non è un numero da 0 a 0.5."}));
    EXPECT_EQ(Orders(), 0);

    dialogs.shown.clear();
    QFile huge(FilePath("huge.nts"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(QByteArray(2 << 20, 'x'));
    huge.close();
    form->OrderFiles().ImportOrderFile(FilePath("huge.nts"));
    EXPECT_EQ(dialogs.Texts(),
              QStringList({Message(orderfiles::BadDataSlot) +
                           "\nIl file occupa 2.0 MB; un file di questo tipo ne occupa al "
                           "massimo 1 MB."}));
    EXPECT_EQ(Orders(), 0);
}

// Files with no end to read are refused before a byte is read: /dev/zero grew the program to
// gigabytes, a pipe held the window. A note of a megabyte fits the file's limit, but not its
// column: stored, it froze every start after it.
TEST_F(OrderFilesWindowTest, AFileWithoutEndOrATextLongerThanItsColumnIsRefusedNamingWhy)
{
    MakeCatalogue(0);
    Start();
    const QString pipe = FilePath("pipe.nts");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &path : {QString("/dev/zero"), pipe}) {
        dialogs.shown.clear();
        form->OrderFiles().ImportOrderFile(path);
        EXPECT_EQ(dialogs.Texts(),
                  QStringList({Message(orderfiles::BadDataSlot) +
                               "\nNon è un file ma una cartella, un dispositivo o una pipe: "
                               "scegliere un file d'ordine."}))
            << path.toStdString();
    }
    dialogs.shown.clear();
    QStringList lines = Lines();
    lines[19] = "'" + QString("ceiling ").repeated(131'000) + "'";
    WriteOrderFile(FilePath("note.nts"), lines);
    ASSERT_LE(QFileInfo(FilePath("note.nts")).size(), orderfiles::LargestFile({}));
    form->OrderFiles().ImportOrderFile(FilePath("note.nts"));
    EXPECT_EQ(dialogs.Texts(), QStringList({Message(orderfiles::BadDataSlot) +
                                            "\nRiga 20: il testo supera i 150 caratteri."}));
    EXPECT_EQ(Orders(), 0);
}

// A disk that fills: writes to the database file and its log fail as a full disk makes them fail,
// so that a transaction fails at its commit, where the journal was written and synced already
// (or, with the window's commits logged, as the log is written).
class FullDisk {
public:
    FullDisk()
    {
        Real() = sqlite3_vfs_find(nullptr);
        Vfs() = *Real();
        Vfs().zName = "full-disk";
        Vfs().pNext = nullptr;
        Vfs().xOpen = Open;
        sqlite3_vfs_register(&Vfs(), 1);
    }
    ~FullDisk()
    {
        sqlite3_vfs_unregister(&Vfs());
        Full() = false;
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
    static bool &Full()
    {
        static bool full = false;
        return full;
    }

private:
    static sqlite3_vfs *&Real()
    {
        static sqlite3_vfs *real = nullptr;
        return real;
    }
    static sqlite3_vfs &Vfs()
    {
        static sqlite3_vfs vfs{};
        return vfs;
    }
    // the database file's own methods and the log's may differ (the log maps no shared memory):
    // each kind is wrapped apart
    template <int Kind>
    static const sqlite3_io_methods *&Methods()
    {
        static const sqlite3_io_methods *methods = nullptr;
        return methods;
    }
    template <int Kind>
    static void Fill(sqlite3_file *file)
    {
        static sqlite3_io_methods filling{};
        Methods<Kind>() = file->pMethods;
        filling = *file->pMethods;
        filling.xWrite = [](sqlite3_file *f, const void *data, int amount, sqlite3_int64 at) {
            return Full() ? SQLITE_FULL : Methods<Kind>()->xWrite(f, data, amount, at);
        };
        file->pMethods = &filling;
    }
    static int Open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags,
                    int *outFlags)
    {
        const int opened = Real()->xOpen(Real(), name, file, flags, outFlags);
        if (opened != SQLITE_OK || !file->pMethods)
            return opened;
        if (flags & SQLITE_OPEN_MAIN_DB)
            Fill<SQLITE_OPEN_MAIN_DB>(file);
        else if (flags & SQLITE_OPEN_WAL)
            Fill<SQLITE_OPEN_WAL>(file);
        return opened;
    }
};

// The database's own faults met in the middle of an import are told in the interface language,
// with what to do: SQLite's English ("database is locked", "database or disk is full") was shown.
TEST_F(OrderFilesWindowTest, ADatabaseFaultInAnImportIsToldInTheInterfaceLanguage)
{
    MakeCatalogue(0);
    const FullDisk disk;
    Start();
    WriteOrderFile(FilePath("a.nts"), Lines());
    const QString file = QDir::toNativeSeparators(DatabasePath());
    const QString importError = Message(orderfiles::ImportsErrorSlot) + "\n";
    {
        QSqlDatabase other = platform::CreateDatabaseFile(DatabasePath(), "other program");
        platform::ExecStatement(other, "BEGIN EXCLUSIVE");
        form->OrderFiles().ImportOrderFile(FilePath("a.nts"));
        platform::ExecStatement(other, "ROLLBACK");
        other.close();
    }
    QSqlDatabase::removeDatabase("other program");
    EXPECT_EQ(dialogs.Texts(), QStringList({importError + Message(300).arg(file)}));
    EXPECT_EQ(Orders(), 0);

    dialogs.shown.clear();
    FullDisk::Full() = true;
    form->OrderFiles().ImportOrderFile(FilePath("a.nts"));
    FullDisk::Full() = false;
    EXPECT_EQ(dialogs.Texts(),
              QStringList({importError + "Il disco del database " + file +
                           " è pieno: la modifica non è stata salvata. Liberare spazio sul disco "
                           "e riprovare."}));
    EXPECT_EQ(Orders(), 0);
    // with room again, the same file goes in
    dialogs.shown.clear();
    form->OrderFiles().ImportOrderFile(FilePath("a.nts"));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(Orders(), 1);
}

// A side or a diagonal that holds no number was stored as "0_1=nan" with no length shown.
TEST_F(OrderFilesWindowTest, AScriptWithoutANumberIsRefusedInEveryLanguageAndStoresNothing)
{
    MakeCatalogue(0);
    for (const int language : {0, 2}) {
        for (const char *script : {"Last=4;0_1=nan;1_2=300.0000;2_3=300;0_3=400;0_2=500;",
                                   "Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=inf;",
                                   "Last=4;0_1=300;1_2=NaN;2_3=300;0_3=400;0_2=500;"}) {
            SCOPED_TRACE(std::to_string(language) + script);
            TFormMain::TestLanguageOverride = language;
            Start();
            TFormMain::TestLanguageOverride.reset();
            QStringList lines = Lines();
            lines[11] = QString("'") + script + "'";
            WriteOrderFile(FilePath("nan.nts"), lines);
            dialogs.shown.clear();
            form->OrderFiles().ImportOrderFile(FilePath("nan.nts"));
            ASSERT_EQ(dialogs.Texts().size(), 1);
            EXPECT_TRUE(dialogs.LastText().startsWith(Message(orderfiles::BadDataSlot)));
            EXPECT_TRUE(dialogs.LastText().contains("12")); // the script's line, counted from 1
            EXPECT_EQ(Orders(), 0);
            EXPECT_EQ(Value("select count(*) from client").toInt(), 1); // the catalogue's own
            Stop();
        }
    }
}

// What the opening of the file would refuse is not written: a shrink out of its range or one
// that is no number, as another database may hold them, is named with its line; the save dialog
// is not asked.
TEST_F(OrderFilesWindowTest, AnOrderWhoseFileWouldBeRefusedIsNotWritten)
{
    MakeCatalogue(0);
    WithDatabase([](QSqlDatabase db) {
        platform::ExecStatement(db,
                                "insert into zakaz(numzak, id_client, id_faktura, zakdate, "
                                "nsatzak, bform, steps, nik, kusad, kusady) "
                                "values(5, 70, 10, 45000, 1, ?, ?, 'O''Brien', 0.6, 0.6)",
                                {Script, Built});
    });
    struct Case {
        const char *kusad;
        int language;
        const char *told;
    };
    for (const Case &c :
         {Case{"0.6", 2,
               "L'ordine non è stato scritto nel file: Riga 18: \"0.6\" non è un numero da 0 a "
               "0.5."},
          Case{"1e999", 0,
               "Заказ не записан в файл: Строка 18: «inf» — не число, не текст в апострофах и не "
               "null."}}) {
        SCOPED_TRACE(c.kusad);
        WithDatabase([&c](QSqlDatabase db) {
            platform::ExecStatement(db, QString("update zakaz set kusad=%1").arg(c.kusad));
        });
        TFormMain::TestLanguageOverride = c.language;
        const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
        Start();
        dialogs.shown.clear();
        dialogs.folders.clear();
        dialogs.paths.push_back(FilePath("refused.nts"));
        form->OrderFiles().ToolButton26Click();
        EXPECT_EQ(dialogs.Texts(), QStringList({QString::fromUtf8(c.told)}));
        EXPECT_TRUE(dialogs.folders.empty());
        EXPECT_FALSE(QFile::exists(FilePath("refused.nts")));
        dialogs.paths.clear();
        Stop();
    }
}

// A stored script larger than any ceiling's is refused before it is read, naming its line, as
// its order opens without reading it: the file was refused only after 40 MB were read and copied.
TEST_F(OrderFilesWindowTest, AScriptLargerThanACeilingsIsRefusedUnread)
{
    MakeCatalogue(0);
    // blanks after the last statement: no statement, but bytes
    const QString large =
        Script + QString(outline::MaxScriptBytes + 1 - Script.size(), QChar(' '));
    WithDatabase([&large](QSqlDatabase db) {
        platform::ExecStatement(db,
                                "insert into zakaz(numzak, id_client, id_faktura, zakdate, "
                                "nsatzak, bform, steps, nik, kusad, kusady) "
                                "values(5, 70, 10, 45000, 1, ?, ?, 'O''Brien', 0.06, 0.06)",
                                {large, Built});
    });
    TFormMain::TestLanguageOverride = 2;
    const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
    Start();
    dialogs.shown.clear();
    dialogs.paths.push_back(FilePath("large.nts"));
    form->OrderFiles().ToolButton26Click();
    EXPECT_EQ(dialogs.Texts(),
              QStringList({"L'ordine non è stato scritto nel file: Riga 12: lo script di "
                           "costruzione occupa 2097153 byte; quello di un soffitto ne occupa al "
                           "massimo 2097152."}));
    EXPECT_FALSE(QFile::exists(FilePath("large.nts")));
}

TEST_F(OrderFilesWindowTest, ADesignerDrawingsSeamLineIsRenumberedByTheNextLayout)
{
    MakeCatalogue(0);
    Start();
    QStringList lines = Lines();
    lines[11] = "'Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;Shov(1,0,3,1,0,0);'";
    const QString path = FilePath("drawing.td2");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((lines.join("\r\n") + "\r\n").toUtf8());
    file.close();
    form->OrderFiles().ImportOrderFile(path);
    ASSERT_EQ(Orders(), 1);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    // the seam line the drawing numbered by sides is the pair the seams page shows, and the
    // script names it so
    const QString script = Value("select bform from zakaz where status<>5").toString();
    const int line = form->TabSquare->UpDownShov->value();
    EXPECT_GE(line, 1);
    EXPECT_EQ(script, QString("Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;Shov(1,0,%1,1,0,0);")
                          .arg(line));
    EXPECT_EQ(Value("select steps from zakaz where status<>5").toInt() & (Built | 8192),
              Built | 8192);
    EXPECT_FALSE(form->Cut().State().LoadedFromFile);
}

} // namespace
