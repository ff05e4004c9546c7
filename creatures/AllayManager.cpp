/*
 * Registers the component and exposes its fields to reflection; it adds no run-time behaviour.
 */
#include "creatures/AllayManager.h"

#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(AllayManager)
void AllayManager::Reflect(engine::TypeBuilder<AllayManager>& r) {
    PEL_FIELD(r, allys);
    PEL_FIELD(r, StartPos);
    PEL_FIELD(r, hChild);
}

}  // namespace pelagic
