/*
 * Activates the referenced object once, in Start, and does nothing when the handle resolves to no
 * object.
 */
#include "items/SetActiveItem.h"

#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(SetActiveItem)
void SetActiveItem::Reflect(engine::TypeBuilder<SetActiveItem>& r) {
    PEL_FIELD(r, item);
}

void SetActiveItem::Start() {
    if (engine::GameObject* obj = item.get())
        obj->SetActive(true);
}

}  // namespace pelagic
