#include "engine/physics/Collider.h"

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Reflection.h"

namespace engine {

PEL_REGISTER_COMPONENT(Collider)

void Collider::Reflect(TypeBuilder<Collider>& r) {
    // Compound shapes: several colliders on one object.
    r.AllowMultiple();
    PEL_FIELD(r, isTrigger);
    PEL_FIELD(r, center);
}

Collider::~Collider() {
    // Normally gone already (OnDisable runs before an object is freed); no callbacks from here.
    if (slot_ != nullptr)
        physics_detail::PhysicsWorld::Get().RemoveCollider(this, false);
}

void Collider::OnEnable() {
    physics_detail::PhysicsWorld::Get().AddCollider(this);
}

// Sends the exits of every pair this collider was in, to both objects (not to an object that is
// being destroyed).
void Collider::OnDisable() {
    physics_detail::PhysicsWorld::Get().RemoveCollider(this, true);
}

Rigidbody* Collider::attachedRigidbody() const {
    return physics_detail::PhysicsWorld::Get().AttachedBody(this);
}

GameObject* Collision::gameObject() const {
    return collider != nullptr ? collider->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    return collider != nullptr ? collider->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    return collider != nullptr ? collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider != nullptr ? collider->transform() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
    return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}

}  // namespace engine
