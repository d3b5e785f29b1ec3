/*
 * Runs one whole-file check on a worker thread and brings its result back through the Qt event
 * queue of this object's thread.
 */
#include "app/databasecheck.h"

#include <utility>

namespace app {

DatabaseCheck::~DatabaseCheck()
{
    // The flag goes up before the join so that the check can end early. The join has to come first
    // of all the teardown, as the worker still uses the members.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void DatabaseCheck::Start(const QString &path, std::vector<platform::RowProbe> probes,
                          std::function<void(const platform::WholeFileCheck &)> done)
{
    // A finished thread stays joinable until it is joined, so a second call is ignored even after
    // the first check has ended.
    if (m_thread.joinable())
        return;
    m_running = true;
    m_thread = std::thread([this, path, probes = std::move(probes), done = std::move(done)] {
        const platform::WholeFileCheck check = platform::CheckWholeFile(path, m_stop, probes);
        m_running = false;
        // queued to this object: dropped with it when it goes first
        QMetaObject::invokeMethod(
            this, [done, check] { done(check); }, Qt::QueuedConnection);
    });
}

} // namespace app
