// The autopilot's hands: what a player can do with the screen. The stick's two axes, a finger
// held on the dive slider at a height, and taps on controls by their place in the HUD (a tap is
// the mouse going down on the control's centre one frame and up the next, so it lands on whatever
// is topmost there, as a finger's would).
#pragma once

#include <cmath>
#include <string>

namespace pelagic {

class Hands {
public:
    // x turns (beyond half a deflection), y swims forward or back; -1..1.
    void Stick(float x, float y);
    // -1 dives at full speed, 1 rises, 0 lets go (the slider springs back to the centre).
    void Slider(float value);
    // Taps the control at `path` if it is shown and nothing else is being tapped; false when the
    // tap did not start. A tap takes two frames.
    bool Tap(const std::string& path);
    // A tap anywhere on the screen (the tutorial's catcher).
    bool TapScreen();
    // Called once before each frame: finishes a tap begun the frame before, keeps the slider
    // finger where it is.
    void BeforeFrame();
    // Lets go of everything.
    void Release();

    bool tapping() const { return tap_down_; }
    // The hands ask the whale to move: the stick forward or back, or the slider off the centre.
    bool pushing() const { return std::abs(stick_y_) > 0.2f || slider_down_; }

private:
    float stick_y_ = 0;
    bool tap_down_ = false;
    float tap_x_ = 0, tap_y_ = 0;
    bool slider_down_ = false;
    float slider_value_ = 0;
};

}  // namespace pelagic
