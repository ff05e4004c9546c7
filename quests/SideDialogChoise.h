// A side-quest offer: swimming in while the running side step asks for its first dialog opens
// the choice window with OK and Cancel, through the fade (it opens 2.5 s into it).
#pragma once

#include "quests/DialogTrigger.h"

namespace pelagic {

class SideDialogChoise final : public DialogTrigger {
    PEL_COMPONENT(SideDialogChoise)
public:
    void TriggerLogic(engine::Collider* other) override;
    void StartDialog() override;
};

}  // namespace pelagic
