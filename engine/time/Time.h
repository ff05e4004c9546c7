// The game's clocks. Only the frame loop writes them, except `timeScale`, which the game sets to
// pause (0) and resume (1).
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    // 0 stops game time, fixed steps and every scaled wait; unscaled and real clocks go on.
    static inline float timeScale = 1.0f;
    // Seconds of the current frame, scaled (the fixed step inside FixedUpdate).
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    // Game time since start-up (scaled), and the same kept in double for waits.
    static inline float time = 0.0f;
    static inline double timeAsDouble = 0.0;
    static inline float fixedTime = 0.0f;
    static inline float unscaledTime = 0.0f;
    static inline double unscaledTimeAsDouble = 0.0;
    // Real seconds since start-up; in headless runs it advances with the driver's frame time.
    static inline float realtimeSinceStartup = 0.0f;
    static inline double realtimeAsDouble = 0.0;
    static inline int64_t frameCount = 0;
    // A frame longer than this is cut short so one stall cannot run away with game time.
    static inline float maximumDeltaTime = 0.3333333f;
    // True while FixedUpdate and the physics step run.
    static inline bool inFixedTimeStep = false;

    // Back to a fresh start-up (tests, and the runner between runs).
    static void Reset();
};

}  // namespace engine
