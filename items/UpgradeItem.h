// One row of the upgrade shop: the bar of the level a stat has reached, the price of its next
// level and the buy button, which goes once the top level is reached.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace pelagic {

class UpgradeItem final : public engine::Component {
    PEL_COMPONENT(UpgradeItem)
public:
    engine::Handle<engine::Slider> slider;      // the level bar, 0 to 1
    engine::Handle<engine::Text> price_label;   // price of the next level
    engine::Handle<engine::GameObject> button;  // the buy button

    // `percentage` is level / 10; a full bar hides the buy button.
    void SetValue(float percentage, int32_t price);
};

}  // namespace pelagic
