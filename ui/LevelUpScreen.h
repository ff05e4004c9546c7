// The level-up panel: the new level and the experience it needs, shown with the game paused.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Text;
}

namespace pelagic {

class LevelUpScreen final : public engine::Component {
    PEL_COMPONENT(LevelUpScreen)
public:
    engine::Handle<engine::Text> experienceScreen;  // "XP: ..."; scene-set
    engine::Handle<engine::Text> levelScreen;       // "LEVEL: ..."; scene-set

    void Show(int32_t level, int32_t experience);
    // The panel's OK control: hides it and resumes the game.
    void Close();
};

}  // namespace pelagic
