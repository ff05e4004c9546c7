// On a wizard's attack state: entering and leaving it does nothing; the throw comes from the
// attack animation's event.
#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace pelagic {

class WizardAttackSMB final : public engine::StateMachineBehaviour {
    PEL_STATE_BEHAVIOUR(WizardAttackSMB)
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                      int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                     int layer) override;
};

}  // namespace pelagic
