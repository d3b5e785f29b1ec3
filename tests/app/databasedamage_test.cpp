#include "app/databasedamage.h"

#include "outline/script.h"
#include "platform/dataset.h"
#include "session/schema.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The orders named beside a damaged picture: a script beyond the bound is left unread, as the
// order's opening leaves it, and the others that place the picture are named.
TEST(NameDamageTest, LeavesAScriptBeyondTheBoundUnread)
{
    QTemporaryDir dir;
    {
        QSqlDatabase db = platform::CreateDatabaseFile(dir.filePath("db.sqlite"), "damage");
        session::CreateSchema(db);
        const QString room = "Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;";
        const QString places = "Form1(16,2,4,0,10,10,0,50,1,2);";
        const QString padding(outline::MaxScriptBytes, QLatin1Char(' '));
        platform::ExecStatement(
            db,
            "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm) values"
            "('Rossi', 1, 45000, 1, 7, ?), ('Bianchi', 2, 45001, 1, 7, ?),"
            "('Verdi', 3, 45002, 1, 7, ?)",
            {room + places, room + padding + places, room + "Form1(16,2,4,0,10,10,0,50,1,3);"});
        const app::DamageFound found = app::NameDamage(db, {{"nvqimage", 2}});
        ASSERT_EQ(found.pictures.size(), 1u);
        EXPECT_EQ(found.pictures[0].orders, QStringList{"Rossi-1"});
        EXPECT_TRUE(found.orders.isEmpty());
        db.close();
    }
    QSqlDatabase::removeDatabase("damage");
}

} // namespace
