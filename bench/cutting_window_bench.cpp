// The seam search as the window runs it: an order of a wavy outline of 40 or 200 stored corners
// loaded into the real main window on a fresh database, "Оптимизация" pressed, the progress
// window shown and stepped, and the chosen layout computed, written and drawn.
#include "app/tformmain.h"
#include "cutting/cutcontroller.h"
#include "cutting/seamspage.h"
#include "outline/sidecolumns.h"
#include "plan/plancontroller.h"
#include "platform/dataset.h"
#include "platform/fakedialogs.h"
#include "platform/sqlitedb.h"
#include "platform/tforminfo.h"
#include "platform/timage.h"
#include "session/schema.h"

#include "benchmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace {

// A wavy outline of n corners around an oval, clockwise, as stored coordinates.
QString WavyCorners(int n)
{
    std::vector<outline::CornerPoint> corners;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * k / n;
        const double r = 1 + 0.08 * std::sin(7 * a);
        corners.push_back({500 + 480 * r * std::sin(a), 350 + 330 * r * std::cos(a)});
    }
    return QString::fromStdString(outline::WriteCornerCoordinates(corners));
}

struct Program {
    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    std::unique_ptr<TFormMain> form;
};

std::unique_ptr<Program> Open(int corners)
{
    auto program = std::make_unique<Program>();
    const QString dir = program->dir.path() + QLatin1Char('/');
    {
        QSqlDatabase db = platform::CreateDatabaseFile(dir + "kvdb.sqlite", "bench");
        session::CreateSchema(db);
        platform::ExecStatement(
            db, "insert into faktura(id_server, name, sfakt, kpr) values(1, 'Film', 320, 0.07)");
        platform::ExecStatement(db,
                                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, "
                                "DKoord, id_faktura) values('K1', 1, 45000, 1, 7, ?, ?, 1)",
                                {QString("Last=%1;").arg(corners), WavyCorners(corners)});
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
    program->form = std::make_unique<TFormMain>(program->dialogs,
                                                "\"" + dir + "RurEzovizAzoroZezudaDil\"");
    program->form->TimerserverTimer(); // opens the list and loads the order
    program->form->TabSquare->ImageWork->SetSizes(900, 700, 905, 705);
    return program;
}

void BM_SeamOptimisation(benchmark::State &state)
{
    const int corners = static_cast<int>(state.range(0));
    const std::unique_ptr<Program> program = Open(corners);
    TFormMain &form = *program->form;
    if (form.Plan().State().WorkContourCount == 0 || form.TabSquare->UpDownShov->maximum() == 0) {
        state.SkipWithError("outline not built");
        return;
    }
    // every value the bar takes is a repaint of the progress window; within one search they
    // must lie 50 ms apart at least
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> stamps;
    const QMetaObject::Connection counting =
        QObject::connect(form.Session().FormInfo->ProgressBar, &QProgressBar::valueChanged,
                         [&] { stamps.push_back(clock.elapsed()); });
    qint64 leastGap = std::numeric_limits<qint64>::max();
    std::size_t repaints = 0;
    for (auto _ : state) {
        stamps.clear();
        form.Cut().BitBtn4Click();
        for (std::size_t k = 1; k < stamps.size(); ++k)
            leastGap = std::min(leastGap, stamps[k] - stamps[k - 1]);
        repaints += stamps.size();
    }
    QObject::disconnect(counting);
    state.counters["lines"] = form.TabSquare->UpDownShov->maximum() + 1;
    state.counters["repaintsPerSearch"] =
        static_cast<double>(repaints) / static_cast<double>(state.iterations());
    if (leastGap != std::numeric_limits<qint64>::max())
        state.counters["leastRepaintGapMs"] = static_cast<double>(leastGap);
}

BENCHMARK(BM_SeamOptimisation)->Arg(40)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// Cancel clicked while the search runs, at a moment that moves through the search from one run
// to the next: the wait from the moment of the click to the window given back, the longest of
// all runs, and the line left as it was.
void BM_SeamOptimisationCancel(benchmark::State &state)
{
    const std::unique_ptr<Program> program = Open(static_cast<int>(state.range(0)));
    TFormMain &form = *program->form;
    if (form.Plan().State().WorkContourCount == 0 || form.TabSquare->UpDownShov->maximum() == 0) {
        state.SkipWithError("outline not built");
        return;
    }
    const int line = form.TabSquare->UpDownShov->value();
    TFormInfo *info = form.Session().FormInfo;
    double longestWait = 0;
    int clickAt = 7; // ms after the press
    for (auto _ : state) {
        QElapsedTimer clock;
        QTimer::singleShot(clickAt, info, [info] { info->ButtonCancel->click(); });
        clock.start();
        form.Cut().BitBtn4Click();
        longestWait = std::max(longestWait, static_cast<double>(clock.nsecsElapsed()) / 1e6 -
                                                clickAt);
        if (form.TabSquare->UpDownShov->value() != line)
            state.SkipWithError("the search was not cancelled");
        clickAt = 7 + (clickAt * 13) % 80;
    }
    state.counters["longestCancelWaitMs"] = longestWait;
}

BENCHMARK(BM_SeamOptimisationCancel)
    ->Arg(200)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const bench::PrivateHome home;
    return bench::RunWithApplication<QApplication>(argc, argv);
}
