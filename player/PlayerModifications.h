// Artifacts carried in the inventory change the whale's abilities while they are held. Keeps
// the whale's own tuning values from the start of the scene and, on every change of the
// inventory, puts them back and applies each carried artifact once, in inventory order.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace pelagic {

class InventoryController;
class PlayerController;

class PlayerModifications final : public engine::Component {
    PEL_COMPONENT(PlayerModifications)
public:
    // The whale's values without any artifact, taken when this starts. The whale's jump speed
    // and velocity-change limit join here once the whale has them.
    float base_speed{};
    float back_speed{};
    float rotation_speed{};
    float normal_energy_consume_time{};
    float energy_refill_time{};
    float hunger_consume_time{};
    float water_consume_time{};
    int32_t out_of_food_damage{};
    int32_t damage{};
    float jump_cd{};
    float attack_cd{};
    float dash_cd{};
    float dash_time{};
    float dash_multipler{};
    int32_t dash_energy_price{};
    int32_t attack_energy_price{};
    int32_t jump_energy_price{};

    // Defaults back on the whale, then every carried artifact applied.
    void ResetPlayerStats();

protected:
    void Start() override;

private:
    void SetDefaultValues();
    void SetStatsToDefault();
    PlayerController* Whale() const;

    engine::Handle<InventoryController> inventory_;
    engine::Connection items_modified_;
};

}  // namespace pelagic
