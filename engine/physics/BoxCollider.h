// A box-shaped collider aligned with its object's axes.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    PEL_COMPONENT(BoxCollider)
public:
    // Scene-set; full edge lengths along the object's x, y, z before its scale, units, > 0.
    Vector3 size{1.0f, 1.0f, 1.0f};

protected:
    void DescribeShape(physics_detail::ShapeDesc& out) const override;
};

}  // namespace engine
