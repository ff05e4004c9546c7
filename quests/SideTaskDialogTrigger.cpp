/*
 * Lets the player's collider start a side-quest conversation, provided that the first dialog's key
 * passes the side-step check.
 */
#include "quests/SideTaskDialogTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflection.h"
#include "quests/NPC.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(SideTaskDialogTrigger)
void SideTaskDialogTrigger::Reflect(engine::TypeBuilder<SideTaskDialogTrigger>& r) {
    r.Base<DialogTrigger>();
}

void SideTaskDialogTrigger::TriggerLogic(engine::Collider* other) {
    if (other == nullptr || !other->CompareTag("Player"))
        return;
    // The empty test must stay first, because dialogs[0] is read right after it.
    if (dialogs.empty() || !SideStepHasKey(dialogs[0].key))
        return;
    BeginTalkAfterFade();
}

}  // namespace pelagic
