/*
 * Lends one set of parked threads to one search at a time. Start sets the counters under the mutex
 * and wakes the threads. Loop takes pending runs, and the last to return wakes Wait, which frees
 * the pool.
 */
#include "plan/workerpool.h"

namespace plan {

WorkerPool &WorkerPool::Shared()
{
    static WorkerPool pool;
    return pool;
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

bool WorkerPool::Start(std::size_t count, const std::function<void()> &work)
{
    const std::lock_guard lock(m_mutex);
    if (m_held)
        return false;
    // Threads are only added: with 8 kept, a start of 3 wakes all 8, and those finding nothing
    // pending sleep again.
    while (m_threads.size() < count)
        m_threads.emplace_back([this] { Loop(); });
    // Set once the threads exist: if creating one throws, the pool stays free.
    m_held = true;
    m_work = &work;
    m_pending = count;
    m_running = count;
    m_wake.notify_all();
    return true;
}

void WorkerPool::Wait()
{
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_running == 0; });
    m_work = nullptr;
    m_held = false;
}

void WorkerPool::Loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_pending > 0; });
        if (m_quit)
            return;
        --m_pending;
        const std::function<void()> &work = *m_work;
        lock.unlock();
        work(); // catches what it throws: a run always returns here
        lock.lock();
        if (--m_running == 0)
            m_done.notify_all();
    }
}

} // namespace plan
