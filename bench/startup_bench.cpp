// The program's start with years of orders, as a user waits for it: the real program started as
// a process of its own, from the process start until the newest order is built and written (its
// stored corners and the outline bit, read from the file as the program writes it), with one
// order in the database and with 100,000 orders over ten years, and what the window's thread
// still does in the second after; the newest order a room of 4, 12, 30 or 200 corners. Then, in
// this process, a start on one order holding a note of a megabyte, the big orders list searched,
// its scroll bar dragged to the end, Ctrl+End pressed on it, and the list relocated to the oldest;
// a start on an order holding the largest construction script an order file may bring, or a
// script beyond its bounds, and one on a texture whose stored name is a million characters long;
// the check of the whole file beside the window after a start cut an order's over-long texts.
// The databases are made here with the program's own schema code.
#include "app/tformmain.h"
#include "multitexture/multiplan.h"
#include "orders/orderscontroller.h"
#include "orders/orderslistpanel.h"
#include "orders/orderspage.h"
#include "plan/plancontroller.h"
#include "plan/planstate.h"
#include "platform/dataset.h"
#include "platform/fakedialogs.h"
#include "platform/sqlitedb.h"
#include "platform/transaction.h"
#include "session/schema.h"
#include "session/upgrades.h"

#include "benchmain.h"
#include "benchrooms.h"
#include "benchshapes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QProcessEnvironment>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <utility>

