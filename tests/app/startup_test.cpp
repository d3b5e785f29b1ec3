#include "windowfixture.h"

#include "additions/additionspage.h"
#include "cutting/seamspage.h"
#include "multitexture/multiplan.h"
#include "outline/outlinecontroller.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"
#include "sheets/printpage.h"

#include "app/aboutbox.h"
#include "catalogue/cataloguecontroller.h"
#include "catalogue/tformclient.h"
#include "orderfiles/orderfile.h"
#include "orderfiles/orderfilescontroller.h"
#include "orders/orderscontroller.h"
#include "orders/orderslistmodel.h"
#include "orders/orderslistpanel.h"
#include "orders/orderspage.h"
#include "pictures/picturefile.h"
#include "platform/dataset.h"
#include "outline/sidecolumns.h"
#include "session/schema.h"
#include "session/stagebits.h"
#include "session/upgrades.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <unistd.h>
#include <QProcess>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QVariant Value(TFormMain &form, const QString &sql)
{
    return platform::QueryValue(form.Session().ADOConnection, sql);
}

class StartupTest : public WindowFixture {};

TEST_F(StartupTest, WithADatabaseTheListOpensOnTheFirstTick)
{
    MakeDatabase();
    TFormMain &main = Start(false);
    EXPECT_FALSE(main.StartupFailed());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(main.Timerserver->isActive());
    EXPECT_FALSE(main.Session().Zakaz->Active()); // the list waits for the timer
    main.TimerserverTimer();
    EXPECT_FALSE(main.Timerserver->isActive());
    EXPECT_TRUE(main.Session().Zakaz->Active());
    EXPECT_TRUE(main.Session().Orders().FollowOrderList);
    EXPECT_FALSE(main.Session().Orders().TimerFirstRun);
    // a later tick does not reopen the list
    main.Session().Zakaz->Close();
    main.TimerserverTimer();
    EXPECT_FALSE(main.Session().Zakaz->Active());
}

// The window started on a user data folder of the test's own.
class DataFolderTest : public WindowFixture {
protected:
    PrivateDataFolder data; // outlives the window, which the fixture's tear-down ends
};

TEST_F(DataFolderTest, WithoutADatabaseBesideTheProgramTheFirstStartMakesOneInTheDataFolder)
{
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed()) << dialogs.LastText().toStdString();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(main.Session().Settings().DatabaseDir, data.ProgramData());
    EXPECT_TRUE(QFile::exists(data.ProgramData() + "kvdb.sqlite"));
    EXPECT_FALSE(QFile::exists(DatabasePath())); // the program's folder stays as it was
    EXPECT_TRUE(main.Session().Zakaz->Active());
    EXPECT_EQ(Value(main, "select count(*) from statuszak").toInt(), 3);
    platform::ExecStatement(main.Session().ADOConnection,
                            "insert into zakaz(nik, numzak) values('Mine', 1)");
    Stop();
    TFormMain &again = Start();
    ASSERT_FALSE(again.StartupFailed()) << dialogs.LastText().toStdString();
    EXPECT_EQ(Value(again, "select count(*) from zakaz where nik = 'Mine'").toInt(), 1);
    EXPECT_FALSE(QFile::exists(DatabasePath()));
}

TEST_F(DataFolderTest, ADatabaseBesideTheProgramIsUsedAndNoneIsMadeInTheDataFolder)
{
    MakeBuiltOrder();
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed()) << dialogs.LastText().toStdString();
    EXPECT_EQ(main.Session().Settings().DatabaseDir, ProgramDir());
    EXPECT_EQ(Value(main, "select count(*) from zakaz where nik = 'K1'").toInt(), 1);
    EXPECT_FALSE(QFile::exists(data.ProgramData()));
}

TEST_F(DataFolderTest, ADataFolderThatCannotBeMadeShowsStartupErrorAndNoList)
{
    QFile blocker(data.ProgramData().chopped(1)); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TFormMain &main = Start();
    EXPECT_TRUE(main.StartupFailed());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith("Startup error\n"));
    EXPECT_TRUE(dialogs.shown[0].text.contains(data.ProgramData().chopped(1)));
    EXPECT_FALSE(main.Timerserver->isActive());
    EXPECT_EQ(main.Session().Zakaz, nullptr);
    EXPECT_TRUE(QFileInfo(blocker).isFile());
    // the texts were applied before the database step
    EXPECT_EQ(main.Session().MsgText[55], "Uscita");
}

TEST_F(StartupTest, ConstructorDefaultsWithoutSettings)
{
    MakeDatabase();
    TFormMain &main = Start();
    EXPECT_EQ(main.Session().LangIndex, 2);
    EXPECT_EQ(main.Outline().State().CornerCount, 0);
    EXPECT_EQ(main.Session().Settings().DecimalDigits, 1);
    EXPECT_EQ(main.Session().Settings().DefaultCornerCount, 3);
    EXPECT_DOUBLE_EQ(main.Session().Settings().MaxBuildError, 1.0);
    EXPECT_DOUBLE_EQ(main.Session().Settings().FreeOffcutArea, 1.5);
    EXPECT_DOUBLE_EQ(main.Session().Settings().PaidOffcutShare, 0.5);
    EXPECT_DOUBLE_EQ(main.Session().Settings().ZoomFactor, 1.0);
    EXPECT_EQ(main.Session().Settings().OrderDays, 7);
    EXPECT_EQ(main.Session().Settings().ArchiveDays, 2);
    EXPECT_EQ(main.Session().Settings().SettlementDays, 100);
    EXPECT_EQ(main.Session().Settings().PrinterIndex, -1);
    EXPECT_TRUE(main.Session().Settings().ShowDimensions);
    EXPECT_FALSE(main.Session().Settings().ConfirmExit);
    EXPECT_TRUE(main.Session().Settings().NoSelfCrossing); // a first start has the defaults too
    EXPECT_TRUE(main.Session().Settings().StripsFromBelow);
    EXPECT_EQ(main.Session().Settings().DateZak, QDate::currentDate().addDays(-100));
    EXPECT_EQ(main.Session().Orders().OrderFilter, "(zakaz.status=0)");
    EXPECT_EQ(main.Session().Orders().LocateOpts, platform::LocateCaseInsensitive);
    EXPECT_EQ(main.Session().Settings().AppDir, ProgramDir());
    EXPECT_EQ(main.Session().Settings().DatabaseDir, ProgramDir());
    const session::Settings &settings = main.Session().Settings();
    // the user's files go to the home folder of the test, which has no documents folder
    for (const QString &folder : {settings.OrderFilesDir, settings.SettlementDir,
                                  settings.ClientExportDir, settings.TextureExportDir})
        EXPECT_EQ(folder, QDir::homePath() + "/");
    EXPECT_EQ(main.Session().Settings().SharedFilesDir, ProgramDir());
    EXPECT_EQ(main.Session().MsgText.size(), static_cast<std::size_t>(texts::MessageSlotCount));
    EXPECT_TRUE(main.Session().MsgText[50].isEmpty());
    EXPECT_TRUE(main.Session().MsgText[265].isEmpty()); // between the tables and the program's own
    EXPECT_EQ(main.Session().DisplayFormatOf("SForm"), "0.#");
    // a first start prints one copy of each sheet, never none
    for (int copies : {main.Session().Settings().CopiesFax, main.Session().Settings().CopiesDrawing, main.Session().Settings().CopiesDraft, main.Session().Settings().CopiesCoords,
                       main.Session().Settings().CopiesStrips})
        EXPECT_EQ(copies, 1);
    for (QWidget *page : std::initializer_list<QWidget *>{main.TabBaseForm, main.TabForms, main.TabSquare, main.TabPrint})
        EXPECT_FALSE(page->isEnabled());
    for (QPushButton *button : {main.ButtonBF, main.ButtonS, main.ButtonP, main.ButtonCalc})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(main.PageControl1->isTabVisible(5));
    EXPECT_EQ(main.TabBaseForm->Outline.Label85->text(), main.Session().MsgText[20] + "C");
}

