// One of the whale's four vital bars on the HUD: shows a fill fraction and a "low" warning that
// plays the bar's warning animation. The whale's controller writes both as its stats change.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace pelagic {

class Indicator final : public engine::Component {
    PEL_COMPONENT(Indicator)
public:
    engine::Handle<engine::Image> fill;     // the bar; its fill amount 0..1 shows the value
    engine::Handle<engine::Animator> anim;  // plays the warning through its bool "LOW"
    float value{};                          // last fraction written, 0..1
    bool panic{};                           // whether the warning is on

    float Value() const { return value; }
    void Value(float v);
    bool Panic() const { return panic; }
    // Only a change reaches the animator, so writing the same state every beat does not
    // restart the warning.
    void Panic(bool v);
};

}  // namespace pelagic
