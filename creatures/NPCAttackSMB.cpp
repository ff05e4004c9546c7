/*
 * Sends a message to the animator's object on entry and resets a trigger on exit.
 */
#include "creatures/NPCAttackSMB.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"

namespace pelagic {

PEL_REGISTER_STATE_BEHAVIOUR(NPCAttackSMB)
void NPCAttackSMB::Reflect(engine::TypeBuilder<NPCAttackSMB>&) {}

void NPCAttackSMB::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    animator.gameObject()->SendMessage("Method1");
}

void NPCAttackSMB::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    // An unused trigger stays set and could fire a transition later.
    animator.ResetTrigger("DamageTaken");
}

}  // namespace pelagic
