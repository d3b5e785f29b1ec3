#include "catalogue/catalogueimport.h"
#include "platform/sqlitedb.h"
#include "session/schema.h"

#include "benchmain.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace catalogue;

// A database file with the program's schema, removed with the object.
class Database {
public:
    Database()
    {
        static int count = 0;
        m_name = QStringLiteral("catalogue_bench_%1").arg(++count);
        db = platform::CreateDatabaseFile(m_dir.filePath("kvdb.sqlite"), m_name);
        session::CreateSchema(db);
    }
    ~Database()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QSqlDatabase db;

private:
    QTemporaryDir m_dir;
    QString m_name;
};

// A catalogue of `rows` rows in all: half textures, a fifth colours, a few patterns and the
// rest texture colours, each pair once. Names mix their case as typed names do.
Catalogue MakeCatalogue(int rows)
{
    const int textures = rows / 2;
    const int colours = rows / 5;
    const int patterns = std::max(1, rows / 50);
    const int links = rows - textures - colours - patterns;
    Catalogue catalogue;
    for (int i = 0; i < textures; ++i)
        catalogue.textures.push_back(
            {1000000 + i, QStringLiteral("%1 Texture %2").arg(i % 2 ? "Satin" : "GLOSS").arg(i),
             0.07, 320 + (i % 7) * 0.5, 0, i % 3 == 0});
    for (int i = 0; i < colours; ++i)
        catalogue.colours.push_back({2000000 + i, QStringLiteral("Colour %1").arg(i), 0});
    for (int i = 0; i < patterns; ++i)
        catalogue.patterns.push_back({3000000 + i, QStringLiteral("Pattern %1").arg(i), 0});
    for (int i = 0; i < links; ++i)
        catalogue.textureColours.push_back(
            {4000000 + i, 1000000 + i % textures, 2000000 + (i / textures) % colours, 0});
    return catalogue;
}

// The file's lines as the export writes them; the import reads them each time, as from a file.
QStringList KeyedLines(int rows)
{
    return WriteKeyed(MakeCatalogue(rows));
}

QStringList NamedLines(int rows)
{
    Database source;
    ImportKeyed(source.db, MakeCatalogue(rows));
    return WriteNamed(ReadNamedCatalogue(source.db));
}

void ImportKeyedLines(QSqlDatabase db, const QStringList &lines)
{
    ImportKeyed(db, ReadKeyed(lines).catalogue);
}

void ImportNamedLines(QSqlDatabase db, const QStringList &lines)
{
    ImportNamed(db, ReadNamed(lines).catalogue);
}

// The file into an empty catalogue: every row inserted.
using LinesOf = QStringList (*)(int rows);
using ImportOf = void (*)(QSqlDatabase db, const QStringList &lines);

void IntoEmpty(benchmark::State &state, LinesOf Lines, ImportOf Import)
{
    const QStringList lines = Lines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto database = std::make_unique<Database>();
        state.ResumeTiming();
        Import(database->db, lines);
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same file again: every row found and updated.
void OverItself(benchmark::State &state, LinesOf Lines, ImportOf Import)
{
    const QStringList lines = Lines(static_cast<int>(state.range(0)));
    Database database;
    Import(database.db, lines);
    for (auto _ : state)
        Import(database.db, lines);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(IntoEmpty, Keyed, KeyedLines, ImportKeyedLines)->Apply(Sizes);
BENCHMARK_CAPTURE(OverItself, Keyed, KeyedLines, ImportKeyedLines)->Apply(Sizes);
BENCHMARK_CAPTURE(IntoEmpty, Named, NamedLines, ImportNamedLines)->Apply(Sizes);
BENCHMARK_CAPTURE(OverItself, Named, NamedLines, ImportNamedLines)->Apply(Sizes);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunWithApplication<QCoreApplication>(argc, argv);
}
