/*
 * Registers the character component and the four fields a scene sets on it.
 */
#include "quests/NPC.h"

#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(NPC)
void NPC::Reflect(engine::TypeBuilder<NPC>& r) {
    PEL_FIELD(r, characterName);
    PEL_FIELD(r, avatar);
    PEL_FIELD(r, dialogs);
    PEL_FIELD(r, consumeableResource);
}

}  // namespace pelagic
