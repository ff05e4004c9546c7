#include "quests/SideDialogChoise.h"

#include "core/Sea.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflection.h"
#include "quests/DialogController.h"
#include "quests/NPC.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(SideDialogChoise)
void SideDialogChoise::Reflect(engine::TypeBuilder<SideDialogChoise>& r) {
    r.Base<DialogTrigger>();
}

// Whether the offer was already read does not matter: the side step decides.
void SideDialogChoise::TriggerLogic(engine::Collider* other) {
    if (other == nullptr || !other->CompareTag("Player"))
        return;
    if (dialogs.empty() || !SideStepHasKey(dialogs[0].key))
        return;
    // Goes straight to the fade, so triggerWithFadeIn has no effect here.
    BeginTalkAfterFade();
}

void SideDialogChoise::StartDialog() {
    NPC* proxy = Proxy();
    if (DialogController* dc = Sea::dialog_controller.get())
        dc->StartDialogWithChoise(proxy);
}

}  // namespace pelagic
