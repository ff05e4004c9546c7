/*
 * Puts each clock and setting back to the default in its declaration, so a default changed there
 * must be changed here too.
 */
#include "engine/time/Time.h"

namespace engine {

void Time::Reset() {
    timeScale = 1.0f;
    deltaTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    fixedDeltaTime = 0.02f;
    time = 0.0f;
    timeAsDouble = 0.0;
    fixedTime = 0.0f;
    unscaledTime = 0.0f;
    unscaledTimeAsDouble = 0.0;
    realtimeSinceStartup = 0.0f;
    realtimeAsDouble = 0.0;
    frameCount = 0;
    maximumDeltaTime = 0.3333333f;
    inFixedTimeStep = false;
}

}  // namespace engine
