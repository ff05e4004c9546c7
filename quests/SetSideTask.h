// A side-quest giver: swimming into its volume starts its side quest, with a fresh copy of the
// quest's objects when it has a template. It then rests for 300 s of game time before it can
// start a quest again.
#pragma once

#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
}

namespace pelagic {

class SetSideTask final : public engine::Component {
    PEL_COMPONENT(SetSideTask)
public:
    int32_t taskNumber{};  // scene-set; the side quest's index in the side quests' list
    // Scene-set; cloned (same place and rotation) as the quest's container when it starts.
    engine::Handle<engine::GameObject> sideTaskGameobject;
    bool activeSideTask = true;  // armed

    static constexpr float kRearmSeconds = 300.0f;

private:
    void OnTriggerEnter(engine::Collider* other) override;
    engine::Routine cr_Rearm();
};

}  // namespace pelagic
