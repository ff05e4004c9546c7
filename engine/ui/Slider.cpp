/*
 * Keeps a bounded value and its picture in step. Pointer input runs from SetFromPointer through
 * SetNormalizedValue to SetValue, the one place that raises onValueChanged; SetValueWithoutNotify
 * stores the clamped value and calls UpdateVisuals, which rewrites the anchors of the fill and the
 * handle. LateUpdate repeats the clamp and the redraw, so a range or direction written directly
 * also takes effect.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

PEL_REGISTER_COMPONENT(Slider)

void Slider::Reflect(TypeBuilder<Slider>& r) {
    r.Base<Selectable>();
    PEL_FIELD(r, minValue);
    PEL_FIELD(r, maxValue);
    PEL_FIELD(r, wholeNumbers);
    PEL_FIELD(r, value);
    PEL_FIELD(r, direction);
    PEL_FIELD(r, fillRect);
    PEL_FIELD(r, handleRect);
    PEL_FIELD(r, onValueChanged);
}

float Slider::Clamped(float v) const {
    // The range may run backwards (minValue above maxValue), so the bounds are sorted before
    // clamping.
    const float lo = Mathf::Min(minValue, maxValue);
    const float hi = Mathf::Max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    // Ties go to the even number in the default rounding mode: 2.5 becomes 2, 3.5 becomes 4.
    if (wholeNumbers)
        v = std::nearbyint(v);
    return v;
}

void Slider::SetValue(float v) {
    const float old = value;
    SetValueWithoutNotify(v);
    // Compares the stored values, not the request: with wholeNumbers, asking for 3.2 while at 3
    // rounds back to 3 and raises nothing.
    if (value != old)
        onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamped(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range has no fraction to compute, so the slider shows its start.
    if (maxValue == minValue)
        return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, Clamped(value));
}

void Slider::SetNormalizedValue(float t) {
    // Works for a backwards range too: from 10 down to 0, t 0.25 gives 7.5.
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t)));
}

void Slider::OnEnable() {
    UpdateVisuals();
}

void Slider::LateUpdate() {
    value = Clamped(value);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo = fill->anchorMin, hi = fill->anchorMax;
        // At t 0.3 the fill spans anchors 0 to 0.3, or 0.7 to 1 when reversed. The other axis
        // keeps its anchors.
        if (reversed) {
            lo[axis] = 1.0f - t;
            hi[axis] = 1.0f;
        } else {
            lo[axis] = 0.0f;
            hi[axis] = t;
        }
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo = handle->anchorMin, hi = handle->anchorMax;
        // Equal anchors have no span, so the handle's length along this axis stays its sizeDelta.
        lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    // The area the handle moves in is its parent; without a handle, the fill's parent; else the
    // slider itself.
    GameObject* area = gameObject();
    if (RectTransform* handle = handleRect.get(); handle && handle->transform()->parent()) {
        area = handle->transform()->parent()->gameObject();
    } else if (RectTransform* fill = fillRect.get(); fill && fill->transform()->parent()) {
        area = fill->transform()->parent()->gameObject();
    }
    auto e = UiLayout::Locate(*area);
    Vector2 local;
    if (!e || !e->ScreenToLocal(screen, &local))
        return;
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float extent = e->rect.size()[axis];
    if (extent <= 0)
        return;
    // Local coordinates have their origin at the pivot, so the low edge is subtracted first: in an
    // area from -100 to 100, local 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
    float t = Mathf::Clamp01((local[axis] - e->rect.min()[axis]) / extent);
    if (reversed)
        t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    // Called whether or not the slider is interactable, so the press is counted and OnDrag can
    // rely on isPressed.
    Selectable::OnPointerDown(data);
    if (IsInteractable())
        SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable() && isPressed())
        SetFromPointer(data.position);
}

}  // namespace engine
