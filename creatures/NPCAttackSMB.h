// On a creature's attack state: entering it lands the attack through the creature's animation
// relay ("Method1"); leaving it clears a pending "DamageTaken".
#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace pelagic {

class NPCAttackSMB final : public engine::StateMachineBehaviour {
    PEL_STATE_BEHAVIOUR(NPCAttackSMB)
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                      int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                     int layer) override;
};

}  // namespace pelagic
