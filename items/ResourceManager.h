// The resource catalogue: one record per kind of carried thing, authored in the scene and read
// by the inventory, the whale's interactions and its artifact effects. Lookups answer from the
// first record of a kind; a kind without a record has no name, icon or description and counts
// as a plain resource.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Item.h"
#include "engine/scene/Component.h"
#include "items/ResourceItem.h"

namespace pelagic {

class ResourceManager final : public engine::Component {
    PEL_COMPONENT(ResourceManager)
public:
    static inline engine::Handle<ResourceManager> Instance;

    std::vector<ResourceItem> resources;  // the records, in authoring order; scene-set

    // Null when the kind has no record.
    const ResourceItem* GetResourceItem(ResType resType) const;
    const std::string* GetResourceName(ResType resType) const;
    const std::string* GetResourceInfo(ResType resType) const;
    const std::string* GetResourceIdKey(ResType resType) const;
    const engine::Sprite* GetResourceIcon(ResType resType) const;
    // RESOURCE when the kind has no record.
    ItemType GetResourceItemType(ResType resType) const;
    // 0 when the kind has no record.
    int32_t GetResourceParam(ResType resType) const;

    // Harvests the resource node straight ahead of the whale, at most `distance` units away,
    // spending `force` of its uses. The node's yield once it is exhausted (it goes 0.1 s later);
    // nothing for a miss, a node not yet exhausted or a usable node (which is sent "Use").
    // The yield is the caller's to add; a TEST node's bonus goes to the inventory at once.
    std::optional<Item> GetItemFromRay(float distance, int32_t force);

protected:
    void Awake() override;
};

}  // namespace pelagic
