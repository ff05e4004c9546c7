/*
 * Shows a label and runs one routine that fades it and then deactivates the object. Both public
 * methods go through Begin first; they differ in the clock their routine counts on.
 */
#include "ui/PopupInfo.h"

#include "engine/scene/Reflection.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(PopupInfo)
void PopupInfo::Reflect(engine::TypeBuilder<PopupInfo>& r) {
    PEL_FIELD(r, label);
    PEL_FIELD(r, show_time);
    PEL_FIELD(r, flash_time);
    r.Method("Show", &PopupInfo::Show);
    r.Method("ShowTimeIndependent", &PopupInfo::ShowTimeIndependent);
}

void PopupInfo::Begin(const std::string& text) {
    gameObject()->SetActive(true);
    // Ends the countdown of an earlier text, which would otherwise fade and hide the new one.
    StopAllCoroutines();
    if (engine::Text* l = label.get())
        l->text = text;
}

void PopupInfo::Show(std::string text) {
    Begin(text);
    PEL_START_ROUTINE(cr_Show);
}

void PopupInfo::ShowTimeIndependent(std::string text) {
    Begin(text);
    PEL_START_ROUTINE(cr_ShowTimeIndependent);
}

void PopupInfo::SetAlpha(float alpha) {
    if (engine::Text* l = label.get()) {
        // The ratio is above 1 early in the countdown and can drop below 0 on its last step.
        l->color = engine::Color(1, 1, 1, std::clamp(alpha, 0.0f, 1.0f));
    }
}

engine::Routine PopupInfo::cr_Show() {
    SetAlpha(1.0f);
    float t = show_time;
    // The wait comes before a countdown of the same length. With show_time 3 and flash_time 1 the
    // text stays opaque for about 5 seconds, fades during the sixth and is then hidden.
    co_await engine::WaitForSeconds{show_time};
    while (t > 0.0f) {
        t -= engine::Time::deltaTime;
        SetAlpha(flash_time > 0.0f ? t / flash_time : 0.0f);
        if (t <= 0.0f)
            break;
        co_await engine::NextFrame{};
    }
    gameObject()->SetActive(false);
}

engine::Routine PopupInfo::cr_ShowTimeIndependent() {
    SetAlpha(1.0f);
    float t = show_time;
    co_await engine::NextFrame{};
    while (t > 0.0f) {
        t -= engine::Time::unscaledDeltaTime;
        SetAlpha(flash_time > 0.0f ? t / flash_time : 0.0f);
        if (t <= 0.0f)
            break;
        co_await engine::NextFrame{};
    }
    gameObject()->SetActive(false);
}

}  // namespace pelagic
