/*
 * Times the order reports and the order-status window against a generated SQLite database. The
 * first benchmark to ask for a given size makes Orders fill a database, and later calls with that
 * size share it, so the fill stays outside the timed loops. The report benchmarks read through the
 * database's own connection, while the window benchmarks open a session on the same file by its
 * path. The databases live in a static map, which main has to empty before its QApplication goes.
 */
#include "platform/dataset.h"
#include "platform/fakedialogs.h"
#include "platform/sqlitedb.h"
#include "platform/transaction.h"
#include "reports/analytics.h"
#include "reports/reporttexts.h"
#include "reports/tcontrzakform.h"
#include "reports/totals.h"
#include "reports/workbook.h"
#include "session/ordersession.h"
#include "session/schema.h"
#include "texts/texttable.h"

#include "benchmain.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// A database of `orders` orders over 200 textures and 40 colours, a tenth of them deleted and
// a few without texture or colour; made once per size.
class OrdersDatabase {
public:
    // Every value is computed from the row index, so two runs with the same count time the same
    // data. One transaction spans all the inserts, because SQLite would otherwise commit each row
    // separately.
    explicit OrdersDatabase(int orders)
    {
        // Qt keeps connections in a registry by name. Having the count in the name lets databases
        // of different sizes stay open side by side.
        m_name = QStringLiteral("reports_bench_%1").arg(orders);
        db = platform::CreateDatabaseFile(m_dir.filePath("kvdb.sqlite"), m_name);
        session::CreateSchema(db);
        platform::Transaction transaction(db, "filling the benchmark's orders");
        QSqlQuery insert(db);
        insert.prepare("insert into faktura(id_server, name) values(?, ?)");
        for (int i = 0; i < 200; ++i) {
            insert.addBindValue(1000 + i);
            insert.addBindValue(QStringLiteral("Texture %1").arg(i));
            insert.exec();
        }
        insert.prepare("insert into mcolor(id_server, name) values(?, ?)");
        for (int i = 0; i < 40; ++i) {
            insert.addBindValue(2000 + i);
            insert.addBindValue(QStringLiteral("Colour %1").arg(i));
            insert.exec();
        }
        insert.prepare("insert into faktwc(id_server, id_faktura, id_color) values(?, ?, ?)");
        // Five rows for each texture, with five different colours. For i = 7 the row is id 8,
        // texture 1000 + 7 / 5 = 1001, colour 2000 + 21 % 40 = 2021.
        for (int i = 0; i < 200 * 5; ++i) {
            insert.addBindValue(i + 1);
            insert.addBindValue(1000 + i / 5);
            insert.addBindValue(2000 + (i * 3) % 40);
            insert.exec();
        }
        insert.prepare(
            "insert into zakaz(nik, numzak, id_faktura, id_color, sform, status, gorod, "
            "zakdate, nsatzak, sopl, pform, dang, namesost, company, dvers, id_garpun, "
            "susad, splen, splenm, pusad, dcut, dscut, namezamer, nameizg, dateproiz, "
            "dateizg, prim) "
            "values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?)");
        // The binds are positional: their order must follow the column list above, 27 values for
        // 27 placeholders. A column added there needs its bind at the same place here.
        for (int i = 0; i < orders; ++i) {
            const double day = 45000.0 + 3650.0 * i / orders; // ten years, oldest first
            // Cycles 1, 2, 3 and decides which later columns are null: 1 has neither date, 2 has
            // dateproiz only, 3 has both dates and a maker's name.
            const int orderState = 1 + i % 3;
            insert.addBindValue(QStringLiteral("K%1").arg(i % 500));
            insert.addBindValue(i);
            // 7 shares no factor with 200, so the orders reach every texture instead of a few.
            // Order 30 gets 1000 + 210 % 200 = 1010; order 0 is a multiple of both 97 and 89 and
            // so has neither texture nor colour.
            insert.addBindValue(i % 97 == 0 ? QVariant() : QVariant(1000 + (i * 7) % 200));
            insert.addBindValue(i % 89 == 0 ? QVariant() : QVariant(2000 + (i * 3) % 40));
            insert.addBindValue(5 + (i % 300) * 0.1);
            insert.addBindValue(i % 10 == 0 ? 1 : 0);
            insert.addBindValue(QStringLiteral("City %1").arg(i % 40));
            insert.addBindValue(day);
            insert.addBindValue(orderState);
            insert.addBindValue(5 + (i % 300) * 0.1);
            insert.addBindValue(10 + (i % 90) * 0.1);
            insert.addBindValue(4 + i % 6);
            insert.addBindValue(QStringLiteral("Builder %1").arg(i % 12));
            // Uses the same i % 500 as nik, so a given nik always goes with one company: K12 with
            // Company 12 Srl.
            insert.addBindValue(QStringLiteral("Company %1 Srl").arg(i % 500));
            insert.addBindValue(i % 7 == 0 ? QStringLiteral("b") : QString());
            insert.addBindValue(1 + i % 5);
            insert.addBindValue(4.5 + (i % 300) * 0.1);
            insert.addBindValue(6 + (i % 300) * 0.1);
            insert.addBindValue(7 + (i % 300) * 0.1);
            insert.addBindValue(9 + (i % 90) * 0.1);
            insert.addBindValue((i % 5) * 0.5);
            insert.addBindValue((i % 4) * 0.25);
            insert.addBindValue(QStringLiteral("Measurer %1").arg(i % 20));
            insert.addBindValue(
                orderState == 3 ? QVariant(QStringLiteral("Maker %1").arg(i % 8)) : QVariant());
            insert.addBindValue(orderState >= 2 ? QVariant(day + 3) : QVariant());
            insert.addBindValue(orderState == 3 ? QVariant(day + 10) : QVariant());
            insert.addBindValue(
                i % 11 == 0 ? QVariant(QStringLiteral("Note %1").arg(i)) : QVariant());
            insert.exec();
        }
        // Sessions read this file over another connection, which sees the rows only once they are
        // committed.
        transaction.Commit();
    }
    // The order matters: Qt warns that a connection is still in use if removeDatabase runs while a
    // handle to it exists, so db is closed and replaced first. It also has to happen in the body,
    // since m_dir is declared after db and would delete the folder before db was destroyed.
    ~OrdersDatabase()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db;
    QString Path() const { return m_dir.filePath("kvdb.sqlite"); }

private:
    QTemporaryDir m_dir;
    QString m_name;
};

