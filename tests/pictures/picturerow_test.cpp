#include "pictures/picturerow.h"
#include "platform/dataset.h"
#include "platform/errors.h"
#include "platform/sqlitedb.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A picture row read while another program holds the file is not taken for a damaged one: the
// read fails as every statement does, and the picture is read once the file is free.
TEST(PictureRow, AHeldFileIsNoDamagedPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/kvdb.sqlite";
    {
        QSqlDatabase db = platform::CreateDatabaseFile(path, "pictures");
        platform::ExecStatement(db, "create table nvqimage(id_image integer primary key, data blob)");
        platform::ExecStatement(db, "insert into nvqimage(id_image, data) values(2, x'0102')");
        QSqlDatabase other = platform::CreateDatabaseFile(path, "holder");
        platform::ExecStatement(other, "BEGIN EXCLUSIVE");
        EXPECT_THROW(pictures::ReadPictureRow(db, 2), platform::DatabaseBusy);
        platform::ExecStatement(other, "ROLLBACK");
        const std::optional<QVariant> data = pictures::ReadPictureRow(db, 2);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->toByteArray(), QByteArray("\x01\x02", 2));
        EXPECT_TRUE(pictures::ReadPictureRow(db, 3).value().isNull()); // no such row
        other.close();
        db.close();
    }
    QSqlDatabase::removeDatabase("holder");
    QSqlDatabase::removeDatabase("pictures");
}

} // namespace
