#include "platform/dialogs.h"

#include "platform/errors.h"
#include "platform/fakedialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

const platform::DatabaseFaultTexts Texts{"busy %1", "damaged %1", "full %1",
                                         "read-only %1", "disk %1", "failed:"};

struct ErrorCase {
    const char *name;
    std::function<void()> fail;
    QString told; // with the texts above
};

class GuardedErrors : public testing::TestWithParam<ErrorCase> {};

// Every fault of the database file is told in the interface language with the file named;
// another database error leads its detail with the language's words; any other error says its
// own. SQLite's English reached the window before.
TEST_P(GuardedErrors, TellTheUserWhatHappenedInTheInterfaceLanguage)
{
    platform::FakeDialogs dialogs;
    dialogs.FaultTexts = Texts;
    platform::Guarded(dialogs, GetParam().fail);
    EXPECT_EQ(dialogs.Texts(), QStringList{GetParam().told});
    // without texts (no language set yet), the error's own words
    platform::FakeDialogs bare;
    platform::Guarded(bare, GetParam().fail);
    ASSERT_EQ(bare.shown.size(), 1u);
    EXPECT_FALSE(bare.LastText().isEmpty());
}

template <class Error>
std::function<void()> Throw(const char *what)
{
    return [what] { throw Error(what, "/data/kvdb.sqlite"); };
}

INSTANTIATE_TEST_SUITE_P(
    Platform, GuardedErrors,
    testing::Values(
        ErrorCase{"busy", Throw<platform::DatabaseBusy>("database is locked"),
                  "busy /data/kvdb.sqlite"},
        ErrorCase{"damaged", Throw<platform::DatabaseDamaged>("malformed"),
                  "damaged /data/kvdb.sqlite"},
        ErrorCase{"full", Throw<platform::DatabaseFull>("committing: database or disk is full"),
                  "full /data/kvdb.sqlite"},
        ErrorCase{"readOnly", Throw<platform::DatabaseReadOnly>("readonly database"),
                  "read-only /data/kvdb.sqlite"},
        ErrorCase{"diskError", Throw<platform::DatabaseDiskError>("disk I/O error"),
                  "disk /data/kvdb.sqlite"},
        ErrorCase{"otherDatabaseError",
                  [] { throw platform::DatabaseError("Reading order: no such column"); },
                  "failed:\nReading order: no such column"},
        ErrorCase{"notTheDatabase", [] { throw std::runtime_error("workbook unreadable"); },
                  "workbook unreadable"}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
