// A ball-shaped collider: creatures, bites, fireballs, reach volumes.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    PEL_COMPONENT(SphereCollider)
public:
    // Scene-set; units before the object's scale (the largest scale axis applies), > 0.
    float radius = 0.5f;

protected:
    void DescribeShape(physics_detail::ShapeDesc& out) const override;
};

}  // namespace engine
