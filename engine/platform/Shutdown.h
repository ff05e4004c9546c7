// How the game ends cleanly: a stop asked by a signal (SIGINT, SIGTERM) is only noted, and the
// frame loops see it between frames; the game's final save runs once, as the session ends, on
// the main thread.
#pragma once

#include <functional>

namespace engine {

class Shutdown {
public:
    // SIGINT and SIGTERM handlers that note the request and nothing else (the loops stop at the
    // next frame boundary). A second signal of the same kind ends the process at once.
    static void CatchStopSignals();
    static bool StopRequested();
    // The signal that asked for the stop, or 0.
    static int StopSignal();
    static void RequestStop(int signal);
    static void ClearStopRequest();

    // What saves the game when a session ends; set by the game when its progress is loaded.
    static void SetFinalSave(std::function<void()> save);
    static void RunFinalSave();
};

}  // namespace engine
