// On animator states that play at a variable rate: the float parameter "Speed" sets the playback
// speed while the state plays; leaving the state restores normal speed.
#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace pelagic {

class MotionSpeedSMB final : public engine::StateMachineBehaviour {
    PEL_STATE_BEHAVIOUR(MotionSpeedSMB)
public:
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                       int layer) override;
    // It only copies the "Speed" parameter into the animator's speed.
    bool UpdateIsSteady() const override { return true; }
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                     int layer) override;
};

}  // namespace pelagic