OrdersDatabase &Orders(int count);

// The totals report as the menu runs it: the grouped sums, the template filled, the file packed.
void KeyTotals(benchmark::State &state, reports::TotalsKey key, const char *templateName)
{
    OrdersDatabase &database = Orders(static_cast<int>(state.range(0)));
    const QString path = QString::fromUtf8(TEMPLATES_DIR "/") + QString::fromUtf8(templateName);
    for (auto _ : state) {
        // Opened anew in each round, so the totals go into an unfilled template and the opening
        // counts in the time.
        reports::Workbook book = reports::Workbook::Open(path);
        const std::vector<reports::KeyTotal> totals = reports::ReadKeyTotals(database.db, key);
        reports::FillKeyTotals(book, totals);
        benchmark::DoNotOptimize(book.ToBytes());
    }
}

// The databases made, dropped by main while the application still stands: a connection that
// outlived it ended the run with a crash after the results.
std::map<int, std::unique_ptr<OrdersDatabase>> &Databases()
{
    static std::map<int, std::unique_ptr<OrdersDatabase>> made;
    return made;
}

OrdersDatabase &Orders(int count)
{
    // A new count gets an empty pointer here, which the test below fills. The library may call a
    // benchmark several times while it settles the number of rounds, and those calls find the
    // database ready. The reference returned stays valid when other sizes are added.
    auto &database = Databases()[count];
    if (!database)
        database = std::make_unique<OrdersDatabase>(count);
    return *database;
}

// A session on the database as the window gets it.
struct Session {
    explicit Session(int count) : session(dialogs)
    {
        session.OpenConnection(Orders(count).Path());
    }
    // Must stay declared before session, whose constructor is handed it: members are initialised
    // in declaration order.
    platform::FakeDialogs dialogs;
    session::OrderSession session;
};

