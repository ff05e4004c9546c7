// A capsule (a cylinder with round ends) along one of its object's axes: long creatures.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    PEL_COMPONENT(CapsuleCollider)
public:
    // Scene-set; units before the object's scale, > 0.
    float radius = 0.5f;
    // Scene-set; end to end, round ends included (never less than 2 × radius), units.
    float height = 2.0f;
    // Scene-set; the long axis: 0 = x, 1 = y, 2 = z.
    int direction = 1;

protected:
    void DescribeShape(physics_detail::ShapeDesc& out) const override;
};

}  // namespace engine
