// A whole texture (or the uvRect part of it) stretched over the element's rectangle, tinted by
// `color`: downloaded pictures and the map camera's view.
#pragma once

#include "engine/scene/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Texture.h"

namespace engine {

class RawImage final : public Graphic {
    PEL_COMPONENT(RawImage)
public:
    AssetRef<Texture> texture;  // null draws a plain rectangle of `color`
    Rect uvRect{0, 0, 1, 1};    // the part of the texture shown, 0..1 from its bottom-left

    void SetTexture(const Texture* t) { texture = AssetRef<Texture>{"", t}; }
};

}  // namespace engine
