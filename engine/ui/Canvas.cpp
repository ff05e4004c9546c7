/*
 * Works out how many screen pixels one canvas unit covers and keeps the list of enabled canvases.
 * The scale is read from the outermost canvas, so nested canvases share its factor.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {
std::vector<Canvas*>& LiveList() {
    static std::vector<Canvas*> live;
    return live;
}
}  // namespace

PEL_REGISTER_COMPONENT(Canvas)

void Canvas::Reflect(TypeBuilder<Canvas>& r) {
    PEL_FIELD(r, sortingOrder);
    PEL_FIELD(r, referenceResolution);
    PEL_FIELD(r, matchWidthOrHeight);
    PEL_FIELD(r, screenMatchMode);
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    const Vector2 ref = root->referenceResolution;
    // Without a positive reference size there is no ratio to take, so the canvas falls back to one
    // pixel per unit and the player's UI scale is not applied.
    if (ref.x <= 0 || ref.y <= 0)
        return 1.0f;
    // A window of zero size counts as one pixel, which keeps the logarithms below finite.
    const float w = static_cast<float>(std::max(1, Screen::width));
    const float h = static_cast<float>(std::max(1, Screen::height));
    const float ui_scale = std::clamp(uiScale, kMinUiScale, kMaxUiScale);
    if (root->screenMatchMode == ScreenMatchMode::Expand)
        return std::min(w / ref.x, h / ref.y) * ui_scale;
    // A 3840x1080 window on a 1920x1080 reference has ratios 2 and 1. A match of 0.5 blends the
    // logs 1 and 0 to 0.5, giving a scale of about 1.41, where Expand would give 1.
    const float log_w = std::log2(w / ref.x);
    const float log_h = std::log2(h / ref.y);
    const float match = Mathf::Clamp01(root->matchWidthOrHeight);
    return std::exp2(Mathf::LerpUnclamped(log_w, log_h, match)) * ui_scale;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Climbs on past each canvas it finds, so the last one found is the outermost.
    for (Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
        if (Canvas* c = t->GetComponent<Canvas>())
            root = c;
    }
    return root;
}

const std::vector<Canvas*>& Canvas::Live() {
    return LiveList();
}

void Canvas::OnEnable() {
    LiveList().push_back(this);
}

void Canvas::OnDisable() {
    auto& live = LiveList();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

}  // namespace engine
