// On a creature placed in the scene: now and then, when it has been moved off its start point
// and the whale is far, puts it back there healed and calm.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace pelagic {

class NPCRegeneration final : public engine::Component {
    PEL_COMPONENT(NPCRegeneration)
public:
    float timeForRegeneration = 240.0f;       // s between checks; scene-set
    float regenerateIfPlayerFarThen = 20.0f;  // units, whale to creature; scene-set
    float deltaDistanceForRegen = 2.0f;       // units off the start point that count as moved
    engine::Vector3 initialPosition;          // from start-up
    engine::Quaternion initialRotation;       // from start-up

protected:
    void Start() override;

private:
    engine::Routine cr_Regenerate();
};

}  // namespace pelagic
