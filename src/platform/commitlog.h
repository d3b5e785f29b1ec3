#pragma once

#include <QSqlDatabase>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

struct sqlite3;

namespace platform {

// While it lives, the connection commits into a write-ahead log beside its file. A commit writes
// its pages into the log and returns: the system holds them once it returns, so a killed program
// loses nothing, and the next open reads them. The syncs that keep a commit through a power cut
// run on a thread of its own after each commit (a checkpoint: the log synced, its pages copied
// into the file, the file synced), not in the window's frame: the rollback journal's four syncs
// a commit held an edit for tens of milliseconds on a busy disk.
// Where the log cannot be had (a disk nearly full, a file another program holds), the connection
// keeps its rollback journal and syncs each commit as before. At the end the file goes back to
// the rollback journal: a start on a full disk reads it without making a log.
class CommitLog {
public:
    explicit CommitLog(QSqlDatabase db);
    ~CommitLog();
    CommitLog(const CommitLog &) = delete;
    CommitLog &operator=(const CommitLog &) = delete;

    // Whether the connection commits into the log.
    bool Logging() const { return m_logging; }
    // Waits until every commit made before the call is synced into the file itself; false when
    // the connection is not logging or the syncs failed.
    bool WaitSynced();

private:
    static int Committed(void *log, sqlite3 *db, const char *name, int frames);
    void SyncCommits();

    QSqlDatabase m_db;
    QString m_path;
    sqlite3 *m_own = nullptr; // the syncing thread's connection
    bool m_logging = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;   // a commit made, or the end
    std::condition_variable m_synced; // a checkpoint done
    std::uint64_t m_commits = 0;      // made on the connection
    std::uint64_t m_syncedCommits = 0;
    bool m_failing = false; // the last checkpoint failed
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace platform
