// The on-screen stick. A press inside its circle (centred on the element's rectangle) starts a
// drag; the knob follows the pointer up to `radius` from the centre, and the knob's offset over
// the radius, clamped to the unit circle, is written to the two axes. Releasing (or switching the
// stick off) puts the knob back and the axes to 0. Only the pointer that started the drag moves
// it, so another finger can press buttons meanwhile.
#pragma once

#include <string>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

class Joystick final : public Component,
                       public IPointerDownHandler,
                       public IDragHandler,
                       public IPointerUpHandler {
    PEL_COMPONENT(Joystick)
public:
    // Canvas units from the centre to full deflection; 0 takes half the element's smaller side.
    // Scene-set.
    float radius{};
    Handle<RectTransform> knob;  // moved with the drag; optional, scene-set
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    // -1..1 each, inside the unit circle.
    Vector2 value() const { return value_; }
    bool isDragging() const { return pointer_ != kNoPointer; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr int kNoPointer = -1000;

    // The pointer's offset from the centre in the element's own space; false if off the canvas.
    bool OffsetOf(Vector2 screen, Vector2* offset, float* reach) const;
    void Apply(Vector2 offset, float reach);
    void Release();

    Vector2 value_;
    Vector2 knob_rest_;
    int pointer_ = kNoPointer;
};

}  // namespace engine
