// The whale's vitals and survival: energy, hunger and water draining and refilling, the warnings,
// damage, death and resurrection, sleep and stat upgrades. A plain part held by PlayerController:
// the component keeps every scene-set field, every name content and tests use, and the operations
// bound by name; the part does the work.
#pragma once

#include "player/WhalePart.h"

namespace pelagic {

class WhaleSurvival {
public:
    explicit WhaleSurvival(PlayerController& whale) : w_(whale) {}
    WhaleSurvival(const WhaleSurvival&) = delete;
    WhaleSurvival& operator=(const WhaleSurvival&) = delete;

    engine::Routine cr_EnergyConsume();
    engine::Routine cr_HungerConsume();
    engine::Routine cr_WaterConsume();
    engine::Routine cr_HealthWarning();
    engine::Routine cr_HungerWarning();
    void HealthWarningTimer();
    void HungerWarningTimer();
    void UpdateIndicator(StatType type, int32_t val);
    void DeathCheck(StatType type, int32_t val);
    // Damage from a creature's bite (with the creature) or a fireball (none).
    void TakeDamege(int32_t dmg, IEnemy* sender);
    void Death();
    // The lose screen's resurrect button.
    void Ressurection();
    // Back to life for free: the reward of a watched video. Nothing while the whale lives.
    void RessurectionForReward();
    void RefillStats();
    // After a stat upgrade in the shop: new maximum, refilled.
    void StatIncreased(StatType s_type);
    void OnButtonSleepClicked();
    void Sleep();

private:
    // Back to life, paying the price when `paid` (refused then without the gold and experience).
    void Revive(bool paid);
    // Movement unblocked, at the start position, at rest; the whale announces it lives again.
    void RestartFromTheStart();

    PlayerController& w_;
};

}  // namespace pelagic
