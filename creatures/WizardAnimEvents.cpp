/*
 * Makes AE_Attack callable by name through reflection and passes the call on to the wizard in obj;
 * an empty handle drops the event.
 */
#include "creatures/WizardAnimEvents.h"

#include "creatures/Wizard.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(WizardAnimEvents)
void WizardAnimEvents::Reflect(engine::TypeBuilder<WizardAnimEvents>& r) {
    PEL_FIELD(r, obj);
    PEL_METHOD(r, AE_Attack);
}

void WizardAnimEvents::AE_Attack() {
    if (Wizard* w = obj.get())
        w->Attack();
}

}  // namespace pelagic
