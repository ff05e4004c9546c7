/*
 * Registers the screen blur component and reflects blurSize with a minimum of zero.
 */
#include "engine/render/ScreenBlur.h"

#include "engine/scene/Reflection.h"

namespace engine {

PEL_REGISTER_COMPONENT(ScreenBlur)

void ScreenBlur::Reflect(TypeBuilder<ScreenBlur>& r) {
    PEL_FIELD(r, blurSize).AtLeast(0);
}

}  // namespace engine
