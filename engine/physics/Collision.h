// What a collision callback receives: the other collider, the total impulse of the contact and
// its contact points, each seen from the object that receives the callback.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;       // world position, midway between the two surfaces
    Vector3 normal;      // unit; points from the other collider toward this one
    float separation{};  // distance between the surfaces, negative while they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other object's collider
    Rigidbody* rigidbody = nullptr;  // the other object's body, null for a static collider
    // Total impulse the contact applied to this object in the step it began (N·s); it points
    // away from the other collider.
    Vector3 impulse;
    // This object's velocity minus the other's just before the step, units per second.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;

    GameObject* gameObject() const;
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const {
        return contacts.at(static_cast<size_t>(index));
    }
};

}  // namespace engine
