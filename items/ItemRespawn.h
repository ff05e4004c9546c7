// Brings back its first child (a pickup) once it has been switched off, but only while the
// whale is far away, checked every secondsToCheck seconds.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

namespace pelagic {

class ItemRespawn final : public engine::Component {
    PEL_COMPONENT(ItemRespawn)
public:
    float secondsToCheck = 120.0f;    // seconds between checks; scene-set
    float distanceToRespawn = 20.0f;  // units (not squared) the whale must be beyond; scene-set

protected:
    void Start() override;

private:
    engine::Routine TryRespawn();

    engine::Handle<engine::Transform> player_;
    engine::Handle<engine::GameObject> child_;
};

}  // namespace pelagic
