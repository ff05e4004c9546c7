#include "app/FollowCamera.h"

#include <cmath>

namespace pelagic_app {

using engine::Vector3;

Vector3 FollowCamera::KeepOffSurface(Vector3 p, float target_y, float water_y) {
    // The player just under the surface still counts as under water (the game's test is 0.5 below).
    const bool below = target_y < water_y - 0.5f;
    if (below && p.y > water_y - kSurfaceBand)
        p.y = water_y - kSurfaceBand;
    if (!below && p.y < water_y + kSurfaceBand)
        p.y = water_y + kSurfaceBand;
    return p;
}

Vector3 FollowCamera::Desired(const Vector3& target, const Vector3& forward, const float* water_y) {
    Vector3 flat(forward.x, 0, forward.z);
    flat = flat.sqrMagnitude() > 1e-6f ? flat.normalized() : Vector3::forward;
    Vector3 p = target - flat * kDistance + Vector3::up * kHeight;
    if (water_y != nullptr)
        p = KeepOffSurface(p, target.y, *water_y);
    return p;
}

void FollowCamera::Follow(const Vector3& target, const Vector3& forward, const float* water_y,
                          float dt) {
    const Vector3 desired = Desired(target, forward, water_y);
    if (!placed_ || dt <= 0) {
        position_ = desired;
        placed_ = true;
    } else {
        const float k = 1.0f - std::exp(-kCatchUp * dt);
        position_ = position_ + (desired - position_) * k;
        // Smoothing may drag the camera through the band when the player crosses the surface;
        // it then hops to the player's side at once.
        if (water_y != nullptr)
            position_ = KeepOffSurface(position_, target.y, *water_y);
    }
    Vector3 flat(forward.x, 0, forward.z);
    flat = flat.sqrMagnitude() > 1e-6f ? flat.normalized() : Vector3::forward;
    const Vector3 look_at = target + flat * 2.0f + Vector3::up * 0.5f;
    const Vector3 dir = look_at - position_;
    if (dir.sqrMagnitude() > 1e-6f)
        rotation_ = engine::Quaternion::LookRotation(dir.normalized(), Vector3::up);
}

}  // namespace pelagic_app
