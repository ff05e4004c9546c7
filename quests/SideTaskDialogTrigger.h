// A side-quest conversation: swimming in while the running side step asks for its first dialog
// starts it.
#pragma once

#include "quests/DialogTrigger.h"

namespace pelagic {

class SideTaskDialogTrigger final : public DialogTrigger {
    PEL_COMPONENT(SideTaskDialogTrigger)
public:
    void TriggerLogic(engine::Collider* other) override;
};

}  // namespace pelagic
