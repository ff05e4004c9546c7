/*
 * Registers the marker component with an empty field list, as it holds no data.
 */
#include "quests/DialogTriggerInterchange.h"

#include "engine/scene/Reflection.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(DialogTriggerInterchange)
void DialogTriggerInterchange::Reflect(engine::TypeBuilder<DialogTriggerInterchange>&) {}

}  // namespace pelagic
