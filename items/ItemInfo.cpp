/*
 * Registers the knock reward's fields and clears the knocked flag at start, so a scene-saved true
 * cannot block the first payment.
 */
#include "items/ItemInfo.h"

#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(ItemInfo)
void ItemInfo::Reflect(engine::TypeBuilder<ItemInfo>& r) {
    PEL_FIELD(r, scores).AtLeast(0);
    PEL_FIELD(r, itemHitted);
}

void ItemInfo::Start() {
    itemHitted = false;
}

}  // namespace pelagic
