// A flat picture standing in the world (the bars above hurt creatures, markers). It lies in its
// object's x-y plane, 100 sprite pixels to a world unit, centred on the sprite's pivot.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {

class SpriteRenderer final : public Component {
    PEL_COMPONENT(SpriteRenderer)
public:
    static constexpr float kPixelsPerUnit = 100.0f;

    AssetRef<Sprite> sprite;  // null draws a one-unit square of `color`
    Color color{1, 1, 1, 1};  // multiplies the sprite; alpha fades it
    bool flipX{};
    bool flipY{};
    // Higher draws later, over other see-through things at a similar distance.
    int sortingOrder{};
    // World units along the object's own x and y by which the picture is moved off the object,
    // untouched by any scale: a bar's fill can sit at the object's origin (where no parent's
    // uneven scale can push it) and still reach from one end of the bar.
    Vector2 offset;

    void SetSprite(const Sprite* s) { sprite = AssetRef<Sprite>{"", s}; }
    // World units before the transform's scale.
    Vector2 size() const;

    // Renderers enabled on active objects, in the order they went live.
    static const std::vector<SpriteRenderer*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
