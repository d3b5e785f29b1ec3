#include "plan/drawingthread.h"

#include <utility>

namespace plan {

struct DrawingThread::Drawing::State {
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    std::exception_ptr failure;
};

DrawingThread::Drawing::~Drawing()
{
    if (!m_state)
        return;
    std::unique_lock lock(m_state->mutex);
    m_state->doneChanged.wait(lock, [this] { return m_state->done; });
}

void DrawingThread::Drawing::Wait()
{
    std::exception_ptr failure;
    {
        std::unique_lock lock(m_state->mutex);
        m_state->doneChanged.wait(lock, [this] { return m_state->done; });
        failure = std::exchange(m_state->failure, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
}

DrawingThread::~DrawingThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

DrawingThread::Drawing DrawingThread::Start(std::function<void()> draw)
{
    auto shared = std::make_shared<Drawing::State>();
    std::function<void()> run = [shared, draw = std::move(draw)] {
        std::exception_ptr failure;
        try {
            draw();
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(shared->mutex);
        shared->failure = failure;
        shared->done = true;
        shared->doneChanged.notify_all();
    };
    {
        std::unique_lock lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Loop(); });
        // the drawing before is still waiting for the thread: it goes first
        m_wake.wait(lock, [this] { return !m_next; });
        m_next = std::move(run);
    }
    m_wake.notify_all();
    return Drawing(std::move(shared));
}

void DrawingThread::Loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_next; });
        if (m_quit && !m_next)
            return;
        std::function<void()> draw = std::exchange(m_next, nullptr);
        lock.unlock();
        m_wake.notify_all(); // a caller may be waiting to hand out the next
        draw();
        lock.lock();
    }
}

} // namespace plan
