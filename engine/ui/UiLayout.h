// Where UI elements are on the screen. Each element's rectangle follows from its parents: the
// root canvas covers the screen, and below it every object's RectTransform places a rectangle in
// its parent's (an object without one takes its parent's rectangle). Nothing is cached: a change
// to any field shows at the next query.
//
// Draw order, which is also the reverse of the hit order: root canvases by sortingOrder (ties in
// hierarchy order), then within a canvas depth first, a parent before its children and children
// in sibling order, so later siblings and children lie above.
//
// Visible means: the object is active in the hierarchy, its root canvas is live (enabled on an
// active object) and no Canvas component between them is disabled.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // False (and nothing written) when the map squashes the plane (a zero scale).
    bool Inverse(Affine2* out) const;
    // Translate, then rotate counter-clockwise by `degrees`, then scale.
    static Affine2 TRS(Vector2 translation, float degrees, Vector2 scale);
};

struct UiElement {
    GameObject* object = nullptr;
    RectTransform* rectTransform = nullptr;  // null: the object takes its parent's rectangle
    Canvas* canvas = nullptr;                // the root canvas
    Affine2 toScreen;  // from the element's own space (origin at its pivot) to screen pixels
    Rect rect;         // in the element's own space, canvas units
    bool visible = false;

    // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
    std::array<Vector2, 4> ScreenCorners() const;
    // The smallest screen rectangle holding the corners.
    Rect ScreenBounds() const;
    bool ScreenToLocal(Vector2 screen, Vector2* local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
};

class UiLayout {
public:
    // The element at `object`, visible or not; nothing when no Canvas is above it (or on it).
    static std::optional<UiElement> Locate(const GameObject& object);

    // Live root canvases in draw order.
    static std::vector<Canvas*> RootCanvases();

    // Calls `visit(const UiElement&)` for every visible object under the live root canvases, in
    // draw order (the canvas objects themselves included). The visitor must not create, destroy,
    // activate or re-parent objects.
    template <class F>
    static void Walk(F&& visit) {
        WalkImpl([](const UiElement& e, void* f) { (*static_cast<F*>(f))(e); },
                 const_cast<void*>(static_cast<const void*>(&visit)));
    }

    // The root canvas's space: its rectangle and its map to the screen.
    static UiElement RootElement(Canvas& canvas);
    // A child's element from its parent's.
    static UiElement ChildElement(const UiElement& parent, GameObject& child);

private:
    static void WalkImpl(void (*visit)(const UiElement&, void*), void* context);
};

}  // namespace engine