TEST_F(StartupTest, SettingsFromTheKeyAndTheirDefaultsWhenPresent)
{
    MakeDatabase();
    WriteSetting("nDigit", "3");
    WriteSetting("Zoom", "150");
    WriteSetting("KSObr", "25");
    WriteSetting("Quit", "1");
    WriteSetting("n_page2", "4");
    WriteSetting("flDayR", "1");
    WriteSetting("n_day", "30");
    TFormMain &main = Start();
    EXPECT_EQ(main.Session().Settings().DecimalDigits, 3);
    EXPECT_DOUBLE_EQ(main.Session().Settings().ZoomFactor, 1.5);
    EXPECT_DOUBLE_EQ(main.Session().Settings().PaidOffcutShare, 0.25);
    EXPECT_TRUE(main.Session().Settings().ConfirmExit);
    EXPECT_EQ(main.Session().Settings().CopiesFax, 1);
    EXPECT_EQ(main.Session().Settings().CopiesDrawing, 4);
    EXPECT_TRUE(main.Session().Settings().NoSelfCrossing); // the default of a present key
    EXPECT_DOUBLE_EQ(main.Session().Settings().MinSideLength, 1.0);
    EXPECT_EQ(main.Session().DisplayFormatOf("PForm"), "0.###");
    EXPECT_TRUE(main.Session().Orders().OrderFilter.contains(
        "DateValue('" + QDate::currentDate().addDays(-30).toString("dd/MM/yyyy") + "')"));
}

TEST_F(StartupTest, SchemaUpgradesAndRenamesOnAnOlderDatabase)
{
    WithDatabase([](QSqlDatabase db) {
        session::CreateSchema(db);
        // an older file: no curved sides, seam shift or version stamp; three harpoons
        for (const char *table : {"zakaz", "zakar"}) {
            platform::ExecStatement(db, QString("alter table %1 drop column angcurv").arg(table));
            platform::ExecStatement(db, QString("alter table %1 drop column shovshift").arg(table));
        }
        platform::ExecStatement(db, "alter table sdparam drop column versnum");
        platform::ExecStatement(db, "drop table garpun");
        platform::ExecStatement(db, "create table garpun (id_garpun INTEGER PRIMARY KEY "
                                    "AUTOINCREMENT, garpun VARCHAR(50))");
        platform::ExecStatement(db, "insert into garpun(garpun) values ('white'),('black'),"
                                    "('without harpoon')");
        platform::ExecStatement(db, "update printpar set datatxt='' where id_par=9");
        // nor the indexes of the order-status window
        for (const char *index : {"zakaz_status_date", "zakaz_status_sums", "faktura_server",
                                  "mcolor_server"})
            platform::ExecStatement(db, QString("drop index %1").arg(index));
    });
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed()) << dialogs.LastText().toStdString();
    for (const char *table : {"zakaz", "zakar"}) {
        const QSqlRecord record = main.Session().ADOConnection.record(table);
        EXPECT_GE(record.indexOf("angcurv"), 0) << table;
        EXPECT_GE(record.indexOf("shovshift"), 0) << table;
    }
    EXPECT_EQ(Value(main, "select versnum from sdparam").toInt(), 84);
    EXPECT_EQ(Value(main, "select count(*) from zakaz where status=5").toInt(), 1);
    EXPECT_EQ(Value(main, "select count(*) from garpun").toInt(), 5);
    EXPECT_EQ(Value(main, "select garpun from garpun where id_garpun=5").toString(), "invisibile");
    EXPECT_EQ(Value(main, "select garpun from garpun where id_garpun=3").toString(),
              "senza un arpione");
    EXPECT_EQ(Value(main, "select statuszak from statuszak where id_statzak=2").toString(),
              "in fabbrica");
    EXPECT_TRUE(Value(main, "select datatxt from printpar where id_par=9").toString()
                    .contains("_______________ лет"));
    EXPECT_EQ(Value(main, "select count(*) from sqlite_master where type='index' and name in "
                          "('zakaz_status_date', 'zakaz_status_sums', 'faktura_server', "
                          "'mcolor_server')").toInt(), 4);
    // a second start changes nothing more
    Stop();
    Start();
    EXPECT_EQ(Value(*form, "select count(*) from zakaz where status=5").toInt(), 1);
    EXPECT_EQ(Value(*form, "select count(*) from garpun").toInt(), 5);
}

// A texture name an earlier build stored at a million characters cost every start seconds in
// the lists that show it: the first start cuts it to its column and says so once the window
// stands, and the next start has nothing to say.
TEST_F(StartupTest, ATextLongerThanItsColumnIsCutAndSaidOnce)
{
    MakeDatabase();
    // a client's note and the warranty terms are memos: twenty million characters of either
    // held the clients window and the print page for minutes
    WithDatabase([](QSqlDatabase db) {
        platform::ExecStatement(db, "insert into faktura(id_faktura, id_server, name) "
                                    "values(3, 3, ?)",
                                {QString(1000000, 'M')});
        platform::ExecStatement(db, "insert into client(id_client, nik, prim) values(4, 'A', ?)",
                                {QString(session::MaxMemoLength + 1, 'C')});
        platform::ExecStatement(db, "update printpar set datatxt=? where id_par=9",
                                {QString(1000000, 'W')});
    });
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed()) << dialogs.LastText().toStdString();
    EXPECT_TRUE(dialogs.shown.empty()) << "no box holds the start";
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.Texts(),
              QStringList({"Alcuni testi del database erano più lunghi dei loro campi: sono stati "
                           "tagliati alla lunghezza del campo.\n\"" + QString(30, 'C') +
                           "…\" (client.Prim, riga 4): 65536 caratteri, ora 65535\n\"" +
                           QString(30, 'M') +
                           "…\" (faktura.Name, riga 3): 1000000 caratteri, ora 50\n\"" +
                           QString(30, 'W') +
                           "…\" (printpar.datatxt, riga 9): 1000000 caratteri, ora 65535"}));
    EXPECT_EQ(Value(main, "select name from faktura").toString(), QString(50, 'M'));
    EXPECT_EQ(Value(main, "select prim from client").toString(), QString(65535, 'C'));
    EXPECT_EQ(Value(main, "select datatxt from printpar where id_par=9").toString(),
              QString(65535, 'W'));
    Stop();
    dialogs.shown.clear();
    Start();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
}

