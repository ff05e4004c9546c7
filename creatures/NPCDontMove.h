// Optional add-on: keeps an object on its start position while the whale is far away.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace pelagic {

class NPCDontMove final : public engine::Component {
    PEL_COMPONENT(NPCDontMove)
public:
    engine::Vector3 initialPosition;             // from start-up
    float canMoveWhenPlayerCloserThan = 100.0f;  // units, whale to this object; scene-set

    // The whale is nearer than `radius` units.
    bool PlayerIsNear(float radius) const;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace pelagic
