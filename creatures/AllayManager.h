// Groups the herd's whales, their starting point and a baby for the scene editor; the game
// reads nothing from it.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Transform;
}

namespace pelagic {

class AllayManager final : public engine::Component {
    PEL_COMPONENT(AllayManager)
public:
    std::vector<engine::Handle<engine::GameObject>> allys;
    engine::Handle<engine::Transform> StartPos;
    engine::Handle<engine::GameObject> hChild;
};

}  // namespace pelagic
