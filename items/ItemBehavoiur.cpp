/*
 * Forwards a knock on this object to the OnHit listeners, passing the component itself so they can
 * read its task_keys.
 */
#include "items/ItemBehavoiur.h"

#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(ItemBehavoiur)
void ItemBehavoiur::Reflect(engine::TypeBuilder<ItemBehavoiur>& r) {
    PEL_FIELD(r, task_keys);
    PEL_METHOD(r, ItemHitted);
}

void ItemBehavoiur::ItemHitted() {
    OnHit.Raise(this);
}

}  // namespace pelagic
