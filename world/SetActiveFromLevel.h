// Something the story changes for good: from a mission level on, its objects are switched on
// whenever the scene starts, so what a mission brought back (a relit light) is still there after
// the game is left and started again. Below that level it leaves them as they are authored.
#pragma once

#include <cstdint>

#include "core/ObjectSet.h"
#include "engine/scene/Component.h"

namespace pelagic {

class SetActiveFromLevel final : public engine::Component {
    PEL_COMPONENT(SetActiveFromLevel)
public:
    int32_t fromLevel{};  // scene-set; the first mission level on which the objects are on
    ObjectSet objects;    // scene-set

private:
    void Start() override;
};

}  // namespace pelagic
