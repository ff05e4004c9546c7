// Turns eating the food on its own object into the game-wide "MUSHROOM_EATED" event when the
// food makes the whale dizzy.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace pelagic {

class Food;

class FoodEated final : public engine::Component {
    PEL_COMPONENT(FoodEated)
public:
    bool dizzyEffect{};  // eating this food makes the whale dizzy; scene-set

protected:
    void Start() override;

private:
    void OnFoodEaten(Food* food);

    engine::Handle<Food> food_;
    engine::Connection eaten_;
};

}  // namespace pelagic
