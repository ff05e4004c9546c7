/*
 * Runs a two-part screen transition as a coroutine that drives the overlay's alpha and blur
 * together. Callers reach the scene's fade through the static Instance, which Awake sets and
 * OnDestroy clears. The overlay is enabled only while the routine runs.
 */
#include "ui/FadeEffect.h"

#include "engine/scene/Reflection.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "ui/ScreenFade.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(FadeEffect)
void FadeEffect::Reflect(engine::TypeBuilder<FadeEffect>& r) {
    PEL_FIELD(r, screenBlurSize).AtLeast(0);
    PEL_FIELD(r, fadeTime);
    PEL_FIELD(r, blackScreen);
    PEL_METHOD(r, StartBlurEffect);
}

void FadeEffect::Awake() {
    Instance = this;
}

void FadeEffect::OnDestroy() {
    // Another fade may have taken Instance in its own Awake; destroying this one must not clear
    // that handle.
    if (Instance.get() == this)
        Instance.Reset();
}

void FadeEffect::StartFade() {
    if (FadeEffect* fade = Instance.get())
        fade->StartBlurEffect();
}

void FadeEffect::StartBlurEffect() {
    StartCoroutine("ScreenStartGameBlur", ScreenStartGameBlur());
}

engine::Routine FadeEffect::ScreenStartGameBlur() {
    running_ = true;
    // The steps below count scaled time, so at a time scale of 0 t would never reach 1.
    engine::Time::timeScale = 1.0f;
    screen_fade::Enable(blackScreen.get(), true);
    screen_fade::Set(blackScreen.get(), 0.0f, 0.0f);
    float t = 0.0f;
    co_await engine::NextFrame{};
    for (t += engine::Time::deltaTime / fadeTime; t < 1.0f;
         t += engine::Time::deltaTime / fadeTime) {
        // With the default fields, 1.5 s in gives t = 0.5: half black with a blur of 3.5.
        screen_fade::Set(blackScreen.get(), t, t * screenBlurSize);
        co_await engine::NextFrame{};
    }
    // The loop ends without writing a t of 1 or more, so the exact peak is written here and held
    // until the next frame.
    screen_fade::Set(blackScreen.get(), 1.0f, screenBlurSize);
    t = 0.0f;
    co_await engine::NextFrame{};
    for (t += engine::Time::deltaTime / fadeTime; t < 1.0f;
         t += engine::Time::deltaTime / fadeTime) {
        screen_fade::Set(blackScreen.get(), 1.0f - t, screenBlurSize * (1.0f - t));
        co_await engine::NextFrame{};
    }
    screen_fade::Enable(blackScreen.get(), false);
    running_ = false;
}

}  // namespace pelagic
