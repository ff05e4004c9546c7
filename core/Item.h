// One inventory entry: how many units of which kind. The element of the inventory file.
#pragma once

#include <cstdint>

#include "core/ResType.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

struct Item {
    PEL_RECORD(Item)
    int32_t amount{};
    // Any 32-bit number read from a file is kept, named or not.
    ResType resType{ResType::NONE};
};

}  // namespace pelagic
