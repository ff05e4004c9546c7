/*
 * Computes each element's rectangle and its map to screen pixels by starting at a root canvas and
 * composing one parent-to-child step per level. Locate climbs from an object to its outermost
 * canvas and comes back down, while WalkImpl visits whole trees from the sorted roots; both use
 * the same step, so they agree on geometry. Hit tests go the other way, inverting the map to bring
 * a screen point into the element's own space.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Affine2::Inverse(Affine2* out) const {
    const float det = a * d - b * c;
    // The limit applies to the determinant, an area factor: a scale of 0.001 on both axes gives
    // about 1e-6 and still inverts.
    if (std::abs(det) < 1e-12f)
        return false;
    const float inv = 1.0f / det;
    Affine2 r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The inverse must send (tx, ty) back to the origin. With scale 2 and tx 10, a becomes 0.5 and
    // tx becomes -5, so 14 maps back to 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    *out = r;
    return true;
}

Affine2 Affine2::TRS(Vector2 translation, float degrees, Vector2 scale) {
    float s = 0, c = 1;
    if (degrees != 0) {
        const float rad = degrees * Mathf::Deg2Rad;
        s = std::sin(rad);
        c = std::cos(rad);
    }
    // The columns are the images of the scaled x and y axes. At 90 degrees with scale (2, 1), the
    // point (1, 0) lands at about (0, 2) before translation.
    return {c * scale.x, s * scale.x, -s * scale.y, c * scale.y, translation.x, translation.y};
}

std::array<Vector2, 4> UiElement::ScreenCorners() const {
    const Vector2 lo = rect.min(), hi = rect.max();
    return {toScreen.Apply(lo), toScreen.Apply({lo.x, hi.y}), toScreen.Apply(hi),
            toScreen.Apply({hi.x, lo.y})};
}

Rect UiElement::ScreenBounds() const {
    const auto corners = ScreenCorners();
    // Starts from a real corner, not from zero, which would stretch the bounds to the screen
    // origin.
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& p : corners) {
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

bool UiElement::ScreenToLocal(Vector2 screen, Vector2* local) const {
    Affine2 inverse;
    if (!toScreen.Inverse(&inverse))
        return false;
    *local = inverse.Apply(screen);
    return true;
}

// Testing in local space keeps a rotated element's hit area to its true shape instead of its
// larger screen bounds. An element squashed to nothing contains no point.
bool UiElement::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenToLocal(screen, &local) && rect.Contains(local);
}

namespace {

// The two components layout needs, found in one pass by exact type (both are final): cheaper
// than a dynamic_cast per component, and layout runs for every element every frame.
struct Parts {
    RectTransform* rect_transform = nullptr;
    Canvas* canvas = nullptr;
};
Parts PartsOf(const GameObject& go) {
    static const TypeInfo& rect_type = RectTransform::StaticType();
    static const TypeInfo& canvas_type = Canvas::StaticType();
    Parts parts;
    for (const auto& c : go.components()) {
        // A component being destroyed is passed over, so a live one of the same type later in the
        // list can take its place.
        if (c->isDestroying())
            continue;
        const TypeInfo& type = c->GetType();
        if (&type == &rect_type && parts.rect_transform == nullptr) {
            parts.rect_transform = static_cast<RectTransform*>(c.get());
        } else if (&type == &canvas_type && parts.canvas == nullptr) {
            parts.canvas = static_cast<Canvas*>(c.get());
        }
    }
    return parts;
}

// Sibling indices from the scene root down: the hierarchy order of two objects.
std::vector<int> HierarchyKey(const GameObject& go) {
    // Keys compare element by element, and a prefix sorts first: {0, 2} comes before its child {0,
    // 2, 1}, which comes before {1}.
    std::vector<int> key;
    for (const Transform* t = go.transform(); t != nullptr; t = t->parent()) {
        key.push_back(t->GetSiblingIndex());
    }
    std::reverse(key.begin(), key.end());
    return key;
}

UiElement ChildElementWith(const UiElement& parent, GameObject& child, RectTransform* rt) {
    UiElement e;
    e.object = &child;
    e.canvas = parent.canvas;
    e.rectTransform = rt;
    // Without a RectTransform the object adds no step of its own: its localScale is ignored and
    // its children are laid out as if directly in the parent's rectangle.
    if (rt == nullptr) {
        e.toScreen = parent.toScreen;
        e.rect = parent.rect;
        return e;
    }
    const Rect& pr = parent.rect;
    // Anchors are fractions of the parent's rectangle. For an 800 x 600 parent centred on its
    // origin, anchors (0, 0) to (1, 0), sizeDelta (-20, 50), pivot (0.5, 0) and anchoredPosition
    // (0, 10) give span (800, 0), size (780, 50) and pivot_at (0, -290).
    const Vector2 anchor_lo = pr.min() + Vector2::Scale(rt->anchorMin, pr.size());
    const Vector2 anchor_hi = pr.min() + Vector2::Scale(rt->anchorMax, pr.size());
    const Vector2 span = anchor_hi - anchor_lo;
    const Vector2 size = span + rt->sizeDelta;
    const Vector2 pivot_at = anchor_lo + Vector2::Scale(span, rt->pivot) + rt->anchoredPosition;
    // The rectangle is placed around the pivot at (0, 0), so the rotation and scale below turn and
    // grow the element about its pivot. Scale goes into the map only, leaving the rectangle's size
    // unscaled.
    e.rect = Rect(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y);
    const Vector3& scale = child.transform()->localScale;
    e.toScreen = parent.toScreen * Affine2::TRS(pivot_at, rt->rotation, {scale.x, scale.y});
    return e;
}

void WalkChildren(const UiElement& parent, void (*visit)(const UiElement&, void*), void* context) {
    for (Transform* child_t : parent.object->transform()->children()) {
        GameObject& child = *child_t->gameObject();
        // Skipping a child skips its whole subtree, which is why activeSelf is enough here: the
        // ancestors below the root were checked on the way down.
        if (!child.activeSelf() || child.isDestroying())
            continue;
        const Parts parts = PartsOf(child);
        if (parts.canvas != nullptr && !parts.canvas->enabled())
            continue;
        UiElement e = ChildElementWith(parent, child, parts.rect_transform);
        e.visible = true;
        visit(e, context);
        WalkChildren(e, visit, context);
    }
}

}  // namespace

// The canvas's own RectTransform is recorded but does not affect the result. On a 1920 x 1080
// screen with scaleFactor 2, the rectangle is 960 x 540 around the origin, and its left edge at
// -480 maps to 2 * -480 + 960 = 0.
UiElement UiLayout::RootElement(Canvas& canvas) {
    const float w = static_cast<float>(std::max(1, Screen::width));
    const float h = static_cast<float>(std::max(1, Screen::height));
    const float s = canvas.scaleFactor();
    UiElement e;
    e.object = canvas.gameObject();
    e.rectTransform = e.object->GetComponent<RectTransform>();
    e.canvas = &canvas;
    e.toScreen = Affine2::TRS({w * 0.5f, h * 0.5f}, 0, {s, s});
    const Vector2 size(w / s, h / s);
    e.rect = Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
    return e;
}

UiElement UiLayout::ChildElement(const UiElement& parent, GameObject& child) {
    return ChildElementWith(parent, child, PartsOf(child).rect_transform);
}

std::optional<UiElement> UiLayout::Locate(const GameObject& object) {
    std::vector<GameObject*> chain;  // object first, root last
    for (Transform* t = object.transform(); t != nullptr; t = t->parent()) {
        chain.push_back(t->gameObject());
    }
    size_t root_index = chain.size();
    // There is no break, so the last match, the canvas nearest the scene root, is the one kept.
    for (size_t i = 0; i < chain.size(); ++i) {
        if (PartsOf(*chain[i]).canvas != nullptr)
            root_index = i;
    }
    if (root_index == chain.size())
        return std::nullopt;
    Canvas* root = chain[root_index]->GetComponent<Canvas>();
    UiElement e = RootElement(*root);
    bool visible = root->isActiveAndEnabled();
    // Runs from just below the root canvas down to the object at index 0, since each step needs
    // its parent's finished element. When the object is the root canvas itself, the loop does not
    // run.
    for (size_t i = root_index; i-- > 0;) {
        const Parts parts = PartsOf(*chain[i]);
        e = ChildElementWith(e, *chain[i], parts.rect_transform);
        // A disabled canvas only clears the flag; the geometry is still worked out for hidden
        // objects.
        if (parts.canvas != nullptr && !parts.canvas->enabled())
            visible = false;
    }
    e.visible = visible && object.activeInHierarchy();
    return e;
}

std::vector<Canvas*> UiLayout::RootCanvases() {
    struct Entry {
        Canvas* canvas;
        std::vector<int> key;
    };
    // Hierarchy keys are built once per canvas before sorting, so comparisons do not climb the
    // tree again.
    std::vector<Entry> entries;
    for (Canvas* c : Canvas::Live()) {
        if (c->isRootCanvas())
            entries.push_back({c, HierarchyKey(*c->gameObject())});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        if (x.canvas->sortingOrder != y.canvas->sortingOrder) {
            return x.canvas->sortingOrder < y.canvas->sortingOrder;
        }
        return x.key < y.key;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries)
        out.push_back(e.canvas);
    return out;
}

void UiLayout::WalkImpl(void (*visit)(const UiElement&, void*), void* context) {
    for (Canvas* canvas : RootCanvases()) {
        UiElement root = RootElement(*canvas);
        // RootElement leaves visible false, so it is set here before the visitor sees the root.
        root.visible = true;
        visit(root, context);
        WalkChildren(root, visit, context);
    }
}

}  // namespace engine
