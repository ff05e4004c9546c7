/*
 * Registers the inventory entry's two fields for reflection, with a floor on the amount.
 */
#include "core/Item.h"

namespace pelagic {

PEL_REGISTER_RECORD(Item)

void Item::Reflect(engine::TypeBuilder<Item>& r) {
    PEL_FIELD(r, amount).AtLeast(0);
    PEL_FIELD(r, resType);
}

}  // namespace pelagic
