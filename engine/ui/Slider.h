// A value between minValue and maxValue set by pressing or dragging along the control (the dive
// slider), shown by stretching `fillRect` and moving `handleRect`. Pressing sets the value from
// the pointer's place along the area the handle (else the fill) moves in.
#pragma once

#include "engine/scene/Reflection.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
PEL_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class Slider final : public Selectable, public IDragHandler {
    PEL_COMPONENT(Slider)
public:
    float minValue{};
    float maxValue = 1.0f;
    bool wholeNumbers{};  // values round to whole numbers
    // Written directly, it is clamped and shown at the end of the frame without notifying; use
    // SetValue to notify.
    float value{};
    SliderDirection direction = SliderDirection::LeftToRight;
    Handle<RectTransform> fillRect;    // stretched from the start to the value; optional
    Handle<RectTransform> handleRect;  // placed at the value; optional
    UiEvent<float> onValueChanged;  // with the new value, when SetValue or the pointer changes it

    // Clamps (and rounds for wholeNumbers), shows it, and raises onValueChanged if it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 between minValue and maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    float Clamped(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vector2 screen);
};

}  // namespace engine
