/*
 * Stores a literal in a one-column SQLite table, reads it back through the driver, and checks what
 * StoredWholeNumber and StoredNumberText make of the QVariant. The suite shares one database file
 * and connection, while each case builds its own table, so no row or column type carries over. A
 * case pairs a column type and a literal with the two results expected, where nullopt means that
 * the function yields no number.
 */
#include "platform/storedvalue.h"

#include "platform/dataset.h"
#include "platform/sqlitedb.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A value as SQLite keeps it in a column of the type the schema gives, read back through the
// driver: whole numbers come back as integers, reals as doubles, texts as strings.
struct StoredCase {
    const char *name;
    const char *column; // the column's declared type
    const char *literal;
    std::optional<qint64> whole;
    std::optional<QString> text;
};

class StoredValueTest : public testing::TestWithParam<StoredCase> {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(dir.isValid());
        db = platform::CreateDatabaseFile(dir.filePath("stored.sqlite"), "storedvalue_test");
        platform::ExecStatement(db, "PRAGMA synchronous=OFF"); // a table a case: no disk waits
    }
    static void TearDownTestSuite()
    {
        db.close();
        // The static handle is emptied first, because removeDatabase expects that no QSqlDatabase
        // object still refers to the connection.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("storedvalue_test");
    }
    static QVariant Stored(const StoredCase &c)
    {
        platform::ExecStatement(db, "drop table if exists t");
        // The declared type steers what comes back: 320 in a DOUBLE column is kept as a real, 11.0
        // in an INTEGER column becomes the integer 11, and '12' in a TEXT column stays text.
        platform::ExecStatement(db, QString("create table t (v %1)").arg(c.column));
        // The literal is pasted in as SQL, so the text cases carry their own single quotes.
        platform::ExecStatement(db, QString("insert into t values(%1)").arg(c.literal));
        return platform::QueryValue(db, "select v from t");
    }
    static inline QTemporaryDir dir;
    static inline QSqlDatabase db;
};

TEST_P(StoredValueTest, ReadsTheNumberTheRowHolds)
{
    const StoredCase &c = GetParam();
    const QVariant value = Stored(c);
    EXPECT_EQ(platform::StoredWholeNumber(value), c.whole);
    EXPECT_EQ(platform::StoredNumberText(value), c.text);
}

// 9007199254740993 is 2^53 + 1, which a double cannot hold, so that case fails if an integer takes
// a detour through double. 1e300 is whole but beyond qint64: it keeps a text and has no whole
// number.
INSTANTIATE_TEST_SUITE_P(Platform, StoredValueTest, testing::Values(
    // the shrinks and widths of a catalogue: toLongLong gave 0, 0, 1 and 153 and reported success
    StoredCase{"shrink", "DOUBLE", "0.07", std::nullopt, "0.07"},
    StoredCase{"shrinkOfThreeDigits", "DOUBLE", "0.065", std::nullopt, "0.065"},
    StoredCase{"halfShrink", "DOUBLE", "0.5", std::nullopt, "0.5"},
    StoredCase{"halfWidth", "DOUBLE", "152.5", std::nullopt, "152.5"},
    StoredCase{"negativeHalf", "DOUBLE", "-2.5", std::nullopt, "-2.5"},
    StoredCase{"wholeReal", "DOUBLE", "320", 320, "320"},
    StoredCase{"wholeRealInAnIntegerColumn", "INTEGER", "11.0", 11, "11"},
    StoredCase{"fractionInAnIntegerColumn", "INTEGER", "3.5", std::nullopt, "3.5"},
    StoredCase{"integer", "INTEGER", "21", 21, "21"},
    StoredCase{"largeInteger", "INTEGER", "9007199254740993", 9007199254740993LL,
               "9007199254740993"},
    StoredCase{"realBeyondWholeDigits", "DOUBLE", "1e300", std::nullopt, "1e+300"},
    StoredCase{"infinity", "DOUBLE", "1e999", std::nullopt, std::nullopt},
    StoredCase{"numberAsText", "TEXT", "' 0.07 '", std::nullopt, "0.07"},
    StoredCase{"wholeAsText", "TEXT", "'12'", 12, "12"},
    StoredCase{"nanAsText", "TEXT", "'nan'", std::nullopt, std::nullopt},
    StoredCase{"wordAsText", "TEXT", "'Matt'", std::nullopt, std::nullopt},
    StoredCase{"emptyText", "TEXT", "''", std::nullopt, std::nullopt},
    StoredCase{"null", "DOUBLE", "null", std::nullopt, std::nullopt}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
