// The kept drawing thread: drawings run one after another on one thread of their own, what
// they throw reaches the waiter, and a drawing is never left running past its handle.
#include "plan/drawingthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using plan::DrawingThread;

TEST(DrawingThread, RunsEachDrawingInTurnOnOneThreadOfItsOwn)
{
    DrawingThread thread;
    std::vector<std::thread::id> ran;
    std::vector<int> order;
    std::vector<DrawingThread::Drawing> drawings;
    for (int k = 0; k < 5; ++k)
        drawings.push_back(thread.Start([&, k] {
            // the first one lingers: those after it must wait their turn, not overtake it
            if (k == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ran.push_back(std::this_thread::get_id());
            order.push_back(k);
        }));
    for (DrawingThread::Drawing &drawing : drawings)
        drawing.Wait();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(ran.size(), 5u);
    EXPECT_NE(ran[0], std::this_thread::get_id());
    for (const std::thread::id id : ran)
        EXPECT_EQ(id, ran[0]); // the drawings' glyph caches are kept per thread
}

TEST(DrawingThread, WhatADrawingThrowsReachesTheWaiterAndTheThreadGoesOn)
{
    DrawingThread thread;
    DrawingThread::Drawing failing = thread.Start([] { throw std::runtime_error("no memory"); });
    EXPECT_THROW(failing.Wait(), std::runtime_error);
    bool drawn = false;
    thread.Start([&] { drawn = true; }).Wait();
    EXPECT_TRUE(drawn);
}

TEST(DrawingThread, AHandleLeftWithoutWaitingWaitsAsItGoes)
{
    DrawingThread thread;
    std::atomic<bool> done{false};
    {
        const DrawingThread::Drawing drawing = thread.Start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            done = true;
        });
    } // as when the row's write throws while the plan is drawn into the caller's pictures
    EXPECT_TRUE(done.load());
    // one that throws and is never waited for is no failure of the caller
    { const DrawingThread::Drawing drawing = thread.Start([] { throw std::logic_error("x"); }); }
}

} // namespace
