// Base of the shapes that take part in physics: solid shapes that bodies bump into and trigger
// volumes that report what enters them. A collider moves with its object's transform, or with the
// rigid body above it in the hierarchy; its physics layer is its object's layer.
#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
class ContactTracker;
class ParkedColliders;
class PhysicsQueries;
class PhysicsWorld;
class ShapeBuilder;
struct ColliderSlot;
struct ShapeDesc;
}  // namespace physics_detail

class Collider : public Component {
    PEL_COMPONENT(Collider)
public:
    // Scene-set. A trigger reports enter / stay / exit to the components of both objects and
    // never pushes anything; a solid collider blocks bodies and reports collisions.
    bool isTrigger = false;
    // Scene-set; offset of the shape from the object's origin, in the object's local units
    // (scaled and rotated with the object).
    Vector3 center;

    ~Collider() override;

    // The body this collider moves with: the nearest enabled Rigidbody on this object or above
    // it; null for colliders that follow their transform.
    Rigidbody* attachedRigidbody() const;
    // Rebuilds the physics shape at the next step, after game code edited data the collider
    // cannot watch cheaply (a heightfield's samples).
    void RefreshShape() { ++shape_revision_; }
    // Creation order of colliders (1 for the first); orders pairs, events and contacts.
    uint32_t serial() const { return serial_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    // What the shape is made of, before the object's scale.
    virtual void DescribeShape(physics_detail::ShapeDesc& out) const = 0;
    uint64_t shapeRevision() const { return shape_revision_; }

private:
    friend class physics_detail::ContactTracker;
    friend class physics_detail::ParkedColliders;
    friend class physics_detail::PhysicsQueries;
    friend class physics_detail::PhysicsWorld;
    friend class physics_detail::ShapeBuilder;

    physics_detail::ColliderSlot* slot_ = nullptr;  // set while registered with the world
    uint32_t serial_ = 0;                           // creation order, orders pairs and events
    uint64_t shape_revision_ = 0;
};

}  // namespace engine
