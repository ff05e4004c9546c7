// Makes a companion creature swim after the whale: it always turns toward the whale and swims
// forward only while farther than its follow range.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace pelagic {

class CreatureFollowPlayer final : public engine::Component {
    PEL_COMPONENT(CreatureFollowPlayer)
public:
    float move_speed{};        // units/s while catching up
    float follow_range_sqr{};  // squared units
    float rotation_speed{1.0f};
    engine::Quaternion target_rotation{engine::Quaternion::identity};
    engine::Handle<engine::Transform> target;  // the whale

protected:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace pelagic
