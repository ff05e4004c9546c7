// The view used when the scene has no camera: behind and above the object tagged "Player",
// catching up smoothly, looking a little ahead of it. It keeps out of the band around the water
// surface, on the side of the surface the player is on, so the picture never cuts through the
// waves.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace pelagic_app {

class FollowCamera {
public:
    static constexpr float kDistance = 9.0f;  // world units behind the target
    static constexpr float kHeight = 3.5f;    // world units above it
    static constexpr float kSurfaceBand =
        0.8f;                                // world units kept clear on each side of the surface
    static constexpr float kCatchUp = 4.0f;  // per second: share of the gap closed, as a rate

    // Moves toward the pose for a target at `target` heading `forward`; `water_y` is the height
    // of the surface (or nothing when the scene has no water). `dt` 0 jumps straight there.
    void Follow(const engine::Vector3& target, const engine::Vector3& forward, const float* water_y,
                float dt);
    // Places the camera on the first call.
    void Reset() { placed_ = false; }

    const engine::Vector3& position() const { return position_; }
    const engine::Quaternion& rotation() const { return rotation_; }

    // Where the camera wants to be for a target pose, surface band applied.
    static engine::Vector3 Desired(const engine::Vector3& target, const engine::Vector3& forward,
                                   const float* water_y);

private:
    static engine::Vector3 KeepOffSurface(engine::Vector3 p, float target_y, float water_y);

    bool placed_ = false;
    engine::Vector3 position_;
    engine::Quaternion rotation_;
};

}  // namespace pelagic_app
