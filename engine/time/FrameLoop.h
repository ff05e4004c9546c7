// One frame of the game, in a fixed order:
//   deliveries from worker threads → input (OnFrameStart) → pending Starts →
//   fixed steps (every FixedUpdate, physics step and its callbacks, fixed-step waits) while the
//   scaled accumulator holds a step, at most kMaxFixedSteps a frame → pending Starts →
//   every Update → routines and delayed calls → every LateUpdate → animators and audio →
//   pending destroys and scene loads → OnFrameEnd.
#pragma once

namespace engine {

class FrameLoop {
public:
    // A stall longer than this many fixed steps drops the rest instead of catching up.
    static constexpr int kMaxFixedSteps = 8;

    // `frame_seconds` is the unscaled frame time; `real_seconds` advances the real clock (the
    // same value in headless runs, the wall clock in the client).
    static void Step(float frame_seconds, double real_seconds);
    // Fixed steps run in the last frame (tests read it).
    static int lastFixedSteps();
    // Fresh clocks and an empty accumulator.
    static void Reset();
};

}  // namespace engine
