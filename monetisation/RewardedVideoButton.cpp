#include "monetisation/RewardedVideoButton.h"

#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "monetisation/VexAdsManager.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(RewardedVideoButton)
void RewardedVideoButton::Reflect(engine::TypeBuilder<RewardedVideoButton>& r) {
    PEL_FIELD(r, onReward);
    PEL_METHOD(r, WatchVideo);
}

void RewardedVideoButton::WatchVideo() {
    VexAdsManager* ads = VexAdsManager::Instance.get();
    if (ads == nullptr)
        return;
    reward_earned_ = false;
    ads->ShowRewarded(engine::Delegate<>::Bind(this, &RewardedVideoButton::RewardEarned),
                      engine::Delegate<>::Bind(this, &RewardedVideoButton::VideoClosed));
}

void RewardedVideoButton::RewardEarned() {
    reward_earned_ = true;
}

// A close says nothing about the reward: a video closed after its reward has already earned it,
// one closed before earns nothing.
void RewardedVideoButton::VideoClosed() {}

// The ad puts back the time scale it found (the lose screen's pause) after its report, so the
// reward comes a frame later rather than inside the report.
void RewardedVideoButton::Update() {
    if (!reward_earned_)
        return;
    reward_earned_ = false;
    onReward.Invoke();
}

}  // namespace pelagic
