// Work handed to the main thread: worker threads (HTTP, the ads stand-in) post their results
// here and the frame loop runs them between frames, so game callbacks never run concurrently.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

class MainThreadQueue {
public:
    // Callable from any thread.
    static void Post(std::function<void()> task);
    // The same for answers from outside the game (network replies): a Pump runs them after the
    // tasks posted with Post, so where one lands among a frame's other tasks does not depend on
    // when it arrived, and a replay can hand it over at the same place.
    static void PostAfterOthers(std::function<void()> task);
    // Runs, on the calling thread, every task posted before this call, in posting order. Tasks
    // that a running task posts wait for the next Pump. If a task throws, the tasks after it
    // stay queued and the exception propagates.
    static void Pump();
    static size_t Pending();
};

}  // namespace engine
