/*
 * Looks up item kinds by scanning the records in order, and turns a ray cast from the whale into a
 * harvest. The getters for single values go through GetResourceItem and differ in what they fall
 * back to. GetItemFromRay works on the Res node it hits, not on the records, and itself adds to
 * the inventory just for TEST nodes.
 */
#include "items/ResourceManager.h"

#include "core/Sea.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "items/InventoryController.h"
#include "items/Res.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(ResourceManager)
void ResourceManager::Reflect(engine::TypeBuilder<ResourceManager>& r) {
    PEL_FIELD(r, resources);
}

void ResourceManager::Awake() {
    Instance = this;
}

// The result points into the vector, as do the strings returned by the getters below, so adding or
// removing records can leave it dangling.
const ResourceItem* ResourceManager::GetResourceItem(ResType resType) const {
    for (const ResourceItem& item : resources) {
        if (item.resType == resType)
            return &item;
    }
    return nullptr;
}

const std::string* ResourceManager::GetResourceName(ResType resType) const {
    const ResourceItem* item = GetResourceItem(resType);
    return item != nullptr ? &item->name : nullptr;
}

const std::string* ResourceManager::GetResourceInfo(ResType resType) const {
    const ResourceItem* item = GetResourceItem(resType);
    return item != nullptr ? &item->description : nullptr;
}

const std::string* ResourceManager::GetResourceIdKey(ResType resType) const {
    const ResourceItem* item = GetResourceItem(resType);
    return item != nullptr ? &item->idKey : nullptr;
}

const engine::Sprite* ResourceManager::GetResourceIcon(ResType resType) const {
    const ResourceItem* item = GetResourceItem(resType);
    return item != nullptr ? item->icon.get() : nullptr;
}

ItemType ResourceManager::GetResourceItemType(ResType resType) const {
    const ResourceItem* item = GetResourceItem(resType);
    return item != nullptr ? item->itemType : ItemType::RESOURCE;
}

int32_t ResourceManager::GetResourceParam(ResType resType) const {
    const ResourceItem* item = GetResourceItem(resType);
    return item != nullptr ? item->param : 0;
}

std::optional<Item> ResourceManager::GetItemFromRay(float distance, int32_t force) {
    IWhale* whale = Sea::whale.get();
    if (whale == nullptr)
        return std::nullopt;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(whale->position(), whale->transform()->forward(), distance,
                                  engine::LayerMask::kDefaultRaycastLayers, hit)) {
        return std::nullopt;
    }
    engine::GameObject* hit_obj = hit.gameObject();
    if (hit_obj == nullptr || !hit_obj->CompareTag("Res"))
        return std::nullopt;
    // A harvested node is disabled before it is deleted, so this check keeps it from yielding a
    // second time in between.
    Res* node = hit_obj->GetComponent<Res>();
    if (node == nullptr || !node->enabled())
        return std::nullopt;
    if (node->canUsing) {
        hit_obj->SendMessage("Use");
        return std::nullopt;
    }

    // The count stays on the node between calls: 5 uses hit with force 2 go to 3, 1 and then -1,
    // so the third hit yields.
    node->useCountToDestroy -= force;
    if (node->useCountToDestroy > 0)
        return std::nullopt;

    // The upper bound is exclusive, hence the + 1: a node of 2 to 4 draws from Range(2, 5).
    const int32_t amount = engine::Random::Range(node->amountMin, node->amountMax + 1);
    node->SetEnabled(false);
    const Item item{amount, node->resType};
    // The bonus of 1 or 2 comes on top of the returned amount.
    if (node->resType == ResType::TEST) {
        if (InventoryController* inventory = InventoryController::Instance.get())
            inventory->AddItem(ResType::TEST, engine::Random::Range(1, 3));
    }
    node->Delete();
    return item;
}

}  // namespace pelagic
