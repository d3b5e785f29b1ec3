// Opening the largest order file the program writes, as the real main window runs it: a wavy
// room of 200 corners, measured on every side and from each corner to the one after next, with
// its stored corners and 100 round cut-outs. Timed from the file's path to the new order shown
// in the shown window: the file read, the order inserted, the orders list standing on it, its
// plan built, its cut layout and the progress window closed.
#include "app/tformmain.h"
#include "cutting/seamspage.h"
#include "orderfiles/orderfilescontroller.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"
#include "platform/dataset.h"
#include "platform/fakedialogs.h"
#include "platform/sqlitedb.h"
#include "platform/timage.h"
#include "session/schema.h"
#include "session/stagebits.h"

#include "benchmain.h"
#include "benchrooms.h"

#include <QApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr int CornerCount = 200;
constexpr int AdditionCount = 100;

// A wavy room around an oval 960 x 660 cm, clockwise.
std::vector<plan::PlanPoint> WavyRoom(int n)
{
    std::vector<plan::PlanPoint> corners;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * k / n;
        const double r = 1 + 0.08 * std::sin(7 * a);
        corners.push_back({500 + 480 * r * std::sin(a), 350 + 330 * r * std::cos(a)});
    }
    return corners;
}

// Every side and each corner to the one after next, then a round cut-out of 8 cm radius 120 cm
// in from every second corner.
QString RoomScript(const std::vector<plan::PlanPoint> &corners)
{
    const int n = static_cast<int>(corners.size());
    QString script = bench::MeasurementsScript(corners, 2);
    for (int k = 0; k < AdditionCount; ++k)
        script += QStringLiteral("Form%1(6,2,0,%2,5,120,0,8,2,10);")
                      .arg(k + 1)
                      .arg(k * n / AdditionCount);
    return script;
}

struct Program {
    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    std::unique_ptr<TFormMain> form;
    QString file;
};

// The window on a database with the large order, and the order saved as an order file.
std::unique_ptr<Program> Open()
{
    auto program = std::make_unique<Program>();
    const QString dir = program->dir.path() + QLatin1Char('/');
    const int steps = session::BitValue(session::StepBit::HeaderAccepted) |
                      session::BitValue(session::StepBit::CornerCountEntered) |
                      session::BitValue(session::StepBit::GeometryEntered) |
                      session::BitValue(session::StepBit::OutlineBuilt);
    {
        QSqlDatabase db = platform::CreateDatabaseFile(dir + "kvdb.sqlite", "bench");
        session::CreateSchema(db);
        platform::ExecStatement(db, "insert into client(id_server, nik) values(1, 'K1')");
        platform::ExecStatement(
            db, "insert into faktura(id_server, name, sfakt, kpr) values(1, 'Film', 320, 0.07)");
        platform::ExecStatement(db, "insert into mcolor(id_server, name) values(1, 'White')");
        platform::ExecStatement(db, "insert into faktwc(id_faktura, id_color) values(1, 1)");
        platform::ExecStatement(db,
                                "insert into zakaz(nik, numzak, id_client, zakdate, nsatzak, "
                                "steps, BForm, DKoord, id_faktura, id_color, prim) values('K1', 1, "
                                "1, 45000, 1, ?, ?, ?, 1, 1, 'Note')",
                                {steps, RoomScript(WavyRoom(CornerCount)),
                                 bench::StoredCorners(WavyRoom(CornerCount))});
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
    program->form = std::make_unique<TFormMain>(program->dialogs,
                                                "\"" + dir + "RurEzovizAzoroZezudaDil\"");
    TFormMain &form = *program->form;
    form.resize(1400, 900);
    form.show(); // the pictures take the sizes of their boxes on the shown pages
    QApplication::processEvents();
    form.TimerserverTimer(); // opens the list and loads the order
    program->file = dir + "large";
    program->dialogs.paths.push_back(program->file);
    form.OrderFiles().ToolButton26Click();
    program->file += ".nts";
    // the saved order goes: the file's order is new to the database, no number clashes
    platform::ExecStatement(form.Session().ADOConnection, "delete from zakaz where status<>5");
    return program;
}

void BM_OpenLargestOrderFile(benchmark::State &state)
{
    const std::unique_ptr<Program> program = Open();
    TFormMain &form = *program->form;
    if (!QFile::exists(program->file)) {
        state.SkipWithError("the order file was not written");
        return;
    }
    state.counters["bytes"] = static_cast<double>(QFile(program->file).size());
    for (auto _ : state) {
        form.OrderFiles().ImportOrderFile(program->file);
        QApplication::processEvents(); // the window shows the new order
        state.PauseTiming();
        const plan::PlanState &plan = form.Plan().State();
        if (!program->dialogs.shown.empty()) {
            state.SkipWithError(("a message: " + program->dialogs.LastText()).toStdString().c_str());
            break;
        }
        if (!plan.FigureReady || plan.Contours.size() != AdditionCount + 1) {
            const std::string why = "the order was not opened with its plan built: " +
                                    std::to_string(plan.Contours.size()) + " contours";
            state.SkipWithError(why.c_str());
            break;
        }
        platform::ExecStatement(form.Session().ADOConnection, "delete from zakaz where status<>5");
        state.ResumeTiming();
    }
}

BENCHMARK(BM_OpenLargestOrderFile)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    const bench::PrivateHome home;
    return bench::RunWithApplication<QApplication>(argc, argv);
}
