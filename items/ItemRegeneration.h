// Puts a knocked-about object back where it stood: every timeForRegeneration seconds, if it has
// moved and the whale is far enough away not to see it happen, it loses its rigid body, returns
// to its first-frame pose and pays again on the next knock.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace pelagic {

class ItemRegeneration final : public engine::Component {
    PEL_COMPONENT(ItemRegeneration)
public:
    float timeForRegeneration = 240.0f;       // seconds between checks; scene-set
    float regenerateIfPlayerFarThen = 20.0f;  // units (not squared) the whale must be beyond

    void RegenerateItem();
    // Units from the object to the whale; infinite when there is no whale.
    float DistanceToPlayer() const;

protected:
    void Start() override;

private:
    engine::Routine cr_Regenerate();

    engine::Vector3 start_position_;
    engine::Quaternion start_rotation_;
};

}  // namespace pelagic
