#include "items/AddItemRegeneration.h"

#include <vector>

#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "items/ItemRegeneration.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(AddItemRegeneration)
void AddItemRegeneration::Reflect(engine::TypeBuilder<AddItemRegeneration>&) {}

void AddItemRegeneration::Start() {
    // Collected first: adding components while walking the hierarchy is not something to rely on.
    const std::vector<engine::Transform*> below =
        gameObject()->GetComponentsInChildren<engine::Transform>();
    for (engine::Transform* t : below) {
        engine::GameObject* obj = t->gameObject();
        if (obj->CompareTag("IsDynamic") && obj->GetComponent<ItemRegeneration>() == nullptr)
            obj->AddComponent<ItemRegeneration>();
    }
}

}  // namespace pelagic
