// Switches an object on when the resource node on the same object is taken: a chest that leaves
// its key behind, a rock that uncovers a cave.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace pelagic {

class Res;

class SetActiveOnResTaken final : public engine::Component {
    PEL_COMPONENT(SetActiveOnResTaken)
public:
    engine::Handle<engine::GameObject> objectToBeSetActive;  // scene-set

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnResTaken();

    engine::Handle<Res> res_;
    engine::Connection taken_;  // while enabled
};

}  // namespace pelagic
