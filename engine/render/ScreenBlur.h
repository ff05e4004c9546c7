// A screen effect on a camera's object: blurs the whole picture (the fade through black between
// scenes and after sleep). Switching the component on and off is the game's switch; the game
// moves blurSize during a transition.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class ScreenBlur final : public Component {
    PEL_COMPONENT(ScreenBlur)
public:
    // Blur radius in pixels of a 1080-pixel-tall picture (scaled with the window), 0..20;
    // 0 draws sharp. Set by the scene and by the fade.
    float blurSize{};
};

}  // namespace engine
