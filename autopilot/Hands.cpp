/*
 * Turns the pilot's wishes into engine input: the stick becomes two axis overrides, the slider a
 * held touch, and a tap a pointer press on a control's centre. Calls act at once, except that a
 * tap's release waits for BeforeFrame. That call therefore has to come before the frame's new
 * taps: later, it would lift a press in the frame that made it.
 */
#include "autopilot/Hands.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"

namespace pelagic {

namespace {

constexpr int kSliderFinger = 7;
constexpr const char* kSliderArea = "HUD/DiveSlider/HandleArea";

// Where on the screen a finger puts the slider at `value` (-1..1): the handle's travel runs from
// the bottom of its area (dive) to the top (rise).
bool SliderPoint(float value, engine::Vector2* at) {
    engine::GameObject* area = engine::Scene::Get().FindPath(kSliderArea);
    if (area == nullptr || !area->activeInHierarchy())
        return false;
    auto e = engine::UiLayout::Locate(*area);
    if (!e)
        return false;
    // Maps -1..1 onto 0..1 of the area's height: 0.5 gives 0.75, three quarters of the way up.
    const float t = std::clamp(value * 0.5f + 0.5f, 0.0f, 1.0f);
    engine::Vector2 local{e->rect.center().x, e->rect.min().y + t * e->rect.size().y};
    *at = e->toScreen.Apply(local);
    return true;
}

}  // namespace

void Hands::Stick(float x, float y) {
    engine::Input::SetAxisOverride("Horizontal", std::clamp(x, -1.0f, 1.0f));
    // Kept after clamping for pushing(); x is not kept, so turning on the spot does not count as
    // pushing.
    stick_y_ = std::clamp(y, -1.0f, 1.0f);
    engine::Input::SetAxisOverride("Vertical", stick_y_);
}

void Hands::Slider(float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    if (value == 0.0f) {
        if (slider_down_) {
            engine::Vector2 at;
            // The touch has to end even if the slider is hidden by now, so any point will do.
            if (!SliderPoint(slider_value_, &at))
                at = {0, 0};
            engine::InputFeed::SetTouch(kSliderFinger, at, false);
        }
        slider_down_ = false;
        slider_value_ = 0;
        return;
    }
    engine::Vector2 at;
    if (!SliderPoint(value, &at))
        return;
    engine::InputFeed::SetTouch(kSliderFinger, at, true);
    slider_down_ = true;
    slider_value_ = value;
}

bool Hands::Tap(const std::string& path) {
    // There is one pointer, so a second tap is refused until the first is lifted.
    if (tap_down_)
        return false;
    engine::GameObject* go = engine::Scene::Get().FindPath(path);
    if (go == nullptr || !go->activeInHierarchy())
        return false;
    engine::Vector2 at;
    if (!engine::EventSystem::ScreenCenterOf(*go, &at))
        return false;
    engine::InputFeed::SetPointer(at, true);
    tap_down_ = true;
    tap_x_ = at.x;
    tap_y_ = at.y;
    return true;
}

bool Hands::TapScreen() {
    if (tap_down_)
        return false;
    tap_x_ = static_cast<float>(engine::Screen::width) * 0.5f;
    tap_y_ = static_cast<float>(engine::Screen::height) * 0.5f;
    engine::InputFeed::SetPointer({tap_x_, tap_y_}, true);
    tap_down_ = true;
    return true;
}

void Hands::BeforeFrame() {
    if (tap_down_) {
        // Lifted at the stored point, since the control may have moved or gone since the press.
        engine::InputFeed::SetPointer({tap_x_, tap_y_}, false);
        tap_down_ = false;
    }
}

void Hands::Release() {
    Stick(0, 0);
    Slider(0);
    BeforeFrame();
}

}  // namespace pelagic
