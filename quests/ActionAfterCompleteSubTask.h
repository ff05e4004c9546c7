// Switches scene objects when a side-quest step with a given key is done.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace pelagic {

class ActionAfterCompleteSubTask final : public engine::Component {
    PEL_COMPONENT(ActionAfterCompleteSubTask)
public:
    std::string subTaskKeyExpecting;  // scene-set; the step key to react to (exact)
    engine::Handle<engine::GameObject> gameObjectToActivate;    // scene-set; or none
    engine::Handle<engine::GameObject> gameObjectToDeactivate;  // scene-set; or none

private:
    void Start() override;
    void OnDestroy() override;
    void OnSubTaskCompleted(std::string key);

    bool listening_ = false;
};

}  // namespace pelagic
