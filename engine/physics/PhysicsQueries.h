// Inside engine/physics only: ray casts and overlap tests against the world as Bullet holds it and
// against the colliders parked out of it, with Bullet's own tests for both.
#pragma once

#include <vector>

#include "engine/physics/ParkedColliders.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/RaycastHit.h"

namespace engine::physics_detail {

class PhysicsQueries {
public:
    // The closest hit into `closest`, or every collider along the ray into `all` (one hit each,
    // nearest first). False when nothing on `layer_mask` is hit.
    static bool Raycast(btCollisionWorld& world, ParkedColliders& parked,
                        const std::vector<ColliderSlot*>& standalone, const Vector3& origin,
                        const Vector3& direction, float max_distance, int layer_mask,
                        RaycastHit* closest, std::vector<RaycastHit>* all);
    // Colliders on `layer_mask` touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(btCollisionWorld& world, ParkedColliders& parked,
                                                const std::vector<ColliderSlot*>& standalone,
                                                const Vector3& center, float radius,
                                                int layer_mask);
};

}  // namespace engine::physics_detail
