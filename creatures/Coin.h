// A gold coin floating in the sea. The population spawns and pools coins like creatures; the
// whale collects one by swimming into it, which pays 20 gold and shows "+20" above the whale.
#pragma once

#include <cstdint>

#include "creatures/NPCBehaviour.h"

namespace pelagic {

class Coin final : public NPCBehaviour {
    PEL_COMPONENT(Coin)
public:
    static constexpr int32_t coinValue = 20;  // gold per coin
    static constexpr const char* plus = "+20";

    // Raises the eat callback (the population takes the coin back), shows "+20" at the whale,
    // pays coinValue gold, refreshes the HUD gold counter and plays "get_coins". A coin outside
    // the population pays all the same.
    //
    // The coin's eat callback is the inherited OnEat: whoever subscribes through the food side
    // (the population does) hears every collected coin.
    void Eated();

    // A coin never fights and never swims.
    void Init() override;

    InterractableType interractale_type() const override { return InterractableType::Coin; }

protected:
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace pelagic
