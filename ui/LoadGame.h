// On the menu's continue button: the button can be pressed only once the tutorial has been
// completed, so a player who never finished it can only start a new game.
#pragma once

#include "engine/scene/Component.h"

namespace pelagic {

class LoadGame final : public engine::Component {
    PEL_COMPONENT(LoadGame)

protected:
    void OnEnable() override;
};

}  // namespace pelagic
