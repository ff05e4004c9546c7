// A food that redirects the main quest when eaten: the destination zone moves to a new point.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

namespace pelagic {

class Food;

class SetNewTarget final : public engine::Component {
    PEL_COMPONENT(SetNewTarget)
public:
    engine::Handle<engine::GameObject> newTarget;  // scene-set; the new quest destination
    engine::Handle<Food> eatSettings;              // the food on this object, found at start

private:
    void Start() override;
    void OnDestroy() override;
    void OnEaten(Food* food);
};

}  // namespace pelagic