// An earlier build stored an order's note and name beyond their columns, its split and corners
// beyond a ceiling's and a picture larger than the sheets print: the first start cuts the texts
// and the split and leaves the corners as stored, unread, saying both once; after the start, off the window's
// thread, the picture is made the size the sheets print. The next start has nothing to do; a
// note written too long after it is cut as its order opens.
TEST_F(StartupTest, AnOrdersOverlongTextsAreCutAndAStoredPictureScaledOnce)
{
    MakeDatabase();
    QImage large(2200, 1100, QImage::Format_RGB32);
    large.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(large.save(&buffer, "BMP"));
    const QString corners = QString("1.0000;").repeated(2000);
    const QString split = QString("a1;12;7;0.0700;0;0;0.0650;0;3;5;4;b")
                              .repeated(multitexture::MaxPlanTextLength / 35 + 1);
    const QString curved = QString("12;").repeated(1000); // a ceiling's sides: 201 at most
    WithDatabase([&](QSqlDatabase db) {
        platform::ExecStatement(db, "insert into zakaz(nik, numzak, zakdate, prim, DKoord, "
                                    "fpoint, angcurv) values(?, 1, 45000, ?, ?, ?, ?)",
                                {QString(1000, 'n'), QString(1000, 'p'), corners, split,
                                 curved});
        platform::ExecStatement(db, "insert into nvqimage(data) values(?)", {bmp});
    });
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed()) << dialogs.LastText().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.Texts(),
              QStringList({"Alcuni testi del database erano più lunghi dei loro campi: sono stati "
                           "tagliati alla lunghezza del campo.\n\"" + QString(30, 'p') +
                           "…\" (zakaz.prim, riga 1): 1000 caratteri, ora 150\n\"" +
                           QString(30, 'n') +
                           "…\" (zakaz.nik, riga 1): 1000 caratteri, ora 50\n\"" +
                           split.left(30) + "…\" (zakaz.fpoint, riga 1): " +
                           QString::number(split.size()) + " caratteri, ora " +
                           QString::number(multitexture::MaxPlanTextLength) + "\n\"" +
                           curved.left(30) + "…\" (zakaz.angcurv, riga 1): 3000 caratteri, ora " +
                           QString::number(outline::MaxCurvedSidesLength) +
                           "\n\nAlcuni disegni "
                           "del database sono più lunghi di quelli di qualsiasi soffitto: restano "
                           "come sono e non vengono letti; l'ordine si costruisce dalle sue "
                           "misure.\n\"" + corners.left(30) + "…\" (zakaz.DKoord, riga 1): 14000 "
                           "caratteri, quelli di un soffitto al massimo 10452"}));
    EXPECT_EQ(Value(main, "select length(prim) + length(nik) from zakaz where numzak=1").toInt(),
              200);
    EXPECT_EQ(Value(main, "select DKoord from zakaz where numzak=1").toString(), corners);
    EXPECT_EQ(Value(main, "select fpoint from zakaz where numzak=1").toString(),
              split.left(multitexture::MaxPlanTextLength));
    EXPECT_EQ(Value(main, "select angcurv from zakaz where numzak=1").toString(),
              curved.left(outline::MaxCurvedSidesLength));

    main.show();
    QElapsedTimer waited;
    waited.start();
    QCoreApplication::processEvents();
    // the whole file is checked once the window shows, then the pictures are scaled beside it
    while ((main.DatabaseCheckRunning()
            || !session::StoredPicturesScaled(main.Session().ADOConnection))
           && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const pictures::PictureResult kept =
        pictures::DecodeBmp(Value(main, "select data from nvqimage").toByteArray());
    ASSERT_TRUE(kept) << kept.detail;
    EXPECT_EQ(kept.image->size(), QSize(2048, 1024));
    EXPECT_EQ(kept.image->pixel(1000, 500), qRgb(255, 0, 0));
    EXPECT_TRUE(session::StoredPicturesScaled(main.Session().ADOConnection));

    Stop();
    dialogs.shown.clear();
    Start();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();

    // a note an earlier build wrote too long since: cut as the order opens, and said
    Stop();
    WithDatabase([&](QSqlDatabase db) {
        platform::ExecStatement(db, "update zakaz set prim=? where numzak=1",
                                {QString(3000000, 'q')});
    });
    TFormMain &again = Start();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.Texts(),
              QStringList({"Alcuni testi del database erano più lunghi dei loro campi: sono stati "
                           "tagliati alla lunghezza del campo.\n\"" + QString(30, 'q') +
                           "…\" (zakaz.prim, riga 1): 3000000 caratteri, ora 150"}));
    EXPECT_EQ(Value(again, "select prim from zakaz where numzak=1").toString(), QString(150, 'q'));
}

// The pages a note of twenty million characters held go back to the disk at the start after the
// one that cut it: left in the file, the check of the whole file copied them into memory at
// every start.
TEST_F(StartupTest, TheFileGivesBackWhatACutFreed)
{
    MakeDatabase();
    WithDatabase([&](QSqlDatabase db) {
        platform::ExecStatement(db, "insert into zakaz(nik, numzak, zakdate, prim) "
                                    "values('Rossi', 1, 45000, ?)",
                                {QString(20000000, 'p')});
    });
    const qint64 stored = QFileInfo(DatabasePath()).size();
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed()) << dialogs.LastText().toStdString();
    EXPECT_EQ(Value(main, "select prim from zakaz where numzak=1").toString(), QString(150, 'p'));
    EXPECT_EQ(Value(main, "select nik from zakaz where numzak=1").toString(), "Rossi");
    EXPECT_GT(stored, 20000000);
    Stop();
    TFormMain &next = Start();
    EXPECT_EQ(Value(next, "select prim from zakaz where numzak=1").toString(), QString(150, 'p'));
    EXPECT_EQ(Value(next, "select nik from zakaz where numzak=1").toString(), "Rossi");
    EXPECT_LT(QFileInfo(DatabasePath()).size(), 2000000);
}

