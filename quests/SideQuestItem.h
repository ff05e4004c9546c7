// A side quest's food: eating it reports to the side quests, and it is gone.
#pragma once

#include "engine/scene/Component.h"

namespace pelagic {

class Food;

class SideQuestItem final : public engine::Component {
    PEL_COMPONENT(SideQuestItem)
private:
    void Start() override;
    void OnDestroy() override;
    void OnEaten(Food* food);

    engine::Handle<Food> food_;
};

}  // namespace pelagic
