// Dragging a 4000 x 3000 photograph placed on a room of the real main window's additions
// picture. The photograph is decoded and scaled to its drawn size once; a mouse move only moves
// the outline drawn over the picture kept from the last drawing. Decoding the photograph and
// the whole drawing are timed beside it.
//
// BM_StartWithPhotos/n starts the program window on a database holding n stored 12-megapixel
// photographs that its order does not use, until the newest order is shown, and
// BM_AdditionsDialogWithPhotos/n opens the rectangle's additions dialog there; both report the
// resident memory with the window open.
//
// BM_StartWithAHundredMegapixels/kind starts the window on an order placing one stored picture
// of 10,000 x 10,000 that takes 821 KB as an RLE8 BMP (kind 0) or 390 KB as a JPEG (kind 1),
// until the order is shown; peak_MB is the process's peak once the window and its scaling of
// the stored picture are done.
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
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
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

// One window at a time: the photograph's program is made when a benchmark first needs it, after
// the starts on their own folders.
std::unique_ptr<Program> &SharedProgram()
{
    static std::unique_ptr<Program> program;
    return program;
}

Program &Shared()
{
    std::unique_ptr<Program> &shared = SharedProgram();
    if (shared)
        return *shared;
    shared = std::make_unique<Program>();
    Program &program = *shared;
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
    program.form->TabForms->ImageForms->SetSizes(PictureSide, PictureSide, PictureSide,
                                                 PictureSide);
    program.form->Additions().DrawAdditions();
    return program;
}

TImage &Picture()
{
    return *Shared().form->TabForms->ImageForms;
}

// The pixel of a point in the photograph's own axes (across, along), cm.
QPoint PixelIn(double across, double along)
{
    AdditionsController &additions = Shared().form->Additions();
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
    AdditionsController &additions = Shared().form->Additions();
    additions.ImageFormsMouseDown(at.x(), at.y());
    additions.ImageFormsMouseDown(at.x(), at.y());
    return additions.State().PicDrag.PicDragMode == 2;
}

void BM_DecodePhotograph(benchmark::State &state)
{
    const QByteArray &jpeg = Shared().jpeg;
    for (auto _ : state)
        benchmark::DoNotOptimize(pictures::DecodeJpeg(jpeg));
}

// One mouse move of a drag by the body and by the top right handle, and the picture painted as
// the screen shows it (grabbed: the whole of it painted).
void BM_DragMove(benchmark::State &state)
{
    const bool corner = state.range(0) == 1;
    const QPoint at = corner ? PixelIn(199, 149) : PixelIn(100, 75);
    if (!Arm(at))
        state.SkipWithError("the drag is not armed");
    AdditionsController &additions = Shared().form->Additions();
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
    AdditionsController &additions = Shared().form->Additions();
    for (auto _ : state) {
        additions.DrawAdditions();
        benchmark::DoNotOptimize(Picture().grab());
    }
}

// A memory figure of the process from /proc, MB: "VmRSS:" resident now, "VmHWM:" its peak.
double MemoryMb(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}
double ResidentMb() { return MemoryMb("VmRSS:"); }
double PeakMb() { return MemoryMb("VmHWM:"); }

// A program folder whose database holds one order, a room without pictures, and the given
// number of stored 4000 x 3000 photographs.
struct PhotoFolder {
    QTemporaryDir dir;
    QString CommandLine() const { return "\"" + dir.path() + "/RurEzovizAzoroZezudaDil\""; }
};

PhotoFolder &PhotoFolderWith(int photos)
{
    static std::map<int, std::unique_ptr<PhotoFolder>> folders;
    std::unique_ptr<PhotoFolder> &folder = folders[photos];
    if (folder)
        return *folder;
    folder = std::make_unique<PhotoFolder>();
    static const QByteArray photo = pictures::BmpBytes(picturetest::PhotoLike(4000, 3000));
    {
        QSqlDatabase db =
            platform::CreateDatabaseFile(folder->dir.path() + "/kvdb.sqlite", "photos");
        session::CreateSchema(db);
        platform::ExecStatement(db,
                                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm) "
                                "values('K1', 1, 45000, 1, 15, ?)",
                                {Script.left(Script.indexOf("Form1"))});
        for (int k = 0; k < photos; ++k)
            platform::ExecStatement(db, "insert into nvqimage(data) values(?)", {photo});
        db.close();
    }
    QSqlDatabase::removeDatabase("photos");
    return *folder;
}

