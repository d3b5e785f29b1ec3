#include "platform/sqlitedb.h"

#include "platform/dataset.h"
#include "platform/errors.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DayNumbers, CountFromThirtiethOfDecember1899)
{
    EXPECT_EQ(platform::DayNumber(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(platform::DayNumber(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(platform::DayNumber(QDate(2011, 12, 1)), 40878);
    EXPECT_DOUBLE_EQ(platform::DayNumber(QDateTime(QDate(2011, 12, 1), QTime(18, 0))), 40878.75);
    EXPECT_EQ(platform::DateTimeFromDayNumber(40878.75),
              QDateTime(QDate(2011, 12, 1), QTime(18, 0)));
    EXPECT_EQ(platform::DayNumberFromText("01/12/2011"), 40878);
    EXPECT_EQ(platform::DayNumberFromText("1/2/1900"), 33);
    EXPECT_FALSE(platform::DayNumberFromText("31/02/2011"));
    EXPECT_FALSE(platform::DayNumberFromText("2011-12-01"));
    EXPECT_EQ(platform::DateText(QDate(2011, 2, 3)), "03/02/2011");
}

class SqliteFunctions : public testing::Test {
protected:
    void SetUp() override
    {
        m_db = platform::CreateDatabaseFile(m_dir.filePath("f.sqlite"), "functions_test");
    }
    void TearDown() override
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase("functions_test");
    }
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

TEST_F(SqliteFunctions, DateValueCStrAndUnicodeFold)
{
    EXPECT_EQ(platform::QueryValue(m_db, "select DateValue('01/12/2011')").toDouble(), 40878);
    EXPECT_EQ(platform::QueryValue(m_db, "select DateValue('02/12/2011') > 40878.75").toInt(), 1);
    EXPECT_THROW(platform::QueryValue(m_db, "select DateValue('xx')"), platform::DatabaseError);
    EXPECT_EQ(platform::QueryValue(m_db, "select CStr(12)").toString(), "12");
    EXPECT_EQ(platform::QueryValue(m_db, "select UFold('ЁЛКА Città')").toString(), "ёлка città");
    EXPECT_EQ(platform::QueryValue(m_db, "select UFold(?) like UFold(?)", {"ПЕТРОВ", "пет%"}).toInt(),
              1);
}

// Plain ASCII takes a shorter way than other text: both give what Qt's folding and the UTF-8
// round trip give.
TEST_F(SqliteFunctions, FoldAndTextOfAsciiAsOfAnyText)
{
    QString everyAscii;
    for (char16_t c = 1; c < 0x80; ++c)
        everyAscii += QChar(c);
    const QString texts[] = {everyAscii, "Client123-2", "AZ@[`{az", "", "MÜLLER", "ЁЛКА K1-7",
                             "ǅemal", "ẞ", "ﬁ", "😀 Smile"};
    for (const QString &text : texts) {
        EXPECT_EQ(platform::QueryValue(m_db, "select UFold(?)", {text}).toString(),
                  text.toCaseFolded())
            << text.toStdString();
        EXPECT_EQ(platform::QueryValue(m_db, "select CStr(?)", {text}).toString(), text)
            << text.toStdString();
    }
    EXPECT_EQ(platform::QueryValue(m_db, "select UFold('AbC')||UFold(12)||CStr(-3.5)").toString(),
              "abc12-3.5");
    EXPECT_TRUE(platform::QueryValue(m_db, "select UFold(null)").isNull());
    EXPECT_TRUE(platform::QueryValue(m_db, "select CStr(null)").isNull());
    // bytes that are no UTF-8 come back as Qt reads them
    EXPECT_EQ(platform::QueryValue(m_db, "select CStr(cast(x'41ff42' as text))").toString(),
              QString::fromUtf8("A\xff" "B"));
}

TEST(OpenDatabaseFile, AMissingFileIsAnErrorAndIsNotCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kvdb.sqlite");
    EXPECT_THROW(platform::OpenDatabaseFile(path, "missing_test"), platform::DatabaseError);
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
