// The developer test panel (development builds only, --dev): jump to a mission, add gold, open
// the win screen, complete the current mission. It sits on the game scene controller's object,
// switched off; the controller switches it on at wake-up in a development build.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace pelagic {

class DevTestPanel final : public engine::Component {
    PEL_COMPONENT(DevTestPanel)
public:
    engine::Handle<engine::GameObject> panel;  // the panel's buttons; scene-set, starts hidden
    int32_t gold_step = 500;                   // gold one press adds
    int32_t win_reward = 250;                  // the reward the win screen counts up to

    // Pays `amount` the way a kill would (experience, level-up panel, floating "+amount").
    void AddGold(int32_t amount);
    void AddGoldStep() { AddGold(gold_step); }
    // Stores `mission` as the current one and starts the game scene again on it.
    void JumpToMission(int32_t mission);
    void NextMission() { JumpToMission(next_mission_); }
    void OpenWinScreen();
    // Completes the current main mission as its last step would.
    void CompleteMission();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int32_t next_mission_ = 2;
};

}  // namespace pelagic
