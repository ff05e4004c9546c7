// The whale's four vital values, and a stat paired with an amount (what a food gives).
#pragma once

#include <cstdint>

#include "engine/scene/Reflection.h"

namespace pelagic {

enum class StatType : int32_t {
    health = 0,
    energy = 1,
    hunger = 2,
    water = 3,
};
PEL_ENUM(StatType, health, energy, hunger, water)

struct StatValuePair {
    PEL_RECORD(StatValuePair)
    StatType type{StatType::health};
    int32_t value{};  // scene-set; units of the stat, may be negative
};

}  // namespace pelagic
