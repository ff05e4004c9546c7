/*
 * Turns motion blur and random movement on together for a set time when the mushroom event
 * arrives. Start looks up the two effects and subscribes; each event then starts a coroutine that
 * switches both on, waits and switches both off. Running timers are not counted, so overlapping
 * ones share the same two switches.
 */
#include "player/PlayerDizzyEffect.h"

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "creatures/RandomMovement.h"
#include "engine/render/MotionBlur.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(PlayerDizzyEffect)
void PlayerDizzyEffect::Reflect(engine::TypeBuilder<PlayerDizzyEffect>& r) {
    PEL_FIELD(r, secondsForEffect);
    PEL_FIELD(r, mainCamera);
    PEL_FIELD(r, player);
    PEL_FIELD(r, blur);
    PEL_FIELD(r, randMovement);
    PEL_METHOD(r, TurnOnDizzyTimer);
    PEL_METHOD(r, TurnOnDizzy);
}

void PlayerDizzyEffect::Start() {
    if (engine::GameObject* cam = mainCamera.get())
        blur = cam->GetComponent<engine::MotionBlur>();
    if (engine::GameObject* whale = player.get())
        randMovement = whale->GetComponent<RandomMovement>();
    Messenger<>::AddListener(GameEvents::MUSHROOM_EATED, this,
                             &PlayerDizzyEffect::TurnOnDizzyTimer);
    subscribed_ = true;
}

void PlayerDizzyEffect::OnDestroy() {
    // The bus throws on removing from an event it holds no listeners for (cleared meanwhile).
    if (subscribed_ && MessengerInternal::ListenerCount(GameEvents::MUSHROOM_EATED) > 0) {
        Messenger<>::RemoveListener(GameEvents::MUSHROOM_EATED, this,
                                    &PlayerDizzyEffect::TurnOnDizzyTimer);
    }
}

void PlayerDizzyEffect::TurnOnDizzyTimer() {
    // With 40 seconds set, foods eaten at 0 and 30 seconds end the effect at 40; the second
    // coroutine switches off again at 70.
    StartCoroutine("DizzyTimer", DizzyTimer(secondsForEffect));
}

// Each handle is tested by itself, so a missing blur still lets the movement switch, and the
// reverse.
void PlayerDizzyEffect::TurnOnDizzy(bool enable) {
    if (engine::MotionBlur* b = blur.get())
        b->SetEnabled(enable);
    if (RandomMovement* m = randMovement.get())
        m->SetEnabled(enable);
}

engine::Routine PlayerDizzyEffect::DizzyTimer(float seconds) {
    TurnOnDizzy(true);
    co_await engine::WaitForSeconds{seconds};
    TurnOnDizzy(false);
}

}  // namespace pelagic
