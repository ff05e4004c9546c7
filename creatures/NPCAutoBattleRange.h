// Optional add-on of a creature: once a second, the whale within a squared range turns it
// hostile (or panicking, if a coward); the whale out of that range calms it.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace pelagic {

class NPCBehaviour;
class IWhale;

class NPCAutoBattleRange final : public engine::Component {
    PEL_COMPONENT(NPCAutoBattleRange)
public:
    float agrro_range_sqr{};                  // SQUARED units, whale to this object; scene-set
    engine::Handle<NPCBehaviour> linked_npc;  // the creature on this object, from start-up
    engine::Handle<IWhale> player;            // from start-up

protected:
    void Start() override;

private:
    engine::Routine cr_Check();
};

}  // namespace pelagic
