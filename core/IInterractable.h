// What the whale's reach volume reports: anything it can eat, fight, recruit, take, talk to,
// sleep at or collect. Its kind decides which button the whale offers.
#pragma once

#include <cstdint>

#include "engine/scene/Reflection.h"

namespace engine {
class Component;
}

namespace pelagic {

enum class InterractableType : int32_t {
    Food = 0,
    Enemy = 1,
    Ally = 2,
    Item = 3,
    NPC = 4,
    PlaceToSleep = 5,
    Coin = 6,
};
PEL_ENUM(InterractableType, Food, Enemy, Ally, Item, NPC, PlaceToSleep, Coin)

class IInterractable {
public:
    virtual ~IInterractable() = default;
    virtual InterractableType interractale_type() const = 0;
    // The component that implements this, through which the rest of its object is reached.
    virtual engine::Component* GetMB() = 0;
};

}  // namespace pelagic
