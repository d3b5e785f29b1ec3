// The largest orders a construction script may hold, as the real main window shows them: a
// room of 21 x 26 m with 500 round cut-outs of 20 points each (10,000 points), one with 500
// square cut-outs, and a round room of 40 corners with every pair measured and 500 cut-outs. Timed: the start on such an order (the window made, the list opened and the
// order loaded and built) and each page of the window shown from the orders page.
#include "app/tformmain.h"
#include "plan/plancontroller.h"
#include "plan/planstate.h"
#include "sheets/printpage.h"
#include "sheets/sheetscontroller.h"
#include "platform/dataset.h"
#include "platform/fakedialogs.h"
#include "platform/sqlitedb.h"
#include "session/schema.h"
#include "session/stagebits.h"

#include "benchmain.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

namespace {

constexpr double Across = 2100; // cm, side 0_1
constexpr double Along = 2600;  // cm, side 1_2
constexpr int Rows = 20;
constexpr int Columns = 25;
constexpr int CutOuts = Rows * Columns;

enum class Kind { Round, Square, Measured };

constexpr int MeasuredCorners = 40;
constexpr double MeasuredRadius = 1300; // cm

// The rectangle measured all round and across, then a cut-out every metre: circles of 20 cm
// radius and 20 points, or squares of 40 cm.
QString MeasuredScript()
{
    const auto corner = [](int k) {
        const double a = 2 * std::numbers::pi * k / MeasuredCorners;
        return std::pair{MeasuredRadius * std::cos(a), MeasuredRadius * std::sin(a)};
    };
    QString script = QStringLiteral("Last=%1;").arg(MeasuredCorners);
    for (int i = 0; i < MeasuredCorners; ++i)
        for (int j = i + 1; j < MeasuredCorners; ++j) {
            const auto [xi, yi] = corner(i);
            const auto [xj, yj] = corner(j);
            script += QStringLiteral("%1_%2=%3;").arg(i).arg(j).arg(std::hypot(xi - xj, yi - yj),
                                                                     0, 'f', 4);
        }
    // squares of 20 cm every 70 cm, in a block about the room's middle, set off from side 0_1
    const auto [x0, y0] = corner(0);
    const auto [x1, y1] = corner(1);
    const double side = std::hypot(x1 - x0, y1 - y0);
    const double apothem = MeasuredRadius * std::cos(std::numbers::pi / MeasuredCorners);
    for (int k = 0; k < CutOuts; ++k) {
        const double along = side / 2 + 70 * (k % Rows - Rows / 2);
        const double across = apothem + 70 * (k / Rows - Columns / 2);
        script += QStringLiteral("Form%1(1,2,0,1,%2,%3,0,20,20);")
                      .arg(k + 1)
                      .arg(along, 0, 'f', 4)
                      .arg(across, 0, 'f', 4);
    }
    return script;
}

QString Script(Kind kind)
{
    if (kind == Kind::Measured)
        return MeasuredScript();
    QString script = QStringLiteral("Last=4;0_1=%1;1_2=%2;2_3=%1;0_3=%2;0_2=%3;")
                         .arg(Across, 0, 'f', 4)
                         .arg(Along, 0, 'f', 4)
                         .arg(std::hypot(Across, Along), 0, 'f', 4);
    for (int k = 0; k < CutOuts; ++k) {
        const double l1 = 50 + 100 * (k % Rows);
        const double l2 = 50 + 100 * (k / Rows);
        script += kind == Kind::Round
                      ? QStringLiteral("Form%1(6,2,0,0,%2,%3,0,20,2,20);")
                            .arg(k + 1)
                            .arg(l1, 0, 'f', 4)
                            .arg(l2, 0, 'f', 4)
                      : QStringLiteral("Form%1(1,2,0,0,%2,%3,0,40,40);")
                            .arg(k + 1)
                            .arg(l1, 0, 'f', 4)
                            .arg(l2, 0, 'f', 4);
    }
    return script;
}

struct Program {
    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    std::unique_ptr<TFormMain> form;
};

// A database holding the order, not yet built.
std::unique_ptr<Program> Database(Kind kind)
{
    auto program = std::make_unique<Program>();
    const int steps = session::BitValue(session::StepBit::HeaderAccepted) |
                      session::BitValue(session::StepBit::CornerCountEntered) |
                      session::BitValue(session::StepBit::GeometryEntered);
    QSqlDatabase db =
        platform::CreateDatabaseFile(program->dir.path() + "/kvdb.sqlite", "crowdedbench");
    session::CreateSchema(db);
    platform::ExecStatement(
        db, "insert into faktura(id_server, name, sfakt, kpr) values(1, 'Film', 320, 0.07)");
    platform::ExecStatement(db,
                            "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, "
                            "id_faktura) values('K1', 1, 45000, 1, ?, ?, 1)",
                            {steps, Script(kind)});
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("crowdedbench");
    return program;
}

// The window made, shown and on the order, as a start leaves it.
void Start(Program &program)
{
    program.form = std::make_unique<TFormMain>(
        program.dialogs, "\"" + program.dir.path() + "/RurEzovizAzoroZezudaDil\"");
    TFormMain &form = *program.form;
    form.resize(1400, 900);
    form.show();
    QApplication::processEvents();
    form.TimerserverTimer(); // opens the list and loads the order
    QApplication::processEvents();
}

bool Built(benchmark::State &state, TFormMain &form)
{
    const plan::PlanState &plan = form.Plan().State();
    if (!plan.FigureReady || plan.Contours.size() != CutOuts + 1) {
        state.SkipWithError(("not built with its cut-outs: " +
                             std::to_string(plan.Contours.size()) + " contours")
                                .c_str());
        return false;
    }
    return true;
}

using Clock = std::chrono::steady_clock;

void BM_Start(benchmark::State &state)
{
    const Kind kind = static_cast<Kind>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Program> program = Database(kind);
        state.ResumeTiming();
        Start(*program);
        state.PauseTiming();
        if (!Built(state, *program->form))
            break;
        program.reset();
        state.ResumeTiming();
    }
}

