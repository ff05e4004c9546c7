// Resumable routines as C++20 coroutines. A member coroutine returns Routine and awaits one of
// the wait types; it is started by name on its component and owned by the scheduler:
//
//   engine::Routine PlayerController::cr_DashCD() {
//       co_await engine::WaitForSeconds{dash_cd};
//       can_dash_ = true;
//   }
//   PEL_START_ROUTINE(cr_DashCD);
//
// Across a wait keep only `this`, values and handles: the scheduler never resumes a routine of a
// destroyed or switched-off component, but other objects may be gone.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

// Game time (scaled): does not advance while the time scale is 0.
struct WaitForSeconds {
    float seconds = 0;
};
// Real time: runs while the game is paused.
struct WaitForSecondsRealtime {
    float seconds = 0;
};
// Resumes on the next frame.
struct NextFrame {};
// Resumes on the first frame the predicate holds (checked once a frame).
struct WaitUntil {
    std::function<bool()> predicate;
};
// Resumes at the next fixed step (after the physics step).
struct WaitForFixedUpdate {};

enum class WaitKind { None, Frame, Scaled, Realtime, Until, Fixed };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wake_at = 0;
        int64_t suspended_frame = 0;
        std::function<bool()> until;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Frames come from the engine's slot pools (see SlotPool.h).
        static void* operator new(size_t size);
        static void operator delete(void* p, size_t size);

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitForFixedUpdate);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    // Hands the frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

}  // namespace engine

// Starts or stops a routine under its own member name.
#define PEL_START_ROUTINE(name, ...) StartCoroutine(#name, name(__VA_ARGS__))
#define PEL_STOP_ROUTINE(name) StopCoroutine(#name)