// Corners stored longer than a ceiling's are not read as their order opens, as the plan leaves
// them: an order that builds replaces them with the corners it builds, one whose outline is not
// yet entered keeps them as stored. 16 MB of corners read at the opening cost it half a second.
TEST_F(StartupTest, CornersLongerThanACeilingsAreNotReadAsTheOrderOpens)
{
    const QString corners = QString("1.0000;").repeated(outline::MaxCornerCoordinatesLength);
    for (const int steps : {7, 1}) {
        Stop();
        QFile::remove(DatabasePath());
        MakeBuiltOrder();
        WithDatabase([&](QSqlDatabase db) {
            platform::ExecStatement(db, "update zakaz set DKoord=?, steps=?", {corners, steps});
        });
        TFormMain &main = Start();
        QCoreApplication::processEvents();
        ASSERT_FALSE(main.StartupFailed()) << dialogs.LastText().toStdString();
        const platform::DataSet &order = *main.Session().TableZakaz;
        ASSERT_EQ(order.RecordCount(), 1);
        if (steps == 7) {
            EXPECT_TRUE(main.Plan().State().FigureReady);
            const QString built = RowValue("DKoord").toString();
            EXPECT_TRUE(built.startsWith("0.0000;0.0000;")) << built.left(80).toStdString();
            EXPECT_EQ(order.AsString("DKoord"), built);
        } else {
            EXPECT_FALSE(main.Plan().State().FigureReady);
            EXPECT_TRUE(order.IsNull("DKoord")) << "not built";
            EXPECT_EQ(RowValue("DKoord").toString(), corners) << "not built";
        }
    }
}

// A database another program wrote: a date with a decimal comma sorted above every number and
// was loaded as the newest order at every start, an order without its state was in no list, and
// an order whose number is no whole number is named as stored once the window stands.
TEST_F(StartupTest, NumbersAnotherProgramStoredAreMadeNumbersAndTheRestNamed)
{
    MakeDatabase();
    WithDatabase([](QSqlDatabase db) {
        for (const char *order : {"'Rossi', 1, 45200, 1", "'Rossi', 2, '45000,5', 1",
                                  "'Rossi', 7.5, 44000, 1", "'Rossi', 4, 44500, null"})
            platform::ExecStatement(
                db, QStringLiteral("insert into zakaz(nik, numzak, zakdate, nsatzak) values(%1)")
                        .arg(QLatin1String(order)));
    });
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed()) << dialogs.LastText().toStdString();
    EXPECT_TRUE(dialogs.shown.empty()) << "no box holds the start";
    EXPECT_EQ(main.Session().Zakaz->RecordCount(), 4);
    EXPECT_EQ(main.Session().Zakaz->AsInteger("numzak"), 1); // the newest
    QStringList listed;
    const OrdersListModel &list = *main.Orders().List().DBGrid1Model;
    for (int row = 0; row < list.rowCount(); ++row)
        listed << list.data(list.index(row, 0), Qt::DisplayRole).toString();
    EXPECT_EQ(listed, QStringList({"Rossi-1", "Rossi-2", "Rossi-4", "Rossi-7.5"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.Texts(),
              QStringList({"Il database contiene ordini con numeri scritti in una forma che il "
                           "programma non legge (un testo, o una frazione dove serve un numero "
                           "intero): l ordine Rossi-7.5. Controllare questi ordini."}));
    Stop();
    dialogs.shown.clear();
    Start();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
}

// Each start names every harpoon in its language: none keeps the name of the language before.
TEST_F(StartupTest, EveryLanguageNamesEveryHarpoonAfterAnother)
{
    MakeDatabase();
    const char *invisible[] = {"невидимый", "invisible", "invisibile", "invisibles", "invisible"};
    for (int lang : {0, 4, 2, 4}) {
        TFormMain::TestLanguageOverride = lang;
        TFormMain &main = Start();
        TFormMain::TestLanguageOverride.reset();
        ASSERT_FALSE(main.StartupFailed());
        EXPECT_EQ(Value(main, "select garpun from garpun where id_garpun=5").toString(),
                  QString::fromUtf8(invisible[lang]))
            << lang;
        EXPECT_EQ(Value(main, "select count(*) from garpun where garpun like '%ый'").toInt(),
                  lang == 0 ? 4 : 0); // no Russian name left but in Russian
        Stop();
    }
}

TEST_F(StartupTest, AutoArchiveMovesProducedOrdersAndDropsDeletedOnes)
{
    const QDate old = QDate::currentDate().addDays(-3);
    WithDatabase([&](QSqlDatabase db) {
        session::CreateSchema(db);
        const double day = platform::DayNumber(old);
        platform::ExecStatement(db, "insert into zakaz(Id_zakaz, nik, numzak, zakdate, nsatzak, "
                                    "status) values (1,'A',1,?,3,0),(2,'A',2,?,2,0),"
                                    "(3,'A',3,?,1,1)",
                                {day, day, day});
    });
    WriteSetting("flautoarch", "1");
    WriteSetting("Dayarch", "2");
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed());
    EXPECT_EQ(Value(main, "select count(*) from zakar where numzak=1 and status=2").toInt(), 1);
    EXPECT_EQ(Value(main, "select count(*) from zakaz where id_zakaz in (1,3)").toInt(), 0);
    EXPECT_EQ(Value(main, "select status from zakaz where id_zakaz=2").toInt(), 0);
}

TEST_F(StartupTest, RefusedCloseKeepsTheWindowAndTheListFollowing)
{
    MakeBuiltOrder();
    WriteSetting("Quit", "1");
    TFormMain &main = Start();
    main.show();
    ASSERT_TRUE(main.Plan().State().FigureReady);
    dialogs.answers = {false};
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].question);
    EXPECT_EQ(dialogs.shown[0].text, "Uscita");
    EXPECT_EQ(dialogs.shown[0].caption, main.Session().MsgText[52]);
    EXPECT_TRUE(main.Session().Orders().FollowOrderList);
    EXPECT_TRUE(main.Plan().State().FigureReady);
    dialogs.answers = {true};
    EXPECT_TRUE(main.close());
    EXPECT_FALSE(main.Session().Orders().FollowOrderList);
}

TEST_F(StartupTest, TheExitMenuAnsweredNoKeepsTheBuiltFigure)
{
    MakeBuiltOrder();
    WriteSetting("Quit", "1");
    TFormMain &main = Start();
    main.show();
    ASSERT_TRUE(main.Plan().State().FigureReady);
    dialogs.answers = {false};
    main.N6Click();
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.Plan().State().FigureReady);
}

