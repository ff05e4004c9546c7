/*
 * Registers the bed component, which has no fields to reflect.
 */
#include "player/PlaceToSleep.h"

#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(PlaceToSleep)
void PlaceToSleep::Reflect(engine::TypeBuilder<PlaceToSleep>&) {}

}  // namespace pelagic
