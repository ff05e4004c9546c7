// Inside engine/physics only: the Bullet shape of a collider, from what the collider says it is
// made of and its object's scale (spheres, boxes, capsules along an axis, heightfields).
#pragma once

#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics_detail {

// Shapes thinner than this are grown to it, units.
constexpr float kMinExtent = 1e-4f;

class ShapeBuilder {
public:
    // Describes the collider's shape as it is now.
    static ShapeDesc Describe(const Collider* c);
    // Whether the collider still describes the shape `s` was last built from (scale aside).
    static bool Unchanged(const ColliderSlot* s) {
        if (s->sphere) {
            const auto* sphere = static_cast<const SphereCollider*>(s->collider);
            return sphere->radius == s->desc.v[0] && sphere->shape_revision_ == s->desc.revision;
        }
        return Describe(s->collider) == s->desc;
    }
    // Rebuilds `s->shape` (null when there is nothing to collide with, an empty heightfield) and
    // records the description, scale and shape offset it was built from.
    static void Build(ColliderSlot* s);
};

}  // namespace engine::physics_detail
