// Hands out ItemRegeneration with its default timing to every active loose object ("IsDynamic")
// below it that has none, so a whole scattered area can be made to tidy itself up.
#pragma once

#include "engine/scene/Component.h"

namespace pelagic {

class AddItemRegeneration final : public engine::Component {
    PEL_COMPONENT(AddItemRegeneration)

protected:
    void Start() override;
};

}  // namespace pelagic
