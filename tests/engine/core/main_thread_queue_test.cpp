/*
 * Checks the order and the thread in which queued work runs, and that a log capture sees what is
 * written. The queue is one shared instance, so each test that uses it drains it first to get rid
 * of earlier work. Posted closures refer to test locals and are therefore drained before the test
 * returns.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"

TEST(MainThreadQueue, WorkPostedDuringDrainWaitsForTheNextDrain) {
    auto& queue = engine::MainThreadQueue::instance();
    queue.drain();
    std::vector<int> order;
    queue.post([&] {
        order.push_back(1);
        queue.post([&] { order.push_back(3); });
    });
    queue.post([&] { order.push_back(2); });
    // Item 3 is posted while this drain runs, so it is left out of the count of 2.
    EXPECT_EQ(queue.drain(), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.drain(), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueue, WorkFromOtherThreadsRunsOnTheDrainingThread) {
    auto& queue = engine::MainThreadQueue::instance();
    queue.drain();
    const auto mainId = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread worker([&] { queue.post([&] { ranOn = std::this_thread::get_id(); }); });
    worker.join();
    queue.drain();
    EXPECT_EQ(ranOn, mainId);
}

TEST(Log, CaptureSeesLinesOfEveryLevel) {
    engine::LogCapture capture;
    engine::Log::setQuiet(true);
    engine::Log::info("alpha");
    engine::Log::warning("beta");
    engine::Log::error("gamma");
    engine::Log::setQuiet(false);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    // "et" occurs only inside "beta", so contains() has to match part of a line.
    EXPECT_TRUE(capture.contains("et"));
}

TEST(MainThreadQueue, AFailingItemIsLoggedAndTheRestStillRun) {
    auto& queue = engine::MainThreadQueue::instance();
    queue.drain();
    engine::LogCapture log;
    int ran = 0;
    queue.post([] { throw std::runtime_error("reply parse"); });
    queue.post([&] { ++ran; });
    // The throwing item counts as well, hence 2 here while ran is 1.
    EXPECT_EQ(queue.drain(), 2);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.contains("main-thread work failed: reply parse"));
}
