#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace plan {

// One thread kept for a drawing that runs beside the interface thread's own work. The drawings
// keep their laid-out glyphs and label tiles per thread, so the same thread draws every time.
// Those are fonts: the thread is to end before the application object goes.
class DrawingThread {
public:
    // A drawing handed to the thread: it is waited for, at the latest when this goes.
    class Drawing {
    public:
        Drawing(Drawing &&) noexcept = default;
        Drawing &operator=(Drawing &&) = delete;
        ~Drawing();
        // Until it has run; what it threw is thrown here.
        void Wait();

    private:
        friend class DrawingThread;
        struct State;
        explicit Drawing(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        std::shared_ptr<State> m_state;
    };

    DrawingThread() = default;
    DrawingThread(const DrawingThread &) = delete;
    DrawingThread &operator=(const DrawingThread &) = delete;
    ~DrawingThread();

    // Runs draw on the thread, after the drawings handed to it before. Whatever draw reads and
    // writes stays untouched by the caller until the drawing is waited for.
    Drawing Start(std::function<void()> draw);

private:
    void Loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    std::function<void()> m_next; // a drawing not yet taken (one at a time is handed out)
    bool m_quit = false;
};

} // namespace plan
