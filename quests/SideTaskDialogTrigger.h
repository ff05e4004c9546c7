// A side-quest conversation: swimming in while the running side step asks for its first dialog
// starts it, through the fade (the screen blurs to black and the talk opens 2.5 s later).
#pragma once

#include "quests/DialogTrigger.h"

namespace pelagic {

class SideTaskDialogTrigger final : public DialogTrigger {
    PEL_COMPONENT(SideTaskDialogTrigger)
public:
    void TriggerLogic(engine::Collider* other) override;
};

}  // namespace pelagic
