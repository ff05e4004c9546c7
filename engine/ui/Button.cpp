/*
 * Turns a click, from the pointer or the keyboard, into onClick calls if the control is
 * interactable at that moment.
 */
#include "engine/ui/Button.h"

namespace engine {

PEL_REGISTER_COMPONENT(Button)

void Button::Reflect(TypeBuilder<Button>& r) {
    r.Base<Selectable>();
    PEL_FIELD(r, onClick);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable())
        return;
    onClick.Invoke();
}

}  // namespace engine
