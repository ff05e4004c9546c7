// The rectangle of a UI element, placed in its parent's rectangle. It sits beside the object's
// Transform; of the Transform the UI uses only localScale (x and y, about the pivot).
//
// Anchors are fractions of the parent's rectangle (0,0 its bottom-left, 1,1 its top-right). The
// element's size is the anchors' span plus sizeDelta, and its pivot sits at anchoredPosition from
// the anchors' reference point (the point between the anchors at the pivot's fractions). Equal
// anchors give a fixed-size element; anchors 0,0 and 1,1 with sizeDelta 0 fill the parent.
#pragma once

#include <array>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform final : public Component {
    PEL_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent's rectangle
    Vector2 anchorMax{0.5f, 0.5f};  // 0..1 of the parent's rectangle
    Vector2 anchoredPosition;       // canvas units, of the pivot from the anchors' reference point
    Vector2 sizeDelta{100, 100};    // canvas units added to the anchors' span
    Vector2 pivot{0.5f, 0.5f};  // 0..1 of the element's own rectangle; rotation and scale centre
    float rotation{};           // degrees about the screen axis, counter-clockwise

    // The element's rectangle in its own space (origin at the pivot), canvas units; outside a
    // Canvas, sizeDelta about the pivot.
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels; zeros when not under a
    // Canvas.
    std::array<Vector2, 4> GetScreenCorners() const;
    // The smallest screen rectangle holding the corners (screen pixels).
    Rect screenRect() const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // The screen point in the element's own space; false when not under a Canvas or squashed.
    bool ScreenPointToLocalPoint(Vector2 screen, Vector2* local) const;
};

}  // namespace engine
