// Dragging a 4000 x 3000 photograph placed on a room of the real main window's additions
// picture. The photograph is decoded and scaled to its drawn size once; a mouse move only moves
// the outline drawn over the picture kept from the last drawing. Decoding the photograph and
// the whole drawing are timed beside it.
//
// --shot=<file.png>: the window saved while the photograph is dragged by its top right corner.
#include "additions/additionscontroller.h"
#include "additions/additionspage.h"
#include "additions/picturedrag.h"
#include "app/tformmain.h"
#include "pictures/picturefile.h"
#include "plan/plancontroller.h"
#include "platform/dataset.h"
#include "platform/fakedialogs.h"
#include "platform/sqlitedb.h"
#include "platform/timage.h"
#include "session/schema.h"

#include "../tests/pictures/jpegsample.h"
#include "benchmain.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

constexpr int PictureSide = 900;
// A 500 x 400 room with the photograph 150 cm high beside its first corner.
const QString Script = "Last=4;0_1=400.0000;1_2=500.0000;2_3=400.0000;0_3=500.0000;"
                       "0_2=640.3124;Form1(16,2,4,0,60.0000,80.0000,0.0000,150.0000,1.3333,1);";

struct Program {
    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    std::unique_ptr<TFormMain> form;
    QByteArray jpeg;
};

Program *TheProgram = nullptr;

TImage &Picture()
{
    return *TheProgram->form->TabForms->ImageForms;
}

// The pixel of a point in the photograph's own axes (across, along), cm.
QPoint PixelIn(double across, double along)
{
    AdditionsController &additions = TheProgram->form->Additions();
    outline::FormTokens tokens;
    tokens.anchor = 0;
    tokens.values = {60, 80, 0, 150, 1.3333, 1};
    const additions::PicturePlace place =
        *additions::PlacePicture(additions.State().Frame.contours, tokens);
    return additions.FormsMapping().Pixel(
        {place.anchor.x + place.across.x * across + place.along.x * along,
         place.anchor.y + place.across.y * across + place.along.y * along});
}

// Takes hold of the photograph: a press selects it, the next one arms the drag.
bool Arm(QPoint at)
{
    AdditionsController &additions = TheProgram->form->Additions();
    additions.ImageFormsMouseDown(at.x(), at.y());
    additions.ImageFormsMouseDown(at.x(), at.y());
    return additions.State().PicDrag.PicDragMode == 2;
}

void BM_DecodePhotograph(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(pictures::DecodeJpeg(TheProgram->jpeg));
}

// One mouse move of a drag by the body and by the top right handle, and the picture painted as
// the screen shows it (grabbed: the whole of it painted).
void BM_DragMove(benchmark::State &state)
{
    const bool corner = state.range(0) == 1;
    const QPoint at = corner ? PixelIn(199, 149) : PixelIn(100, 75);
    if (!Arm(at))
        state.SkipWithError("the drag is not armed");
    AdditionsController &additions = TheProgram->form->Additions();
    int step = 0;
    for (auto _ : state) {
        additions.ImageFormsMouseMove(at.x() + step % 200, at.y() - step % 150);
        benchmark::DoNotOptimize(Picture().grab());
        ++step;
    }
    // released where pressed: nothing written
    additions.ImageFormsMouseMove(at.x(), at.y());
    additions.ImageFormsMouseUp(at.x(), at.y());
}

// The whole additions drawing with the photograph, which the drag never runs while it moves.
void BM_DrawAdditions(benchmark::State &state)
{
    for (auto _ : state) {
        TheProgram->form->Additions().DrawAdditions();
        benchmark::DoNotOptimize(Picture().grab());
    }
}

BENCHMARK(BM_DecodePhotograph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragMove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawAdditions)->Unit(benchmark::kMillisecond);

int Shot(const char *path)
{
    TheProgram->form->resize(1500, 1200); // the whole of the picture in its scroll box
    const QPoint at = PixelIn(199, 149);
    if (!Arm(at))
        return 1;
    TheProgram->form->Additions().ImageFormsMouseMove(at.x(), at.y() - 60); // 30 cm up
    QApplication::processEvents();
    return TheProgram->form->grab().save(QString::fromLocal8Bit(path)) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const bench::PrivateHome home;
    const char *shot = nullptr;
    for (int k = 1; k < argc; ++k)
        if (std::strncmp(argv[k], "--shot=", 7) == 0)
            shot = argv[k] + 7;
    if (!shot)
        bench::OffscreenUnlessSet();
    QApplication application(argc, argv);
    Program program;
    program.jpeg = picturetest::EncodeJpeg(picturetest::PhotoLike(4000, 3000));
    const QString dir = program.dir.path() + QLatin1Char('/');
    {
        QSqlDatabase db = platform::CreateDatabaseFile(dir + "kvdb.sqlite", "bench");
        session::CreateSchema(db);
        platform::ExecStatement(db,
                                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm) "
                                "values('K1', 1, 45000, 1, 15, ?)",
                                {Script});
        platform::ExecStatement(
            db, "insert into nvqimage(data) values(?)",
            {pictures::BmpBytes(*pictures::DecodeJpeg(program.jpeg).image)});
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
    const int result = shot ? Shot(shot) : bench::RunBenchmarks(argc, argv);
    program.form.reset();
    return result;
}
