/*
 * Registers the motion blur component and exposes blurAmount as its reflected field.
 */
#include "engine/render/MotionBlur.h"

#include "engine/scene/Reflection.h"

namespace engine {

PEL_REGISTER_COMPONENT(MotionBlur)

void MotionBlur::Reflect(TypeBuilder<MotionBlur>& r) {
    PEL_FIELD(r, blurAmount);
}

}  // namespace engine