TEST_F(StartupTest, TheGridSettingPressesTheGridButtonsAndShowsTheirSteps)
{
    MakeDatabase();
    WriteSetting("Setka", "1");
    TFormMain &main = Start();
    EXPECT_TRUE(main.Plan().State().GridOnPlan);
    for (const char *name : {"ToolButton33", "ToolButton37", "ToolButton40"})
        EXPECT_TRUE(Named<QAction>(&main, name)->isChecked()) << name;
    for (const char *name : {"Panel4", "Panel22", "Panel23"})
        EXPECT_FALSE(Named<QWidget>(&main, name)->isHidden()) << name;
}

TEST_F(StartupTest, HandEditedSettingsStayWithinTheirRanges)
{
    MakeDatabase();
    WriteSetting("Zoom", "100000");
    WriteSetting("nDigit", "99999999999");
    WriteSetting("Quit", "0.5");
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed());
    EXPECT_DOUBLE_EQ(main.Session().Settings().ZoomFactor, 4.0);
    EXPECT_EQ(main.Session().Settings().DecimalDigits, 2147483647);
    EXPECT_FALSE(main.Session().Settings().ConfirmExit); // the integer part is 0
}

TEST_F(StartupTest, CloseWithoutConfirmationAsksNothing)
{
    MakeDatabase();
    TFormMain &main = Start();
    main.show();
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(dialogs.shown.empty());
}

struct ProductionCase {
    const char *name;
    int steps;
    int state;          // order state afterwards
    int stateBefore = 1;
};

class MarkInProductionTest : public WindowFixture,
                             public testing::WithParamInterface<ProductionCase> {};

TEST_P(MarkInProductionTest, MovesTheOrderOnlyWhenEveryStageIsComplete)
{
    const ProductionCase &c = GetParam();
    WithDatabase([&](QSqlDatabase db) {
        session::CreateSchema(db);
        platform::ExecStatement(db, "insert into zakaz(Id_zakaz, nik, numzak, zakdate, steps, "
                                    "nsatzak, dateproiz) values (7,'K1',7,?,?,?,40000)",
                                {platform::DayNumber(QDate::currentDate()), c.steps,
                                 c.stateBefore});
    });
    TFormMain &main = Start();
    ASSERT_TRUE(main.Session().TableZakaz->Locate("id_zakaz", 7));
    main.Orders().MarkInProduction();
    EXPECT_EQ(Value(main, "select nsatzak from zakaz where id_zakaz=7").toInt(), c.state);
    // only an order put into production now takes today as its production date
    EXPECT_EQ(Value(main, "select dateproiz from zakaz where id_zakaz=7").toDouble(),
              c.state == 2 && c.stateBefore < 2 ? platform::DayNumber(QDate::currentDate())
                                                : 40000);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MarkInProductionTest,
    testing::Values(ProductionCase{"allStages", 1983, 2},
                    ProductionCase{"withMarkers", 1983 | 64 | 2048 | 8192, 2},
                    ProductionCase{"noSettlement", 1983 - 1024, 1},
                    ProductionCase{"nothing", 0, 1},
                    ProductionCase{"inProductionAlready", 2047, 2, 2},
                    ProductionCase{"producedStaysProduced", 2047, 3, 3}),
    [](const auto &row) { return std::string(row.param.name); });

