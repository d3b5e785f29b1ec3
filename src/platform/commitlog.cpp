#include "platform/commitlog.h"

#include "platform/sqlitedb.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QtGlobal>

#include <sqlite3.h>

#include <chrono>
#include <system_error>

namespace platform {

namespace {

// The log's index (32 KiB) and the pages of the edits before a checkpoint copies them: on a disk
// with less, the journal already kept beside the file serves.
constexpr qint64 RoomForTheLog = 4 << 20;
// Pages logged past which the committing thread checkpoints itself, as SQLite's own automatic
// checkpoint does: the thread beside it has fallen behind, or fails.
constexpr int FallbackFrames = 1000;
// A reader of an earlier state keeps the newest pages from the file a little longer
constexpr auto RetryAfter = std::chrono::milliseconds(50);
constexpr auto RetryFailedAfter = std::chrono::seconds(1);

// The text of a pragma's first row; empty when it gives none.
QByteArray PragmaResult(sqlite3 *db, const char *pragma)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr) != SQLITE_OK)
        return {};
    QByteArray value;
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return value;
}

} // namespace

CommitLog::CommitLog(QSqlDatabase db) : m_db(db), m_path(db.databaseName())
{
    sqlite3 *handle = SqliteHandle(db);
    const QString &path = m_path;
    if (!handle)
        return;
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    if (disk.isValid() && disk.bytesAvailable() < RoomForTheLog)
        return;
    if (PragmaResult(handle, "PRAGMA journal_mode=WAL") != "wal")
        return; // held by another program, or a file system without shared memory
    m_logging = true;
    // a connection of its own, which has read the file: a checkpoint finds the log then
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_own, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(m_own, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
        qWarning("Syncing the commits of %s: %s", qPrintable(path), sqlite3_errmsg(m_own));
        sqlite3_close(m_own);
        m_own = nullptr;
        return; // each commit syncs the log itself (SQLite's default level)
    }
    try {
        m_thread = std::thread(&CommitLog::SyncCommits, this);
    } catch (const std::system_error &error) {
        qWarning("Syncing the commits of %s: %s", qPrintable(path), error.what());
        return;
    }
    sqlite3_exec(handle, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_wal_hook(handle, &CommitLog::Committed, this);
}

CommitLog::~CommitLog()
{
    sqlite3 *handle = SqliteHandle(m_db);
    if (handle && m_thread.joinable()) {
        sqlite3_exec(handle, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_wal_autocheckpoint(handle, FallbackFrames); // SQLite's own again
    }
    if (m_thread.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    sqlite3_close(m_own);
    // The switch copies the log into the file, syncs it and removes the log. Refused while
    // another connection reads the file: the log then stays, and is read as it is. A file
    // found damaged is written no more.
    if (handle && m_logging && !WritingStopped(m_db))
        PragmaResult(handle, "PRAGMA journal_mode=PERSIST");
}

bool CommitLog::WaitSynced()
{
    if (!m_logging)
        return false;
    if (!m_thread.joinable())
        return true; // each commit synced itself
    std::unique_lock lock(m_mutex);
    const std::uint64_t target = m_commits;
    m_synced.wait(lock, [this, target] { return m_syncedCommits >= target || m_failing; });
    return m_syncedCommits >= target;
}

int CommitLog::Committed(void *context, sqlite3 *db, const char *name, int frames)
{
    auto *log = static_cast<CommitLog *>(context);
    if (frames >= FallbackFrames)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    {
        const std::lock_guard lock(log->m_mutex);
        ++log->m_commits;
    }
    log->m_wake.notify_one();
    return SQLITE_OK;
}

void CommitLog::SyncCommits()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_syncedCommits < m_commits; });
        if (m_stop)
            return;
        const std::uint64_t target = m_commits;
        lock.unlock();
        int logged = 0;
        int copied = 0;
        const int result = sqlite3_wal_checkpoint_v2(m_own, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                     &logged, &copied);
        lock.lock();
        if (result == SQLITE_OK && copied >= logged) {
            m_syncedCommits = target;
            m_failing = false;
            m_synced.notify_all();
            continue;
        }
        const bool failed = result != SQLITE_OK && result != SQLITE_BUSY;
        if (failed && !m_failing) // once a run of failures
            qWarning("Syncing the commits of %s: %s", qPrintable(m_path),
                     sqlite3_errstr(result));
        m_failing = failed;
        if (failed)
            m_synced.notify_all();
        m_wake.wait_for(lock, failed ? std::chrono::milliseconds(RetryFailedAfter) : RetryAfter,
                        [this] { return m_stop; });
    }
}

} // namespace platform
