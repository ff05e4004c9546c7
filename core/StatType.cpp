/*
 * Exposes a stat and its amount to reflection by name.
 */
#include "core/StatType.h"

namespace pelagic {

PEL_REGISTER_RECORD(StatValuePair)

void StatValuePair::Reflect(engine::TypeBuilder<StatValuePair>& r) {
    PEL_FIELD(r, type);
    PEL_FIELD(r, value);
}

}  // namespace pelagic
