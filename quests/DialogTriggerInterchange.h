// A marker some scene objects carry; it has no fields and does nothing.
#pragma once

#include "engine/scene/Component.h"

namespace pelagic {

class DialogTriggerInterchange final : public engine::Component {
    PEL_COMPONENT(DialogTriggerInterchange)
};

}  // namespace pelagic
