// Base of the controls the player presses (Button, Slider): the interactable switch and the tint
// the renderer puts on the target graphic (normal, pressed, disabled). A control that is not
// interactable still swallows the pointer but does nothing with it.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
    PEL_COMPONENT(Selectable)
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;  // tinted by state; scene-set, optional
    Color normalColor = Color::white;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Color focusedColor{1.0f, 0.92f, 0.55f, 1.0f};  // while keyboard or controller focus is on it
    bool focused = false;                          // run time, set by a FocusNavigator

    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // A pointer went down on it and has not been released.
    bool isPressed() const { return pressed_ > 0; }
    // The colour the renderer multiplies into targetGraphic's.
    Color currentTint() const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    int pressed_ = 0;  // pointers held down on it
};

}  // namespace engine
