// libFuzzer target of the order-file reader and the insert of an imported order: any bytes,
// read as an order file, a designer drawing or a plain text, either insert one whole row or
// none, and never crash or hang.
#include "orderfiles/orderfile.h"
#include "orderfiles/orderimport.h"
#include "platform/dataset.h"
#include "platform/sqlitedb.h"
#include "session/schema.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Every question answered the same way: the first item, and a clash settled by the input.
class FixedAnswers : public orderfiles::ImportQuestions {
public:
    explicit FixedAnswers(orderfiles::ClashAnswer clash) : m_clash(clash) {}
    void Notice(int) override {}
    std::optional<int> PickTexture(const QString &, const QStringList &) override { return 0; }
    std::optional<int> PickColour(const QString &, const QStringList &) override { return 0; }
    orderfiles::ClashAnswer AskClash() override { return m_clash; }
    std::optional<QString> AskVersion(const QString &shown) override { return shown + "b"; }

private:
    orderfiles::ClashAnswer m_clash;
};

// Members are destroyed in reverse order, so the connection handle goes before the folder that
// holds its file, and the application goes last.
struct Harness {
    std::unique_ptr<QCoreApplication> application;
    QTemporaryDir folder;
    QSqlDatabase db;
};

Harness &TheHarness()
{
    // Built once, on the first call. The argument count and array are static because
    // QCoreApplication keeps references to them for its whole life.
    static Harness harness = [] {
        static int argc = 1;
        static char name[] = "orderfile_fuzz";
        static char *argv[] = {name, nullptr};
        Harness made;
        made.application = std::make_unique<QCoreApplication>(argc, argv);
        return made;
    }();
    // Only the first call finds the database closed; later inputs reuse the same file and the rows
    // seeded here.
    if (!harness.db.isOpen()) {
        harness.db = platform::CreateDatabaseFile(harness.folder.filePath("kvdb.sqlite"), "fuzz");
        session::CreateSchema(harness.db);
        // The ids tie the rows together: faktwc pairs faktura 10 with colour 20, and the one zakaz
        // row belongs to client 70, so the table starts with a count of 1.
        for (const char *statement :
             {"insert into client(id_server, nik) values(70, 'K1')",
              "insert into faktura(id_server, name) values(10, 'Matt')",
              "insert into mcolor(id_server, name) values(20, 'White')",
              "insert into faktwc(id_faktura, id_color) values(10, 20)",
              "insert into zakaz(numzak, id_client) values(5, 70)"})
            platform::ExecStatement(harness.db, statement);
    }
    return harness;
}

int Rows(QSqlDatabase db)
{
    return platform::QueryValue(db, "select count(*) from zakaz").toInt();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first byte picks the settings, so an empty input has nothing to choose with.
    if (size == 0)
        return 0;
    Harness &harness = TheHarness();
    static const char *const extensions[] = {"nts", "td2", "tdq", "txt"};
    // The low two bits of the first byte pick the extension and the next two the clash answer: 6
    // gives 6 % 4 = 2, "tdq", and 6 / 4 = 1, the answer of value 1.
    const QString extension = QLatin1String(extensions[data[0] % 4]);
    const auto clash = static_cast<orderfiles::ClashAnswer>((data[0] / 4) % 4);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1),
                           static_cast<qsizetype>(size - 1));
    const std::optional<QStringList> lines = orderfiles::ReadOrderTextLines(bytes, extension);
    if (!lines)
        return 0;
    // Counted afresh for each input, so the checks below compare against this run alone.
    const int before = Rows(harness.db);
    FixedAnswers answers(clash);
    orderfiles::ImportResult result;
    try {
        result = orderfiles::InsertOrderLines(harness.db, *lines, extension, {1, 2}, answers);
    } catch (const std::exception &) {
        // a database refusal is reported to the user; it must leave no row behind
        if (Rows(harness.db) != before)
            std::abort();
        return 0;
    }
    const int after = Rows(harness.db);
    if (result.end == orderfiles::ImportEnd::Inserted) {
        // One more row is not enough: the reported id must also match exactly one row.
        if (after != before + 1 ||
            platform::QueryValue(harness.db, "select count(*) from zakaz where id_zakaz=?",
                                 {result.idZakaz})
                    .toInt() != 1)
            std::abort();
        // Taking the row out again brings the count back to its earlier value; otherwise orders
        // would pile up and influence later inputs.
        platform::ExecStatement(harness.db, "delete from zakaz where id_zakaz=?",
                                {result.idZakaz});
    } else if (after != before) {
        // An import that ends in any other way must leave the count as it was.
        std::abort();
    }
    return 0;
}