namespace {

constexpr int Clients = 400;
constexpr int Days = 3650; // ten years
// The newest order, headed and measured, not yet built.
constexpr int NewestSteps = 7;
struct NewestOrder {
    QString script;
    QString corners; // stored corners, which the start reads in place of placing them
};
// A 300 x 400 room; a twelve-corner room (an L with notches) and a wavy room of 30 corners, both
// measured all round and across, which the start places (the larger behind a progress window);
// the 200-corner room of the edits benchmark with its 20 cut-outs, which the start reads from its
// stored corners.
NewestOrder Newest(int cornerCount)
{
    if (cornerCount == 12)
        return {bench::MeasuredRoomScript(bench::TwelveCornersWithCircle()[0], 0), {}};
    if (cornerCount == 30)
        return {bench::MeasuredRoomScript(bench::WavyRoom(30), 0), {}};
    if (cornerCount == 200) {
        const std::vector<plan::PlanPoint> corners = bench::WavyRoom(200);
        return {bench::MeasuredRoomScript(corners, 20), bench::StoredCorners(corners)};
    }
    return {QStringLiteral("Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;"), {}};
}

// One stored order of a dealer: a room of 4 to 8 corners measured all round and across, built,
// cut and printed; older orders are produced.
struct OrderRow {
    QString nik, bform, dkoord, mshov, company, street;
    int numzak = 0, state = 1, steps = 0;
    double zakdate = 0, area = 0, perimeter = 0;
};

OrderRow MakeOrder(int index, int count, std::mt19937 &random)
{
    OrderRow row;
    const int client = index % Clients;
    row.nik = QStringLiteral("Client%1").arg(client, 3, 10, QLatin1Char('0'));
    row.numzak = index / Clients + 1;
    row.company = QStringLiteral("Company %1").arg(client);
    row.street = QStringLiteral("Street %1").arg(index % 977);
    const QDate today = QDate::currentDate();
    // spread evenly over ten years, oldest first; the newest alone on the last day
    const int daysAgo =
        count > 1 ? (Days - 1) - static_cast<int>(static_cast<long long>(index) * (Days - 1) /
                                                   (count - 1))
                  : 0;
    row.zakdate = platform::DayNumber(today.addDays(-daysAgo));
    std::uniform_int_distribution<int> corners(4, 8);
    std::uniform_real_distribution<double> length(150, 700);
    const int n = corners(random);
    row.bform = QStringLiteral("Last=%1;").arg(n);
    for (int i = 0; i < n; ++i) {
        const QString side = QStringLiteral("%1_%2=%3;");
        row.bform += side.arg(i).arg((i + 1) % n).arg(length(random), 0, 'f', 4);
        if (i + 2 < n)
            row.bform += side.arg(i).arg(i + 2).arg(length(random), 0, 'f', 4);
        const double x = length(random), y = length(random);
        row.dkoord += QStringLiteral("%1;%2;").arg(x, 0, 'f', 4).arg(y, 0, 'f', 4);
    }
    row.bform += QStringLiteral("Shov=0,1,0,0,0;");
    row.mshov = QStringLiteral("320.0000;0;0;1;");
    row.area = length(random) * length(random) / 10000;
    row.perimeter = length(random) * 4 / 100;
    row.state = daysAgo > 30 ? 3 : 1;
    row.steps = daysAgo > 30 ? 1983 : 63;
    if (index == count - 1) {
        row.bform = Newest(4).script;
        row.dkoord.clear();
        row.steps = NewestSteps;
    }
    return row;
}

void InsertOrders(QSqlDatabase db, int count)
{
    platform::Transaction transaction(db, "Filling the orders");
    QSqlQuery insert(db);
    insert.prepare("insert into zakaz(nik, numzak, zakdate, nsatzak, status, steps, BForm, "
                   "DKoord, MShov, company, ulica, SForm, PForm, Nang, Id_faktura, Id_color) "
                   "values(?,?,?,?,0,?,?,?,?,?,?,?,?,?,1,1)");
    std::mt19937 random(7);
    for (int i = 0; i < count; ++i) {
        const OrderRow row = MakeOrder(i, count, random);
        for (const QVariant &value :
             {QVariant(row.nik), QVariant(row.numzak), QVariant(row.zakdate),
              QVariant(row.state), QVariant(row.steps), QVariant(row.bform),
              row.dkoord.isEmpty() ? QVariant() : QVariant(row.dkoord), QVariant(row.mshov),
              QVariant(row.company), QVariant(row.street), QVariant(row.area),
              QVariant(row.perimeter), QVariant(static_cast<int>(row.bform.count('_')))})
            insert.addBindValue(value);
        if (!insert.exec())
            throw std::runtime_error("inserting an order");
    }
    for (int client = 0; client < Clients; ++client)
        platform::ExecStatement(db, "insert into client(nik, company) values(?,?)",
                                {QStringLiteral("Client%1").arg(client, 3, 10, QLatin1Char('0')),
                                 QStringLiteral("Company %1").arg(client)});
    transaction.Commit();
}

// A data folder holding a database of `count` orders, made once per size; it serves as the
// folder of a program with its database beside it too.
class OrdersFolder {
public:
    explicit OrdersFolder(int count)
    {
        QDir().mkpath(Dir());
        QSqlDatabase db = platform::CreateDatabaseFile(Path(), "orders");
        session::CreateSchema(db);
        InsertOrders(db, count);
        m_newest = platform::QueryValue(db, "select max(id_zakaz) from zakaz").toInt();
        session::UpgradeSchema(db); // as the first start of this version did
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("orders");
    }
    // XDG_DATA_HOME of a program whose database this is
    QString DataHome() const { return m_dir.path(); }
    QString Dir() const { return m_dir.path() + QStringLiteral("/RurEzovizAzoroZezudaDil/"); }
    QString Path() const { return Dir() + QStringLiteral("kvdb.sqlite"); }
    int Newest() const { return m_newest; }

private:
    QTemporaryDir m_dir;
    int m_newest = 0;
};

OrdersFolder &Folder(int count)
{
    static std::map<int, std::unique_ptr<OrdersFolder>> folders;
    std::unique_ptr<OrdersFolder> &folder = folders[count];
    if (!folder) {
        QElapsedTimer timer;
        timer.start();
        folder = std::make_unique<OrdersFolder>(count);
        std::fprintf(stderr, "database of %d orders made in %lld ms\n", count,
                     static_cast<long long>(timer.elapsed()));
    }
    return *folder;
}

// The newest order as it was before the program built it.
void ResetNewest(QSqlDatabase db, int newest, int cornerCount = 4)
{
    const NewestOrder order = Newest(cornerCount);
    platform::ExecStatement(
        db, "update zakaz set DKoord=?, steps=?, BForm=?, Nang=? where id_zakaz=?",
        {order.corners.isEmpty() ? QVariant() : QVariant(order.corners), NewestSteps,
         order.script, static_cast<int>(order.script.count('_')), newest});
}

bool NewestBuilt(QSqlDatabase db, int newest)
{
    QSqlQuery query(db);
    query.prepare("select DKoord, steps from zakaz where id_zakaz=?");
    query.addBindValue(newest);
    return query.exec() && query.next() && !query.value(0).toString().isEmpty()
           && (query.value(1).toInt() & 8) != 0;
}

std::map<std::pair<int, int>, double> StartTimes; // ms by newest order's corners and order count

// The processor time the thread has had so far, in ms.
double ThreadCpuMs(qint64 pid, qint64 thread)
{
    QFile stat(QStringLiteral("/proc/%1/task/%2/schedstat").arg(pid).arg(thread));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    return stat.readAll().split(' ').value(0).toDouble() / 1e6;
}

// Waits until the program has written the newest order built, looking each time the file
// changes; false when the program ended or took longer than a minute.
bool WaitUntilBuilt(QProcess &program, QSqlDatabase db, const QString &path, int newest)
{
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch, QFile::encodeName(path).constData(), IN_MODIFY);
    QElapsedTimer waited;
    waited.start();
    bool built = false;
    while (!built && waited.elapsed() < 60000 && program.state() != QProcess::NotRunning) {
        pollfd changed{watch, POLLIN, 0};
        if (poll(&changed, 1, 50) > 0) {
            char events[4096];
            while (read(watch, events, sizeof events) > 0) {
            }
        }
        built = NewestBuilt(db, newest);
    }
    close(watch);
    return built;
}

