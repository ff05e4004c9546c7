// Marks a loose object the whale can knock about: the first knock pays `scores` points, and a
// regeneration that puts the object back makes the next knock pay again.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace pelagic {

class ItemInfo final : public engine::Component {
    PEL_COMPONENT(ItemInfo)
public:
    int32_t scores = 5;  // points paid for the first knock; scene-set
    // Set by the first knock; cleared at the first frame and when the object is put back.
    bool itemHitted = false;

protected:
    void Start() override;
};

}  // namespace pelagic
