/*
 * Turns stop signals into one atomic number, 0 meaning none, that the handler sets and ordinary
 * code polls, and holds the single replaceable callback that RunFinalSave invokes.
 */
#include "engine/platform/Shutdown.h"

#include <signal.h>

#include <atomic>
#include <utility>

namespace engine {
namespace {

std::atomic<int> stop_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "signal handlers need a lock-free flag");

std::function<void()>& FinalSave() {
    static std::function<void()> save;
    return save;
}

extern "C" void NoteStopSignal(int signal) {
    int expected = 0;
    // The exchange stores only the first signal. SIGINT then SIGTERM changes nothing; SIGINT twice
    // restores the default action and raises it again, which takes effect once the handler
    // returns, since the signal is blocked while it runs.
    if (!stop_signal.compare_exchange_strong(expected, signal) && expected == signal) {
        // Asked twice: the player means it.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }
}

}  // namespace

void Shutdown::CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    // Lets restartable system calls resume after the handler rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

bool Shutdown::StopRequested() {
    return stop_signal.load(std::memory_order_relaxed) != 0;
}

int Shutdown::StopSignal() {
    return stop_signal.load(std::memory_order_relaxed);
}

void Shutdown::RequestStop(int signal) {
    stop_signal.store(signal, std::memory_order_relaxed);
}

void Shutdown::ClearStopRequest() {
    stop_signal.store(0, std::memory_order_relaxed);
}

void Shutdown::SetFinalSave(std::function<void()> save) {
    FinalSave() = std::move(save);
}

void Shutdown::RunFinalSave() {
    if (FinalSave())
        FinalSave()();
}

}  // namespace engine
