// One record of the resource catalogue: how a kind of carried thing is named, described and
// drawn, which category it belongs to, and the number that category reads (food: the hunger and
// health one unit restores).
#pragma once

#include <cstdint>
#include <string>

#include "core/ResType.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Sprite.h"

namespace pelagic {

struct ResourceItem {
    PEL_RECORD(ResourceItem)
    ResType resType{ResType::NONE};
    std::string idKey;  // stable text key of the kind
    ItemType itemType{ItemType::RESOURCE};
    int32_t param{};  // food: hunger and health one unit restores
    std::string name;
    std::string description;
    engine::AssetRef<engine::Sprite> icon;
};

}  // namespace pelagic
