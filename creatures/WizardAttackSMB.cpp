#include "creatures/WizardAttackSMB.h"

namespace pelagic {

PEL_REGISTER_STATE_BEHAVIOUR(WizardAttackSMB)
void WizardAttackSMB::Reflect(engine::TypeBuilder<WizardAttackSMB>&) {}

void WizardAttackSMB::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {}

void WizardAttackSMB::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {}

}  // namespace pelagic
