// A won mission's screen: pauses the game and counts the reward up from 0 on the unscaled clock
// once its animation reaches the money (the "WinScreen" state's AE_ShowMoney event).
#pragma once

#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace pelagic {

class WinScreen final : public engine::Component {
    PEL_COMPONENT(WinScreen)
public:
    engine::Handle<engine::Text> money;     // the counting reward; scene-set
    engine::Handle<engine::Animator> anim;  // has a state "WinScreen"; scene-set
    float money_anim_time = 1;              // seconds of real time the count takes, > 0
    int32_t reward = 0;                     // from Show

    void Show(int32_t reward);
    void AE_ShowMoney();
    // The screen's close control: hides it and resumes the game.
    void Close();

private:
    engine::Routine cr_MoneyTick();
};

}  // namespace pelagic
