// The multi-texture editor of the real main window over a 100-corner room split into 10 wedges
// around a free point at its centre: a mouse move with the ruler on repaints the whole drawing,
// and the part orders of the 10 wedges are written.
#include "app/tformmain.h"
#include "multitexture/multitexturecontroller.h"
#include "multitexture/tformmulti.h"
#include "plan/plandrawing.h"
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
constexpr int Parts = 10;
constexpr double Radius = 400; // cm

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

// Ten wedges, each along a tenth of the outline and back through the centre (point 100).
QString Split()
{
    QString text = "400.0000;400.0000;a";
    for (int part = 0; part < Parts; ++part) {
        text += QString("%1;1;1;0.0500;0;0;0.0500;").arg(part + 1);
        for (int k = 0; k <= Corners / Parts; ++k)
            text += QString::number((part * Corners / Parts + k) % Corners) + ";";
        text += QString::number(Corners) + ";b";
    }
    return text;
}

struct Program {
    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    std::unique_ptr<TFormMain> form;
    TFormMulti *editor = nullptr;
    int splitOrder = 0;
};

Program *TheProgram = nullptr;

// One mouse move with a ruler pair open, and the picture painted as the screen shows it.
void BM_RulerMouseMove(benchmark::State &state)
{
    TFormMulti &editor = *TheProgram->editor;
    if (editor.Plan().Parts.size() != Parts || editor.Plan().AllPoints.size() != Corners + 1)
        state.SkipWithError("the split is not loaded");
    editor.ToolLine2Click();
    const QPoint corner = plan::PlanPixel(editor.Plan().AllPoints[0], editor.View().PickScale,
                                          editor.ImageForms->height());
    editor.ImageFormsMouseDown(corner.x(), corner.y());
    if (!editor.View().RulerPickToggle)
        state.SkipWithError("no ruler pair open");
    int step = 0;
    for (auto _ : state) {
        editor.ImageFormsMouseMove(200 + step % 300, 200 + step % 250);
        benchmark::DoNotOptimize(editor.ImageForms->grab());
        ++step;
    }
    editor.ToolLine2Click();
}

// "Создать заказы для частей": ten new part orders, each laid out, and the plan with their keys.
void BM_CreatePartOrders(benchmark::State &state)
{
    TFormMulti &editor = *TheProgram->editor;
    QSqlDatabase db = TheProgram->form->Session().ADOConnection;
    for (auto _ : state) {
        state.PauseTiming();
        // the orders of the last run deleted: each run inserts all ten again
        platform::ExecStatement(db, "update zakaz set status=1 where id_zakaz<>?",
                                {TheProgram->splitOrder});
        state.ResumeTiming();
        editor.ToolButton5Click();
    }
    const int live =
        platform::QueryValue(db, "select count(*) from zakaz where status=0").toInt();
    if (live != Parts + 1)
        state.SkipWithError("the part orders were not written");
    const int laidOut =
        platform::QueryValue(db, "select count(*) from zakaz where status=0 and sopl>0 and "
                                 "id_zakaz<>?",
                             {TheProgram->splitOrder})
            .toInt();
    if (laidOut != Parts)
        state.SkipWithError("the part orders were not laid out");
}

BENCHMARK(BM_RulerMouseMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreatePartOrders)->Unit(benchmark::kMillisecond);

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
            "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, DKoord, fpoint) "
            "values('K1', 1, 45000, 1, 15, ?, ?, ?)",
            {QString("Last=%1;").arg(Corners), CircleCorners(), Split()});
        // the parts' texture: each part order is laid out on its roll as it is made
        platform::ExecStatement(
            db, "insert into faktura(id_server, name, sfakt, status) values(1, 'Film', 320, 0)");
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
    program.form = std::make_unique<TFormMain>(program.dialogs,
                                               "\"" + dir + "RurEzovizAzoroZezudaDil\"");
    program.form->TimerserverTimer(); // opens the list and loads the order
    program.splitOrder = program.form->Session().TableZakaz->AsInteger("id_zakaz");
    program.form->Multi().BitBtn3Click();
    program.editor = program.form->Multi().FormMulti();
    if (!program.editor)
        return 1;
    program.editor->resize(1280, 1000);
    program.editor->ImageForms->SetSizes(900, 900, 900, 900);
    program.editor->DrawOutline();
    program.editor->DrawParts();
    TheProgram = &program;
    const int result = bench::RunBenchmarks(argc, argv);
    program.form.reset();
    return result;
}
