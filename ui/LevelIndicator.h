// The player's level and the experience toward the next one, under the vital bars: "Level 3",
// a bar filled by the experience gathered in this level, and "124 / 156 XP". Follows the
// progress store by itself, so every gain, level-up and resurrection shows at the next frame.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace pelagic {

class LevelIndicator final : public engine::Component {
    PEL_COMPONENT(LevelIndicator)
public:
    engine::Handle<engine::Text> levelText;       // "Level N"; scene-set
    engine::Handle<engine::Image> fill;           // fill amount 0..1 toward the next level
    engine::Handle<engine::Text> experienceText;  // "x / y XP"; scene-set, optional

protected:
    void Start() override;
    void Update() override;

private:
    void Show();
    int32_t shown_level_ = -1;
    int32_t shown_experience_ = -1;
};

}  // namespace pelagic
