// The shade behind modal windows (the talk window, which holds the world paused): while any of
// its windows is open it dims the screen and catches every tap that misses the window, so nothing
// under it (the HUD, the main menu's button) can be pressed mid-conversation. The side-quest offer
// has none: the world runs on under it and the whale may swim off. The shade sits before its
// windows in their canvas and shows through its own graphic, which it switches on and off after
// each frame's updates, so a window opened in a frame shields from the next frame's taps on.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace pelagic {

class ModalShade final : public engine::Component {
    PEL_COMPONENT(ModalShade)
public:
    std::vector<engine::Handle<engine::GameObject>> windows;  // scene-set

    // True while one of the windows is open (the shade is showing).
    bool shading() const { return shading_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Follow(bool always);
    bool shading_ = false;
};

}  // namespace pelagic
