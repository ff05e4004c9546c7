// Makes an object wander in heading: a random turn value, redrawn every second, slowly bends its
// course. The dizzy whale wanders with it. Once switched off it stays still, also when switched
// on again.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace pelagic {

class RandomMovement final : public engine::Component {
    PEL_COMPONENT(RandomMovement)
public:
    // Degrees, -180..180: the heading moves by -0.003 x this every frame. Redrawn every second.
    float randomValue{};

protected:
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine cr_RandomValue();
    engine::Routine cr_Turn();
};

}  // namespace pelagic
