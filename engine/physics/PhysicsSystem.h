// Joins the physics world to the frame: one Bullet step per fixed step (after every
// FixedUpdate), and the in-between poses of interpolating bodies around rendering.
#pragma once

#include "engine/scene/EngineSystem.h"

namespace engine {

class PhysicsSystem final : public EngineSystem {
public:
    void OnFrameStart() override;
    void OnPhysicsStep(float dt) override;
    void OnAnimate(float dt, float unscaled_dt) override;
    void OnSceneUnloaded() override;
};

}  // namespace engine
