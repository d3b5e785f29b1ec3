// Dragging a mounting element on the additions picture of the real main window: a 100-corner
// room with 20 additions and 30 mounting elements. A mouse move draws only the moving outline
// over the picture kept from the last drawing; the whole drawing is timed beside it.
#include "additions/additionscontroller.h"
#include "additions/additionspage.h"
#include "app/tformmain.h"
#include "mounting/mountingcontroller.h"
#include "plan/plancontroller.h"
#include "platform/dataset.h"
#include "platform/fakedialogs.h"
#include "platform/sqlitedb.h"
#include "platform/timage.h"
#include "session/schema.h"

#include "benchmain.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr int Corners = 100;
constexpr double Radius = 400; // cm
constexpr int PictureSide = 900;

// The corners on a circle, clockwise from its lowest point, as stored coordinates.
QString CircleCorners()
{
    QString text;
    for (int k = 0; k < Corners; ++k) {
        const double t = -2 * std::numbers::pi * k / Corners;
        text += QString::number(Radius + Radius * std::sin(t), 'f', 4) + ";" +
                QString::number(Radius - Radius * std::cos(t), 'f', 4) + ";";
    }
    return text;
}

// 20 cut corners, then 30 mounting elements of every kind laid out inside the room; the lamp
// dragged is the first element, at (400, 400).
QString Script()
{
    QString script = QString("Last=%1;").arg(Corners);
    int id = 1;
    for (int k = 0; k < 20; ++k)
        script += QString("Form%1(5,0,2,%2,3.0000,3.0000);").arg(id++).arg(k * 5);
    const char *layouts[] = {"(20,0,1,0,%1,%2,8)", "(21,0,1,0,%1,%2,60,40,15)",
                             "(21,1,1,0,%1,%2,20,0,0)", "(22,0,1,0,%1,%2,4)",
                             "(23,0,1,0,%1,%2,5)", "(24,0,1,0,%1,%2,90,30,0)"};
    for (int k = 0; k < 30; ++k) {
        const double x = k == 0 ? 400 : 200 + 80 * (k % 6);
        const double y = k == 0 ? 400 : 150 + 100 * (k / 6);
        script += QString("Form%1").arg(id++) + QString(layouts[k % 6]).arg(x).arg(y) + ";";
    }
    return script;
}

struct Program {
    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    std::unique_ptr<TFormMain> form;
};

Program *TheProgram = nullptr;

TImage &Picture()
{
    return *TheProgram->form->TabForms->ImageForms;
}

// One mouse move of an armed drag, and the picture painted as the screen shows it (grabbed:
// the whole of it painted, whatever part the scroll box shows).
void BM_DragMove(benchmark::State &state)
{
    MountingController &mounting = TheProgram->form->Mounting();
    const double scale = TheProgram->form->Additions().State().FormsScale;
    const int x = 50 + static_cast<int>(400 * scale);
    const int y = PictureSide - 50 - static_cast<int>(400 * scale);
    mounting.ImageFormsMouseDown(x, y); // selects the lamp
    mounting.ImageFormsMouseUp(x, y);
    mounting.ImageFormsMouseDown(x, y); // arms its drag
    if (mounting.State().MountDragMode != 2)
        state.SkipWithError("the drag is not armed");
    if (!Picture().isVisible() || mounting.State().MountItemIds.size() != 30)
        state.SkipWithError("the picture does not show the elements");
    int step = 0;
    for (auto _ : state) {
        mounting.ImageFormsMouseMove(x + step % 200, y + step % 150);
        benchmark::DoNotOptimize(Picture().grab()); // the paint event, on the whole picture
        ++step;
    }
    mounting.ImageFormsMouseUp(x, y); // released where pressed: nothing written
}

// The whole additions drawing, which the drag never runs while it moves.
void BM_DrawAdditions(benchmark::State &state)
{
    for (auto _ : state) {
        TheProgram->form->Additions().DrawAdditions();
        benchmark::DoNotOptimize(Picture().grab());
    }
}

BENCHMARK(BM_DragMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawAdditions)->Unit(benchmark::kMillisecond);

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
        platform::ExecStatement(
            db,
            "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, DKoord) "
            "values('K1', 1, 45000, 1, 15, ?, ?)",
            {Script(), CircleCorners()});
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
    program.form = std::make_unique<TFormMain>(program.dialogs,
                                               "\"" + dir + "RurEzovizAzoroZezudaDil\"");
    program.form->TimerserverTimer(); // opens the list and loads the order
    program.form->resize(1280, 1000);
    program.form->show();
    program.form->ButtonMontClick();
    TheProgram = &program;
    Picture().SetSizes(PictureSide, PictureSide, PictureSide, PictureSide);
    program.form->Additions().DrawAdditions();
    const int result = bench::RunBenchmarks(argc, argv);
    program.form.reset();
    return result;
}
