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

namespace engine {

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
