// Marks a knockable object that counts toward quest steps: the first knock raises OnHit, which
// the quest item component passes on to the quest lines.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace pelagic {

class ItemBehavoiur final : public engine::Component {
    PEL_COMPONENT(ItemBehavoiur)
public:
    std::vector<std::string> task_keys;  // keys of the quest steps a knock counts toward; scene-set

    engine::Event<ItemBehavoiur, ItemBehavoiur*> OnHit;

    // Called by the knocking object on the first knock; raises OnHit (nothing without listeners).
    void ItemHitted();
};

}  // namespace pelagic
