/*
 * Advances the clocks, then drives the scene, the routines and the engine systems through one
 * frame. Scaled frame time collects in an accumulator that is paid out in fixed steps, and a
 * remainder shorter than a step carries over to the next frame. Time::deltaTime holds the fixed
 * step during those steps and the scaled frame time around them.
 */
#include "engine/time/FrameLoop.h"

#include <algorithm>

#include "engine/platform/MainThreadQueue.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
double accumulator = 0.0;
int last_fixed_steps = 0;
}  // namespace

void FrameLoop::Step(float frame_seconds, double real_seconds) {
    Scene& scene = Scene::Get();
    RoutineScheduler& routines = RoutineScheduler::Get();
    const auto& systems = EngineSystems::All();

    ++Time::frameCount;
    Time::unscaledDeltaTime = frame_seconds;
    Time::unscaledTimeAsDouble += frame_seconds;
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
    Time::realtimeAsDouble += real_seconds;
    Time::realtimeSinceStartup = static_cast<float>(Time::realtimeAsDouble);
    const float scale = std::max(0.0f, Time::timeScale);
    // The cap comes before the scale: a 1 s frame at timeScale 2 gives about 0.667 s of game time.
    // The unscaled clock above still takes the full second.
    const float dt = std::min(frame_seconds, Time::maximumDeltaTime) * scale;
    Time::deltaTime = dt;
    Time::timeAsDouble += dt;
    Time::time = static_cast<float>(Time::timeAsDouble);

    MainThreadQueue::Pump();
    for (EngineSystem* s : systems)
        s->OnFrameStart();
    scene.RunPendingStarts();

    accumulator += dt;
    const double step = Time::fixedDeltaTime;
    int steps = 0;
    if (step > 0.0) {
        // With a step of 0.02 and 0.05 in the accumulator, two steps run and 0.01 stays. The small
        // tolerance lets a sum that rounding left just short of a step still count as one.
        while (accumulator + 1e-6 >= step && steps < kMaxFixedSteps) {
            Time::inFixedTimeStep = true;
            Time::deltaTime = Time::fixedDeltaTime;
            Time::fixedTime += Time::fixedDeltaTime;
            scene.RunFixedUpdate();
            for (EngineSystem* s : systems)
                s->OnPhysicsStep(Time::fixedDeltaTime);
            routines.ResumeFixed();
            accumulator -= step;
            ++steps;
        }
        // At the default limits a capped frame adds about 0.333: eight steps use 0.16 and the
        // other 0.173 is dropped, so the backlog cannot grow from frame to frame.
        if (steps == kMaxFixedSteps && accumulator >= step)
            accumulator = 0.0;
    }
    Time::inFixedTimeStep = false;
    Time::deltaTime = dt;
    last_fixed_steps = steps;

    scene.RunPendingStarts();
    scene.RunUpdate();
    routines.ResumeDue();
    scene.RunLateUpdate();
    for (EngineSystem* s : systems)
        s->OnAnimate(dt, frame_seconds);
    scene.EndOfFrame();
    for (EngineSystem* s : systems)
        s->OnFrameEnd();
}

int FrameLoop::lastFixedSteps() {
    return last_fixed_steps;
}

void FrameLoop::Reset() {
    accumulator = 0.0;
    last_fixed_steps = 0;
    Time::Reset();
}

}  // namespace engine