struct CommandLineCase {
    const char *name;
    const char *line;
    const char *program;
    const char *file;
};

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, OnlyQuotedPartsCount)
{
    QString program, file;
    TFormMain::ParseCommandLine(QString::fromUtf8(GetParam().line), program, file);
    EXPECT_EQ(program, QString::fromUtf8(GetParam().program));
    EXPECT_EQ(file, QString::fromUtf8(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(
    Start, CommandLineTest,
    testing::Values(
        CommandLineCase{"programOnly", "\"/opt/k/RurEzovizAzoroZezudaDil\"",
                        "/opt/k/RurEzovizAzoroZezudaDil", ""},
        CommandLineCase{"programAndFile", "\"/opt/k/prog\" \"/home/u/Заказ 1.nts\"",
                        "/opt/k/prog", "/home/u/Заказ 1.nts"},
        CommandLineCase{"unquoted", "/opt/k/prog /tmp/a.nts", "", ""},
        CommandLineCase{"empty", "", "", ""}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace

namespace {

struct ZoomCase {
    const char *name;
    const char *text;
    double zoom; // from 1.0
};

class PageButtonTest : public WindowFixture, public testing::WithParamInterface<ZoomCase> {};

TEST_P(PageButtonTest, TakesTheZoomOfThePageItOpens)
{
    MakeDatabase();
    TFormMain &main = Start();
    Named<QComboBox>(&main, "ComboBoxMash")->setEditText(QString::fromUtf8(GetParam().text));
    main.ButtonBFClick();
    EXPECT_DOUBLE_EQ(main.Session().Settings().ZoomFactor, GetParam().zoom);
    EXPECT_EQ(main.PageControl1->currentWidget(), main.TabBaseForm);
}

INSTANTIATE_TEST_SUITE_P(
    Zoom, PageButtonTest,
    testing::Values(ZoomCase{"percent", "150%", 1.5}, ZoomCase{"plainNumber", "400", 4.0},
                    ZoomCase{"zero", "0%", 1.0}, ZoomCase{"noNumber", "abc", 1.0}),
    [](const auto &row) { return std::string(row.param.name); });

// A first start without an order, as a newcomer sees it, in Russian and Italian.
class FirstStartTest : public WindowFixture, public testing::WithParamInterface<int> {};

TEST_P(FirstStartTest, SummaryCaptionsPageButtonsAndTheClientCardsTabOrder)
{
    TFormMain::TestLanguageOverride = GetParam();
    MakeDatabase();
    TFormMain &main = Start();
    TFormMain::TestLanguageOverride.reset();
    main.show();
    // each label its own caption, as loading an order sets them: before, six times "Angles"
    const OrdersPage &page = *main.TabInput;
    const QLabel *const summary[] = {page.LabelAngA, page.LabelSA,   page.LabelPA,
                                     page.LabelDA,   page.LabelCutA, page.LabelFormA};
    for (std::size_t k = 0; k < std::size(summary); ++k)
        EXPECT_EQ(summary[k]->text(), main.Session().MsgText[k + 1]) << k;
    // no order: no button leads to a page that is all disabled
    for (const QPushButton *button :
         {main.ButtonBF, main.ButtonS, main.ButtonMont, main.ButtonP, main.ButtonCalc})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(main.Button7->isEnabled());

    // the client card: Tab runs down the rows, "Город", "Адрес", "Телефон", "E-mail"
    std::vector<QString> walked;
    AnswerNext<catalogue::TFormClient>([&](catalogue::TFormClient &card) {
        card.DBEdit2->setFocus();
        if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == card.DBEdit2; })) {
            ADD_FAILURE() << "the card took no focus";
            card.reject();
            return;
        }
        for (int k = 0; k < 5; ++k) {
            walked.push_back(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        card.reject();
    });
    main.Catalogue().N14Click();
    EXPECT_EQ(walked, (std::vector<QString>{"DBEdit2", "DBEdit14", "DBEdit6", "DBEdit5",
                                            "DBEdit10"}));
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstStartTest, testing::Values(0, 2),
                         [](const auto &row) { return row.param == 0 ? "Russian" : "Italian"; });

class OrdersPanelTest : public WindowFixture {};

TEST_F(OrdersPanelTest, TheStoredWidthIsThreeLessThanOfferedAndComesBack)
{
    MakeDatabase();
    TFormMain &main = Start();
    main.show();
    main.Splitter7CanResize(250);
    EXPECT_EQ(Value(main, "select upkontr from sdparam").toInt(), 247);
    EXPECT_EQ(main.Orders().List().DBGrid1->columnWidth(0), 210);
    Stop();
    TFormMain &again = Start();
    again.show();
    EXPECT_EQ(again.Orders().List().DBGrid1->columnWidth(0), 207);
    // a stored width of 142 or less keeps the design width
    platform::ExecStatement(again.Session().ADOConnection, "update sdparam set upkontr=142");
    Stop();
    TFormMain &third = Start();
    EXPECT_NE(third.Orders().List().DBGrid1->columnWidth(0), 102);
}

} // namespace

namespace {

class AboutBoxTest : public WindowFixture {};

// The about box speaks the interface language and is as large as its texts.
TEST_F(AboutBoxTest, ShowsTheProgramInItalianSizedToItsTexts)
{
    MakeDatabase();
    TFormMain &main = Start();
    AnswerNext<TAboutBox>([](TAboutBox &about) {
        EXPECT_EQ(about.windowTitle(), "Sul programma");
        EXPECT_EQ(about.Label1->text(), "Programma di soffitto teso");
        EXPECT_EQ(about.Label2->text(), "NewVelkarVedor 1.15.7 del 28.09.2011");
        EXPECT_TRUE(about.Label4->text().startsWith("E-mail: "));
        EXPECT_EQ(about.size(), about.sizeHint());
        EXPECT_LT(about.width(), 640);
        about.accept();
    });
    main.BitBtn16Click();
}

} // namespace

namespace {

// A start on a database that cannot serve says why, with the file's path, and leaves the file
// exactly as it was.
struct BadDatabaseCase {
    const char *name;
    int causeSlot;
    std::function<void(const QString &path)> damage; // done to a sound database file
};

class BadDatabaseTest : public WindowFixture, public testing::WithParamInterface<BadDatabaseCase> {};

QByteArray Checksum(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

TEST_P(BadDatabaseTest, SaysWhyAndLeavesTheFileAsItWas)
{
    const BadDatabaseCase &c = GetParam();
    if (c.causeSlot == 295 && ::geteuid() == 0)
        GTEST_SKIP() << "root writes to a read-only file";
    MakeBuiltOrder();
    c.damage(DatabasePath());
    const QByteArray before = Checksum(DatabasePath());
    std::unique_ptr<QSqlDatabase> holder; // a locking writer of the locked case
    if (c.causeSlot == 298) {
        holder = std::make_unique<QSqlDatabase>(
            platform::CreateDatabaseFile(DatabasePath(), "other program"));
        platform::ExecStatement(*holder, "BEGIN EXCLUSIVE");
    }
    TFormMain &main = Start();
    EXPECT_TRUE(main.StartupFailed());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    QString cause = main.Session().MsgText[c.causeSlot].arg(DatabasePath());
    if (c.causeSlot == 299)
        cause = cause.arg("zakaz");
    EXPECT_EQ(dialogs.shown[0].text, "Startup error\n" + cause);
    Stop();
    if (holder) {
        platform::ExecStatement(*holder, "ROLLBACK");
        holder->close();
        holder.reset();
        QSqlDatabase::removeDatabase("other program");
    }
    QFile(DatabasePath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Checksum(DatabasePath()), before);
}

// The first page of a table overwritten, the file's size kept.
void DamagePage(const QString &path, const char *table)
{
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        QSqlDatabase db = platform::CreateDatabaseFile(path, "damage");
        page = platform::QueryValue(db, "select rootpage from sqlite_master where name=?", {table})
                   .toLongLong();
        pageSize = platform::QueryValue(db, "PRAGMA page_size").toLongLong();
        db.close();
    }
    QSqlDatabase::removeDatabase("damage");
    QFile file(path);
    ASSERT_TRUE(page > 1 && file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    file.write(QByteArray(static_cast<int>(pageSize), '\x5a'));
}

void Truncate(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.resize(file.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, BadDatabaseTest,
    testing::Values(
        BadDatabaseCase{"readOnly", 295,
                        [](const QString &path) { QFile(path).setPermissions(QFile::ReadOwner); }},
        BadDatabaseCase{"truncated", 297, Truncate},
        BadDatabaseCase{"notADatabase", 296,
                        [](const QString &path) {
                            QFile file(path);
                            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                            file.write("order list of 2010\n");
                        }},
        BadDatabaseCase{"withoutOrdersTable", 299,
                        [](const QString &path) {
                            QSqlDatabase db = platform::CreateDatabaseFile(path, "damage");
                            platform::ExecStatement(db, "drop table zakaz");
                            db.close();
                            db = QSqlDatabase();
                            QSqlDatabase::removeDatabase("damage");
                        }},
        BadDatabaseCase{"locked", 298, [](const QString &) {}},
        BadDatabaseCase{"folder", 302,
                        [](const QString &path) {
                            ASSERT_TRUE(QFile::remove(path));
                            ASSERT_TRUE(QDir().mkdir(path));
                        }},
        BadDatabaseCase{"ordersPageDamagedSizeKept", 297,
                        [](const QString &path) { DamagePage(path, "zakaz"); }}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace

namespace {

// A crash in the middle of a write leaves its journal (or write-ahead log) beside the file; the
// next start plays it back as SQLite does and shows every order committed before the crash.
struct CrashedWriteCase {
    const char *name;
    const char *mode;      // how the killed writer writes: "journal" or "wal"
    int committedByWriter; // orders the writer committed before it was killed
};

class CrashedWriteTest : public WindowFixture,
                         public testing::WithParamInterface<CrashedWriteCase> {};

TEST_P(CrashedWriteTest, TheNextStartOpensAndShowsEveryCommittedOrder)
{
    const CrashedWriteCase &c = GetParam();
    constexpr int Orders = 2000; // pages enough that the delete spills into the file
    MakeDatabase();
    WithDatabase([](QSqlDatabase db) {
        platform::ExecStatement(
            db, "insert into faktura(id_server, name, sfakt, kpr) values(1, 'Film', 320, 0.07)");
        platform::ExecStatement(db, "BEGIN");
        for (int i = 1; i <= Orders; ++i)
            platform::ExecStatement(db,
                                    "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, "
                                    "BForm, id_faktura) values('K1', ?, 45000, 1, 7, ?, 1)",
                                    {i, "Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;"});
        platform::ExecStatement(db, "COMMIT");
    });
    const QByteArray before = Checksum(DatabasePath());
    QProcess writer;
    writer.start(KILLED_WRITER, {DatabasePath(), c.mode, QString::number(c.committedByWriter)});
    ASSERT_TRUE(writer.waitForFinished(30000));
    ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << writer.readAllStandardError().data();
    if (QString(c.mode) == "journal") {
        // the file holds half a delete, and its journal is hot: the start that read it without
        // playing it back called the file damaged
        EXPECT_NE(Checksum(DatabasePath()), before);
        QFile journal(DatabasePath() + "-journal");
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
        EXPECT_EQ(journal.read(8).toHex(), "d9d505f920a163d7");
    } else {
        EXPECT_GT(QFileInfo(DatabasePath() + "-wal").size(), 0);
    }

    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed()) << dialogs.LastText().toStdString();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    platform::DataSet &list = *main.Session().Zakaz;
    list.CountNow();
    EXPECT_EQ(list.RecordCount(), Orders + c.committedByWriter);
    EXPECT_EQ(Value(main, "select count(*) from zakaz where nik='K1'").toInt(), Orders);
    EXPECT_EQ(Value(main, "PRAGMA quick_check").toString(), "ok");
}

INSTANTIATE_TEST_SUITE_P(Startup, CrashedWriteTest,
                         testing::Values(CrashedWriteCase{"rollbackJournal", "journal", 0},
                                         CrashedWriteCase{"writeAheadLog", "wal", 20}),
                         [](const auto &row) { return std::string(row.param.name); });

// An edit the window's connection committed is kept by a kill right after the commit, before
// its syncs beside the window: the next start shows it, and leaves the file in its journal.
class KilledEditTest : public WindowFixture {};

TEST_F(KilledEditTest, AnEditCommittedJustBeforeAKillIsShownByTheNextStart)
{
    MakeBuiltOrder();
    const QString edited = "Last=4;0_1=310;1_2=400;2_3=310;0_3=400;0_2=510;";
    QProcess writer;
    writer.start(KILLED_WRITER, {DatabasePath(), "edit", "1", edited});
    ASSERT_TRUE(writer.waitForFinished(30000));
    ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit)
        << writer.exitCode() << writer.readAllStandardError().data();
    EXPECT_TRUE(QFileInfo::exists(DatabasePath() + "-wal"));

    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed()) << dialogs.LastText().toStdString();
    EXPECT_EQ(RowValue("BForm").toString(), edited);
    EXPECT_EQ(main.Outline().State().DistMatrix[0][1], 310);
    EXPECT_EQ(Value(main, "PRAGMA quick_check").toString(), "ok");
    Stop();
    EXPECT_FALSE(QFileInfo::exists(DatabasePath() + "-wal"));
    WithDatabase([&](QSqlDatabase db) {
        EXPECT_NE(platform::QueryValue(db, "PRAGMA journal_mode").toString(), "wal");
        EXPECT_EQ(platform::QueryValue(db, "select BForm from zakaz").toString(), edited);
    });
}

} // namespace

namespace {

// Faults of the database file while the program runs: the user hears which file and why, in the
// interface language, and the order keeps what it held.
class DatabaseFaultTest : public WindowFixture {
protected:
    void TypeMeasurement(const char *pair, const char *length)
    {
        Named<QLineEdit>(form.get(), "EditOrtView")->setText(pair);
        Named<QLineEdit>(form.get(), "EditOrt")->setText(length);
        platform::Guarded(dialogs, [this] { form->Outline().ButtonApplyClick(); });
    }
    QString File() const { return QDir::toNativeSeparators(DatabasePath()); }
};

TEST_F(DatabaseFaultTest, AnEditWhileAnotherProgramHoldsTheFileSaysSoAndIsNotMade)
{
    MakeBuiltOrder();
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed());
    const QString script = RowValue("BForm").toString();
    const int step = main.Outline().State().EditHistory.StepIndex();
    dialogs.shown.clear();
    {
        QSqlDatabase other = platform::CreateDatabaseFile(DatabasePath(), "other program");
        platform::ExecStatement(other, "BEGIN EXCLUSIVE");
        TypeMeasurement("AB", "310");
        platform::ExecStatement(other, "ROLLBACK");
        other.close();
    }
    QSqlDatabase::removeDatabase("other program");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.LastText(), main.Session().MsgText[300].arg(File()));
    EXPECT_TRUE(dialogs.LastText().startsWith("Un altro programma tiene il database"));
    EXPECT_EQ(RowValue("BForm").toString(), script);
    EXPECT_EQ(main.Outline().State().DistMatrix[0][1], 300);
    EXPECT_EQ(main.Outline().State().EditHistory.StepIndex(), step);
    // what was typed is still there: the same edit goes through once the file is free
    EXPECT_EQ(Named<QLineEdit>(&main, "EditOrt")->text(), "310");
    platform::Guarded(dialogs, [&] { main.Outline().ButtonApplyClick(); });
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(RowValue("BForm").toString().contains("0_1=310.0000"));
}

// Damage in pages the start does not read is found once the window shows, and from then on
// nothing more is written to the file.
TEST_F(DatabaseFaultTest, DamageBeyondThePagesTheStartReadsIsFoundOnceTheWindowShows)
{
    MakeBuiltOrder();
    WithDatabase([](QSqlDatabase db) { // an old table of its own, written last
        platform::ExecStatement(db, "create table oldnotes(text blob)");
        for (int i = 0; i < 20; ++i)
            platform::ExecStatement(db, "insert into oldnotes values(zeroblob(1000))");
    });
    {
        QFile file(DatabasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(file.size() - 4096));
        file.write(QByteArray(4096, '\x5a'));
    }
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed());
    ASSERT_TRUE(dialogs.shown.empty());
    const QString script = RowValue("BForm").toString();
    main.show(); // the check waits for the window to show, and runs beside it
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dialogs.shown.empty(); }, 20000));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.LastText(), main.Session().MsgText[301].arg(File()));
    const QByteArray damaged = Checksum(DatabasePath());
    TypeMeasurement("AB", "310");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.LastText(), main.Session().MsgText[301].arg(File()));
    EXPECT_EQ(main.Outline().State().DistMatrix[0][1], 300);
    Stop();
    EXPECT_EQ(Checksum(DatabasePath()), damaged);
    WithDatabase([&](QSqlDatabase db) {
        EXPECT_EQ(platform::QueryValue(db, "select BForm from zakaz").toString(), script);
    });
}

