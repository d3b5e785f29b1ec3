#pragma once
// The whole database file checked on a thread of its own, so that a big file holds neither the
// window nor the first order.

#include "platform/sqlitedb.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace app {

class DatabaseCheck : public QObject {
public:
    DatabaseCheck() = default;
    ~DatabaseCheck() override; // stops a running check and waits for its thread
    DatabaseCheck(const DatabaseCheck &) = delete;
    DatabaseCheck &operator=(const DatabaseCheck &) = delete;

    // Checks the file, and the probed tables row by row when it is damaged; `done` runs on this
    // object's thread with what was found, never once this object is gone. One check per object.
    void Start(const QString &path, std::vector<platform::RowProbe> probes,
               std::function<void(const platform::WholeFileCheck &)> done);
    bool Running() const { return m_running; }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_running = false;
    std::thread m_thread;
};

} // namespace app
