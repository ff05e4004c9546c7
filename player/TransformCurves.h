// The shape of the whale's jump: velocities along the whale's own axes and rotation offsets from
// the take-off rotation, each a curve over the jump's normalised time 0..1.
#pragma once

#include <cstdint>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

enum class RelocationType : int32_t {
    Translate = 0,
    Position = 1,
};
PEL_ENUM(RelocationType, Translate, Position)

class TransformCurves final : public engine::Component {
    PEL_COMPONENT(TransformCurves)
public:
    // Scene-set; kept with the curves as authored. The jump always translates.
    RelocationType position_changing_type{};
    float time{};  // seconds the jump lasts, > 0; scene-set
    // Velocity along the whale's own x, y, z in units per second, over normalised time; scene-set.
    engine::AnimationCurve position_x;
    engine::AnimationCurve position_y;
    engine::AnimationCurve position_z;
    // Degrees added to the take-off angles about x, y, z, over normalised time; scene-set.
    engine::AnimationCurve rotation_x;
    engine::AnimationCurve rotation_y;
    engine::AnimationCurve rotation_z;

    float Time() const { return time; }
    // The three velocity curves at normalised time `t`.
    engine::Vector3 GetPosition(float t) const;
    // The three rotation curves at normalised time `t`.
    engine::Vector3 GetRotation(float t) const;
};

}  // namespace pelagic
