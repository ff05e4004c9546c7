// Stops game time while the window is in the background. Losing focus remembers the time scale
// and sets it to 0; getting focus back restores it, unless the game changed the time scale in
// between (then the game's value stands).
#pragma once

namespace pelagic_app {

class FocusPause {
public:
    void OnFocusLost();
    void OnFocusGained();
    bool paused() const { return paused_; }

private:
    bool paused_ = false;
    float saved_scale_ = 1.0f;
};

}  // namespace pelagic_app
