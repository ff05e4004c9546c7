#include "engine/platform/MainThreadQueue.h"

#include <deque>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct QueueState {
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
    std::deque<std::function<void()>> after;  // run after `tasks` by each Pump
};

// Never destroyed: a detached worker may still post while the process shuts down.
QueueState& State() {
    static QueueState* state = new QueueState;
    return *state;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> task) {
    QueueState& state = State();
    std::lock_guard lock(state.mutex);
    state.tasks.push_back(std::move(task));
}

void MainThreadQueue::PostAfterOthers(std::function<void()> task) {
    QueueState& state = State();
    std::lock_guard lock(state.mutex);
    state.after.push_back(std::move(task));
}

void MainThreadQueue::Pump() {
    QueueState& state = State();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(state.mutex);
        batch.swap(state.tasks);
        for (auto& task : state.after)
            batch.push_back(std::move(task));
        state.after.clear();
    }
    while (!batch.empty()) {
        std::function<void()> task = std::move(batch.front());
        batch.pop_front();
        try {
            if (task)
                task();
        } catch (...) {
            // Keep the rest of this batch ahead of anything posted meanwhile.
            std::lock_guard lock(state.mutex);
            for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
                state.tasks.push_front(std::move(*it));
            }
            throw;
        }
    }
}

size_t MainThreadQueue::Pending() {
    QueueState& state = State();
    std::lock_guard lock(state.mutex);
    return state.tasks.size() + state.after.size();
}

}  // namespace engine
