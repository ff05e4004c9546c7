// Runs every routine and every delayed call by name. Routines belong to a component: they stop
// when it is switched off or destroyed, and are dropped before anything else is resumed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    // Runs the body up to its first wait; a routine that ends at once is not kept.
    void Start(Component* owner, std::string name, Routine routine);
    void Stop(const Component* owner, std::string_view name);
    void StopAll(const Component* owner);
    bool IsRunning(const Component* owner, std::string_view name) const;
    size_t runningCount() const;

    void Invoke(Component* owner, std::string method, float delay, float repeat_rate = -1.0f);
    void CancelInvoke(const Component* owner, std::string_view method);
    void CancelAllInvokes(const Component* owner);
    bool IsInvoking(const Component* owner, std::string_view method) const;

    // Frame phases: after Update, resume what is due and make the delayed calls.
    void ResumeDue();
    // After each physics step: resume routines waiting for it.
    void ResumeFixed();
    // Routines that threw since start-up (the headless runner fails on any).
    int failures() const { return failures_; }
    void Clear();

private:
    struct Entry {
        Handle<Component> owner;
        const Component* owner_raw = nullptr;  // identity only; never dereferenced
        std::string name;
        Routine::Handle frame;
        bool stopped = false;
        bool running = false;
    };
    struct Delayed {
        Handle<Component> owner;
        const Component* owner_raw = nullptr;
        std::string method;
        double due = 0;
        float repeat = -1;
        bool cancelled = false;
    };

    bool Ready(const Routine::promise_type& p) const;
    // Resumes one entry; returns false when it is finished or stopped and must go.
    bool ResumeEntry(size_t index);
    void DestroyEntry(Entry& e);
    // Drops finished entries once they make up a good share of the list: each pass moves every
    // entry after the first hole, so doing it after every resume pass would cost a full copy
    // whenever any routine ended. Finished entries are skipped everywhere until then.
    void Compact();

    std::vector<Entry> entries_;
    std::vector<Delayed> delayed_;
    bool iterating_ = false;
    int depth_ = 0;  // > 0 while resuming: frames are then destroyed later, not under our feet
    size_t finished_ = 0;  // entries whose frame is gone, waiting for Compact
    // Some routine may be waiting for the next physics step: set whenever one suspends that way,
    // so steps with none skip the pass over every entry.
    bool fixed_waiters_ = false;
    int failures_ = 0;
};

}  // namespace engine
