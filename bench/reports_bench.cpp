#include "app/schema.h"
#include "platform/dataset.h"
#include "platform/sqlitedb.h"
#include "platform/transaction.h"
#include "reports/totals.h"
#include "reports/workbook.h"

#include "benchmain.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A database of `orders` orders over 200 textures and 40 colours, a tenth of them deleted and
// a few without texture or colour; made once per size.
class OrdersDatabase {
public:
    explicit OrdersDatabase(int orders)
    {
        m_name = QStringLiteral("reports_bench_%1").arg(orders);
        db = platform::CreateDatabaseFile(m_dir.filePath("kvdb.sqlite"), m_name);
        app::CreateSchema(db);
        platform::Transaction transaction(db, "filling the benchmark's orders");
        QSqlQuery insert(db);
        insert.prepare("insert into faktura(id_server, name) values(?, ?)");
        for (int i = 0; i < 200; ++i) {
            insert.addBindValue(1000 + i);
            insert.addBindValue(QStringLiteral("Texture %1").arg(i));
            insert.exec();
        }
        insert.prepare("insert into mcolor(id_server, name) values(?, ?)");
        for (int i = 0; i < 40; ++i) {
            insert.addBindValue(2000 + i);
            insert.addBindValue(QStringLiteral("Colour %1").arg(i));
            insert.exec();
        }
        insert.prepare("insert into zakaz(nik, numzak, id_faktura, id_color, sform, status) "
                       "values(?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < orders; ++i) {
            insert.addBindValue(QStringLiteral("K%1").arg(i % 500));
            insert.addBindValue(i);
            insert.addBindValue(i % 97 == 0 ? QVariant() : QVariant(1000 + (i * 7) % 200));
            insert.addBindValue(i % 89 == 0 ? QVariant() : QVariant(2000 + (i * 3) % 40));
            insert.addBindValue(5 + (i % 300) * 0.1);
            insert.addBindValue(i % 10 == 0 ? 1 : 0);
            insert.exec();
        }
        transaction.Commit();
    }
    ~OrdersDatabase()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db;

private:
    QTemporaryDir m_dir;
    QString m_name;
};

// The totals report as the menu runs it: the grouped sums, the template filled, the file packed.
void KeyTotals(benchmark::State &state, reports::TotalsKey key, const char *templateName)
{
    static std::map<int, std::unique_ptr<OrdersDatabase>> made;
    auto &database = made[static_cast<int>(state.range(0))];
    if (!database)
        database = std::make_unique<OrdersDatabase>(static_cast<int>(state.range(0)));
    const QString path = QString::fromUtf8(TEMPLATES_DIR "/") + QString::fromUtf8(templateName);
    for (auto _ : state) {
        reports::Workbook book = reports::Workbook::Open(path);
        const std::vector<reports::KeyTotal> totals = reports::ReadKeyTotals(database->db, key);
        reports::FillKeyTotals(book, totals);
        benchmark::DoNotOptimize(book.ToBytes());
    }
}

BENCHMARK_CAPTURE(KeyTotals, Textures, reports::TotalsKey::Texture, "Шаблоны/фактуры.xlsx")
    ->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(KeyTotals, Colours, reports::TotalsKey::Colour, "Шаблоны/цвета.xlsx")
    ->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return bench::RunWithApplication<QCoreApplication>(argc, argv);
}
