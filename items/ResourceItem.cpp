/*
 * Registers the item record and binds its fields by name, so renaming a field here also changes
 * its data key.
 */
#include "items/ResourceItem.h"

namespace pelagic {

PEL_REGISTER_RECORD(ResourceItem)

void ResourceItem::Reflect(engine::TypeBuilder<ResourceItem>& r) {
    PEL_FIELD(r, resType);
    PEL_FIELD(r, idKey);
    PEL_FIELD(r, itemType);
    PEL_FIELD(r, param);
    PEL_FIELD(r, name);
    PEL_FIELD(r, description);
    PEL_FIELD(r, icon);
}

}  // namespace pelagic
