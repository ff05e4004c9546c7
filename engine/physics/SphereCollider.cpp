/*
 * Registers the ball collider with its scene field and describes it by its unscaled radius,
 * leaving the object's scale to ShapeBuilder.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Reflection.h"

namespace engine {

PEL_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& r) {
    r.Base<Collider>();
    PEL_FIELD(r, radius).Positive();
}

void SphereCollider::DescribeShape(physics_detail::ShapeDesc& out) const {
    out.kind = physics_detail::ShapeDesc::Kind::Sphere;
    out.v[0] = radius;
}

}  // namespace engine
