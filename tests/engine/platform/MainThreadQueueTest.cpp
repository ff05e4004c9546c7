/*
 * Fixes the rules of the main-thread queue: tasks posted from any thread wait until Pump runs
 * them, in order, on the thread that calls it. A pump takes on just the tasks that were waiting
 * when it began, and an exception ends it with the remaining tasks still queued. The queue is
 * shared by the whole process, so the fixture empties it before each test.
 */
#include "engine/platform/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace engine {
namespace {

class MainThreadQueueTest : public ::testing::Test {
protected:
    void SetUp() override { MainThreadQueue::Pump(); }
};

TEST_F(MainThreadQueueTest, PumpRunsWhatWasPostedInOrderAndLeavesLaterPostsForTheNextPump) {
    std::vector<int> ran;
    MainThreadQueue::Post([&] {
        ran.push_back(1);
        MainThreadQueue::Post([&] { ran.push_back(3); });
    });
    MainThreadQueue::Post([&] { ran.push_back(2); });
    EXPECT_EQ(MainThreadQueue::Pending(), 2u);

    MainThreadQueue::Pump();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // The task posted during the pump is still waiting, so a task that posts itself again cannot
    // keep one pump running forever.
    EXPECT_EQ(MainThreadQueue::Pending(), 1u);
    MainThreadQueue::Pump();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainThreadQueueTest, PostsFromManyThreadsAllRunOnTheCallingThread) {
    constexpr int kThreads = 8;
    constexpr int kPostsEach = 500;
    const std::thread::id main_thread = std::this_thread::get_id();
    int ran = 0;
    bool all_on_main = true;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < kPostsEach; ++i) {
                MainThreadQueue::Post([&] {
                    // Plain variables suffice because the workers only post; the increments happen
                    // later, on the pumping thread.
                    ++ran;
                    all_on_main = all_on_main && std::this_thread::get_id() == main_thread;
                });
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(MainThreadQueue::Pending(), static_cast<size_t>(kThreads * kPostsEach));
    MainThreadQueue::Pump();
    EXPECT_EQ(ran, kThreads * kPostsEach);
    EXPECT_TRUE(all_on_main);
}

TEST_F(MainThreadQueueTest, ThrowingTaskKeepsTheRestQueuedAheadOfNewPosts) {
    std::vector<int> ran;
    MainThreadQueue::Post([&] { ran.push_back(1); });
    MainThreadQueue::Post([] { throw std::runtime_error("boom"); });
    MainThreadQueue::Post([&] { ran.push_back(2); });
    // Task 1 has run and the throwing task is used up, leaving 2 ahead of the 3 posted next.
    EXPECT_THROW(MainThreadQueue::Pump(), std::runtime_error);
    MainThreadQueue::Post([&] { ran.push_back(3); });
    MainThreadQueue::Pump();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace engine
