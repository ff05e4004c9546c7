// Pins a scene-placed creature to its start position while the whale is far away.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace pelagic {

class NPCBehaviour;

class ConfineBot final : public engine::Component {
    PEL_COMPONENT(ConfineBot)
public:
    engine::Vector3 initialPosition;             // from start-up
    float canMoveWhenPlayerCloserThan = 100.0f;  // units, whale to this object; scene-set
    engine::Handle<NPCBehaviour> bot;            // the creature on this object, from start-up

protected:
    void Start() override;
    void Update() override;
};

}  // namespace pelagic
