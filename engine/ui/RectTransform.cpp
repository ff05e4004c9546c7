/*
 * Answers geometry questions about an element by having UiLayout locate its object on each call,
 * so no laid-out result is stored here. An element that cannot be located gets a fallback value or
 * false.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/UiLayout.h"

namespace engine {

PEL_REGISTER_COMPONENT(RectTransform)

void RectTransform::Reflect(TypeBuilder<RectTransform>& r) {
    PEL_FIELD(r, anchorMin);
    PEL_FIELD(r, anchorMax);
    PEL_FIELD(r, anchoredPosition);
    PEL_FIELD(r, sizeDelta);
    PEL_FIELD(r, pivot);
    PEL_FIELD(r, rotation);
}

Rect RectTransform::rect() const {
    auto e = UiLayout::Locate(*gameObject());
    // There is no parent rectangle for the anchors to span, so sizeDelta alone is the size: 100 by
    // 40 with a centred pivot starts at (-50, -20).
    if (!e)
        return Rect(-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y);
    return e->rect;
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
    auto e = UiLayout::Locate(*gameObject());
    if (!e)
        return {};
    return e->ScreenCorners();
}

Rect RectTransform::screenRect() const {
    auto e = UiLayout::Locate(*gameObject());
    if (!e)
        return {};
    return e->ScreenBounds();
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    auto e = UiLayout::Locate(*gameObject());
    return e && e->ContainsScreenPoint(screen);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2* local) const {
    auto e = UiLayout::Locate(*gameObject());
    // Without a located element `local` is not written, so check the result first.
    return e && e->ScreenToLocal(screen, local);
}

}  // namespace engine
