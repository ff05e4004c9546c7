// The upgrade shop: spends gold on the next level of health, energy, hunger or water, each of
// which raises the stat's maximum and refills it. Shows each stat's level, its next price, the
// gold held and whether critical bites are unlocked.
#pragma once

#include <map>

#include "core/StatType.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace pelagic {

class UpgradeItem;

class UpgradeBox final : public engine::Component {
    PEL_COMPONENT(UpgradeBox)
public:
    // Player levels above this have critical bites.
    static constexpr int32_t kCritLevel = 20;

    engine::Handle<UpgradeItem> health;
    engine::Handle<UpgradeItem> energy;
    engine::Handle<UpgradeItem> hunger;
    engine::Handle<UpgradeItem> water;
    engine::Handle<engine::Text> gold;         // gold shown on the panel
    engine::Handle<engine::Text> goldGUIText;  // the HUD gold counter, refreshed with the panel
    engine::Handle<engine::Image> crit;        // the critical-bite badge
    engine::AssetRef<engine::Sprite> crit_locked;
    engine::AssetRef<engine::Sprite> crit_unlocked;
    // The rows by stat, from Init.
    std::map<StatType, engine::Handle<UpgradeItem>> items;

    void Init();
    // Shows the panel with current gold, levels and prices.
    void Show();
    // The shop's close control.
    void Hide();
    // Buys the next level of `s_type` when the gold suffices.
    void IncreaseStat(StatType s_type);

protected:
    void Awake() override;
};

}  // namespace pelagic
