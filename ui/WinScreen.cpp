/*
 * Freezes game time, shows the reward screen and counts the reward up. Show stores the reward and
 * starts the animation, whose event calls AE_ShowMoney to launch the counting routine; Close hides
 * the screen and hands back to Sea::Play.
 */
#include "ui/WinScreen.h"

#include <string>

#include "core/Sea.h"
#include "core/Sounder.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(WinScreen)
void WinScreen::Reflect(engine::TypeBuilder<WinScreen>& r) {
    PEL_FIELD(r, money);
    PEL_FIELD(r, anim);
    PEL_FIELD(r, money_anim_time);
    PEL_FIELD(r, reward);
    PEL_METHOD(r, Show);
    PEL_METHOD(r, AE_ShowMoney);
    PEL_METHOD(r, Close);
}

void WinScreen::Show(int32_t shown_reward) {
    engine::Time::timeScale = 0.0f;
    gameObject()->SetActive(true);
    if (Sounder* s = Sounder::Instance.get())
        s->Play("event");
    reward = shown_reward;
    if (engine::Text* m = money.get())
        m->text = "0";
    if (engine::Animator* a = anim.get())
        a->Play("WinScreen");
}

void WinScreen::AE_ShowMoney() {
    PEL_START_ROUTINE(cr_MoneyTick);
}

engine::Routine WinScreen::cr_MoneyTick() {
    float t = 0.0f;
    while (t < money_anim_time) {
        // The cast drops fractions: a reward of 150 halfway through shows 75.
        if (engine::Text* m = money.get())
            m->text = std::to_string(static_cast<int32_t>(t / money_anim_time * reward));
        // With timeScale at 0 the scaled delta would stay 0 and the loop would never end.
        t += engine::Time::unscaledDeltaTime;
        co_await engine::NextFrame{};
    }
    // The loop stops short of the full share, so the exact reward is written last.
    if (engine::Text* m = money.get())
        m->text = std::to_string(reward);
}

void WinScreen::Close() {
    gameObject()->SetActive(false);
    Sea::Play();
}

}  // namespace pelagic
