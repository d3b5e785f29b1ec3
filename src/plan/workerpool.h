#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plan {

// Threads kept from one search to the next: starting and ending a thread for every pass took a
// large share of a quick build on a machine of many cores.
class WorkerPool {
public:
    static WorkerPool &Shared();
    WorkerPool() = default;
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;
    ~WorkerPool();

    // Runs work once on each of count threads; false, running nothing, while another search
    // holds the pool. Once it returns true, Wait must follow, and work must live until then.
    bool Start(std::size_t count, const std::function<void()> &work);
    // Until every thread started has returned from the work.
    void Wait();

private:
    void Loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    const std::function<void()> *m_work = nullptr;
    std::size_t m_pending = 0; // runs not yet taken by a thread
    std::size_t m_running = 0; // runs not yet returned
    bool m_held = false;
    bool m_quit = false;
};

} // namespace plan
