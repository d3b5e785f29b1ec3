// The print page as the window runs it: switching between two sheets of a loaded order (the
// preview shown again as drawn), drawing a preview afresh after the order changed, and printing
// one sheet into a PDF file.
#include "app/schema.h"
#include "app/tformmain.h"
#include "platform/fakedialogs.h"
#include "platform/sqlitedb.h"
#include "sheets/printpage.h"
#include "sheets/sheetscontroller.h"

#include "benchmain.h"

#include <QApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Program {
    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    std::unique_ptr<TFormMain> form;
};

std::unique_ptr<Program> Open()
{
    auto program = std::make_unique<Program>();
    const QString dir = program->dir.path() + QLatin1Char('/');
    {
        QSqlDatabase db = platform::CreateDatabaseFile(dir + "kvdb.sqlite", "bench");
        app::CreateSchema(db);
        platform::ExecStatement(
            db, "insert into faktura(id_server, name, sfakt, kpr) values(1, 'Film', 320, 0.07)");
        platform::ExecStatement(db,
                                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, "
                                "id_faktura) values('K1', 1, 45000, 1, 63, ?, 1)",
                                {QString("Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;")});
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
    program->form = std::make_unique<TFormMain>(program->dialogs,
                                                "\"" + dir + "RurEzovizAzoroZezudaDil\"");
    program->form->TimerserverTimer(); // opens the list and loads the order
    program->form->ButtonPClick();
    return program;
}

// Within 50 ms at 100 %: the preview is drawn once and shown again as it is.
void BM_SwitchSheet(benchmark::State &state)
{
    const std::unique_ptr<Program> program = Open();
    QTabWidget *sheets = program->form->TabPrint->PagePrints;
    int sheet = 0;
    for (auto _ : state) {
        sheet = 1 - sheet;
        sheets->setCurrentIndex(sheet);
    }
}
BENCHMARK(BM_SwitchSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same after the order changed: the preview is drawn afresh.
void BM_RedrawPreview(benchmark::State &state)
{
    const std::unique_ptr<Program> program = Open();
    SheetsController &controller = program->form->Sheets();
    for (auto _ : state) {
        controller.OrderChanged();
        controller.ShowActiveSheet();
    }
}
BENCHMARK(BM_RedrawPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

// Under 1 s: one sheet into a PDF file, as "Печать" prints it with no printer installed.
void BM_PrintSheetToPdf(benchmark::State &state)
{
    const std::unique_ptr<Program> program = Open();
    const QString pdf = program->dir.path() + "/sheet.pdf";
    for (auto _ : state) {
        program->dialogs.paths.push_back(pdf);
        program->form->Sheets().ToolPrintClick();
    }
    if (!QFile::exists(pdf))
        state.SkipWithError("no PDF written (a printer is installed?)");
}
BENCHMARK(BM_PrintSheetToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const bench::PrivateHome home;
    return bench::RunWithApplication<QApplication>(argc, argv);
}
