/*
 * Rebuilds the whale's abilities from a saved baseline when the carried items change. Start copies
 * the baseline from the PlayerController, subscribes to the inventory and runs the first rebuild;
 * each rebuild writes the baseline back and then multiplies the artifact factors in. Because a
 * rebuild does not start from already modified values, dropping an artifact needs no inverse step.
 */
#include "player/PlayerModifications.h"

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "items/InventoryController.h"
#include "items/ResourceManager.h"
#include "player/PlayerController.h"

namespace pelagic {

namespace {

// Whole-number stats are rounded after each factor, so small ones may not move: 10 * 1.1 gives 11,
// but 4 * 1.1 is 4.4 and stays 4.
int32_t Scaled(int32_t value, float factor) {
    return engine::Mathf::RoundToInt(static_cast<float>(value) * factor);
}

// One artifact's effect on the whale; kinds without one change nothing.
void Apply(ResType type, PlayerController& whale) {
    // Factors multiply whatever the field holds, so different artifacts compound: carrying both
    // refill levels gives 0.95 * 0.9 = 0.855 of the default time. A field changed here must also
    // be in SetDefaultValues and SetStatsToDefault, or its factor would pile up at every rebuild.
    switch (type) {
        case ResType::EnergyRefillLevel1:
            whale.energy_refill_time *= 0.95f;
            break;
        case ResType::EnergyRefillLevel2:
            whale.energy_refill_time *= 0.9f;
            break;
        case ResType::BaseSpeedLevel1:
            whale.base_speed *= 1.05f;
            break;
        case ResType::StaminaLevel1:
            whale.dash_time *= 1.05f;
            break;
        case ResType::AttackLevel1:
            whale.damage = Scaled(whale.damage, 1.1f);
            break;
        case ResType::HungerLevel1:
            whale.hunger_consume_time *= 1.05f;
            break;
        case ResType::HungerLevel2:
            whale.hunger_consume_time *= 1.1f;
            break;
        case ResType::ThirstLevel1:
            whale.water_consume_time *= 1.05f;
            break;
        case ResType::ThirstLevel2:
            whale.water_consume_time *= 1.1f;
            break;
        case ResType::HungerDamageLevel1:
            whale.out_of_food_damage = Scaled(whale.out_of_food_damage, 0.9f);
            break;
        case ResType::SaveEnergyDashLevel1:
            whale.dash_energy_price = Scaled(whale.dash_energy_price, 0.9f);
            break;
        case ResType::SaveEnergyAttackLevel1:
            whale.attack_energy_price = Scaled(whale.attack_energy_price, 0.9f);
            break;
        case ResType::SaveEnergyJumpLevel1:
            whale.jump_energy_price = Scaled(whale.jump_energy_price, 0.9f);
            break;
        case ResType::SpeedDashLevel1:
            whale.dash_multipler *= 1.05f;
            break;
        default:
            // JumpSpeedLevel1 would lengthen a jump speed that no movement reads.
            break;
    }
}

}  // namespace

PEL_REGISTER_COMPONENT(PlayerModifications)
void PlayerModifications::Reflect(engine::TypeBuilder<PlayerModifications>& r) {
    PEL_METHOD(r, ResetPlayerStats);
}

// Prefers a PlayerController on the same object and falls back to the shared instance; the result
// can be null, so callers test it.
PlayerController* PlayerModifications::Whale() const {
    if (auto* own = gameObject()->GetComponent<PlayerController>())
        return own;
    return PlayerController::instance.get();
}

void PlayerModifications::Start() {
    // Must come before the first rebuild: the fields still hold zeros here, and SetStatsToDefault
    // would write those onto the whale.
    SetDefaultValues();
    inventory_ = InventoryController::Instance;
    if (InventoryController* inventory = inventory_.get())
        items_modified_ = inventory->PlayerItemsHasBeenModified.Connect(
            this, &PlayerModifications::ResetPlayerStats);
    ResetPlayerStats();
}

void PlayerModifications::SetDefaultValues() {
    PlayerController* whale = Whale();
    if (whale == nullptr)
        return;
    base_speed = whale->base_speed;
    back_speed = whale->back_speed;
    rotation_speed = whale->rotation_speed;
    normal_energy_consume_time = whale->normal_energy_consume_time;
    energy_refill_time = whale->energy_refill_time;
    hunger_consume_time = whale->hunger_consume_time;
    water_consume_time = whale->water_consume_time;
    out_of_food_damage = whale->out_of_food_damage;
    damage = whale->damage;
    jump_cd = whale->jump_cd;
    attack_cd = whale->attack_cd;
    dash_cd = whale->dash_cd;
    dash_time = whale->dash_time;
    dash_multipler = whale->dash_multipler;
    dash_energy_price = whale->dash_energy_price;
    attack_energy_price = whale->attack_energy_price;
    jump_energy_price = whale->jump_energy_price;
}

// Also restores fields that no artifact touches, such as back_speed and jump_cd, so a change made
// to them elsewhere lasts only until the next rebuild.
void PlayerModifications::SetStatsToDefault() {
    PlayerController* whale = Whale();
    if (whale == nullptr)
        return;
    whale->base_speed = base_speed;
    whale->back_speed = back_speed;
    whale->rotation_speed = rotation_speed;
    whale->normal_energy_consume_time = normal_energy_consume_time;
    whale->energy_refill_time = energy_refill_time;
    whale->hunger_consume_time = hunger_consume_time;
    whale->water_consume_time = water_consume_time;
    whale->out_of_food_damage = out_of_food_damage;
    whale->damage = damage;
    whale->jump_cd = jump_cd;
    whale->attack_cd = attack_cd;
    whale->dash_cd = dash_cd;
    whale->dash_time = dash_time;
    whale->dash_multipler = dash_multipler;
    whale->dash_energy_price = dash_energy_price;
    whale->attack_energy_price = attack_energy_price;
    whale->jump_energy_price = jump_energy_price;
}

void PlayerModifications::ResetPlayerStats() {
    // Runs ahead of the null checks below, so without an inventory or catalogue the whale is left
    // at its defaults rather than with old artifact effects.
    SetStatsToDefault();
    PlayerController* whale = Whale();
    InventoryController* inventory = InventoryController::Instance.get();
    ResourceManager* catalogue = ResourceManager::Instance.get();
    if (whale == nullptr || inventory == nullptr || catalogue == nullptr)
        return;
    for (const ItemRef& item : inventory->GetPlayerItems()) {
        // Empty entries are skipped before the item is read. Two entries of the same artifact both
        // apply: with BaseSpeedLevel1 twice, a speed of 10 becomes 10.5, then 11.025.
        if (item && catalogue->GetResourceItemType(item->resType) == ItemType::ARTIFACT)
            Apply(item->resType, *whale);
    }
}

}  // namespace pelagic
