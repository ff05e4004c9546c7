/*
 * Counts the pointers holding a control down and picks its tint: disabled outranks pressed, which
 * outranks focused.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/Graphic.h"

namespace engine {

PEL_REGISTER_COMPONENT(Selectable)

void Selectable::Reflect(TypeBuilder<Selectable>& r) {
    PEL_FIELD(r, interactable);
    PEL_FIELD(r, targetGraphic);
    PEL_FIELD(r, normalColor);
    PEL_FIELD(r, pressedColor);
    PEL_FIELD(r, disabledColor);
    PEL_FIELD(r, focusedColor);
}

Color Selectable::currentTint() const {
    if (!IsInteractable())
        return disabledColor;
    if (isPressed())
        return pressedColor;
    return focused ? focusedColor : normalColor;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    ++pressed_;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // A release can arrive after OnDisable has cleared the count. Going to -1 would make the next
    // press count as 0, which reads as not pressed.
    if (pressed_ > 0)
        --pressed_;
}

void Selectable::OnDisable() {
    pressed_ = 0;
}

}  // namespace engine
