// A crate or similar that breaks loose when the whale swims into it: it becomes a falling body
// knocked away from the whale, cracks, and counts once toward the quest step named by taskKey.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace pelagic {

class BreakableObject final : public engine::Component {
    PEL_COMPONENT(BreakableObject)
public:
    std::string taskKey;  // the quest-step key breaking it counts toward; scene-set
    // Size of the one impulse that knocks it away from the whale, in kg·units/s; scene-set.
    float destrucitonForce{};
    // Linear drag (1/s, >= 0) of the loose body in the sea, so the knock dies away; scene-set.
    float drag{};

    // Reports the break to the main quest line as if a food carrying taskKey had been eaten.
    void IncrementQuestItem();

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    bool blocked = false;  // broken: further touches do nothing
};

}  // namespace pelagic
