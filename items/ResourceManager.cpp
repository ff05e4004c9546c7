#include "items/ResourceManager.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(ResourceManager)
void ResourceManager::Reflect(engine::TypeBuilder<ResourceManager>& r) {
    PEL_FIELD(r, resources);
}

void ResourceManager::Awake() {
    Instance = this;
}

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

}  // namespace pelagic
