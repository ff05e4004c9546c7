/*
 * Lets held keys and the context key work HUD controls under the limits a touch has: the control
 * must be interactable and a tap must reach it. Objects are found by path on each call, and a
 * missing one is passed over.
 */
#include "app/KeyControls.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"

namespace pelagic_app {

bool MoveDiveSlider(const InputBindings::Dive& dive, int direction, float dt) {
    if (direction == 0 || dive.slider.empty())
        return false;
    engine::GameObject* go = engine::GameObject::Find(dive.slider);
    engine::Slider* slider = go != nullptr ? go->GetComponent<engine::Slider>() : nullptr;
    // Held keys work the slider as a finger would: not through a window or shade over it.
    if (slider == nullptr || !slider->IsInteractable() || !engine::EventSystem::TapReaches(*go))
        return false;
    const float before = slider->value;
    const float span = slider->maxValue - slider->minValue;
    // The rate is a share of the slider's range: from -1 to 1 at 0.5 per second, a dt of 0.1 moves
    // it by 0.1.
    slider->SetValue(std::clamp(before + static_cast<float>(direction) * dive.perSecond * dt * span,
                                slider->minValue, slider->maxValue));
    // Pushing against an end of the range leaves the value as it was and gives false.
    return slider->value != before;
}

bool PressContextButton(const InputBindings::Context& context) {
    for (const std::string& path : context.buttons) {
        engine::GameObject* go = engine::GameObject::Find(path);
        if (go == nullptr || !go->activeInHierarchy())
            continue;
        engine::Button* button = go->GetComponent<engine::Button>();
        if (button == nullptr || !button->IsInteractable() || !engine::EventSystem::TapReaches(*go))
            continue;
        button->OnPointerClick(engine::PointerEventData{});
        return true;
    }
    return false;
}

}  // namespace pelagic_app
