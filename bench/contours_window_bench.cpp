// Dragging a point of a 200-point drawing in the contour editor over a 4000 x 3000 photograph:
// the photograph is fitted to the drawing once, when chosen; a mouse move only draws the rubber
// band over the kept drawing. A whole redraw, which an edit runs once, is timed beside it.
//
// --shot=<file.png>: the editor with the photograph under two contours, a point being dragged.
#include "contours/tformfdesign.h"
#include "platform/fakedialogs.h"
#include "platform/timage.h"
#include "texts/textapply.h"
#include "texts/texttable.h"

#include "../tests/pictures/jpegsample.h"
#include "benchmain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

namespace {

struct Program {
    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    std::unique_ptr<TFormFDesign> editor;
};

Program *TheProgram = nullptr;

// 190 points round an ellipse of 800 x 500 cm and a 10-point hole.
contours::ContourModel Drawing()
{
    contours::ContourModel model(2);
    for (int k = 0; k < 190; ++k) {
        const double t = -2 * std::numbers::pi * k / 190;
        model[0].push_back({400 + 400 * std::cos(t), 250 + 250 * std::sin(t)});
    }
    for (int k = 0; k < 10; ++k) {
        const double t = -2 * std::numbers::pi * k / 10;
        model[1].push_back({250 + 60 * std::cos(t), 250 + 60 * std::sin(t)});
    }
    return model;
}

QPoint PixelOf(plan::PlanPoint point)
{
    TFormFDesign &editor = *TheProgram->editor;
    return contours::ToPixel(point, editor.DrawScale(), editor.ImageForms->Picture.height());
}

// Takes hold of point A: a move over it picks it, a press starts the drag.
QPoint TakePointA()
{
    TFormFDesign &editor = *TheProgram->editor;
    const QPoint at = PixelOf(editor.Model()[0][0]);
    editor.ImageFormsMouseMove(at.x(), at.y());
    editor.ImageFormsMouseDown(at.x(), at.y());
    return at;
}

void BM_DragPointMove(benchmark::State &state)
{
    TFormFDesign &editor = *TheProgram->editor;
    const QPoint at = TakePointA();
    int step = 0;
    for (auto _ : state) {
        editor.ImageFormsMouseMove(at.x() - step % 100, at.y() - step % 80);
        benchmark::DoNotOptimize(editor.ImageForms->grab());
        ++step;
    }
    editor.ImageFormsMouseMove(at.x(), at.y());
    editor.ImageFormsMouseUp(at.x(), at.y());
}

void BM_Redraw(benchmark::State &state)
{
    TFormFDesign &editor = *TheProgram->editor;
    for (auto _ : state) {
        editor.Redraw();
        benchmark::DoNotOptimize(editor.ImageForms->grab());
    }
}

BENCHMARK(BM_DragPointMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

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
    TheProgram = &program;
    const QString photo = program.dir.filePath("photo.jpg");
    {
        QFile file(photo);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(picturetest::EncodeJpeg(picturetest::PhotoLike(4000, 3000)));
    }
    TFormFDesign::Inputs inputs;
    inputs.contours = Drawing();
    inputs.message = [](int) { return QString(); };
    inputs.applyTexts = [](QWidget *window) { // Italian, as the program starts
        const std::vector<texts::TextRow> &rows = texts::EmbeddedTable("contours");
        texts::ApplyDesignTexts(window, rows);
        texts::ApplyWindowTexts(window, rows, 2, [](int) { return QString(); });
    };
    inputs.save = [](const std::string &) {};
    program.editor = std::make_unique<TFormFDesign>(std::move(inputs), program.dialogs, nullptr);
    program.editor->resize(1280, 1000);
    program.editor->show();
    QApplication::processEvents();
    program.dialogs.paths.push_back(photo);
    program.dialogs.filterIndexes.push_back(1);
    program.editor->ToolImgClick();
    program.editor->ToolNetClick();
    int result = 0;
    if (shot) {
        const QPoint at = TakePointA();
        program.editor->ImageFormsMouseMove(at.x() - 80, at.y() - 60);
        QApplication::processEvents();
        result = program.editor->grab().save(QString::fromLocal8Bit(shot)) ? 0 : 1;
    } else {
        result = bench::RunBenchmarks(argc, argv);
    }
    program.editor.reset();
    return result;
}
