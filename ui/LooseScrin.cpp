#include "ui/LooseScrin.h"

#include "engine/scene/Reflection.h"

namespace pelagic {

// Registers a component that has no fields or methods to reflect.
PEL_REGISTER_COMPONENT(LooseScrin)
void LooseScrin::Reflect(engine::TypeBuilder<LooseScrin>&) {}

}  // namespace pelagic
