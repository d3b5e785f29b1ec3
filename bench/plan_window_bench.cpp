// The plan rebuild as the window runs it: a 12-corner order loaded into the real main window on a
// fresh database, rebuilt after a measurement and from its stored corners, drawing included.
#include "app/tformmain.h"
#include "outline/outlinecontroller.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"
#include "platform/dataset.h"
#include "platform/fakedialogs.h"
#include "platform/sqlitedb.h"
#include "platform/timage.h"
#include "session/schema.h"

#include "benchmain.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// A cross-shaped room of 12 corners, clockwise with x right and y up, measured on every side
// and from each corner to the two after it.
QString CrossRoomScript()
{
    const double p[12][2] = {{100, 0},   {100, 100}, {0, 100},   {0, 200},
                             {100, 200}, {100, 300}, {200, 300}, {200, 200},
                             {300, 200}, {300, 100}, {200, 100}, {200, 0}};
    QString script = QStringLiteral("Last=12;");
    for (int i = 0; i < 12; ++i)
        for (int step = 1; step <= 3; ++step) {
            const int j = (i + step) % 12;
            const double length = std::hypot(p[j][0] - p[i][0], p[j][1] - p[i][1]);
            script += QStringLiteral("%1_%2=%3;")
                          .arg(std::min(i, j))
                          .arg(std::max(i, j))
                          .arg(length, 0, 'f', 4);
        }
    return script;
}

struct Program {
    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    std::unique_ptr<TFormMain> form;
};

Program *TheProgram = nullptr;

// A measurement entered again: the corners are placed from the distances, and the edit and its
// rebuild are written to the row.
void BM_EnterMeasurement(benchmark::State &state)
{
    TFormMain &form = *TheProgram->form;
    const outline::OutlineControls &input = form.TabBaseForm->Outline;
    for (auto _ : state) {
        input.EditOrtView->setText("AB");
        input.EditOrt->setText("100");
        form.Outline().ButtonApplyClick();
        if (!form.Plan().State().FigureReady)
            state.SkipWithError("outline not built");
    }
}

void BM_RebuildPlanFromStoredCorners(benchmark::State &state)
{
    TFormMain &form = *TheProgram->form;
    for (auto _ : state) {
        form.Plan().RebuildPlan();
        if (!form.Plan().State().FigureReady)
            state.SkipWithError("outline not built");
    }
}

BENCHMARK(BM_EnterMeasurement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildPlanFromStoredCorners)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const bench::PrivateHome home;
    bench::OffscreenUnlessSet();
    QApplication application(argc, argv);
    Program program;
    const QString dir = program.dir.path() + QLatin1Char('/');
    {
        QSqlDatabase db = platform::CreateDatabaseFile(dir + "kvdb.sqlite", "bench");
        session::CreateSchema(db);
        platform::ExecStatement(db,
                                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm) "
                                "values('K1', 1, 45000, 1, 7, ?)",
                                {CrossRoomScript()});
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
    program.form = std::make_unique<TFormMain>(program.dialogs,
                                               "\"" + dir + "RurEzovizAzoroZezudaDil\"");
    program.form->TimerserverTimer(); // opens the list and loads the order
    program.form->TabBaseForm->Image->SetSizes(1000, 700, 1000, 700);
    TheProgram = &program;
    const int result = bench::RunBenchmarks(argc, argv);
    program.form.reset();
    return result;
}
