/*
 * Registers the raw image and reflects its texture and uvRect after Graphic's fields.
 */
#include "engine/ui/RawImage.h"

namespace engine {

PEL_REGISTER_COMPONENT(RawImage)

void RawImage::Reflect(TypeBuilder<RawImage>& r) {
    r.Base<Graphic>();
    PEL_FIELD(r, texture);
    PEL_FIELD(r, uvRect);
}

}  // namespace engine
