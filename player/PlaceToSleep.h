// A bed: while it is in the whale's reach the sleep button shows, and sleeping there refills the
// whale and moves the day on.
#pragma once

#include "core/IInterractable.h"
#include "engine/scene/Component.h"

namespace pelagic {

class PlaceToSleep final : public engine::Component, public IInterractable {
    PEL_COMPONENT(PlaceToSleep)
public:
    InterractableType interractale_type() const override { return InterractableType::PlaceToSleep; }
    engine::Component* GetMB() override { return this; }
};

}  // namespace pelagic
