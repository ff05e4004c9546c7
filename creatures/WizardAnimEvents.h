// On a wizard's model: relays the attack event of the model's animation to the wizard.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace pelagic {

class Wizard;

class WizardAnimEvents final : public engine::Component {
    PEL_COMPONENT(WizardAnimEvents)
public:
    engine::Handle<Wizard> obj;  // the wizard it relays to; scene-set

    void AE_Attack();
};

}  // namespace pelagic
