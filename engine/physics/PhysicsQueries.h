// Inside engine/physics only: ray casts and overlap tests against the world as Bullet holds it.
#pragma once

#include <vector>

#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/RaycastHit.h"

namespace engine::physics_detail {

class PhysicsQueries {
public:
    // The closest hit into `closest`, or every collider along the ray into `all` (one hit each,
    // nearest first). False when nothing on `layer_mask` is hit.
    static bool Raycast(btCollisionWorld& world, const Vector3& origin, const Vector3& direction,
                        float max_distance, int layer_mask, RaycastHit* closest,
                        std::vector<RaycastHit>* all);
    // Colliders on `layer_mask` touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(btCollisionWorld& world, const Vector3& center,
                                                float radius, int layer_mask);
};

}  // namespace engine::physics_detail