// The window of a start, once it has opened the list, which loads the newest order.
std::unique_ptr<TFormMain> StartedOnNewestOrder(platform::FakeDialogs &dialogs,
                                                const QString &commandLine)
{
    auto form = std::make_unique<TFormMain>(dialogs, commandLine);
    form->TimerserverTimer();
    return form;
}

bool Shown(TFormMain &form) { return !form.StartupFailed() && form.Plan().State().FigureReady; }

std::map<int, double> PhotoStartMs, PhotoStartMb;

void BM_StartWithPhotos(benchmark::State &state)
{
    const int photos = static_cast<int>(state.range(0));
    const QString commandLine = PhotoFolderWith(photos).CommandLine();
    platform::FakeDialogs dialogs;
    double total = 0, resident = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto form = StartedOnNewestOrder(dialogs, commandLine);
        total += static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        resident = ResidentMb();
        const bool shown = Shown(*form);
        form.reset();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the order was not shown");
            break;
        }
    }
    PhotoStartMs[photos] = total / static_cast<double>(state.iterations());
    PhotoStartMb[photos] = resident;
    state.counters["resident_MB"] = resident;
    if (photos > 0 && PhotoStartMs.count(0)) {
        state.counters["times_none"] = PhotoStartMs[photos] / PhotoStartMs[0];
        state.counters["MB_over_none"] = resident - PhotoStartMb[0];
    }
}

void BM_StartWithAHundredMegapixels(benchmark::State &state)
{
    QTemporaryDir dir;
    QByteArray picture;
    if (state.range(0) == 0) {
        picture = picturetest::RleHalves(10000, 10000);
    } else {
        const QString path = dir.filePath("halves.jpg");
        QFile file(path);
        if (!picturetest::WriteHalvesJpeg(QFile::encodeName(path).constData(), 10000, 10000)
            || !file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("no photograph written");
            return;
        }
        picture = file.readAll();
    }
    const QString commandLine = "\"" + dir.path() + "/RurEzovizAzoroZezudaDil\"";
    platform::FakeDialogs dialogs;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(dir.filePath("kvdb.sqlite")); // the picture as stored, not yet scaled
        {
            QSqlDatabase db = platform::CreateDatabaseFile(dir.filePath("kvdb.sqlite"), "huge");
            session::CreateSchema(db);
            platform::ExecStatement(db,
                                    "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, "
                                    "BForm) values('K1', 1, 45000, 1, 15, ?)",
                                    {Script});
            platform::ExecStatement(db, "insert into nvqimage(data) values(?)", {picture});
            db.close();
        }
        QSqlDatabase::removeDatabase("huge");
        state.ResumeTiming();
        auto form = StartedOnNewestOrder(dialogs, commandLine);
        state.PauseTiming();
        const bool shown = Shown(*form);
        form.reset();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the order was not shown");
            break;
        }
    }
    state.counters["bytes_KB"] = static_cast<double>(picture.size()) / 1024;
    state.counters["peak_MB"] = PeakMb();
    if (!dialogs.shown.empty())
        state.SetLabel(dialogs.LastText().left(80).toStdString());
}

// The rectangle button until its dialog shows; the dialog is closed unseen.
void BM_AdditionsDialogWithPhotos(benchmark::State &state)
{
    const int photos = static_cast<int>(state.range(0));
    platform::FakeDialogs dialogs;
    auto form = std::make_unique<TFormMain>(dialogs, PhotoFolderWith(photos).CommandLine());
    form->TimerserverTimer();
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QTimer::singleShot(0, [&] {
            total += static_cast<double>(timer.nsecsElapsed()) / 1e6;
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        form->Additions().ToolButton65Click();
    }
    state.counters["shown_ms"] = total / static_cast<double>(state.iterations());
    state.counters["resident_MB"] = ResidentMb();
}

BENCHMARK(BM_StartWithAHundredMegapixels)->ArgName("jpeg")->Arg(0)->Arg(1)
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartWithPhotos)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AdditionsDialogWithPhotos)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_DecodePhotograph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragMove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawAdditions)->Unit(benchmark::kMillisecond);

int Shot(const char *path)
{
    Shared().form->resize(1500, 1200); // the whole of the picture in its scroll box
    const QPoint at = PixelIn(199, 149);
    if (!Arm(at))
        return 1;
    Shared().form->Additions().ImageFormsMouseMove(at.x(), at.y() - 60); // 30 cm up
    QApplication::processEvents();
    return Shared().form->grab().save(QString::fromLocal8Bit(path)) ? 0 : 1;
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
    const int result = shot ? Shot(shot) : bench::RunBenchmarks(argc, argv);
    SharedProgram().reset();
    return result;
}
