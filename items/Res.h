// A resource node in the sea: the whale takes it into the inventory with its take button, or
// harvests it with a ray (ResourceManager::GetItemFromRay). Taking it removes it: a creature that
// carries a node dies, anything else is destroyed.
#pragma once

#include <cstdint>

#include "core/IInterractable.h"
#include "core/ResType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace pelagic {

class Res final : public engine::Component, public IInterractable {
    PEL_COMPONENT(Res)
public:
    ResType resType{};      // the kind it yields; scene-set
    int32_t amountMin{};    // units the take button adds; lower bound of a ray harvest; scene-set
    int32_t amountMax{};    // upper bound (inclusive) of a ray harvest; scene-set
    int32_t useCountMax{};  // uses a ray harvest needs to exhaust the node; scene-set
    int32_t useCountToDestroy{};  // uses left; reset to useCountMax at wake-up
    // A ray harvest sends "Use" to the node's object instead of harvesting it; scene-set.
    bool canUsing{};
    // The component's own enabled flag is the node's "still harvestable": a ray harvest that
    // exhausts the node clears it.

    // Raised by the whale's take button once the node's units are in the inventory. The node's
    // own removal handler is subscribed at wake-up, so it runs first.
    engine::Event<Res> resourceWasTaken;
    // The whale took this node: raises resourceWasTaken.
    void WasTaken() { resourceWasTaken.Raise(); }

    // Destroys the node 0.1 s from now: its parent object when it has one, else its own object.
    void Delete();

    InterractableType interractale_type() const override { return InterractableType::Item; }
    engine::Component* GetMB() override { return this; }

protected:
    void Awake() override;

private:
    void RemoveTaken();
};

}  // namespace pelagic