// A picture whose chain of pages broke: the start names it and the order that places it, says
// what can be done, and every later write says why it is refused; nothing is written.
class DamagedPictureTest : public DatabaseFaultTest, public testing::WithParamInterface<int> {
protected:
    void MakeDamagedPicture()
    {
        MakeDatabase();
        WithDatabase([](QSqlDatabase db) {
            platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr) "
                                        "values(1, 'Film', 320, 0.07)");
            for (const char fill : {'\x01', '\x02', '\x03'}) // long enough for pages of their own
                platform::ExecStatement(db, "insert into nvqimage(data) values(?)",
                                        {QByteArray(20000, fill)});
            const char *room = "Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;";
            platform::ExecStatement(
                db,
                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, id_faktura) "
                "values('Rossi', 1, 45000, 1, 7, ?, 1), ('Bianchi', 2, 45001, 1, 7, ?, 1)",
                {QString(room) + "Form1(16,2,4,0,10,10,0,50,1,2);",
                 QString(room) + "Form1(16,2,4,0,10,10,0,50,1,3);"});
        });
        QFile file(DatabasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const int pageSize = (static_cast<unsigned char>(bytes[16]) << 8) |
                             static_cast<unsigned char>(bytes[17]);
        // the first page of picture 2's chain: its next page's number set beyond the file
        for (qsizetype page = 0; page < bytes.size(); page += pageSize)
            if (bytes.mid(page + 4, 64) == QByteArray(64, '\x02')) {
                bytes.replace(page, 4, QByteArray("\x00\x00\x27\x0f", 4)); // page 9999
                ASSERT_TRUE(file.seek(0));
                ASSERT_EQ(file.write(bytes), bytes.size());
                return;
            }
        FAIL() << "no page of picture 2";
    }
};

