// The root of a screen-space UI. Its rectangle is the whole window, measured in canvas units:
// the layout is authored for `referenceResolution` and scaled to the window the way a "scale
// with screen size" canvas scaler does, matching the width, the height or a blend of the two.
// A disabled Canvas draws and hits nothing below it. A Canvas under another one is laid out by
// its RectTransform like any element; only root canvases cover the screen and sort by
// `sortingOrder`.
#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace engine {

// How a root canvas fits its reference resolution to the window. MatchWidthOrHeight blends the
// two ratios by `matchWidthOrHeight`; Expand takes the smaller ratio, so the canvas is at least
// the reference size in both directions and nothing authored inside it is cut off or squeezed.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
PEL_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand)

class Canvas final : public Component {
    PEL_COMPONENT(Canvas)
public:
    // Higher draws above lower and is hit first; root canvases only. Scene-set.
    int sortingOrder{};
    // Canvas units the layout is authored in; a window of this many pixels draws at scale 1.
    Vector2 referenceResolution{1920, 1080};
    // 0..1: 0 scales with the window's width, 1 with its height, between them a blend of the two
    // in log space (0.5 keeps the geometric mean).
    float matchWidthOrHeight{};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;

    // The player's UI scale, multiplying every root canvas's scale factor: above 1 everything
    // on screen is larger (and a canvas fewer units across). Process-wide; clamped to
    // kMinUiScale..kMaxUiScale where it is read.
    static constexpr float kMinUiScale = 0.8f;
    static constexpr float kMaxUiScale = 1.2f;
    static inline float uiScale = 1.0f;

    // Screen pixels per canvas unit, from the window size (Screen) and the root canvas's fields.
    float scaleFactor() const;
    // The outermost Canvas at or above this one.
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }

    // Canvases enabled on active objects, in the order they went live.
    static const std::vector<Canvas*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
