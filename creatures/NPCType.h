// What kind of creature a template is. A label for content and tools; no behaviour reads it.
#pragma once

#include <cstdint>

#include "engine/scene/Reflection.h"

namespace pelagic {

enum class NPCType : int32_t {
    Horse = 0,
    Wolf = 1,
    Fox = 2,
    Snake = 3,
    Boar = 4,
    Bear = 5,
    Dragon = 6,
    Unicorn = 7,
    Wizard = 8,
    Peasant = 9,
    Default = 10,
};
PEL_ENUM(NPCType, Horse, Wolf, Fox, Snake, Boar, Bear, Dragon, Unicorn, Wizard, Peasant, Default)

}  // namespace pelagic
