// The edits a measurer makes on a large order, as the real main window runs them: a wavy room of
// 100 or 200 corners, measured on every side and from each corner to the three after it, with 20
// round cut-outs (483 points at 100 corners), loaded from a fresh database. Each edit is timed
// from the user's action to the window showing its result: the plan, the cut layout and the row.
#include "additions/additionscontroller.h"
#include "additions/additionspanel.h"
#include "additions/tformeditf.h"
#include "app/tformmain.h"
#include "cutting/cutcontroller.h"
#include "cutting/seamspage.h"
#include "outline/outlinecontroller.h"
#include "outline/outlinecontrols.h"
#include "outline/sidecolumns.h"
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
#include "benchshapes.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>

namespace {

constexpr int AdditionCount = 20;

using bench::WavyRoom;

struct Program {
    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    std::unique_ptr<TFormMain> form;
};

std::unique_ptr<Program> Open(int cornerCount)
{
    auto program = std::make_unique<Program>();
    const QString dir = program->dir.path() + QLatin1Char('/');
    const std::vector<plan::PlanPoint> corners = WavyRoom(cornerCount);
    const int steps = session::BitValue(session::StepBit::HeaderAccepted) |
                      session::BitValue(session::StepBit::CornerCountEntered) |
                      session::BitValue(session::StepBit::GeometryEntered);
    {
        QSqlDatabase db = platform::CreateDatabaseFile(dir + "kvdb.sqlite", "bench");
        session::CreateSchema(db);
        platform::ExecStatement(
            db, "insert into faktura(id_server, name, sfakt, kpr) values(1, 'Film', 320, 0.07)");
        platform::ExecStatement(db,
                                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, "
                                "DKoord, id_faktura) values('K1', 1, 45000, 1, ?, ?, ?, 1)",
                                {steps, bench::MeasuredRoomScript(corners, AdditionCount),
                                 bench::StoredCorners(corners)});
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
    program->form = std::make_unique<TFormMain>(program->dialogs,
                                                "\"" + dir + "RurEzovizAzoroZezudaDil\"");
    TFormMain &form = *program->form;
    form.TimerserverTimer(); // opens the list and loads the order
    form.TabBaseForm->Image->SetSizes(1000, 700, 1000, 700);
    form.TabSquare->ImageWork->SetSizes(900, 700, 905, 705);
    form.Plan().RebuildPlan();
    return program;
}

// The order's points and its contours as built; a benchmark of a room that did not build, or
// built it in another shape (its lengths are exact), fails.
bool Built(benchmark::State &state, TFormMain &form)
{
    const plan::PlanState &plan = form.Plan().State();
    // a circle reaching over a wall of the wavy room is cut into pieces there
    if (!plan.FigureReady || plan.Contours.size() < AdditionCount + 1) {
        state.SkipWithError("room not built with its cut-outs");
        return false;
    }
    const int n = static_cast<int>(plan.Corners.size());
    const std::vector<plan::PlanPoint> truth = WavyRoom(n);
    for (int k = 1; k < n; ++k) {
        const double built = std::hypot(plan.Corners[k].x - plan.Corners[0].x,
                                        plan.Corners[k].y - plan.Corners[0].y);
        if (std::abs(built - std::hypot(truth[k].x - truth[0].x, truth[k].y - truth[0].y)) > 1) {
            state.SkipWithError("room built in another shape");
            return false;
        }
    }
    std::size_t points = 0;
    for (const auto &contour : plan.Contours)
        points += contour.size();
    state.counters["points"] = static_cast<double>(points);
    return true;
}

using Clock = std::chrono::steady_clock;

// The processor time of the calling thread, in seconds.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs the edit, whose additions dialog is answered by `fill`; the time from the dialog's OK to
// the end of the edit. The interface thread's processor time over the same span is added to
// `threadSeconds`: the CPU column also holds the making of the dialog.
double TimedDialogEdit(const std::function<void()> &edit,
                       const std::function<void(TFormEditF &)> &fill, double &threadSeconds)
{
    Clock::time_point ok;
    double okThread = 0;
    QTimer::singleShot(0, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TFormEditF *>(widget); dialog && dialog->isVisible()) {
                fill(*dialog);
                ok = Clock::now();
                okThread = ThreadSeconds();
                dialog->Button1->click();
                return;
            }
    });
    edit();
    threadSeconds += ThreadSeconds() - okThread;
    const double seconds = std::chrono::duration<double>(Clock::now() - ok).count();
    // the closed dialog goes as the event loop lets it go once the edit is shown, not in the
    // next edit's time
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return seconds;
}

