// The message for a player who has finished every mission: shown once per saved game, at the
// first start of the game scene past the last mission.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace pelagic {

class FinalMessage final : public engine::Component {
    PEL_COMPONENT(FinalMessage)
public:
    engine::Handle<engine::GameObject> finalMessage;  // scene-set, starts hidden

    // The message's close control.
    void Close();

protected:
    void Start() override;
};

}  // namespace pelagic
