// A screen effect on a camera's object: each picture keeps some of the previous ones, so motion
// smears (the whale's dizziness). Switching the component on and off is the game's switch.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class MotionBlur final : public Component {
    PEL_COMPONENT(MotionBlur)
public:
    // 0..0.95: the share of the previous picture kept in each new one; scene-set.
    float blurAmount{0.8f};
};

}  // namespace engine