// The page of this index shown from the orders page, until the window is idle.
void BM_Page(benchmark::State &state)
{
    const Kind kind = static_cast<Kind>(state.range(0));
    const int page = static_cast<int>(state.range(1));
    const std::unique_ptr<Program> program = Database(kind);
    Start(*program);
    TFormMain &form = *program->form;
    if (!Built(state, form))
        return;
    for (auto _ : state) {
        form.PageControl1->setCurrentIndex(0);
        QApplication::processEvents();
        const Clock::time_point start = Clock::now();
        form.PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (!program->dialogs.shown.empty())
        state.SkipWithError(("a message: " + program->dialogs.LastText()).toStdString().c_str());
}

// On the print page, its sheet of this index (0 the fax, 1 the figure, 8 the mounting) shown
// from another, until the window is idle: each is drawn afresh for the order at hand.
void BM_PrintTab(benchmark::State &state)
{
    const Kind kind = static_cast<Kind>(state.range(0));
    const int tab = static_cast<int>(state.range(1));
    const std::unique_ptr<Program> program = Database(kind);
    Start(*program);
    TFormMain &form = *program->form;
    if (!Built(state, form))
        return;
    form.PageControl1->setCurrentIndex(4); // the print page
    QApplication::processEvents();
    QTabWidget &sheets = *form.TabPrint->PagePrints;
    for (auto _ : state) {
        state.PauseTiming();
        sheets.setCurrentIndex(tab == 0 ? 1 : 0);
        QApplication::processEvents();
        form.Sheets().OrderChanged(); // as after an edit: no sheet kept as drawn
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        sheets.setCurrentIndex(tab);
        QApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (!program->dialogs.shown.empty())
        state.SkipWithError(("a message: " + program->dialogs.LastText()).toStdString().c_str());
}

BENCHMARK(BM_Start)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
// the plan, the additions, the cutting, the print and the settlement pages
BENCHMARK(BM_Page)
    ->ArgNames({"kind", "page"})
    ->ArgsProduct({{0, 1, 2}, {1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
BENCHMARK(BM_PrintTab)
    ->ArgNames({"kind", "tab"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    const bench::PrivateHome home;
    return bench::RunWithApplication<QApplication>(argc, argv);
}
