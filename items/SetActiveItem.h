// Switches one object on at its first frame: content that is authored hidden and shown once
// the scene runs.
#pragma once

#include "engine/scene/Component.h"

namespace pelagic {

class SetActiveItem final : public engine::Component {
    PEL_COMPONENT(SetActiveItem)
public:
    engine::Handle<engine::GameObject> item;  // scene-set

protected:
    void Start() override;
};

}  // namespace pelagic
