/*
 * The parameter is copied on every state update, so a change made mid-state takes effect.
 */
#include "creatures/MotionSpeedSMB.h"

#include "engine/anim/Animator.h"

namespace pelagic {

PEL_REGISTER_STATE_BEHAVIOUR(MotionSpeedSMB)
void MotionSpeedSMB::Reflect(engine::TypeBuilder<MotionSpeedSMB>&) {}

void MotionSpeedSMB::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&,
                                   int) {
    animator.speed = animator.GetFloat("Speed");
}

void MotionSpeedSMB::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&,
                                 int) {
    // The speed belongs to the whole animator, so later states would otherwise inherit it.
    animator.speed = 1.0f;
}

}  // namespace pelagic
