#include "engine/ui/KeyShortcut.h"

#include "engine/input/Input.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace engine {

PEL_REGISTER_COMPONENT(KeyShortcut)
void KeyShortcut::Reflect(TypeBuilder<KeyShortcut>& r) {
    PEL_FIELD(r, key);
    PEL_FIELD(r, altKey);
}

void KeyShortcut::Update() {
    const bool pressed = (key != Key::None && Input::GetKeyDown(key)) ||
                         (altKey != Key::None && Input::GetKeyDown(altKey));
    if (!pressed)
        return;
    // As a click would: not through a window or shade that covers the button.
    if (!EventSystem::TapReaches(*gameObject()))
        return;
    if (Button* button = GetComponent<Button>())
        button->OnPointerClick(PointerEventData{});
}

}  // namespace engine
