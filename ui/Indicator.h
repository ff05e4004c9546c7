// One of the whale's four vital bars on the HUD: shows a fill fraction and a "low" warning that
// plays the bar's warning animation. The whale's controller writes both as its stats change,
// and the numbers behind the fraction, which the bar's label shows beside its caption while the
// pointer is on the bar, or always when the player's setting says so.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

namespace pelagic {

class Indicator final : public engine::Component {
    PEL_COMPONENT(Indicator)
public:
    engine::Handle<engine::Image> fill;     // the bar; its fill amount 0..1 shows the value
    engine::Handle<engine::Animator> anim;  // plays the warning through its bool "LOW"
    float value{};                          // last fraction written, 0..1
    bool panic{};                           // whether the warning is on
    engine::Handle<engine::Text> label;     // the bar's label; scene-set, optional
    std::string caption;                    // the label without numbers ("Health"); scene-set

    float Value() const { return value; }
    void Value(float v);
    bool Panic() const { return panic; }
    // Only a change reaches the animator, so writing the same state every beat does not
    // restart the warning.
    void Panic(bool v);
    // The stat behind the fraction, for the label.
    void SetNumbers(int32_t current, int32_t maximum);

protected:
    void Update() override;

private:
    void ShowLabel(bool numbers);
    int32_t current_ = -1;  // -1: no numbers written yet
    int32_t maximum_ = -1;
    int shown_ = -1;  // what the label shows: -1 not written, 0 the caption, 1 with numbers
};

}  // namespace pelagic
