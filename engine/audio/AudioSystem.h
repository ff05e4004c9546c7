// Moves the audio clocks once a frame, after the animators, on unscaled time: sounds go on while
// the game is paused (time scale 0).
#pragma once

#include "engine/scene/EngineSystem.h"

namespace engine {

class AudioSystem final : public EngineSystem {
public:
    // After the animators, whose events may start sounds in the same frame.
    int order() const override { return 100; }
    void OnAnimate(float dt, float unscaled_dt) override;
};

}  // namespace engine
