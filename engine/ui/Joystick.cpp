/*
 * Turns one pointer's drag into two stick axes. A press claims the stick by storing its pointer
 * id; drags with that id are measured by OffsetOf and written out by Apply, until the matching
 * release or a disable runs Release. Awake records the knob's resting place, from which later knob
 * positions are computed.
 */
#include "engine/ui/Joystick.h"

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

PEL_REGISTER_COMPONENT(Joystick)

void Joystick::Reflect(TypeBuilder<Joystick>& r) {
    PEL_FIELD(r, radius).Positive();
    PEL_FIELD(r, knob);
    PEL_FIELD(r, horizontalAxis);
    PEL_FIELD(r, verticalAxis);
}

void Joystick::Awake() {
    if (RectTransform* k = knob.get())
        knob_rest_ = k->anchoredPosition;
}

// The axes exist (and read 0) while the stick is live.
void Joystick::OnEnable() {
    Input::SetStickAxis(horizontalAxis, 0);
    Input::SetStickAxis(verticalAxis, 0);
}

void Joystick::OnDisable() {
    Release();
}

bool Joystick::OffsetOf(Vector2 screen, Vector2* offset, float* reach) const {
    auto e = UiLayout::Locate(*gameObject());
    Vector2 local;
    if (!e || !e->ScreenToLocal(screen, &local))
        return false;
    *offset = local - e->rect.center();
    *reach = radius > 0 ? radius : 0.5f * Mathf::Min(e->rect.width, e->rect.height);
    // Apply divides by the reach, so an element without size must fail here. With radius 0, a 200
    // by 120 element gets a reach of 60.
    return *reach > 0;
}

void Joystick::Apply(Vector2 offset, float reach) {
    // With reach 50, an offset of (60, 80) is pulled back to (30, 40) and gives the value (0.6,
    // 0.8).
    const Vector2 knob_offset = Vector2::ClampMagnitude(offset, reach);
    value_ = knob_offset / reach;
    if (RectTransform* k = knob.get())
        k->anchoredPosition = knob_rest_ + knob_offset;
    Input::SetStickAxis(horizontalAxis, value_.x);
    Input::SetStickAxis(verticalAxis, value_.y);
}

void Joystick::Release() {
    // Read before the id is cleared: the knob is put back only after a drag, so disabling an idle
    // stick does not move it.
    const bool was_dragging = isDragging();
    pointer_ = kNoPointer;
    value_ = Vector2();
    if (RectTransform* k = knob.get(); k != nullptr && was_dragging)
        k->anchoredPosition = knob_rest_;
    Input::SetStickAxis(horizontalAxis, 0);
    Input::SetStickAxis(verticalAxis, 0);
}

void Joystick::OnPointerDown(const PointerEventData& data) {
    if (isDragging())
        return;  // another finger holds the stick
    Vector2 offset;
    float reach = 0;
    if (!OffsetOf(data.position, &offset, &reach))
        return;
    if (offset.sqrMagnitude() > reach * reach)
        return;  // in the rectangle's corner, off the circle
    pointer_ = data.pointerId;
    Apply(offset, reach);
}

void Joystick::OnDrag(const PointerEventData& data) {
    if (data.pointerId != pointer_)
        return;
    Vector2 offset;
    float reach = 0;
    // A point that cannot be located leaves the last value standing; the drag goes on.
    if (OffsetOf(data.position, &offset, &reach))
        Apply(offset, reach);
}

void Joystick::OnPointerUp(const PointerEventData& data) {
    if (data.pointerId == pointer_)
        Release();
}

}  // namespace engine
