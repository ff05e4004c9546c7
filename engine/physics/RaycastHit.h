// Where a ray cast met a collider.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;  // good inside the current call only
    Vector3 point;                 // world position of the hit
    Vector3 normal;                // unit surface normal at the hit, facing the ray's origin
    float distance{};              // from the ray's origin along its direction, units

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace engine
