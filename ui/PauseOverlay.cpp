/*
 * Keeps a paused flag beside the engine's time scale and swaps two panels, the overlay and the
 * controls card. Pause saves the scale it finds, stops time and lets HideControls bring up the
 * overlay; Resume hides both panels.
 */
#include "ui/PauseOverlay.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(PauseOverlay)
void PauseOverlay::Reflect(engine::TypeBuilder<PauseOverlay>& r) {
    PEL_FIELD(r, overlay);
    PEL_FIELD(r, card);
    PEL_FIELD(r, cardText);
    PEL_METHOD(r, Pause);
    PEL_METHOD(r, Resume);
    PEL_METHOD(r, Toggle);
    PEL_METHOD(r, ShowControls);
    PEL_METHOD(r, HideControls);
}

void PauseOverlay::Awake() {
    Instance = this;
    if (engine::GameObject* o = overlay.get())
        o->SetActive(false);
    if (engine::GameObject* c = card.get())
        c->SetActive(false);
}

void PauseOverlay::OnDestroy() {
    // Leaves the handle alone if another overlay has taken it since.
    if (Instance.get() == this)
        Instance = {};
}

void PauseOverlay::Pause() {
    // A second pause would save 0 over the scale found by the first.
    if (paused_)
        return;
    paused_ = true;
    found_time_scale_ = engine::Time::timeScale;
    engine::Time::timeScale = 0.0f;
    // paused_ must already be true here, or HideControls would not show the overlay.
    HideControls();
}

void PauseOverlay::Resume() {
    if (!paused_)
        return;
    paused_ = false;
    if (engine::GameObject* o = overlay.get())
        o->SetActive(false);
    if (engine::GameObject* c = card.get())
        c->SetActive(false);
    // Something that stopped the game meanwhile (an ad, the lose screen) keeps it stopped.
    if (engine::Time::timeScale == 0.0f)
        engine::Time::timeScale = found_time_scale_;
}

void PauseOverlay::Toggle() {
    const engine::GameObject* c = card.get();
    if (paused_ && c != nullptr && c->activeSelf()) {
        HideControls();
        return;
    }
    paused_ ? Resume() : Pause();
}

void PauseOverlay::ShowControls() {
    // Fills in the touch text only when the card is empty, so text written by others stays.
    if (engine::Text* t = cardText.get(); t != nullptr && t->text.empty())
        t->text = kTouchOnly;
    if (engine::GameObject* o = overlay.get())
        o->SetActive(false);
    if (engine::GameObject* c = card.get())
        c->SetActive(true);
}

void PauseOverlay::HideControls() {
    if (engine::GameObject* c = card.get())
        c->SetActive(false);
    // A card closed while the game is not paused leaves the overlay hidden.
    if (engine::GameObject* o = overlay.get(); o != nullptr && paused_)
        o->SetActive(true);
}

}  // namespace pelagic
