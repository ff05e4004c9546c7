/*
 * Registers the box collider, reflects its size on top of the Collider base, and describes the
 * shape as a kind plus three full edge lengths.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Reflection.h"

namespace engine {

PEL_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& r) {
    r.Base<Collider>();
    PEL_FIELD(r, size);
}

void BoxCollider::DescribeShape(physics_detail::ShapeDesc& out) const {
    out.kind = physics_detail::ShapeDesc::Kind::Box;
    out.v[0] = size.x;
    out.v[1] = size.y;
    out.v[2] = size.z;
}

}  // namespace engine
