// A button that asks for a rewarded video and, once the ad service reports the reward, runs its
// onReward calls (the lose screen's free resurrection). Only the reward report earns it; a video
// closed early earns nothing. The calls run on the frame after the report, once the ad has given
// the game back its time scale.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UiEvent.h"

namespace pelagic {

class RewardedVideoButton final : public engine::Component {
    PEL_COMPONENT(RewardedVideoButton)
public:
    engine::UiEvent<> onReward;  // scene-set: what the reward gives

    // The button: asks for a rewarded video.
    void WatchVideo();

protected:
    void Update() override;

private:
    void RewardEarned();
    void VideoClosed();

    bool reward_earned_ = false;
};

}  // namespace pelagic
