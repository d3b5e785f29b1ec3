/*
 * Runs closures one at a time on a thread made by the first Start, handed over through the single
 * slot m_next. The one condition variable signals the slot filled, the slot emptied and quitting,
 * so each wait rechecks its own predicate.
 */
#include "plan/drawingthread.h"

#include <exception>
#include <memory>
#include <utility>

namespace plan {

DrawingThread::~DrawingThread()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex, or Loop could test its predicate just before and then sleep through
        // the notify.
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

DrawingThread::Drawing DrawingThread::Start(std::function<void()> draw)
{
    // std::function needs a copyable target and std::promise can only be moved, hence the shared
    // pointer.
    auto done = std::make_shared<std::promise<void>>();
    Drawing drawing;
    drawing.m_done = done->get_future();
    std::function<void()> run = [done, draw = std::move(draw)]() mutable {
        std::exception_ptr failure;
        try {
            draw();
        } catch (...) {
            failure = std::current_exception();
        }
        draw = nullptr; // what it holds goes before the waiter goes on
        if (failure)
            done->set_exception(failure);
        else
            done->set_value();
    };
    {
        std::unique_lock lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Loop(); });
        m_wake.wait(lock, [this] { return !m_next; });
        m_next = std::move(run);
    }
    m_wake.notify_all();
    return drawing;
}

void DrawingThread::Loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_next; });
        if (!m_next)
            return; // quitting, with nothing left to draw
        std::function<void()> run = std::exchange(m_next, nullptr);
        lock.unlock();
        m_wake.notify_all(); // a caller may be waiting to hand out the next
        run();
        run = nullptr;
        lock.lock();
    }
}

} // namespace plan
