/*
 * Reflects an image's sprites and fill settings, and resolves which sprite is drawn.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"

namespace engine {

PEL_REGISTER_COMPONENT(Image)

void Image::Reflect(TypeBuilder<Image>& r) {
    r.Base<Graphic>();
    PEL_FIELD(r, sprite);
    PEL_FIELD(r, overrideSprite);
    PEL_FIELD(r, imageType);
    PEL_FIELD(r, fillMethod);
    PEL_FIELD(r, fillAmount);
    PEL_FIELD(r, fillOrigin);
    PEL_FIELD(r, fillClockwise);
}

const Sprite* Image::activeSprite() const {
    return overrideSprite ? overrideSprite.get() : sprite.get();
}

float Image::fill() const {
    // Clamped on reading because the public field can hold any number: 1.3 reads as 1, -0.2 as 0.
    return Mathf::Clamp01(fillAmount);
}

}  // namespace engine