// The order-status window opened and its first screen of rows shown.
void StatusWindowOpens(benchmark::State &state)
{
    Session s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TContrZakForm window(s.session, [](const QString &) { return true; });
        window.resize(1244, 625);
        // grab renders the viewport into a pixmap, which makes the visible rows paint even though
        // the window is never shown.
        benchmark::DoNotOptimize(window.DBGrid1->viewport()->grab());
    }
}

// A dealer's first letters typed, one rebuild each, and the screen shown again.
void StatusWindowFilters(benchmark::State &state)
{
    Session s(static_cast<int>(state.range(0)));
    TContrZakForm window(s.session, [](const QString &) { return true; });
    window.resize(1244, 625);
    for (auto _ : state) {
        window.EditDil->setText("K1");
        window.EditDil->setText("K12");
        benchmark::DoNotOptimize(window.DBGrid1->viewport()->grab());
        // Each round starts from an empty filter. This change lies inside the loop too, so its
        // cost is part of the result.
        window.EditDil->clear();
    }
}

// One screen painted at a place further down the list, as a scroll does.
void StatusWindowScrolls(benchmark::State &state)
{
    Session s(static_cast<int>(state.range(0)));
    TContrZakForm window(s.session, [](const QString &) { return true; });
    window.resize(1244, 625);
    QScrollBar *bar = window.DBGrid1->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // The step runs 30, 31 up to 36 and then starts again at 30, and the position carries over
        // from round to round.
        bar->setValue(bar->value() + 30 + step++ % 7);
        benchmark::DoNotOptimize(window.DBGrid1->viewport()->grab());
    }
}

// The process's peak resident memory so far, in MB.
double PeakMegabytes()
{
    // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200. The peak never falls during the
    // process, so it includes filling the database and any benchmark run earlier.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

// The analytic report of every live order as the menu runs it: the orders read, the seven
// sheets filled, the working file written to its last byte.
void BM_AnalyticReport(benchmark::State &state)
{
    OrdersDatabase &database = Orders(static_cast<int>(state.range(0)));
    QTemporaryDir target;
    const std::vector<QString> msg =
        reports::ReportTexts(std::vector<QString>(texts::MessageSlotCount));
    for (auto _ : state) {
        reports::Workbook book = reports::Workbook::Open(TEMPLATES_DIR "/reports.xlsx");
        // The date is fixed, so the report does not change with the day of the run.
        reports::FillAnalyticReport(
            database.db, reports::ReportOptions{}, msg, QDate(2026, 12, 13), book);
        book.Save(target.filePath("temp1.xlsx"));
    }
    state.counters["peak_MB"] = PeakMegabytes();
}

// The order-status window's list exported as its button does, to the last byte written.
void BM_StatusExport(benchmark::State &state)
{
    OrdersDatabase &database = Orders(static_cast<int>(state.range(0)));
    QTemporaryDir target;
    const reports::BoundStatement list =
        reports::StatusListStatement({}, {}, reports::InitialStatusSort);
    for (auto _ : state) {
        reports::Workbook book = reports::Workbook::Open(TEMPLATES_DIR "/orders.xlsx");
        reports::ExportStatusList(database.db, list, book);
        book.Save(target.filePath("temp1.xlsx"));
    }
    state.counters["peak_MB"] = PeakMegabytes();
}

// Arg is what state.range(0) returns; all the registrations use the same size and so share one
// database. Real time counts waiting for the disk as well as processor time. Iterations fixes the
// number of rounds, which the library would otherwise choose itself.
BENCHMARK(BM_AnalyticReport)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_StatusExport)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK(StatusWindowOpens)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StatusWindowFilters)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StatusWindowScrolls)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The arguments after the name are passed on to KeyTotals behind state, so the key and the
// template have to be changed as a pair.
BENCHMARK_CAPTURE(KeyTotals, Textures, reports::TotalsKey::Texture, "Шаблоны/фактуры.xlsx")
    ->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(KeyTotals, Colours, reports::TotalsKey::Colour, "Шаблоны/цвета.xlsx")
    ->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // These two come before QApplication, which picks its platform plugin while it is constructed;
    // a choice made later would have no effect.
    bench::PrivateHome home;
    bench::OffscreenUnlessSet();
    QApplication application(argc, argv);
    const int result = bench::RunBenchmarks(argc, argv);
    Databases().clear();
    return result;
}
