#pragma once

#include <condition_variable>
#include <functional>
#include <future>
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
        ~Drawing()
        {
            if (m_done.valid())
                m_done.wait();
        }
        // Until it has run; what it threw is thrown here.
        void Wait() { m_done.get(); }

    private:
        friend class DrawingThread;
        Drawing() = default; // handed out by Start only, holding the future of its run
        std::future<void> m_done;
    };

    DrawingThread() = default;
    DrawingThread(const DrawingThread &) = delete;
    DrawingThread &operator=(const DrawingThread &) = delete;
    ~DrawingThread(); // after the drawing still waiting for the thread has run

    // Runs draw on the thread, after the drawings handed to it before; while one of those has
    // not been taken yet, it waits for that (a drawing must not start another and wait for it).
    // Whatever draw reads and writes stays untouched by the caller until it is waited for;
    // what draw holds is gone by then.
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
