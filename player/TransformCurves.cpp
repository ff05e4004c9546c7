/*
 * Samples the jump's authored curves, three at a time, into vectors. The jump coroutine in
 * WhaleMotion passes elapsed time divided by duration.
 */
#include "player/TransformCurves.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(TransformCurves)
void TransformCurves::Reflect(engine::TypeBuilder<TransformCurves>& r) {
    PEL_FIELD(r, position_changing_type);
    PEL_FIELD(r, time);
    PEL_FIELD(r, position_x);
    PEL_FIELD(r, position_y);
    PEL_FIELD(r, position_z);
    PEL_FIELD(r, rotation_x);
    PEL_FIELD(r, rotation_y);
    PEL_FIELD(r, rotation_z);
}

// The last frame of a jump can pass slightly more than 1: 1.02 seconds into a 1 second jump gives
// 1.02.
engine::Vector3 TransformCurves::GetPosition(float t) const {
    return {position_x.Evaluate(t), position_y.Evaluate(t), position_z.Evaluate(t)};
}

engine::Vector3 TransformCurves::GetRotation(float t) const {
    return {rotation_x.Evaluate(t), rotation_y.Evaluate(t), rotation_z.Evaluate(t)};
}

}  // namespace pelagic