// The real program on the database, from its process start until the newest order is built
// and written; the second after it, what its window's thread still does.
void BM_StartToNewestOrderBuilt(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const int corners = static_cast<int>(state.range(1));
    OrdersFolder &folder = Folder(count);
    const QString program = QCoreApplication::applicationDirPath()
                            + QStringLiteral("/RurEzovizAzoroZezudaDil");
    if (QFileInfo::exists(QCoreApplication::applicationDirPath() + "/kvdb.sqlite")) {
        state.SkipWithError("a database beside the program would be used in place of ours");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", folder.DataHome());
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
        QDir().mkpath(environment.value(name));
    QSqlDatabase db = platform::OpenDatabaseFile(folder.Path(), "check");
    double total = 0;
    double busyAfter = 0;
    bool warm = false;
    for (auto _ : state) {
        state.PauseTiming();
        ResetNewest(db, folder.Newest(), corners);
        QProcess start;
        start.setProcessEnvironment(environment);
        start.setStandardOutputFile(QProcess::nullDevice());
        start.setStandardErrorFile(QProcess::nullDevice());
        if (!warm) { // a first start in a home registers the file type: not what is timed
            start.start(program, {});
            warm = WaitUntilBuilt(start, db, folder.Path(), folder.Newest());
            start.kill();
            start.waitForFinished();
            ResetNewest(db, folder.Newest(), corners);
        }
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        start.start(program, {});
        const bool built = warm && WaitUntilBuilt(start, db, folder.Path(), folder.Newest());
        total += static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        const qint64 pid = start.processId();
        const double cpuAtBuilt = ThreadCpuMs(pid, pid);
        QThread::msleep(1000);
        busyAfter += ThreadCpuMs(pid, pid) - cpuAtBuilt;
        start.kill();
        start.waitForFinished();
        state.ResumeTiming();
        if (!built) {
            state.SkipWithError("the newest order was not built");
            break;
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    StartTimes[{corners, count}] = total / iterations;
    state.counters["window_busy_ms_in_the_second_after"] = busyAfter / iterations;
    if (count > 1 && StartTimes.count({corners, 1}))
        state.counters["times_one_order"] =
            StartTimes[{corners, count}] / StartTimes[{corners, 1}];
    ResetNewest(db, folder.Newest()); // as the other benchmarks know it
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("check");
}

// The window made on the folder's database in this process, shown, standing on the newest order
// and painted: a start as the user waits for it.
std::unique_ptr<TFormMain> StartShown(platform::FakeDialogs &dialogs, const OrdersFolder &folder)
{
    auto form = std::make_unique<TFormMain>(
        dialogs, "\"" + folder.Dir() + "RurEzovizAzoroZezudaDil\"");
    form->resize(1200, 800);
    form->show();
    form->TimerserverTimer();
    QCoreApplication::processEvents(); // the order's data change fills the boxes and builds
    benchmark::DoNotOptimize(form->grab());
    return form;
}

// Closed once the whole-file check after the start is over.
void Close(std::unique_ptr<TFormMain> &form)
{
    while (form->DatabaseCheckRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    form.reset();
}

// A start in this process on one order whose note holds a megabyte, as an import that did not
// check its length stored it: from the window's making until it stands on the order, its boxes
// filled and the window painted. The note is a line of words or one letter a megabyte long,
// which the box's layout found no place to break; an ordinary note to compare; and the letter
// in every text column of the order, names and scripts too.
void BM_StartWithAStoredNoteOfAMegabyte(benchmark::State &state)
{
    constexpr int Megabyte = 1 << 20;
    const QString notes[] = {QStringLiteral("Call before noon"),
                             QStringLiteral("ceiling ").repeated(Megabyte / 8),
                             QString(Megabyte, QChar(0x0416)), QString(Megabyte, QChar(0x0416))};
    const char *const labels[] = {"ordinary", "words", "one letter", "every text column"};
    const QString &note = notes[state.range(0)];
    state.SetLabel(labels[state.range(0)]);
    const QStringList everyText = {
        "nik", "dvers", "company", "name", "ulica", "dom", "gorod", "postind", "strana",
        "email", "tel", "telmob", "faks", "primcl", "numschet", "namezamer", "namesost",
        "nameizg", "BForm", "MShov", "DKoord", "QAng", "pdiag", "fpoint", "angcurv"};
    OrdersFolder &folder = Folder(1);
    const QStringList columns =
        QStringList{"prim"} + (state.range(0) == 3 ? everyText : QStringList());
    QVariantList kept; // the order as the other benchmarks know it
    {
        QSqlDatabase db = platform::OpenDatabaseFile(folder.Path(), "note");
        for (const QString &column : columns) {
            kept << platform::QueryValue(db, "select " + column + " from zakaz where id_zakaz=?",
                                         {folder.Newest()});
            platform::ExecStatement(db, "update zakaz set " + column + "=? where id_zakaz=?",
                                    {note, folder.Newest()});
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("note");
    for (auto _ : state) {
        platform::FakeDialogs dialogs;
        std::unique_ptr<TFormMain> form = StartShown(dialogs, folder);
        state.PauseTiming();
        const bool shown = form->Orders().Page().DBMemoPrim->toPlainText() == note.left(150);
        Close(form);
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the note is not shown as its box holds it");
            break;
        }
    }
    QSqlDatabase db = platform::OpenDatabaseFile(folder.Path(), "note");
    for (qsizetype i = 0; i < columns.size(); ++i)
        platform::ExecStatement(db, "update zakaz set " + columns[i] + "=? where id_zakaz=?",
                                {kept[i], folder.Newest()});
    ResetNewest(db, folder.Newest());
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("note");
}

// A start in this process, as the megabyte note's above, on the order's texture named as an
// earlier build could store it: a million characters, which every start paid for in the lists
// that show the catalogue, against a short name. The name is stored long before each start.
void BM_StartWithALongTextureName(benchmark::State &state)
{
    const QString name =
        state.range(0) == 0 ? QStringLiteral("Matt") : QString(1000000, QChar(0x0416));
    state.SetLabel(state.range(0) == 0 ? "short" : "1,000,000 characters");
    OrdersFolder &folder = Folder(1);
    QSqlDatabase db = platform::OpenDatabaseFile(folder.Path(), "texture");
    platform::ExecStatement(db, "insert into faktura(id_faktura, id_server, name, sfakt, kpr) "
                                "values(1, 1, ?, 320, 0.07)",
                            {name});
    for (auto _ : state) {
        state.PauseTiming();
        platform::ExecStatement(db, "update faktura set name=? where id_faktura=1", {name});
        ResetNewest(db, folder.Newest());
        state.ResumeTiming();
        platform::FakeDialogs dialogs;
        std::unique_ptr<TFormMain> form = StartShown(dialogs, folder);
        state.PauseTiming();
        const bool cut = platform::QueryValue(db, "select length(name) from faktura").toInt() <=
                         50;
        Close(form);
        state.ResumeTiming();
        if (!cut) {
            state.SkipWithError("the name was not cut to its column");
            break;
        }
    }
    platform::ExecStatement(db, "delete from faktura");
    ResetNewest(db, folder.Newest());
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("texture");
}

// The order's own columns an earlier build could store far beyond their widths, and what such a
// build left in them: a note and a name of 20,000,000 characters, corners of 16,000,000 and a
// split of 12,000,000.
const QStringList OverlongColumns = {"prim", "nik", "DKoord", "fpoint"};
QVariantList OverlongValues()
{
    const QString note(20'000'000, QChar(0x0416));
    return {note, note, QStringLiteral("123.4567;").repeated(16'000'000 / 9),
            QStringLiteral("a1;12;7;0.0700;0;0;0.0650;0;3;5;4;b").repeated(12'000'000 / 35)};
}
QVariantList ColumnsOf(QSqlDatabase &db, int order)
{
    QVariantList values;
    for (const QString &column : OverlongColumns)
        values << platform::QueryValue(db, "select " + column + " from zakaz where id_zakaz=?",
                                       {order});
    return values;
}
void StoreColumn(QSqlDatabase &db, int order, qsizetype column, const QVariant &value)
{
    platform::ExecStatement(
        db, "update zakaz set " + OverlongColumns[column] + "=? where id_zakaz=?", {value, order});
}
void StoreColumns(QSqlDatabase &db, int order, const QVariantList &values)
{
    for (qsizetype i = 0; i < OverlongColumns.size(); ++i)
        StoreColumn(db, order, i, values[i]);
}
// an earlier build's file: its orders' texts not yet bounded
void MarkTextsUnbounded(QSqlDatabase &db)
{
    const int version = platform::QueryValue(db, "pragma user_version").toInt();
    platform::ExecStatement(db, QStringLiteral("pragma user_version=%1").arg(version & ~2));
}

// A start on an order whose own columns an earlier build stored far beyond their widths: a
// note (prim) and a name (nik) of 20,000,000 characters, corners (DKoord) of 16,000,000 and a
// split (fpoint) of 12,000,000, which cost every start 15, 15, 4.5 and 2.6 s. The first start that
// meets them cuts the texts and the split and leaves the corners as stored, unread (range 0); the
// starts after it find the file checked (range 1). Ranges 2 to 5: the first start that meets
// one of them alone, the note, the name, the corners or the split.
void BM_StartWithOverlongOrderColumns(benchmark::State &state)
{
    const bool first = state.range(0) != 1;
    const int alone = static_cast<int>(state.range(0)) - 2; // -1: all of them
    const char *const aloneLabels[] = {"the note alone", "the name alone", "the corners alone",
                                       "the split alone"};
    state.SetLabel(alone >= 0 ? aloneLabels[alone]
                   : first    ? "the first start that meets them"
                              : "a start after it");
    OrdersFolder &folder = Folder(1);
    QSqlDatabase db = platform::OpenDatabaseFile(folder.Path(), "overlong");
    const QVariantList kept = ColumnsOf(db, folder.Newest());
    const QVariantList overlong = OverlongValues();
    const auto store = [&] {
        // a file as an earlier build left it: the texts the last start cut freed no pages, whose
        // giving back this start would pay for
        platform::ExecStatement(db, "vacuum");
        ResetNewest(db, folder.Newest());
        if (alone >= 0)
            StoreColumn(db, folder.Newest(), alone, overlong[alone]);
        else
            StoreColumns(db, folder.Newest(), overlong);
        MarkTextsUnbounded(db);
    };
    if (!first) {
        store();
        platform::FakeDialogs dialogs;
        std::unique_ptr<TFormMain> form = StartShown(dialogs, folder);
        Close(form);
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (first)
            store();
        state.ResumeTiming();
        platform::FakeDialogs dialogs;
        std::unique_ptr<TFormMain> form = StartShown(dialogs, folder);
        state.PauseTiming();
        const int lengths =
            platform::QueryValue(db, "select length(prim) + length(nik) + length(fpoint) from "
                                     "zakaz where id_zakaz=?",
                                 {folder.Newest()})
                .toInt();
        const bool cut = alone >= 0 ? lengths <= 200 + multitexture::MaxPlanTextLength
                                    : lengths == 200 + multitexture::MaxPlanTextLength;
        Close(form);
        state.ResumeTiming();
        if (!cut) {
            state.SkipWithError("the note, the name and the split were not cut to their bounds");
            break;
        }
    }
    StoreColumns(db, folder.Newest(), kept);
    ResetNewest(db, folder.Newest());
    platform::ExecStatement(db, "vacuum"); // the starts after meet the file as before
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("overlong");
}

// The check of the whole file that each start runs beside the window, on the file a start left
// after cutting the order's over-long note, name, corners and split as above: the 240 MB the
// texts held were copied into memory at every start after (range 0: the file as the cutting start
// leaves it), until the start after gives them back (range 1).
void BM_WholeFileCheckAfterOverlongColumnsCut(benchmark::State &state)
{
    const bool givenBack = state.range(0) == 1;
    state.SetLabel(givenBack ? "after the start after the cut" : "after the start that cut");
    OrdersFolder &folder = Folder(1);
    QSqlDatabase db = platform::OpenDatabaseFile(folder.Path(), "overlongcheck");
    const QVariantList kept = ColumnsOf(db, folder.Newest());
    StoreColumns(db, folder.Newest(), OverlongValues());
    MarkTextsUnbounded(db);
    for (int start = 0; start < (givenBack ? 2 : 1); ++start) {
        platform::FakeDialogs dialogs;
        std::unique_ptr<TFormMain> form = StartShown(dialogs, folder);
        Close(form);
    }
    state.counters["file MB"] = static_cast<double>(QFileInfo(folder.Path()).size()) / 1e6;
    for (auto _ : state) {
        const std::atomic<bool> stop = false;
        if (platform::CheckWholeFile(folder.Path(), stop).outcome !=
            platform::WholeFileCheck::Outcome::Sound) {
            state.SkipWithError("the file was not found sound");
            break;
        }
    }
    StoreColumns(db, folder.Newest(), kept);
    ResetNewest(db, folder.Newest());
    platform::ExecStatement(db, "vacuum");
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("overlongcheck");
}

// The largest script an order file may bring, as the reader's bounds let it: a wavy room of 201
// corners with every pair of them measured (20,100 statements) and its corners stored, a seam,
// and 500 additions: ten round cut-outs of 1000 points (the points the script may add), 245
// small rectangles on its sides and 245 lamps. Beside it the 32,258 additions that held every
// start for 18 s, which the build now leaves out at once.
QString LargestStoredScript()
{
    const std::vector<plan::PlanPoint> corners = bench::WavyRoom(201);
    QString script = bench::MeasurementsScript(corners, 100) + "Shov(0,0,0,1,0,0);";
    int id = 0;
    for (int k = 0; k < 10; ++k)
        script += QStringLiteral("Form%1(6,2,0,%2,5,200,0,170,2,1000);").arg(++id).arg(k * 20);
    for (int k = 0; k < 245; ++k)
        script += QStringLiteral("Form%1(1,0,4,%2,2,2,2,3,3,0);").arg(++id).arg(k % 201);
    for (int k = 0; k < 245; ++k)
        script += QStringLiteral("Form%1(20,0,0,%2,20,20,5);").arg(++id).arg(k % 201);
    return script;
}
// 40 MB of five million measures, as another program stored it: beyond the bytes of any
// ceiling's script, it held every start on its order for 13 s.
QString BeyondTheBytesScript()
{
    return "Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;" +
           QStringLiteral("0_1=300;").repeated(5'000'000);
}
QString BeyondTheBoundsScript()
{
    QString script = "Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;";
    for (int id = 1; id <= 32258; ++id)
        script += QStringLiteral("Form%1(1,0,4,0,1,1,1,9,9);").arg(id);
    return script;
}

// A start in this process on an order holding the largest script the order file reader takes,
// as the megabyte note's above: from the window's making until it stands on the order, its plan
// built with every addition and the window painted. Beside it the 32,258 additions, built as the
// outline alone, and 40 MB of script, left unread and the order unbuilt.
void BM_StartWithTheLargestStoredScript(benchmark::State &state)
{
    const bool beyond = state.range(0) >= 1;
    const bool bytes = state.range(0) == 2;
    state.SetLabel(bytes    ? "40 MB of 5,000,000 statements, beyond the bytes bound"
                   : beyond ? "32,258 additions, beyond the bounds"
                            : "at the bounds");
    OrdersFolder &folder = Folder(1);
    const QString script = bytes    ? BeyondTheBytesScript()
                           : beyond ? BeyondTheBoundsScript()
                                    : LargestStoredScript();
    const QString corners = beyond ? QString() : bench::StoredCorners(bench::WavyRoom(201));
    {
        QSqlDatabase db = platform::OpenDatabaseFile(folder.Path(), "script");
        platform::ExecStatement(db, "update zakaz set BForm=?, DKoord=?, steps=? where id_zakaz=?",
                                {script, corners.isEmpty() ? QVariant() : QVariant(corners),
                                 NewestSteps, folder.Newest()});
        db.close();
    }
    QSqlDatabase::removeDatabase("script");
    std::size_t points = 0;
    for (auto _ : state) {
        platform::FakeDialogs dialogs;
        std::unique_ptr<TFormMain> form = StartShown(dialogs, folder);
        state.PauseTiming();
        const plan::PlanState &plan = form->Plan().State();
        points = 0;
        for (const std::vector<plan::PlanPoint> &contour : plan.Contours)
            points += contour.size();
        const bool built = bytes ? !plan.FigureReady && plan.Contours.empty()
                                 : plan.FigureReady && (beyond ? plan.Contours.size() == 1
                                                               : plan.Contours.size() > 10);
        Close(form);
        state.ResumeTiming();
        if (!built) {
            state.SkipWithError("the plan was not built as stored");
            break;
        }
    }
    state.counters["points"] = static_cast<double>(points);
    QSqlDatabase db = platform::OpenDatabaseFile(folder.Path(), "script");
    ResetNewest(db, folder.Newest());
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("script");
}

// The big orders list in the shown window, standing on its newest order.
class ShownList {
public:
    explicit ShownList(int count)
        : m_folder(Folder(count)),
          m_form(m_dialogs, "\"" + m_folder.Dir() + "RurEzovizAzoroZezudaDil\"")
    {
        m_form.resize(1200, 800);
        m_form.show();
        m_form.TimerserverTimer();
        QCoreApplication::processEvents();
        // the whole-file check after the start is over before a user could work in the list
        while (m_form.DatabaseCheckRunning()) {
            QThread::msleep(5);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
    TFormMain &Form() { return m_form; }
    QTableView &Grid() { return *m_form.Orders().List().DBGrid1; }
    // The whole list again from its first row, as an empty search leaves it.
    void Restart()
    {
        m_form.Orders().List().EditSearch->clear();
        m_form.Orders().SpeedButton1Click();
        QCoreApplication::processEvents();
    }
    // The title the list shows on its last row on screen, once painted.
    QString LastShownTitle()
    {
        Grid().viewport()->repaint();
        const int row = Grid().rowAt(Grid().viewport()->height() - 1);
        const QModelIndex last =
            Grid().model()->index(row >= 0 ? row : Grid().model()->rowCount() - 1, 0);
        return last.data().toString();
    }
    int Oldest() const { return m_oldest; }
    QString OldestTitle() const { return m_oldestTitle; }

private:
    OrdersFolder &m_folder;
    platform::FakeDialogs m_dialogs;
    TFormMain m_form;
    int m_oldest = 1; // the first order made is the oldest
    QString m_oldestTitle = QStringLiteral("Client000-1");
};

// A prefix search of the order titles in the big list until its first row is loaded: a few
// orders, a quarter of them, none.
const char *const SearchTexts[] = {"Client123-2", "Client1", "nobody"};

void BM_SearchOrders(benchmark::State &state)
{
    ShownList list(100000);
    const QString text = QString::fromLatin1(SearchTexts[state.range(0)]);
    state.SetLabel(text.toStdString());
    for (auto _ : state) {
        list.Form().Orders().List().ComboSearch->setCurrentIndex(0);
        list.Form().Orders().List().EditSearch->setText(text);
        list.Form().Orders().SpeedButton1Click();
        state.PauseTiming();
        if ((list.Form().Session().Zakaz->RecordCount() == 0) != (state.range(0) == 2))
            state.SkipWithError("not what was searched");
        list.Restart();
        state.ResumeTiming();
    }
}

// The list's scroll bar dragged to its end until the oldest order shows on the last row.
void BM_DragScrollBarToTheEnd(benchmark::State &state)
{
    ShownList list(static_cast<int>(state.range(0)));
    int drags = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list.Restart();
        state.ResumeTiming();
        drags = 0;
        QScrollBar &bar = *list.Grid().verticalScrollBar();
        do {
            bar.setValue(bar.maximum());
            QCoreApplication::processEvents();
            ++drags;
        } while (list.LastShownTitle() != list.OldestTitle() && drags < 1000);
        if (drags == 1000)
            state.SkipWithError("the oldest order never showed");
    }
    state.counters["drags"] = drags;
}

// Ctrl+End on the list until the oldest order is the current one, loaded into the editor.
void BM_CtrlEndToTheOldest(benchmark::State &state)
{
    ShownList list(static_cast<int>(state.range(0)));
    int presses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list.Restart();
        state.ResumeTiming();
        presses = 0;
        do {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
            QApplication::sendEvent(&list.Grid(), &press);
            QCoreApplication::processEvents();
            ++presses;
        } while (list.Form().Session().TableZakaz->AsInteger("id_zakaz") != list.Oldest()
                 && presses < 1000);
        if (presses == 1000)
            state.SkipWithError("the oldest order was never loaded");
    }
    state.counters["presses"] = presses;
}

// The list reopened on the oldest order, as after its header is accepted.
void BM_RelocateTheOldest(benchmark::State &state)
{
    ShownList list(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        list.Form().Orders().RelocateOrdersList(list.Oldest());
        if (list.Form().Session().TableZakaz->AsInteger("id_zakaz") != list.Oldest())
            state.SkipWithError("the oldest order was not loaded");
    }
}

BENCHMARK(BM_StartToNewestOrderBuilt)
    ->ArgNames({"orders", "corners"})
    ->Args({1, 4})->Args({100000, 4})
    ->Args({1, 12})->Args({100000, 12})
    ->Args({1, 30})->Args({100000, 30})
    ->Args({1, 200})->Args({100000, 200})
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartWithAStoredNoteOfAMegabyte)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_StartWithALongTextureName)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_StartWithTheLargestStoredScript)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_StartWithOverlongOrderColumns)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_WholeFileCheckAfterOverlongColumnsCut)->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchOrders)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DragScrollBarToTheEnd)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CtrlEndToTheOldest)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RelocateTheOldest)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    const bench::PrivateHome home;
    return bench::RunWithApplication<QApplication>(argc, argv);
}
