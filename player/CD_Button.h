// One of the whale's three action buttons (jump, attack, dash) with its cooldown: pressing it
// greys it out and sweeps a radial shade over it until the cooldown has run. Making it pressable
// again is left to the whale, which also greys it out while energy is short.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace pelagic {

class CD_Button final : public engine::Component {
    PEL_COMPONENT(CD_Button)
public:
    engine::Handle<engine::Button> button;  // the action button; scene-set
    // A radial image over the button, shown while cooling down; its object starts hidden.
    // Scene-set.
    engine::Handle<engine::Image> fill;
    bool buttonReset{};  // cooling down
    float time{};        // seconds of game time a cooldown lasts, >= 0; from Init

    void Init(float cd);
    // Run when the button is pressed, next to the whale's action.
    void StartCD();

private:
    engine::Routine cr_CoolDown();
};

}  // namespace pelagic
