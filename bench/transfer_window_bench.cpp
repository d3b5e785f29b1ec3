// The outline pickers over 10,000 stored orders: opening the list (counted, its first screen
// read and the first outline rebuilt), and the preview following the selection to rows across
// the list, each a room with a bay, a circle cut-out and a level transition rebuilt on demand.
#include "platform/dataset.h"
#include "platform/fakedialogs.h"
#include "platform/sqlitedb.h"
#include "platform/timage.h"
#include "session/ordersession.h"
#include "session/schema.h"
#include "transfer/pickerorders.h"
#include "transfer/tformloapoly.h"

#include "benchmain.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QSqlDatabase>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Orders = 10000;

const char *Corners = "0.0000;0.0000;0.0000;400.0000;300.0000;400.0000;300.0000;0.0000;";
const char *Script = "Last=4;0_1=400.0000;1_2=300.0000;2_3=400.0000;0_3=300.0000;"
                     "0_2=500.0000;Form1(3,0,4,1,50,60,30,0,270,0,140);"
                     "Form2(6,2,2,0,100,100,0,30,2,24);Form3(11,0,0,0,1,20,20,);";

session::OrderSession *Session = nullptr;

void BM_OpenPicker(benchmark::State &state)
{
    for (auto _ : state) {
        TFormLoaPoly picker(*Session, nullptr);
        picker.OpenOrders();
        if (picker.ResultContour().size() != 10)
            state.SkipWithError("the first order is not rebuilt");
        benchmark::DoNotOptimize(picker.grab()); // the list and the preview painted
    }
}

void BM_FollowSelection(benchmark::State &state)
{
    TFormLoaPoly picker(*Session, nullptr);
    picker.OpenOrders();
    int row = 0;
    for (auto _ : state) {
        row = (row + 3517) % Orders; // a row of another screen: often one not read yet
        picker.DBGrid1->selectionModel()->setCurrentIndex(
            picker.DBGrid1Model->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (picker.Zakaz->RecNo() != row || picker.ResultContour().size() != 10)
            state.SkipWithError("the selection was not followed");
        benchmark::DoNotOptimize(picker.Image->grab()); // the preview painted
    }
}

BENCHMARK(BM_OpenPicker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowSelection)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const bench::PrivateHome home;
    bench::OffscreenUnlessSet();
    QApplication application(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.path() + "/kvdb.sqlite";
    {
        QSqlDatabase db = platform::CreateDatabaseFile(path, "bench");
        session::CreateSchema(db);
        db.transaction();
        for (int k = 0; k < Orders; ++k)
            platform::ExecStatement(
                db,
                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, DKoord) "
                "values('K1', ?, ?, 1, 15, ?, ?)",
                {k + 1, 40000 + k % 3650, Script, Corners});
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
    platform::FakeDialogs dialogs;
    auto session = std::make_unique<session::OrderSession>(dialogs);
    session->OpenConnection(path);
    Session = session.get();
    const int result = bench::RunBenchmarks(argc, argv);
    session.reset();
    return result;
}