// The interface thread's processor time of an edit, in ms, next to its time.
void ReportThreadTime(benchmark::State &state, double threadSeconds)
{
    state.counters["thread_ms"] =
        benchmark::Counter(threadSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

// Side AB typed at `added(edit)` more than its length and the room built, edit after edit.
void TypeSideThenBuild(benchmark::State &state, const std::function<double(int)> &added)
{
    const std::unique_ptr<Program> program = Open(static_cast<int>(state.range(0)));
    TFormMain &form = *program->form;
    if (!Built(state, form))
        return;
    const outline::OutlineControls &input = form.TabBaseForm->Outline;
    const std::vector<plan::PlanPoint> corners = WavyRoom(static_cast<int>(state.range(0)));
    const double side = std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
    const auto typeAndBuild = [&](double length) {
        input.EditOrtView->setText("AB");
        input.EditOrt->setText(QString::number(length, 'f', 4));
        form.Outline().ButtonApplyClick();
        form.Plan().ButtonReDrawClick();
    };
    int edit = 0;
    timespec before{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    for (auto _ : state)
        typeAndBuild(side + added(++edit));
    timespec after{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
    // the placement's attempts run on other threads: the processor time of them all
    state.counters["allThreadsCpuMs"] =
        (static_cast<double>(after.tv_sec - before.tv_sec) * 1e3
         + static_cast<double>(after.tv_nsec - before.tv_nsec) / 1e6)
        / static_cast<double>(state.iterations());
    // the exact length back, then a build that must give the room
    typeAndBuild(side);
    Built(state, form);
}

// A side typed again with another length, then "Построение".
void BM_MeasurementThenBuild(benchmark::State &state)
{
    TypeSideThenBuild(state, [](int edit) { return edit % 2 == 1 ? 0.5 : 0.0; });
}

// As above, but every edit types a length not typed before (up to half a centimetre longer), so
// that no triangulation of an earlier edit serves it.
void BM_FreshMeasurementThenBuild(benchmark::State &state)
{
    TypeSideThenBuild(state, [](int edit) { return (edit % 500 + 1) * 0.001; });
}

// A cut-out's radius changed in the additions dialog.
void BM_AdditionChanged(benchmark::State &state)
{
    const std::unique_ptr<Program> program = Open(static_cast<int>(state.range(0)));
    TFormMain &form = *program->form;
    if (!Built(state, form))
        return;
    QListWidget *list = form.TabBaseForm->Additions.ListBoxForms;
    bool larger = false;
    double threadSeconds = 0;
    for (auto _ : state) {
        larger = !larger;
        list->setCurrentRow(3);
        state.SetIterationTime(TimedDialogEdit(
            [&] { form.Additions().ListBoxFormsDblClick(); },
            [larger](TFormEditF &dialog) {
                dialog.findChild<QLineEdit *>("EditF7_r1")->setText(larger ? "27" : "25");
            },
            threadSeconds));
    }
    ReportThreadTime(state, threadSeconds);
    Built(state, form);
}

// A round cut-out added with the shape button; deleted again untimed.
void BM_AdditionAdded(benchmark::State &state)
{
    const std::unique_ptr<Program> program = Open(static_cast<int>(state.range(0)));
    TFormMain &form = *program->form;
    if (!Built(state, form))
        return;
    QListWidget *list = form.TabBaseForm->Additions.ListBoxForms;
    const std::size_t contours = form.Plan().State().Contours.size();
    double threadSeconds = 0;
    for (auto _ : state) {
        state.SetIterationTime(TimedDialogEdit(
            [&] { form.Additions().ToolButton71Click(); },
            [](TFormEditF &dialog) {
                const std::pair<const char *, const char *> values[] = {
                    {"EditF7_l1", "5"}, {"EditF7_l2", "300"}, {"EditF7_r1", "20"},
                    {"EditF7_N", "19"}};
                for (const auto &[name, value] : values)
                    dialog.findChild<QLineEdit *>(name)->setText(value);
            },
            threadSeconds));
        if (form.Plan().State().Contours.size() != contours + 1) {
            state.SkipWithError("cut-out not added");
            return;
        }
        list->setCurrentRow(list->count() - 1);
        program->dialogs.answers.push_back(true);
        form.Additions().ToolButton14Click();
    }
    ReportThreadTime(state, threadSeconds);
    Built(state, form);
}

// The seam line stepped on to the next pair of points.
void BM_SeamLine(benchmark::State &state)
{
    const std::unique_ptr<Program> program = Open(static_cast<int>(state.range(0)));
    TFormMain &form = *program->form;
    if (!Built(state, form))
        return;
    TUpDown *line = form.TabSquare->UpDownShov;
    int value = 0;
    for (auto _ : state) {
        value = value == 10 ? 1 : value + 1;
        line->setValue(value);
        form.Cut().UpDownShovClick();
    }
}

void BM_RebuildFromStoredCorners(benchmark::State &state)
{
    const std::unique_ptr<Program> program = Open(static_cast<int>(state.range(0)));
    TFormMain &form = *program->form;
    if (!Built(state, form))
        return;
    for (auto _ : state)
        form.Plan().RebuildPlan();
}

BENCHMARK(BM_MeasurementThenBuild)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshMeasurementThenBuild)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdditionChanged)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_AdditionAdded)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SeamLine)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildFromStoredCorners)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The window after one measurement and "Построение" on the 100-corner room, shown on the display
// and saved.
int Shot(const char *path)
{
    const std::unique_ptr<Program> program = Open(100);
    TFormMain &form = *program->form;
    form.resize(1400, 950);
    form.show();
    QApplication::processEvents();
    const std::vector<plan::PlanPoint> corners = WavyRoom(100);
    const double side = std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
    const outline::OutlineControls &input = form.TabBaseForm->Outline;
    input.EditOrtView->setText("AB");
    input.EditOrt->setText(QString::number(side + 0.5, 'f', 4));
    form.Outline().ButtonApplyClick();
    form.Plan().ButtonReDrawClick();
    QApplication::processEvents();
    return form.Plan().State().FigureReady && form.grab().save(QString::fromLocal8Bit(path))
        ? 0
        : 1;
}

} // namespace

// --shot=<file.png>: the window after the edit, on the display, instead of the benchmarks.
int main(int argc, char **argv)
{
    const bench::PrivateHome home;
    for (int k = 1; k < argc; ++k)
        if (std::strncmp(argv[k], "--shot=", 7) == 0) {
            QApplication application(argc, argv);
            return Shot(argv[k] + 7);
        }
    return bench::RunWithApplication<QApplication>(argc, argv);
}
