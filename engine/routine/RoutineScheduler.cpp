/*
 * Runs coroutines and delayed method calls for components from two polled lists. Awaiting a wait
 * type records the condition and the frame number in the coroutine's promise; ResumeDue tests it
 * once per pass, while ResumeFixed picks out those waiting for a physics step. Entries are
 * addressed by index and stopped ones stay in place as holes, because a resumed body may start or
 * stop routines while a pass is under way. Compact closes the holes between passes.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SlotPool.h"
#include "engine/time/Time.h"

namespace engine {

// A wait is due up to a microsecond early rather than a frame late: frame times arrive as
// floats, so fifty frames of 0.02 s fall a few nanoseconds short of one second.
constexpr double kTimeSlack = 1e-6;

void* Routine::promise_type::operator new(size_t size) {
    return PoolAllocate(size);
}
void Routine::promise_type::operator delete(void* p, size_t size) {
    PoolFree(p, size);
}

// The wake time is an absolute game time: 0.25 s awaited at 12.5 gives 12.75. A later change of
// time scale alters how soon the clock gets there, not the target.
std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Scaled;
    wake_at = Time::timeAsDouble + w.seconds;
    suspended_frame = Time::frameCount;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::Realtime;
    wake_at = Time::realtimeAsDouble + w.seconds;
    suspended_frame = Time::frameCount;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    suspended_frame = Time::frameCount;
    return {};
}
// The predicate is stored, not tried, so even one that already holds waits until the next frame.
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    until = std::move(w.predicate);
    suspended_frame = Time::frameCount;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForFixedUpdate) {
    wait = WaitKind::Fixed;
    suspended_frame = Time::frameCount;
    return {};
}

RoutineScheduler& RoutineScheduler::Get() {
    static RoutineScheduler* scheduler = new RoutineScheduler();
    return *scheduler;
}

// Takes the frame over from the Routine, whose destructor would otherwise destroy it. The entry is
// listed before the first resume, so the body can already find or stop itself by name. A name in
// use is not checked for: both routines then run, and Stop ends them together.
void RoutineScheduler::Start(Component* owner, std::string name, Routine routine) {
    Routine::Handle frame = routine.Release();
    if (!frame)
        return;
    entries_.push_back({Handle<Component>(owner), owner, std::move(name), frame});
    ResumeEntry(entries_.size() - 1);
    // Inside a pass or another resume, moving entries would spoil the indices held further up the
    // stack.
    if (depth_ == 0 && !iterating_)
        Compact();
}

bool RoutineScheduler::ResumeEntry(size_t index) {
    Routine::Handle frame = entries_[index].frame;
    if (!frame || entries_[index].stopped)
        return false;
    // While this is set, DestroyEntry only marks the entry, so a routine that stops itself keeps
    // the frame it is executing in; the frame is destroyed below, once resume has returned.
    entries_[index].running = true;
    ++depth_;
    frame.resume();
    --depth_;
    // Entries may have grown meanwhile: look the entry up again.
    Entry& e = entries_[index];
    e.running = false;
    // An exception that leaves the body is kept in the promise, and rethrowing it is the way to
    // its text. One not derived from std::exception keeps the default wording.
    if (frame.promise().error != nullptr) [[unlikely]] {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(frame.promise().error);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {
        }
        Component* owner = e.owner.get();
        Log::Error(
            "routine {} on {} threw: {}", e.name,
            owner != nullptr ? owner->gameObject()->path() : std::string("a destroyed object"),
            what);
        ++failures_;
        e.stopped = true;
    }
    if (frame.done() || e.stopped) {
        DestroyEntry(e);
        return false;
    }
    if (frame.promise().wait == WaitKind::Fixed)
        fixed_waiters_ = true;
    return true;
}

// May be called again on the same entry: the handle is emptied before the destroy, so a frame is
// destroyed and counted once. A running entry is only flagged, and ResumeEntry finishes the work.
void RoutineScheduler::DestroyEntry(Entry& e) {
    e.stopped = true;
    if (e.frame && !e.running) {
        Routine::Handle frame = std::exchange(e.frame, {});
        frame.destroy();
        ++finished_;
    }
}

void RoutineScheduler::Stop(const Component* owner, std::string_view name) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.owner_raw == owner && !e.stopped && e.name == name)
            DestroyEntry(entries_[i]);
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.owner_raw == owner && !e.stopped)
            DestroyEntry(entries_[i]);
    }
}

bool RoutineScheduler::IsRunning(const Component* owner, std::string_view name) const {
    for (const Entry& e : entries_) {
        if (e.owner_raw == owner && !e.stopped && e.name == name)
            return true;
    }
    return false;
}

size_t RoutineScheduler::runningCount() const {
    size_t n = 0;
    for (const Entry& e : entries_)
        n += e.stopped ? 0 : 1;
    return n;
}

bool RoutineScheduler::Ready(const Routine::promise_type& p) const {
    // Tested before the kind of wait: a routine suspended in frame 40 is considered from frame 41
    // on, so even a zero-second wait gives up one frame.
    if (Time::frameCount <= p.suspended_frame)
        return false;
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::Frame:
            return true;
        case WaitKind::Scaled:
            return Time::timeAsDouble + kTimeSlack >= p.wake_at;
        case WaitKind::Realtime:
            return Time::realtimeAsDouble + kTimeSlack >= p.wake_at;
        case WaitKind::Until:
            return !p.until || p.until();
        case WaitKind::Fixed:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeDue() {
    iterating_ = true;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || !e.frame || !Ready(e.frame.promise()))
            continue;
        // The scene stops a component's routines when it is switched off or destroyed; the
        // handle check keeps that promise even if some path forgot to.
        if (!e.owner) {
            DestroyEntry(e);
            continue;
        }
        ResumeEntry(i);
    }
    iterating_ = false;
    Compact();

    // Taken after the routines ran, so a zero-delay call they asked for is made in this same pass,
    // while calls added by the methods below wait for the next one.
    const size_t calls = delayed_.size();
    for (size_t i = 0; i < calls; ++i) {
        if (delayed_[i].cancelled)
            continue;
        Component* owner = delayed_[i].owner.get();
        if (owner == nullptr || owner->isDestroying()) {
            delayed_[i].cancelled = true;
            continue;
        }
        if (Time::timeAsDouble + kTimeSlack < delayed_[i].due)
            continue;
        // Copied, and the entry updated, before the call: the method may Invoke again, and a
        // growing list moves its entries. A repeat counts on from its due time and runs once per
        // pass: due at 1.0 every 0.5 and reached at 2.2, it runs now and is next due at 1.5, so
        // missed calls are made up on the following passes.
        std::string method = delayed_[i].method;
        if (delayed_[i].repeat > 0) {
            delayed_[i].due += delayed_[i].repeat;
        } else {
            delayed_[i].cancelled = true;
        }
        if (!owner->CallMethod(method)) {
            Log::Warning("Invoke: {} has no method \"{}\"", owner->GetType().name, method);
        }
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const Delayed& d) { return d.cancelled; }),
                   delayed_.end());
}

void RoutineScheduler::ResumeFixed() {
    if (!fixed_waiters_)
        return;
    // Set again by every routine below that waits for the next step once more.
    fixed_waiters_ = false;
    iterating_ = true;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || !e.frame || e.frame.promise().wait != WaitKind::Fixed)
            continue;
        if (!e.owner) {
            DestroyEntry(e);
            continue;
        }
        ResumeEntry(i);
    }
    iterating_ = false;
    Compact();
}

void RoutineScheduler::Compact() {
    // Waits until holes make up a quarter of the list: among 13 entries 3 holes stay (12 < 13),
    // and a fourth sets it off.
    if (finished_ == 0 || finished_ * 4 < entries_.size())
        return;
    finished_ = 0;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.stopped && !e.frame; }),
                   entries_.end());
}

void RoutineScheduler::Invoke(Component* owner, std::string method, float delay,
                              float repeat_rate) {
    // A negative delay counts as 0, and a repeat rate of 0 or less means a single call. Even
    // without a delay the method is left to ResumeDue.
    delayed_.push_back({Handle<Component>(owner), owner, std::move(method),
                        Time::timeAsDouble + std::max(0.0f, delay), repeat_rate});
}

void RoutineScheduler::CancelInvoke(const Component* owner, std::string_view method) {
    for (Delayed& d : delayed_) {
        if (d.owner_raw == owner && d.method == method)
            d.cancelled = true;
    }
}

void RoutineScheduler::CancelAllInvokes(const Component* owner) {
    for (Delayed& d : delayed_) {
        if (d.owner_raw == owner)
            d.cancelled = true;
    }
}

bool RoutineScheduler::IsInvoking(const Component* owner, std::string_view method) const {
    for (const Delayed& d : delayed_) {
        if (d.owner_raw == owner && !d.cancelled && d.method == method)
            return true;
    }
    return false;
}

void RoutineScheduler::Clear() {
    for (Entry& e : entries_)
        DestroyEntry(e);
    entries_.clear();
    delayed_.clear();
    finished_ = 0;
    fixed_waiters_ = false;
}

}  // namespace engine
