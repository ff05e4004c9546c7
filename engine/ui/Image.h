// A sprite drawn in the element's rectangle, tinted by `color`. A Filled image shows only the
// `fillAmount` part of it: a bar (Horizontal, Vertical) or a pie (Radial360), as the health bars
// and the cool-down overlays of the action buttons do.
#pragma once

#include "engine/scene/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
PEL_ENUM(ImageType, Simple, Filled)

enum class FillMethod { Horizontal, Vertical, Radial360 };
PEL_ENUM(FillMethod, Horizontal, Vertical, Radial360)

class Image final : public Graphic {
    PEL_COMPONENT(Image)
public:
    AssetRef<Sprite> sprite;          // null draws a plain rectangle of `color`
    AssetRef<Sprite> overrideSprite;  // drawn instead of `sprite` while set (run time)
    // Simple, or Filled by fillMethod and fillAmount. Named imageType: "type" names the component
    // in scene files.
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // 0..1 of the sprite shown when Filled (read it through fill(), which clamps).
    float fillAmount = 1.0f;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from
    // the top. Radial360: the start edge, 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin{};
    bool fillClockwise = true;  // Radial360 only

    // overrideSprite when set, else sprite; may be null.
    const Sprite* activeSprite() const;
    float fill() const;

    // Sets the override from a sprite made at run time (null clears it).
    void SetOverrideSprite(const Sprite* s) { overrideSprite = AssetRef<Sprite>{"", s}; }
    void SetSprite(const Sprite* s) { sprite = AssetRef<Sprite>{"", s}; }
};

}  // namespace engine
