/*
 * Registers the capsule collider, reflects its fields with lower limits on radius and height, and
 * fills in the shape description.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Reflection.h"

namespace engine {

PEL_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& r) {
    r.Base<Collider>();
    PEL_FIELD(r, radius).Positive();
    PEL_FIELD(r, height).AtLeast(0);
    PEL_FIELD(r, direction);
}

void CapsuleCollider::DescribeShape(physics_detail::ShapeDesc& out) const {
    out.kind = physics_detail::ShapeDesc::Kind::Capsule;
    out.v[0] = radius;
    out.v[1] = height;
    // direction goes in n, apart from the two measurements in v.
    out.n[0] = direction;
}

}  // namespace engine
