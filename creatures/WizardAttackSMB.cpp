/*
 * Registers a state behaviour that reflects no fields and adds no code.
 */
#include "creatures/WizardAttackSMB.h"

namespace pelagic {

PEL_REGISTER_STATE_BEHAVIOUR(WizardAttackSMB)
void WizardAttackSMB::Reflect(engine::TypeBuilder<WizardAttackSMB>&) {}

}  // namespace pelagic
