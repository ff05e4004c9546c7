// On a wizard's attack state: entering and leaving it does nothing (the base behaviour's hooks);
// the throw comes from the attack animation's event.
#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace pelagic {

class WizardAttackSMB final : public engine::StateMachineBehaviour {
    PEL_STATE_BEHAVIOUR(WizardAttackSMB)
};

}  // namespace pelagic
