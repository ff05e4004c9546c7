/*
 * Runs a cooldown as a per-frame routine. StartCD disables the button and shows the full shade;
 * cr_CoolDown then shrinks the shade and, once time is up, hides it and clears buttonReset.
 */
#include "player/CD_Button.h"

#include "engine/scene/Reflection.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(CD_Button)
void CD_Button::Reflect(engine::TypeBuilder<CD_Button>& r) {
    PEL_FIELD(r, button);
    PEL_FIELD(r, fill);
    PEL_FIELD(r, buttonReset);
    PEL_FIELD(r, time);
    PEL_METHOD(r, Init);
    PEL_METHOD(r, StartCD);
}

void CD_Button::Init(float cd) {
    time = cd;
    buttonReset = false;
}

void CD_Button::StartCD() {
    buttonReset = true;
    if (engine::Button* b = button.get())
        b->interactable = false;
    if (engine::Image* f = fill.get()) {
        f->gameObject()->SetActive(true);
        f->fillAmount = 1.0f;
    }
    // A press during a cooldown starts it over.
    PEL_STOP_ROUTINE(cr_CoolDown);
    // Two runs at once would both write fillAmount, and the older one would hide the shade early.
    PEL_START_ROUTINE(cr_CoolDown);
}

engine::Routine CD_Button::cr_CoolDown() {
    float t = time;
    while (true) {
        co_await engine::NextFrame{};
        t -= engine::Time::deltaTime;
        if (t <= 0.0f)
            break;
        // With time 4 and 1 second gone, the fill is 3 / 4 = 0.75. A time of 0 leaves the loop
        // above, before this division.
        if (engine::Image* f = fill.get())
            f->fillAmount = t / time;
    }
    buttonReset = false;
    if (engine::Image* f = fill.get())
        f->gameObject()->SetActive(false);
}

}  // namespace pelagic