TEST_P(DamagedPictureTest, TheStartNamesThePictureAndItsOrderAndEveryWriteSaysWhyItIsRefused)
{
    const bool russian = GetParam() == 0;
    const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
    TFormMain::TestLanguageOverride = GetParam();
    MakeDamagedPicture();
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed()) << dialogs.LastText().toStdString();
    dialogs.shown.clear();
    main.show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dialogs.shown.empty(); }, 20000));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const QString told = dialogs.LastText();
    const QString damage =
        russian ? "База данных " + File() +
                      " повреждена: не читается изображение 2 (заказ Rossi-1). Программа больше "
                      "ничего в неё не записывает."
                : "Il database " + File() +
                      " è danneggiato: non si può leggere l immagine 2 (ordine Rossi-1). Il "
                      "programma non vi scrive più nulla.";
    EXPECT_TRUE(told.startsWith(damage)) << told.toStdString();
    // what the user can do: the orders saved as files, a backup, the picture removed
    const std::vector<const char *> remedies =
        russian ? std::vector<const char *>{"файлы заказов", "резервной копии",
                                            "удалить повреждённое изображение"}
                : std::vector<const char *>{"file d ordine", "copia di sicurezza",
                                            "togliere l immagine"};
    for (const char *remedy : remedies)
        EXPECT_TRUE(told.contains(QString::fromUtf8(remedy))) << remedy;
    EXPECT_FALSE(told.contains("Bianchi"));

    const QString refused =
        russian ? "Ничего не сохранено: база данных " + File() +
                      " только для чтения, потому что она повреждена (не читается изображение 2 "
                      "(заказ Rossi-1))."
                : "Non è stato salvato nulla: il database " + File() +
                      " è in sola lettura perché è danneggiato (non si può leggere l immagine 2 "
                      "(ordine Rossi-1)).";
    const QByteArray damaged = Checksum(DatabasePath());
    // an edit of the outline, and an order file opened: each says why, nothing else
    TypeMeasurement("AB", "310");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(dialogs.LastText().startsWith(refused)) << dialogs.LastText().toStdString();
    QStringList lines(57, "null");
    lines[1] = "5";
    lines[11] = "'Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;'";
    QFile order(ProgramDir() + "order.nts");
    ASSERT_TRUE(order.open(QIODevice::WriteOnly));
    order.write(orderfiles::OrderFileBytes(lines));
    order.close();
    main.OrderFiles().ImportOrderFile(order.fileName());
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_TRUE(dialogs.LastText().startsWith(refused)) << dialogs.LastText().toStdString();
    EXPECT_FALSE(dialogs.LastText().contains(main.Session().MsgText[17]));
    Stop();
    EXPECT_EQ(Checksum(DatabasePath()), damaged);
}

INSTANTIATE_TEST_SUITE_P(Startup, DamagedPictureTest, testing::Values(0, 2),
                         [](const auto &row) { return row.param == 0 ? "ru" : "it"; });

} // namespace

namespace {

QStringList &Warnings()
{
    static QStringList warnings;
    return warnings;
}

class CleanExitTest : public WindowFixture {};

// Closing the program leaves no connection half-closed: the datasets go before it.
TEST_F(CleanExitTest, NoConnectionIsLeftInUse)
{
    MakeBuiltOrder();
    Start();
    Warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { Warnings() << text; });
    Stop();
    qInstallMessageHandler(previous);
    for (const QString &warning : Warnings())
        EXPECT_FALSE(warning.contains("still in use")) << warning.toStdString();
}

} // namespace

namespace {

// A measurer's laptop has a screen 768 pixels high, less its task bar and the window's title:
// every page fits it, the side panels scrolling where their rows need more.
TEST_F(StartupTest, EveryPageFitsAScreen768PixelsHigh)
{
    MakeBuiltOrder();
    TFormMain &main = Start();
    main.resize(1016, 679);
    main.show();
    constexpr int Room = 700;
    const std::pair<const char *, void (TFormMain::*)()> pages[] = {
        {"orders", &TFormMain::Button7Click}, {"plan", &TFormMain::ButtonBFClick},
        {"additions", &TFormMain::ButtonMontClick}, {"seams", &TFormMain::ButtonSClick},
        {"print", &TFormMain::ButtonPClick}, {"multi", &TFormMain::ButtonMultiPotClick}};
    for (const auto &[name, show] : pages) {
        (main.*show)();
        QApplication::processEvents();
        EXPECT_LE(main.minimumSizeHint().height(), Room) << name;
        EXPECT_LE(main.minimumSizeHint().width(), 1024) << name;
    }
    // the order's header keeps its rows whole, reached by scrolling
    main.Button7Click();
    main.resize(1016, 600);
    QApplication::processEvents();
    QWidget *header = main.TabInput->Panel1;
    EXPECT_GE(header->height(), header->minimumSizeHint().height());
    auto *pane = qobject_cast<QScrollArea *>(header->parentWidget()->parentWidget());
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->verticalScrollBar()->isVisible());
    EXPECT_GE(pane->width(), header->minimumSizeHint().width());
}

} // namespace
