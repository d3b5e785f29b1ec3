// A writer killed inside a write, as a crash or a power cut leaves one. It opens the database as
// the program does and deletes every order in a transaction whose pages spill into the file, and
// is killed before it commits. With "wal" it first commits orders of its own into a write-ahead
// log that nothing checkpoints. With "edit" it writes as the program's window does, its commits
// logged, and is killed right after it commits an order's outline.
#include "platform/commitlog.h"
#include "platform/dataset.h"
#include "platform/sqlitedb.h"

#include <QCoreApplication>

#include <csignal>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 4)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const bool wal = qstrcmp(argv[2], "wal") == 0;
    const int newOrders = QByteArray(argv[3]).toInt();
    QSqlDatabase db = platform::OpenDatabaseFile(path, QStringLiteral("writer"));
    if (qstrcmp(argv[2], "edit") == 0) { // edit <order number> <outline>
        platform::CommitLog commits(db);
        if (argc < 5 || !commits.Logging())
            return 3;
        platform::ExecStatement(db, QStringLiteral("update zakaz set bform=? where numzak=?"),
                                {QString::fromLocal8Bit(argv[4]), QByteArray(argv[3]).toInt()});
        std::raise(SIGKILL);
    }
    if (wal) {
        platform::QueryValue(db, QStringLiteral("PRAGMA journal_mode=WAL"));
        platform::ExecStatement(db, QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        for (int i = 0; i < newOrders; ++i)
            platform::ExecStatement(
                db,
                QStringLiteral("insert into zakaz(nik, numzak, zakdate, nsatzak, steps, bform, "
                               "id_faktura) values('W1', ?, 45000, 1, 7, "
                               "'Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;', 1)"),
                {i + 1});
    }
    // two pages of cache: the delete writes into the file (or the log) long before its commit
    platform::ExecStatement(db, QStringLiteral("PRAGMA cache_size=2"));
    platform::ExecStatement(db, QStringLiteral("BEGIN"));
    platform::ExecStatement(db, QStringLiteral("delete from zakaz"));
    std::raise(SIGKILL);
    return 1;
}
