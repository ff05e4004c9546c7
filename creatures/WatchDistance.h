// Shows a marker (the object's first child) while the whale is near the object.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace pelagic {

class WatchDistance final : public engine::Component {
    PEL_COMPONENT(WatchDistance)
public:
    // The marker shows while the squared distance to the whale is below this (20 units).
    float distanceToInterractSQR{400.0f};
    engine::Handle<engine::GameObject> image;  // the first child, taken at start-up
    engine::Handle<engine::Transform> target;  // the whale

protected:
    void Start() override;
    void Update() override;
};

}  // namespace pelagic
