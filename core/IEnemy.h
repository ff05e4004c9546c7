// What the whale's bite needs of a creature it fights: a way to take the damage (and to leave).
// Creatures that can be bitten implement it next to IInterractable (reporting the kind Enemy while
// alive), so the whale's attack reaches them without knowing their behaviour.
#pragma once

#include <cstdint>

namespace pelagic {

class IEnemy {
public:
    virtual ~IEnemy() = default;
    // One bite or strike of `amount` health points.
    virtual void TakeDamage(int32_t amount) = 0;
    // Asks to leave the sea (the population takes it away); a creature whose carried resource
    // node was taken goes this way.
    virtual void Death() = 0;
};

}  // namespace pelagic
