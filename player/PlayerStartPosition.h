// A special start for one mission: when the game scene starts on that mission, the whale is put
// at this start's place and heading.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Transform;
}

namespace pelagic {

class PlayerStartPosition final : public engine::Component {
    PEL_COMPONENT(PlayerStartPosition)
public:
    engine::Handle<engine::Transform> startPosition;  // where the whale starts; scene-set
    int32_t levelNumber{};                            // the mission it is for; scene-set
    engine::Handle<engine::GameObject> player;        // the whale found at start

protected:
    void Start() override;
};

}  // namespace pelagic
